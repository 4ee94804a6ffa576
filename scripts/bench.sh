#!/usr/bin/env bash
# Builds the benchmarks in a Release build of their own (build-bench) and runs
# each once, every one printing its time beside its floor measured in the same
# run (the counters razao_piso and the like). By default the sizes are those a
# CI machine runs in minutes (1,000 documents); QUORIX_BENCH_MES=1 runs the
# month of 10,000 NFC-e the goals speak of. The NF-e import bench also imports
# 1,000 NFC-e into a store already holding 300,000 rows beside an empty one
# (razao_loja_cheia), and 1,000 entry NF-e into a store whose numbers repeat
# for 300 suppliers (30,000 rows) beside a store of as many rows of other
# numbers (razao_numero_repetido), on Firebird and on MariaDB: the server
# MYSQL_TEST_* name, else one of the benchmarks' own started as the tests'
# is (scripts/servidores-teste.sh, port QUORIX_TEST_MYSQL_PORT or 13306);
# and 1,000 NFC-e in one file, a lot, against the same NFC-e one per file
# (razao_lote, goal 1.5) with the lot's growth of peak memory over its size
# (razao_memoria_lote, goal 4), measured in a process that imported nothing
# before. The NF-e folder import and its floor run in rounds on fresh
# databases (QUORIX_BENCH_RODADAS_IMPORTACAO, default 3), razao_piso the
# ratio of their minima. The imports' benchmarks run twice, their databases and files in
# tmpfs (/dev/shm) and on disk (the run's folder), each case's label saying
# which. Each generation's floor reads on as many threads as its walk takes
# (fios); the generation and its floor run in interleaved rounds
# (QUORIX_BENCH_RODADAS, default 5), razao_piso the ratio of their minima and
# razao_med of their medians, beside the processor time of both
# (razao_cpu_piso) and the same
# benchmark pinned to one core and to two in processes of their own
# (razao_piso_1nucleo, razao_piso_2nucleos). QUORIX_BENCH_BUILD names the
# build folder (default build-bench), QUORIX_BENCH_JOBS its jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh --testes

WORK=$(mktemp -d); chmod 755 "$WORK" # the user mysql reaches its folder (root's run)
mkdir -p "$WORK/tmp" "$WORK/fblock" "$WORK/xdg"; chmod 700 "$WORK/xdg"
# the imports' second place: a folder in tmpfs, when the machine has one
MEMORIA=""
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then
  MEMORIA=$(mktemp -d -p /dev/shm)
fi
source scripts/servidores-teste.sh
trap 'para_servidores; rm -rf "$WORK" ${MEMORIA:+"$MEMORIA"}' EXIT
if [ -z "${MYSQL_TEST_HOST:-}" ]; then
  inicia_mariadb "$WORK/mysql" "${QUORIX_TEST_MYSQL_PORT:-13306}" || echo "MariaDB not started: its benchmark reports an ERROR" >&2
fi
export TMPDIR=$WORK/tmp FIREBIRD_LOCK=$WORK/fblock XDG_RUNTIME_DIR=$WORK/xdg QT_QPA_PLATFORM=offscreen

echo "== the benchmarks' build ($SECONDS s into the benchmarks)"
BUILD=${QUORIX_BENCH_BUILD:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORIX_BUILD_BENCH=ON >/dev/null
BENCHES=(nfe_bench generation_bench generation_contrib_bench importacao_bench nfse_bench importacao_nfse_bench
         app_bench)
cmake --build "$BUILD" ${QUORIX_BENCH_JOBS:+-j "$QUORIX_BENCH_JOBS"} --target "${BENCHES[@]}"

if [ "${QUORIX_BENCH_MES:-0}" = 1 ]; then
  TAMANHO=10000; NOTAS=10000
else
  TAMANHO=1000; NOTAS=1000
fi
B=$BUILD/bench
# Each benchmark program ends within LIMITE_BENCH seconds (at the default
# sizes the slowest takes about a minute on 2 cores); one that does not is
# stopped and fails the run, named.
if [ "${QUORIX_BENCH_MES:-0}" = 1 ]; then
  LIMITE_BENCH=${QUORIX_BENCH_LIMITE:-7200}
else
  LIMITE_BENCH=${QUORIX_BENCH_LIMITE:-1200}
fi
run() {
  echo "== $* ($SECONDS s into the benchmarks)"
  local rc=0
  timeout -k 30 "$LIMITE_BENCH" "$@" --benchmark_counters_tabular=true || rc=$?
  if [ "$rc" != 0 ]; then
    echo "ERROR: $(basename "$1") failed or did not end within $LIMITE_BENCH s (exit $rc)"
    exit 1
  fi
}
# An import's benchmark with its databases and files in tmpfs, then on disk.
run_em_memoria_e_disco() {
  if [ -n "$MEMORIA" ]; then
    TMPDIR=$MEMORIA run "$@"
  else
    echo "== no tmpfs at /dev/shm: $(basename "$1") runs on disk alone"
  fi
  run "$@"
}
run $B/nfe/nfe_bench
run $B/generation/generation_bench --benchmark_filter="BM_GeracaoMes/$TAMANHO/"
run $B/generation_contrib/generation_contrib_bench --benchmark_filter="/$TAMANHO/"
QUORIX_BENCH_NOTAS=$NOTAS run_em_memoria_e_disco $B/imports/importacao_bench
run $B/nfse/nfse_bench
QUORIX_BENCH_NOTAS=$NOTAS run_em_memoria_e_disco $B/imports/importacao_nfse_bench
run $B/app/app_bench
