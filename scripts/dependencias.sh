#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing,
# then the page's npm packages from its lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

PACOTES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev libssl-dev libcurl4-openssl-dev libplist-dev libzip-dev
  nlohmann-json3-dev libbrotli-dev libicu-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  xvfb xauth x11-utils xdotool imagemagick adb
  libimage-exiftool-perl libheif-examples
  python3 python3-vobject python3-cryptography default-jre-headless openssl
  nodejs npm chromium fonts-noto-cjk fonts-noto-core
  sqlite3
  rsync
)

# One question to dpkg for all of them (one per package costs seconds on a busy machine).
declare -A instalado=()
while read -r nome estado; do
  if [[ $estado == *" ok installed" ]]; then instalado[$nome]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACOTES[@]}" 2>/dev/null || true)
faltando=()
for p in "${PACOTES[@]}"; do
  [[ -n ${instalado[$p]:-} ]] || faltando+=("$p")
done
# Node and npm may come from elsewhere than Debian (a newer Node on the PATH is fine).
if command -v node >/dev/null && command -v npm >/dev/null; then
  tmp=()
  for p in "${faltando[@]}"; do [[ $p == nodejs || $p == npm ]] || tmp+=("$p"); done
  faltando=("${tmp[@]}")
fi

if ((${#faltando[@]})); then
  echo "instalando: ${faltando[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${faltando[@]}"
fi

# npm projects: the page, and the independent checkers the C++ tests call.
for d in ui ferramentas; do
  if [[ -f $d/package-lock.json ]]; then
    if [[ ! -f $d/node_modules/.package-lock.json ]] || [[ $d/package-lock.json -nt $d/node_modules/.package-lock.json ]]; then
      (cd "$d" && npm ci --no-audit --no-fund)
    fi
  fi
done
