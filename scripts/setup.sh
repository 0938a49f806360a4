#!/usr/bin/env bash
# Sets up a Debian 12 machine for Varnel and builds it, then either starts the
# program (run), or builds the benchmarks too and runs every test (test): both test
# builds, and each fuzz target for a few seconds. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build pkgconf xauth xvfb qt6-base-dev qt6-base-dev-tools libgl-dev
          libsqlcipher-dev libsodium-dev poppler-utils fonts-dejavu-core locales
          cups cups-client printer-driver-cups-pdf libcups2-dev libbenchmark-dev
          libpq-dev)
# The package test builds the .deb and checks it as a distribution would; the export
# test opens the day's file in LibreOffice Calc and Python's csv module; the office
# tests deliver into a PostgreSQL server of the run's own.
if [ "${1:-run}" = test ]; then
  packages+=(dpkg-dev file lintian desktop-file-utils appstream libreoffice-calc-nogui python3
             postgresql)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests run a second time under a comma-decimal locale; generate it once.
if [ "${1:-run}" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

build=${VARNEL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The benchmarks are built with the tests, so a change that breaks them fails the run.
if [ "${1:-run}" = test ]; then
  cmake -S . -B "$build" -DVARNEL_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)"

case "${1:-run}" in
  run)
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec "$build/bin/varnel"
    else
      exec xvfb-run -a "$build/bin/varnel"
    fi
    ;;
  test)
    # The printing tests print through a real CUPS queue: a private daemon of this run,
    # stopped when the tests end (see print_system.sh).
    source scripts/print_system.sh
    # The office tests deliver into a real PostgreSQL server: a private cluster of this
    # run, stopped when the tests end (see office_server.sh).
    source scripts/office_server.sh
    trap 'stop_print_system; stop_office_server' EXIT
    start_print_system
    start_office_server
    (cd "$build" && ctest --output-on-failure -j "$(nproc)")
    # The fuzz targets, built with clang against the same core library, a few seconds each.
    bash tests/fuzz/run.sh 5
    # The whole suite once more, built with AddressSanitizer (leak checking included) and
    # UndefinedBehaviorSanitizer: any report fails its test. The package tests are left
    # out: a package is made from the plain build, never from this one.
    sanitized=${VARNEL_SANITIZE_BUILD_DIR:-build-sanitize}
    cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_SANITIZE=ON >/dev/null
    cmake --build "$sanitized" -j "$(nproc)"
    cd "$sanitized"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --output-on-failure -j "$(nproc)" -E '^package(_de)?$'
    ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
