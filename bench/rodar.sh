#!/usr/bin/env bash
# Runs every benchmark script of this folder (bench/*.sh other than this one), in name order.
set -euo pipefail
cd "$(dirname "$0")"
for s in *.sh; do
  [[ $s == rodar.sh ]] && continue
  echo "== $s"
  ./"$s"
done
