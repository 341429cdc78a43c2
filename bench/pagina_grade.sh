#!/usr/bin/env bash
# The preview grid's "show more" in chromium, with the processor slowed down 4 times: the cost
# of one click at 60 to 3,000 tiles shown (target: the same at every number).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f ui/dist/index.html ]] || (cd ui && npx vite build >/dev/null)
exec node bench/pagina_grade.mjs "$@"
