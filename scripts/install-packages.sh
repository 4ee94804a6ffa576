#!/usr/bin/env bash
# Installs the Debian packages the program needs to build and run on an
# embedded Firebird database (the demo of scripts/run.sh); with --testes also
# those of the tests and benchmarks (scripts/test.sh, scripts/bench.sh).
# No package of a server that installs a service of its own: the tests run
# the servers' programs themselves (scripts/servidores-teste.sh).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
PACKAGES=(
  # the build (the tests' and benchmarks' libraries too: one CMake
  # configuration builds them all)
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev firebird-dev libxml2-dev zlib1g-dev libzip-dev libxlsxwriter-dev nlohmann-json3-dev
  # the program: its database drivers, the embedded Firebird engine, Qt's
  # Portuguese texts, the display (a virtual one without a screen)
  libqt6sql6-ibase libqt6sql6-mysql firebird3.0-server-core qt6-translations-l10n
  xauth xvfb fonts-dejavu-core
)
TESTES=(
  # isql-fb: the tests' Firebird server makes its security database with it
  firebird3.0-utils
  # the servers of the tests (scripts/servidores-teste.sh): mariadbd and
  # mariadb-install-db, the mariadb client; /usr/sbin/firebird. The Firebird
  # server's package also installs the machine's own Firebird service, which
  # starts at once and at every boot on a machine with systemd (it does not
  # where policy-rc.d forbids it, as in a container); the tests never use it.
  mariadb-server-core mariadb-client-core firebird3.0-server
  # runs the SPED file checker beside the repository (../shared/tools/spedcheck)
  python3
)
if [ "${1:-}" = --testes ]; then
  PACKAGES+=("${TESTES[@]}")
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
