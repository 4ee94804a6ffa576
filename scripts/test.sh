#!/usr/bin/env bash
# Builds the program and runs every test: embedded Firebird databases in a
# private folder, a MariaDB server of its own on 127.0.0.1:13306
# (QUORIX_TEST_MYSQL_PORT gives another port), and the machine's Firebird
# server (firebird3.0-server) on 127.0.0.1:3050, which it stops, starts with
# a fresh SYSDBA password and stops again at the end.
#
# No test may hang the run: ctest ends a case after LIMITE_CASO seconds, and
# each test program run whole is ended after LIMITE_PROGRAMA seconds; either
# fails the run naming the case or the program (limits below).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh

# The whole run (build, tests, benchmarks) took 804 s on 8 cores; no case
# waits on purpose for more than seconds. A case gets 600 s, a program run
# whole 1500 s: room for a machine of 2 cores, and a hang found in either
# phase still leaves the run inside 90 minutes.
LIMITE_CASO=${QUORIX_TEST_LIMITE_CASO:-600}
LIMITE_PROGRAMA=${QUORIX_TEST_LIMITE_PROGRAMA:-1500}
PORTA_MYSQL=${QUORIX_TEST_MYSQL_PORT:-13306}

WORK=$(mktemp -d); chmod 755 "$WORK"
mkdir -p "$WORK/tmp" "$WORK/fblock" "$WORK/xdg"; chmod 700 "$WORK/xdg"

MY=$WORK/mysql
MYPID=""
FBSRV=""
cleanup() {
  if [ -n "$FBSRV" ]; then
    /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  fi
  if [ -n "$MYPID" ]; then
    mariadb-admin --socket="$MY/run/mysqld.sock" -uroot shutdown >/dev/null 2>&1 || kill "$MYPID" 2>/dev/null || true
    wait "$MYPID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

if command -v mariadbd >/dev/null 2>&1 && [ "$(id -u)" = 0 ]; then
  mkdir -p "$MY/data" "$MY/run" "$MY/tmp"; chown -R mysql:mysql "$MY"
  mariadb-install-db --no-defaults --user=mysql --datadir="$MY/data" --tmpdir="$MY/tmp" \
    --auth-root-authentication-method=socket --skip-test-db >"$MY/install.log" 2>&1
  mariadbd --no-defaults --user=mysql --datadir="$MY/data" --tmpdir="$MY/tmp" --socket="$MY/run/mysqld.sock" \
    --pid-file="$MY/run/mysqld.pid" --bind-address=127.0.0.1 --port="$PORTA_MYSQL" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=64M --log-error="$MY/error.log" </dev/null >/dev/null 2>&1 &
  MYPID=$!
  for i in $(seq 100); do
    mariadb-admin --socket="$MY/run/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  MY_PW=$(head -c 12 /dev/urandom | base64 | tr -dc A-Za-z0-9)
  mariadb --socket="$MY/run/mysqld.sock" -uroot -e "CREATE USER 'quorix'@'127.0.0.1' IDENTIFIED BY '$MY_PW';
    GRANT ALL ON *.* TO 'quorix'@'127.0.0.1';"
  export MYSQL_TEST_HOST=127.0.0.1 MYSQL_TEST_PORT=$PORTA_MYSQL MYSQL_TEST_USER=quorix MYSQL_TEST_PASSWORD=$MY_PW
else
  echo "MariaDB not started (needs root and mariadbd): its tests will be skipped" >&2
fi

# The Firebird server for the tests of a server attachment (FB_SERVER_*).
# The package's install leaves it stopped (policy-rc.d): SYSDBA's password is
# set while it is stopped (the server holds its security database), and it
# starts without this script's FIREBIRD_LOCK and TMPDIR, which it would
# inherit. The init script says "done" even when the server dies at once:
# the port is polled. Its files go in a folder of the user `firebird`.
if [ -x /etc/init.d/firebird3.0 ] && [ "$(id -u)" = 0 ]; then
  /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  FB_PW=$(head -c 12 /dev/urandom | base64 | tr -dc A-Za-z0-9)
  # isql-fb opens the security database with the embedded engine: lock
  # files of its own, none left as root's where the server keeps its own.
  mkdir -p "$WORK/fblock-isql"
  echo "CREATE OR ALTER USER SYSDBA PASSWORD '$FB_PW' USING PLUGIN Srp; COMMIT;" |
    FIREBIRD_LOCK="$WORK/fblock-isql" isql-fb -q -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb
  FBSRV=1
  env -u FIREBIRD_LOCK -u TMPDIR /etc/init.d/firebird3.0 start >/dev/null
  for i in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
    if [ "$i" = 50 ]; then
      echo "The Firebird server did not start:" >&2
      tail -20 /var/log/firebird/firebird3.0.log >&2
      exit 1
    fi
    sleep 0.1
  done
  mkdir -p "$WORK/fbsrv"; chown firebird:firebird "$WORK/fbsrv"
  export FB_SERVER_HOST=127.0.0.1 FB_SERVER_PORT=3050 FB_SERVER_DIR=$WORK/fbsrv FB_SERVER_PASSWORD=$FB_PW
else
  echo "Firebird server not started (needs root and firebird3.0-server): its tests will be skipped" >&2
fi

export TMPDIR=$WORK/tmp FIREBIRD_LOCK=$WORK/fblock XDG_RUNTIME_DIR=$WORK/xdg QT_QPA_PLATFORM=offscreen
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout "$LIMITE_CASO"

# Each test program once more as one process, every case after the other:
# a fault that only shows when cases share a process (a global left pointing
# at a dead object, say) fails here.
echo "== each test program run whole"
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
