#!/usr/bin/env bash
# Reading the translations: resources 1 to 64 times the size of one (Google Benchmark, with
# the fitted complexity), and the nine embedded ones.
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_fluent" --benchmark_min_time=0.2 "$@"
