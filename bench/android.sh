#!/usr/bin/env bash
# The Android benchmarks (see README.md, "Android over adb").
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_android"
