#!/usr/bin/env bash
# Folder analysis against `find` on a generated tree of 100,000 files, and one preview page.
# The tree is made once under $PELORIN_BENCH_ARVORE (default /tmp/pelorin-bench-arvore).
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_analise_pasta"
