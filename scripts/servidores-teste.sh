# shellcheck shell=bash
# Sourced by scripts/test.sh and scripts/bench.sh: servers of the tests' own,
# each in a folder of the run, on 127.0.0.1 and a port of its own, stopped by
# its own pid. The machine's own servers (a back office's Firebird on 3050,
# a MariaDB on 3306, their services, passwords and security database) are
# never touched, and neither server needs root.
#
#   inicia_mariadb PASTA PORTA   exports MYSQL_TEST_HOST/PORT/USER/PASSWORD
#   inicia_firebird PASTA PORTA [VARIAVEL]
#                                exports FB_SERVER_HOST/PORT/DIR/PASSWORD;
#                                VARIAVEL (QUORIX_TEST_FB_PORT when not
#                                given) is named when PORTA is in use
#   para_servidores              stops what the two started
#
# Each returns 1, saying why on stderr, when its programs are missing or its
# server does not come up; the caller then runs without it (its tests skip).

SERVIDORES_MARIADB_PID=""
SERVIDORES_MARIADB_SOCKET=""
SERVIDORES_FIREBIRD_PID=""

# A fresh password of letters and digits.
senha_nova() {
  head -c 12 /dev/urandom | base64 | tr -dc A-Za-z0-9
}

# True when something listens on 127.0.0.1:PORTA.
porta_ocupada() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# True when SERVIDOR can start: each PROGRAMA is there (PACOTES hold them)
# and nothing listens on PORTA (VARIAVEL gives another); else says why.
pode_iniciar() {
  local servidor=$1 pacotes=$2 variavel=$3 porta=$4 p
  shift 4
  for p in "$@"; do
    if ! command -v "$p" >/dev/null 2>&1; then
      echo "$servidor not started ($p missing: packages $pacotes)" >&2
      return 1
    fi
  done
  if porta_ocupada "$porta"; then
    echo "$servidor not started: port $porta is in use ($variavel gives another)" >&2
    return 1
  fi
}

