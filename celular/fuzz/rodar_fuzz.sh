#!/usr/bin/env bash
# Runs the EXIF fuzzing target for a bounded time on the committed sample photos.
# Usage: rodar_fuzz.sh <fuzzer> <seconds>
set -euo pipefail
alvo=$1
segundos=${2:-45}
aqui=$(cd "$(dirname "$0")" && pwd)
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$aqui"/../tests/fixtures/exif/*.{jpg,png,tif,heic,webp} "$corpus"/
"$alvo" -max_total_time="$segundos" -timeout=5 -rss_limit_mb=2048 -max_len=16384 \
  -dict="$aqui/data_exif.dict" -print_final_stats=1 "$corpus"
