#!/usr/bin/env bash
# Saving N photos of one name into one folder against N of distinct names, N = 5,000, 10,000,
# 20,000, whole processes. Sources in $PELORIN_BENCH_NOMES (default /var/tmp/pelorin-bench-nomes).
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_nomes"