# Waits (10 s at most) until COMANDO succeeds while the server PID runs;
# else shows the end of its LOG and returns 1.
espera_servidor() {
  local servidor=$1 pid=$2 log=$3 i
  shift 3
  for i in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    if [ "$i" = 100 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$servidor did not start:" >&2
      tail -20 "$log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# True while the process PID runs (a process that ended but was not yet
# waited for does not run).
processo_vivo() {
  [ -e "/proc/$1" ] && ! grep -qE '^[0-9]+ \(.*\) Z' "/proc/$1/stat" 2>/dev/null
}

# Ends the server PID and waits for it: both shut down cleanly on TERM; one
# still running 30 s later is killed, so that no stop can hold the run.
para_processo() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  local i
  for i in $(seq 300); do
    processo_vivo "$1" || break
    sleep 0.1
  done
  if processo_vivo "$1"; then
    echo "process $1 did not end 30 s after TERM: killed" >&2
    kill -9 "$1" 2>/dev/null || true
  fi
  wait "$1" 2>/dev/null || true
}

# MariaDB (mariadb-server-core: mariadbd and mariadb-install-db;
# mariadb-client-core: mariadb) with its data in PASTA. As root it runs as
# the user mysql, who must reach PASTA, when the machine has one (the
# service's package makes it, the programs' package does not), else as
# root; as any other user, as that user. The OS user who started it is its
# administrator, through the socket.
inicia_mariadb() {
  local pasta=$1 porta=$2 usuario admin
  pode_iniciar MariaDB "mariadb-server-core, mariadb-client-core" QUORIX_TEST_MYSQL_PORT "$porta" \
    mariadbd mariadb-install-db mariadb || return 1
  mkdir -p "$pasta/data" "$pasta/run" "$pasta/tmp"
  admin=$(id -un)
  usuario=$admin
  if [ "$(id -u)" = 0 ] && getent passwd mysql >/dev/null; then
    usuario=mysql
    chown -R mysql:mysql "$pasta"
  fi
  SERVIDORES_MARIADB_SOCKET=$pasta/run/mysqld.sock
  if ! mariadb-install-db --no-defaults --user="$usuario" --datadir="$pasta/data" --tmpdir="$pasta/tmp" \
    --auth-root-authentication-method=socket --skip-test-db >"$pasta/install.log" 2>&1; then
    echo "MariaDB not started: mariadb-install-db failed:" >&2
    tail -20 "$pasta/install.log" >&2
    return 1
  fi
  setsid mariadbd --no-defaults --user="$usuario" --datadir="$pasta/data" --tmpdir="$pasta/tmp" \
    --socket="$SERVIDORES_MARIADB_SOCKET" --pid-file="$pasta/run/mysqld.pid" --bind-address=127.0.0.1 \
    --port="$porta" --skip-name-resolve --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=64M --log-error="$pasta/error.log" </dev/null >/dev/null 2>&1 &
  SERVIDORES_MARIADB_PID=$!
  if ! espera_servidor MariaDB "$SERVIDORES_MARIADB_PID" "$pasta/error.log" \
    mariadb --socket="$SERVIDORES_MARIADB_SOCKET" -u"$admin" -e "SELECT 1"; then
    para_mariadb
    return 1
  fi
  local senha
  senha=$(senha_nova)
  # with the grant option: a test makes a user of its own without ALTER
  mariadb --socket="$SERVIDORES_MARIADB_SOCKET" -u"$admin" \
    -e "CREATE USER 'quorix'@'127.0.0.1' IDENTIFIED BY '$senha'; GRANT ALL ON *.* TO 'quorix'@'127.0.0.1' WITH GRANT OPTION;"
  export MYSQL_TEST_HOST=127.0.0.1 MYSQL_TEST_PORT=$porta MYSQL_TEST_USER=quorix MYSQL_TEST_PASSWORD=$senha
}

para_mariadb() {
  para_processo "$SERVIDORES_MARIADB_PID"
  SERVIDORES_MARIADB_PID=""
}

# A Firebird server (firebird3.0-server: /usr/sbin/firebird; firebird3.0-utils:
# isql-fb) run from a copy of the server's root folder in PASTA: its own
# firebird.conf (the port, a security database of its own made through the
# embedded engine, so the machine's, readable by root only, is never opened),
# its own lock folder and SYSDBA password. It runs as the user who starts
# it, who owns its database files (FB_SERVER_DIR); it inherits neither the
# caller's FIREBIRD_LOCK nor its TMPDIR.
inicia_firebird() {
  local pasta=$1 porta=$2 variavel=${3:-QUORIX_TEST_FB_PORT}
  local raiz=$pasta/raiz origem=/usr/lib/x86_64-linux-gnu/firebird/3.0 conf=/etc/firebird/3.0
  pode_iniciar "Firebird server" "firebird3.0-server, firebird3.0-utils" "$variavel" "$porta" \
    /usr/sbin/firebird isql-fb || return 1
  mkdir -p "$pasta/lock" "$pasta/bancos"
  cp -a "$origem" "$raiz"
  local f
  for f in databases.conf fbtrace.conf firebird.conf plugins.conf; do
    cp --remove-destination "$conf/$f" "$raiz/$f"
  done
  local seguranca=$pasta/seguranca.fdb
  sed -i "s#^security.db = .*#security.db = $seguranca#" "$raiz/databases.conf"
  printf '\nRemoteServicePort = %s\nSecurityDatabase = %s\n' "$porta" "$seguranca" >>"$raiz/firebird.conf"
  local senha
  senha=$(senha_nova)
  if ! { echo "CREATE DATABASE '$seguranca'; COMMIT;" |
    env -u TMPDIR FIREBIRD="$raiz" FIREBIRD_LOCK="$pasta/lock" isql-fb -q &&
    echo "CREATE USER SYSDBA PASSWORD '$senha' USING PLUGIN Srp; COMMIT;" |
    env -u TMPDIR FIREBIRD="$raiz" FIREBIRD_LOCK="$pasta/lock" isql-fb -q -user SYSDBA "$seguranca"; } \
    >"$pasta/isql.log" 2>&1; then
    echo "Firebird server not started: its security database could not be made:" >&2
    cat "$pasta/isql.log" >&2
    return 1
  fi
  env -u TMPDIR FIREBIRD="$raiz" FIREBIRD_LOCK="$pasta/lock" setsid /usr/sbin/firebird \
    >"$pasta/servidor.log" 2>&1 </dev/null &
  SERVIDORES_FIREBIRD_PID=$!
  if ! espera_servidor "The Firebird server" "$SERVIDORES_FIREBIRD_PID" "$pasta/servidor.log" \
    porta_ocupada "$porta"; then
    para_firebird
    return 1
  fi
  export FB_SERVER_HOST=127.0.0.1 FB_SERVER_PORT=$porta FB_SERVER_DIR=$pasta/bancos FB_SERVER_PASSWORD=$senha
}

para_firebird() {
  para_processo "$SERVIDORES_FIREBIRD_PID"
  SERVIDORES_FIREBIRD_PID=""
}

para_servidores() {
  para_firebird
  para_mariadb
}
