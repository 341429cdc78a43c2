#!/usr/bin/env bash
# Encrypted iPhone backups: the password derivation (DPIC 10,000,000, ITER 10,000) against
# `openssl kdf`, the decryption of 1 GiB against `openssl enc -d`, and the opening of a
# backup with 150,000 manifest rows (time and peak memory). Inputs are made once under
# $PELORIN_BENCH_IPHONE (default /tmp/pelorin-bench-iphone).
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_iphone_backup"
