#!/usr/bin/env bash
# Thumbnails against `base64 -w0` of the same files: one 10 MB photo per whole process (time and
# the driver's peak memory against its answer), and a run of 24 calls in one driver (time and
# page faults per call).
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_miniatura"
