#!/usr/bin/env bash
# Thumbnail memory: the page build in chromium pages through 500 photos of 12 megapixels
# answered by a stand-in bridge, and reports the renderer's memory (target: under 400 MB).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -f ui/dist/index.html ]] || (cd ui && npx vite build >/dev/null)
exec node bench/pagina_miniaturas.mjs "$@"
