#!/usr/bin/env bash
# Installs the Debian packages the program, its build and its tests need.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
PACKAGES=(
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  xauth xvfb fonts-dejavu-core
  qt6-base-dev libqt6sql6-ibase libqt6sql6-mysql qt6-translations-l10n
  firebird3.0-server-core firebird3.0-utils firebird-dev
  libxml2-dev libzip-dev libxlsxwriter-dev nlohmann-json3-dev
  mariadb-server
  # the Firebird server of the tests of a server attachment (scripts/test.sh)
  firebird3.0-server
  # runs the SPED file checker beside the repository (../shared/tools/spedcheck)
  python3
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
