#!/usr/bin/env bash
# The verified save against `rsync -a && sync` (and an unverified `cp -r && sync`), whole
# processes side by side: (a) one file of 1 GiB, (b) 5,000 files of 200 KiB.
# Data in $PELORIN_BENCH_DADOS (default /var/tmp/pelorin-bench-salvar, about 2 GB, made once);
# $PELORIN_BENCH_RODADAS runs per case (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_salvar"
