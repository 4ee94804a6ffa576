#!/usr/bin/env bash
# Run by scripts/test.sh as root, after the tests: the tests of a Firebird
# server attachment once more as a user without any rights of root, on a
# server of the tests' own started by that user (scripts/servidores-teste.sh)
# on port 13051 (QUORIX_TEST_FB_PORT_SEM_ROOT gives another; a port in use
# skips these tests, saying so), and a check that the machine's Firebird (its
# service script and its security database) was left as it was. Each run
# makes a user of its own and removes it after it, so two runs at once never
# share one.
#
# The test programs name their fixtures, the demo set-up and their own
# folders by the paths of the build. When that user cannot read them (a
# clone in a folder closed to other users, as root's home), the programs and
# the sources run from copies the user can read, shown at those same paths
# in a mount namespace of this run alone; where no such namespace can be
# made, these tests are skipped with a line saying why.
#
#   scripts/testes-sem-root.sh BUILD PASTA
#
# BUILD is the build folder whose test programs run; PASTA a folder of the
# run, deleted by the caller.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "$1" && pwd -P)
PASTA=$2
PORTA=${QUORIX_TEST_FB_PORT_SEM_ROOT:-13051}
SEGURANCA=/var/lib/firebird/3.0/system/security3.fdb
FONTE=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")
PROGRAMAS=(tests/app/app_tests tests/imports/imports_tests bin/quorix_demo_setup)

marca_da_maquina() {
  # what the tests must leave alone: the security database's bytes and the
  # service's state (running or not)
  local s=ausente
  [ -e "$SEGURANCA" ] && s=$(md5sum "$SEGURANCA" | cut -d' ' -f1)
  echo "$s $(pgrep -u firebird -x firebird >/dev/null && echo rodando || echo parado)"
}

pula() {
  echo "Firebird-server tests as a user who is not root: skipped: $1"
  exit 0
}

antes=$(marca_da_maquina)
USUARIO=""
trap '[ -n "$USUARIO" ] && userdel "$USUARIO" 2>/dev/null || true' EXIT
for _ in $(seq 20); do
  nome=quorix_testes_$(head -c 3 /dev/urandom | od -An -tx1 | tr -d ' \n')
  # useradd refuses a name that exists: another run's user is never taken
  if useradd --system --no-create-home --shell /usr/sbin/nologin "$nome" 2>/dev/null; then
    USUARIO=$nome
    break
  fi
done
[ -n "$USUARIO" ] || { echo "no user could be made for the tests without root (useradd)" >&2; exit 1; }
mkdir -p "$PASTA"
chown "$USUARIO" "$PASTA"
como_usuario() { runuser -u "$USUARIO" -- "$@"; }
como_usuario test -x "$PASTA" || pula "$USUARIO cannot enter the run's folder $PASTA"
install -m 644 scripts/servidores-teste.sh "$PASTA/servidores-teste.sh"

# The first folder on the way to CAMINHO (itself included) that the user
# cannot enter; none when every one can be entered.
fechada() {
  local d="" parte partes
  IFS=/ read -ra partes <<<"${1#/}"
  for parte in "${partes[@]}"; do
    d=$d/$parte
    como_usuario test -x "$d" || { echo "$d"; return; }
  done
}

legiveis=1
for p in "${PROGRAMAS[@]}"; do
  como_usuario test -r "$BUILD/$p" -a -x "$BUILD/$p" || legiveis=""
done
for d in "$FONTE/tests/imports/fixtures" "$FONTE/demo"; do
  como_usuario test -r "$d" -a -x "$d" || legiveis=""
done

# The server's tests of the start-up, the demo set-up on a server and a
# lost connection, each program from its own folder, as the user.
cat >"$PASTA/testes.sh" <<'FIM'
set -euo pipefail
source "$HOME/servidores-teste.sh"
trap para_servidores EXIT
mkdir -p "$HOME/tmp" "$HOME/fblock" "$HOME/xdg"; chmod 700 "$HOME/xdg"
inicia_firebird "$HOME/firebird" "$PORTA" QUORIX_TEST_FB_PORT_SEM_ROOT || exit 77
export TMPDIR=$HOME/tmp FIREBIRD_LOCK=$HOME/fblock XDG_RUNTIME_DIR=$HOME/xdg QT_QPA_PLATFORM=offscreen
cd "$BUILD/tests/app"
./app_tests --gtest_brief=1 \
  --gtest_filter="Servidores/DemoServidor.*/Firebird:Casos/BancoPadraoQueNaoAbre.*Servidor"
cd ../imports
./imports_tests --gtest_brief=1 --gtest_filter="ConexaoPerdida.FirebirdServidor*:*GeracaoCortadaNoXml.*"
FIM
chmod 644 "$PASTA/testes.sh"
testes_como_usuario() {
  runuser -u "$USUARIO" -- env -i PATH="$PATH" HOME="$PASTA" PORTA="$PORTA" BUILD="$BUILD" \
    bash "$PASTA/testes.sh"
}

rc=0
if [ -n "$legiveis" ]; then
  (cd "$PASTA" && testes_como_usuario) || rc=$?
else
  longe=$(fechada "$FONTE")
  [ -n "$longe" ] || longe=$(fechada "$BUILD")
  porque="$USUARIO cannot read the build's programs or the sources they read${longe:+ ($longe is closed to other users)}"
  unshare --mount --propagation private true 2>/dev/null ||
    pula "$porque, and this machine makes no mount namespace (unshare --mount) to show copies at their paths"
  # Copies the user can read: the sources (without .git and build folders)
  # and the programs, each at its place under the build folder.
  COPIA=$PASTA/copia
  mkdir -p "$COPIA/fonte" "$COPIA/build"
  find "$FONTE" -mindepth 1 -maxdepth 1 ! -name .git ! -name 'build*' -exec cp -a -t "$COPIA/fonte" {} +
  for p in "${PROGRAMAS[@]}"; do
    mkdir -p "$COPIA/build/$(dirname "$p")"
    cp -a "$BUILD/$p" "$COPIA/build/$p"
  done
  chmod -R a+rX "$COPIA"
  echo "$porque: they run from copies in $COPIA"
  # In a mount namespace of this run alone: each closed folder on the way
  # is covered by an empty one that the user can enter, down to the sources
  # and the build folder, which show their copies. Nothing outside the
  # namespace sees it.
  export -f fechada como_usuario testes_como_usuario
  export USUARIO PASTA PORTA BUILD FONTE COPIA
  # shellcheck disable=SC2016 # expanded by the namespace's shell
  unshare --mount --propagation private bash -c '
    set -euo pipefail
    mostra() {
      local alvo=$1 copia=$2 d
      d=$(fechada "$(dirname "$alvo")")
      if [ -n "$d" ]; then
        mount -t tmpfs -o mode=755 quorix-testes "$d"
      fi
      # below a covered folder the way is made anew (in the namespace only)
      [ -d "$alvo" ] || mkdir -p "$alvo"
      mount --bind "$copia" "$alvo"
    }
    mostra "$FONTE" "$COPIA/fonte"
    mostra "$BUILD" "$COPIA/build"
    cd "$PASTA"
    testes_como_usuario
  ' || rc=$?
fi
[ "$rc" != 77 ] || pula "the Firebird server of these tests did not start (said above)"
[ "$rc" = 0 ] || exit "$rc"
depois=$(marca_da_maquina)
if [ "$antes" != "$depois" ]; then
  echo "The machine's Firebird changed during the tests: before '$antes', after '$depois'" >&2
  exit 1
fi
echo "Firebird-server tests as $USUARIO (no root): passed; the machine's Firebird left as it was ($depois)"
