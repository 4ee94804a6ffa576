#!/usr/bin/env bash
# Run by scripts/test.sh as root, after the tests: the tests of a Firebird
# server attachment once more as a user without any rights of root, on a
# server of the tests' own started by that user (scripts/servidores-teste.sh),
# and a check that the machine's Firebird (its service script and its
# security database) was left as it was. The user is made for the run and
# removed after it.
#
#   scripts/testes-sem-root.sh BUILD PASTA
#
# BUILD is the build folder whose test programs run; PASTA a folder of the
# run, deleted by the caller.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "$1" && pwd)
PASTA=$2
USUARIO=quorix_testes
SEGURANCA=/var/lib/firebird/3.0/system/security3.fdb

marca_da_maquina() {
  # what the tests must leave alone: the security database's bytes and the
  # service's state (running or not)
  local s=ausente
  [ -e "$SEGURANCA" ] && s=$(md5sum "$SEGURANCA" | cut -d' ' -f1)
  echo "$s $(pgrep -u firebird -x firebird >/dev/null && echo rodando || echo parado)"
}

antes=$(marca_da_maquina)
criado=""
if ! id "$USUARIO" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$USUARIO"
  criado=1
fi
trap '[ -n "$criado" ] && userdel "$USUARIO" 2>/dev/null || true' EXIT
mkdir -p "$PASTA"
chown "$USUARIO" "$PASTA"

# The server's tests of the start-up, the demo set-up on a server and a
# lost connection, each program from its own folder, as the user.
runuser -u "$USUARIO" -- env -i PATH="$PATH" HOME="$PASTA" bash -c '
  set -euo pipefail
  source scripts/servidores-teste.sh
  trap para_servidores EXIT
  mkdir -p "$HOME/tmp" "$HOME/fblock" "$HOME/xdg"; chmod 700 "$HOME/xdg"
  inicia_firebird "$HOME/firebird" "${QUORIX_TEST_FB_PORT_SEM_ROOT:-13051}"
  export TMPDIR=$HOME/tmp FIREBIRD_LOCK=$HOME/fblock XDG_RUNTIME_DIR=$HOME/xdg QT_QPA_PLATFORM=offscreen
  cd "'"$BUILD"'/tests/app"
  ./app_tests --gtest_brief=1 \
    --gtest_filter="Servidores/DemoServidor.*/Firebird:Casos/BancoPadraoQueNaoAbre.*Servidor"
  cd ../imports
  ./imports_tests --gtest_brief=1 --gtest_filter="ConexaoPerdida.FirebirdServidor*:*GeracaoCortadaNoXml.*"
'
depois=$(marca_da_maquina)
if [ "$antes" != "$depois" ]; then
  echo "The machine's Firebird changed during the tests: before '$antes', after '$depois'" >&2
  exit 1
fi
echo "Firebird-server tests as $USUARIO (no root): passed; the machine's Firebird left as it was ($depois)"
