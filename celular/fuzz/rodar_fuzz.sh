#!/usr/bin/env bash
# Runs a fuzzing target for a bounded time from committed seed files, in a corpus folder of
# its own that is removed afterwards.
# Usage: rodar_fuzz.sh <fuzzer> <seconds> <dictionary> <max_len> <seed file>...
set -euo pipefail
alvo=$1
segundos=$2
dicionario=$3
maximo=$4
shift 4
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$@" "$corpus"/
"$alvo" -max_total_time="$segundos" -timeout=5 -rss_limit_mb=2048 -max_len="$maximo" \
  -dict="$dicionario" -print_final_stats=1 "$corpus"
