#!/usr/bin/env bash
# The program as a person gets it from its package:
#   check_package.sh <build folder> <folder of the user driver plugin>
# builds the .deb with CPack, checks it with lintian, unpacks it into a scratch root and
# runs the unpacked program offscreen with a scratch home. A user registers and saves a
# ticket, the database lands in the user's data folder, and a second start logs in and
# finds the ticket. Then the bad starts: a data folder that cannot be made, and a
# missing template. Nothing is installed into this machine's own folders.
set -euo pipefail
build=$1
plugins=$2
root_src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap '[ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}
expect_log() { grep -qF -- "$1" "$scratch/log" || fail "the log lacks: $1"; }

system_state() {
  ls -ld --time-style=full-iso /usr/bin/varnel /usr/share/varnel /usr/share/applications/org.varnel.Varnel.desktop 2>&1 || true
  dpkg-query -W -f='${Status}\n' varnel 2>&1 || true
}
before=$(system_state)

echo "== package"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.out" 2>&1 ||
  { cat "$scratch/cpack.out"; fail "cpack"; }
deb=$(ls "$scratch"/package/varnel_*.deb)
dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Depends):'

echo "== lintian"
lintian_status=0
lintian --fail-on error "$deb" >"$scratch/lintian.out" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.out" || true
[ "$lintian_status" = 0 ] || fail "lintian reports errors"
desktop-file-validate "$root_src/packaging/org.varnel.Varnel.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root_src/packaging/org.varnel.Varnel.metainfo.xml" >/dev/null ||
  fail "AppStream metainfo does not validate"

echo "== unpacked"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/varnel usr/share/varnel/VarnelBase usr/share/varnel/signature.jpg \
  usr/share/applications/org.varnel.Varnel.desktop usr/share/metainfo/org.varnel.Varnel.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/org.varnel.Varnel.png usr/share/man/man1/varnel.1.gz; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done

# One start of the unpacked program, driven by the user driver through a script.
start() {
  local script=$1 data=$2
  shift 2
  rm -f "$scratch/log"
  set +e
  env HOME="$scratch/home" XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen \
    QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=varneluser \
    VARNEL_USER_LOG="$scratch/log" VARNEL_USER_SCRIPT="$script" "$@" \
    timeout 120 "$root/usr/bin/varnel" >"$scratch/out" 2>&1
  status=$?
  set -e
  touch "$scratch/log"
  sed 's/^/   | /' "$scratch/log"
}
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
program_files=$(cd "$root" && find . | sort)

echo "== first start: register, save a ticket"
data=$scratch/data
start register "$data"
[ "$status" = 0 ] || { cat "$scratch/out"; fail "the program ended with $status"; }
expect_log "login window"
expect_log "saved"
ticket=$(sed -n 's/^ticket: //p' "$scratch/log")
[ -n "$ticket" ] || fail "no ticket number was shown"
[ -f "$data/Varnel/Trade-dock1.mdb" ] || fail "no database in the data folder: $(ls -la "$data/Varnel" 2>&1)"
[ "$(stat -c %a "$data/Varnel")" = 700 ] || fail "the data folder is open to others: $(stat -c %a "$data/Varnel")"
[ "$(cd "$root" && find . | sort)" = "$program_files" ] || fail "the program wrote beside itself"

echo "== second start: log in, find ticket $ticket"
VARNEL_USER_TICKET=$ticket start login "$data"
[ "$status" = 0 ] || { cat "$scratch/out"; fail "the program ended with $status"; }
expect_log "truck: TRUCK 7"

echo "== a data folder that cannot be made"
touch "$scratch/not-a-folder"
start start "$scratch/not-a-folder"
[ "$status" = 1 ] || { cat "$scratch/out"; fail "the program ended with $status, not 1"; }
expect_log "message: The folder for your databases, \"$scratch/not-a-folder/Varnel\", cannot be created or written"
! grep -q "login window" "$scratch/log" || fail "the login window showed without a data folder"

echo "== a missing template"
rm "$root/usr/share/varnel/VarnelBase"
start register "$scratch/data2"
expect_log "message: The template database \"VarnelBase\" is missing from the program's folder, so no new ID can be registered."
[ ! -e "$scratch/data2/Varnel/Trade-dock1.mdb" ] || fail "a database was made without a template"

[ "$(system_state)" = "$before" ] || fail "the machine's own folders changed"
echo "package checked"
