#!/usr/bin/env bash
# The messages step of the iPhone analysis on a generated sms.db of 200,000 messages in 2,000
# chats with 20,000 attachments: messages per second and peak memory. The backup is made once
# under $PELORIN_BENCH_IPHONE (default /tmp/pelorin-bench-iphone).
set -euo pipefail
cd "$(dirname "$0")/.."
exec "${BUILD:-build}/bench/bench_iphone_mensagens"
