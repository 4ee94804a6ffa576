#!/usr/bin/env bash
# Builds the program and starts it on an embedded Firebird demo database
# (run/demo/ESTOQUE.FDB, created with a demo store the first time or when
# missing). Without a display (no DISPLAY or WAYLAND_DISPLAY) the program
# runs on a virtual one (xvfb-run, or Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/install-packages.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build --target quorix_sped quorix_demo_setup

# Embedded Firebird keeps its lock files in a folder of this user.
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$ROOT/run/fblock}"
mkdir -p "$ROOT/run/demo" "$FIREBIRD_LOCK"

# The demo database, the back-office INI file naming it, and the program's
# settings file beside the program (build/bin/quorix_sped.ini).
build/bin/quorix_demo_setup "$ROOT/run/demo" "$ROOT/build/bin" "$ROOT/demo/nfe"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    echo "Sem tela (DISPLAY/WAYLAND_DISPLAY): o programa roda numa tela virtual (xvfb-run); encerre com Ctrl+C." >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/quorix_sped
  fi
  echo "Sem tela (DISPLAY/WAYLAND_DISPLAY): o programa roda com QT_QPA_PLATFORM=offscreen; encerre com Ctrl+C." >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec build/bin/quorix_sped
