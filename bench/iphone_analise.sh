#!/usr/bin/env bash
# The whole analysis of a plain iPhone backup (150,000 manifest rows, 200,000 messages; with
# "grande", 1,500,000 and 2,000,000; with "uma-conversa", 3,000,000 messages in one chat; with
# "muitas", 9,000,000 messages in 1,000 chats) against a bare read of the same rows with the
# sqlite3 tool, and the peak memory per manifest row. The backup is made once under $PELORIN_BENCH_IPHONE (default
# /tmp/pelorin-bench-iphone); $PELORIN_BENCH_DRIVER runs another build of the driver.
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_iphone_analise" "$@"
