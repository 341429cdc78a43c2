#!/usr/bin/env bash
# The thumbnail of a 10 MB JPEG against `base64 -w0` of the same file, whole processes side by
# side: time and the driver's peak memory against its answer.
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_miniatura"
