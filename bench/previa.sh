#!/usr/bin/env bash
# Preview pages on analyses of 1,000 and 1,000,000 items (Google Benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_previa" --benchmark_min_time=0.2 "$@"
