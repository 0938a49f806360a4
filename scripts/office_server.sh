# A private PostgreSQL server for the test run, sourced by setup.sh.
#
# A cluster of its own under one scratch folder, made with Debian's server programs,
# listening only on a domain socket in that folder and on loopback at a private port,
# so a system server (running or not) is never touched. initdb refuses to run as root,
# so the cluster belongs to the postgres user. The office tests find the server through
# VARNEL_PG_HOST (the socket folder) and VARNEL_PG_PORT; without them they skip.

office_root=/tmp/varnel-pg
office_port=${VARNEL_PG_TEST_PORT:-55439}
office_started=

office_bin() {
  local dir
  dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$dir" ] && echo "$dir"
}

office_as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

office_server_answers() {
  local bin
  bin=$(office_bin) || return 1
  "$bin/pg_isready" -q -h "$office_root" -p "$office_port" 2>/dev/null
}

# Starts the server unless one started earlier for this folder still answers. Exports
# VARNEL_PG_HOST and VARNEL_PG_PORT when it answers; a machine without the server
# programs leaves them unset and the office tests skip.
start_office_server() {
  local bin
  bin=$(office_bin) || { echo "setup: no PostgreSQL server programs; the office tests will skip" >&2; return 0; }
  if ! office_server_answers; then
    rm -rf "$office_root"
    mkdir -p "$office_root"
    [ "$(id -u)" = 0 ] && chown postgres: "$office_root"
    chmod 0777 "$office_root"
    office_as_owner "$bin/initdb" -D "$office_root/data" -U postgres -A trust --no-sync >/dev/null
    # Password checks for the wrong-password test: a role "varnel_pw" must give one.
    cat >"$office_root/data/pg_hba.conf" <<EOF
local all varnel_pw scram-sha-256
host  all varnel_pw 127.0.0.1/32 scram-sha-256
local all all trust
host  all all 127.0.0.1/32 trust
host  all all ::1/128 trust
EOF
    chown postgres: "$office_root/data/pg_hba.conf" 2>/dev/null || true
    office_as_owner "$bin/pg_ctl" -D "$office_root/data" -l "$office_root/server.log" -w -t 30 \
      -o "-k $office_root -p $office_port -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=60" \
      start >/dev/null || true
    if ! office_server_answers; then
      echo "setup: the private PostgreSQL server could not be started; the office tests will skip" >&2
      cat "$office_root/server.log" >&2 2>/dev/null || true
      return 0
    fi
    office_started=1
  fi
  export VARNEL_PG_HOST="$office_root"
  export VARNEL_PG_PORT="$office_port"
  export VARNEL_PG_BIN="$bin"
}

# Stops the server only when this run started it.
stop_office_server() {
  if [ -n "$office_started" ]; then
    office_as_owner "$(office_bin)/pg_ctl" -D "$office_root/data" -m immediate stop >/dev/null 2>&1 || true
    office_started=
  fi
}
