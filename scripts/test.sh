#!/usr/bin/env bash
# Builds the program and runs every test: embedded Firebird databases in a
# private folder, and servers of the tests' own (scripts/servidores-teste.sh)
# in the same folder: a MariaDB on 127.0.0.1:13306 and a Firebird server on
# 127.0.0.1:13050 (QUORIX_TEST_MYSQL_PORT and QUORIX_TEST_FB_PORT give other
# ports), both stopped at the end. The machine's own servers are left alone;
# none of it needs root (only the package install does). Run as root, it
# runs the Firebird-server tests once more as a user made for the run, on a
# server on 127.0.0.1:13051 (QUORIX_TEST_FB_PORT_SEM_ROOT gives another), from
# copies that user can read when the build's folder is closed to it, and
# checks that the machine's Firebird was left as it was
# (scripts/testes-sem-root.sh).
#
# No test may hang the run: ctest ends a case after LIMITE_CASO seconds, and
# each test program run whole is ended after LIMITE_PROGRAMA seconds; either
# fails the run naming the case or the program (limits below).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh --testes

# The whole run (build, tests, benchmarks) took 804 s on 8 cores; no case
# waits on purpose for more than seconds. A case gets 600 s, a program run
# whole 1500 s: room for a machine of 2 cores, and a hang found in either
# phase still leaves the run inside 90 minutes.
LIMITE_CASO=${QUORIX_TEST_LIMITE_CASO:-600}
LIMITE_PROGRAMA=${QUORIX_TEST_LIMITE_PROGRAMA:-1500}
PORTA_MYSQL=${QUORIX_TEST_MYSQL_PORT:-13306}
PORTA_FIREBIRD=${QUORIX_TEST_FB_PORT:-13050}

WORK=$(mktemp -d); chmod 755 "$WORK" # the user mysql reaches its folder (root's run)
mkdir -p "$WORK/tmp" "$WORK/fblock" "$WORK/xdg"; chmod 700 "$WORK/xdg"

source scripts/servidores-teste.sh
cleanup() {
  para_servidores
  rm -rf "$WORK"
}
trap cleanup EXIT
inicia_mariadb "$WORK/mysql" "$PORTA_MYSQL" || echo "MariaDB tests will be skipped" >&2
inicia_firebird "$WORK/fbsrv" "$PORTA_FIREBIRD" || echo "Firebird server tests will be skipped" >&2

export TMPDIR=$WORK/tmp FIREBIRD_LOCK=$WORK/fblock XDG_RUNTIME_DIR=$WORK/xdg QT_QPA_PLATFORM=offscreen
# The benchmarks are built and run in Release by scripts/bench.sh.
echo "== the build ($SECONDS s into the run)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORIX_BUILD_BENCH=OFF >/dev/null
cmake --build build
echo "== ctest ($SECONDS s into the run)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout "$LIMITE_CASO"

# Each test program once more as one process, every case after the other:
# a fault that only shows when cases share a process (a global left pointing
# at a dead object, say) fails here.
echo "== each test program run whole ($SECONDS s into the run)"
mapfile -t PROGRAMAS < <(find build/tests -type f -executable -name '*_tests' | sort)
declare -A PIDS=()
for t in "${PROGRAMAS[@]}"; do
  # Lock files of its own: a program that dies inside the embedded engine
  # leaves no other waiting on its locks.
  mkdir -p "$WORK/fblock-$(basename "$t")"
  # `timeout` ends a hung program (TERM, then KILL 30 s later) with exit 124
  # or 137. How long it ran is kept beside its log, to be printed with it.
  (cd "$(dirname "$t")" && inicio=$SECONDS && rc=0 && FIREBIRD_LOCK="$WORK/fblock-$(basename "$t")" \
    timeout -k 30 "$LIMITE_PROGRAMA" "./$(basename "$t")" --gtest_brief=1 || rc=$?
    echo $((SECONDS - inicio)) >"$WORK/$(basename "$t").segundos"; exit "$rc") \
    >"$WORK/$(basename "$t").log" 2>&1 &
  PIDS[$t]=$!
done
FALHAS=0
for t in "${PROGRAMAS[@]}"; do
  if wait "${PIDS[$t]}"; then
    echo "$(basename "$t"): $(grep -E '^\[  PASSED  \]' "$WORK/$(basename "$t").log" | tail -1)" \
      "in $(cat "$WORK/$(basename "$t").segundos") s of $LIMITE_PROGRAMA"
  else
    rc=$?
    if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
      echo "$(basename "$t") did not end within $LIMITE_PROGRAMA s run whole (stopped, exit $rc):"
    else
      echo "$(basename "$t") failed run whole (exit $rc):"
    fi
    tail -n 60 "$WORK/$(basename "$t").log"
    FALHAS=$((FALHAS + 1))
  fi
done
[ "$FALHAS" = 0 ] || { echo "$FALHAS test programs failed run whole"; exit 1; }

# As root: the Firebird-server tests once more as a user without root's
# rights, on a server that user starts, and the machine's Firebird checked
# as left alone (scripts/testes-sem-root.sh).
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null 2>&1 && command -v useradd >/dev/null 2>&1; then
  echo "== the Firebird-server tests as a user who is not root ($SECONDS s into the run)"
  timeout -k 30 "$LIMITE_PROGRAMA" bash scripts/testes-sem-root.sh build "$WORK/sem-root" ||
    { echo "the Firebird-server tests as a user who is not root failed or did not end within $LIMITE_PROGRAMA s"; exit 1; }
fi
echo "== the tests ended ($SECONDS s into the run)"
