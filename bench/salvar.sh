#!/usr/bin/env bash
# Saving a folder source against the plain way of copying and checking the same data.
#
#   bench/salvar.sh            (after `make build`; RODADAS=5 runs per case by default)
#
# Cases: (a) one file of 1 GiB; (b) 5,000 files of 200 KiB. For each run, on the same disk:
#   base:    cp -r ORIGEM DESTINO && sync && sha256sum of every copy
#   pelorin: bench_salvar_pasta (the folder scan is not timed; the save is: copies hashed
#            while written, fsync per file, read back and compared, record and report)
# Prints the median times, the ratio pelorin/base, MB/s and files/s.
# The data lives outside the repository, in $PELORIN_BENCH_DADOS (default
# /var/tmp/pelorin-bench-salvar), made on the first run (about 2 GB).
set -euo pipefail
cd "$(dirname "$0")/.."

DADOS=${PELORIN_BENCH_DADOS:-/var/tmp/pelorin-bench-salvar}
RODADAS=${RODADAS:-5}
PROGRAMA=${BUILD:-build}/bench/bench_salvar_pasta
[[ -x $PROGRAMA ]] || { echo "falta $PROGRAMA: rode make build" >&2; exit 1; }

if [[ ! -f $DADOS/pronto ]]; then
  echo "gerando os dados em $DADOS ..."
  rm -rf "$DADOS"
  mkdir -p "$DADOS/grande" "$DADOS/muitos/DCIM"
  head -c 1073741824 /dev/urandom > "$DADOS/grande/video.mp4"
  /usr/bin/python3 - "$DADOS/muitos/DCIM" <<'PY'
import os, sys
for i in range(5000):
    with open(os.path.join(sys.argv[1], "IMG_%04d.jpg" % i), "wb") as f:
        f.write(os.urandom(200 * 1024))
PY
  touch "$DADOS/pronto"
fi

agora() { date +%s.%N; }

medir_base() {  # origem destino -> seconds
  local ini fim
  ini=$(agora)
  cp -r "$1" "$2/copia"
  sync
  find "$2/copia" -type f -print0 | xargs -0 sha256sum > /dev/null
  fim=$(agora)
  echo "$fim - $ini" | bc
}

medir_pelorin() {  # origem destino -> seconds
  "$PROGRAMA" "$1" "$2" | sed -n 's/^segundos=\([0-9.]*\).*/\1/p'
}

for caso in grande muitos; do
  origem=$DADOS/$caso
  bytes=$(du -sb "$origem" | cut -f1)
  arquivos=$(find "$origem" -type f | wc -l)
  base=() pelorin=()
  for ((i = 1; i <= RODADAS; i++)); do
    rm -rf "$DADOS/saida"; mkdir -p "$DADOS/saida"; sync
    base+=("$(medir_base "$origem" "$DADOS/saida")")
    rm -rf "$DADOS/saida"; mkdir -p "$DADOS/saida"; sync
    pelorin+=("$(medir_pelorin "$origem" "$DADOS/saida")")
  done
  rm -rf "$DADOS/saida"
  /usr/bin/python3 - "$caso" "$bytes" "$arquivos" "${base[*]}" "${pelorin[*]}" <<'PY'
import statistics, sys
caso, bytes_, arquivos = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
base = [float(x) for x in sys.argv[4].split()]
pel = [float(x) for x in sys.argv[5].split()]
mb, mp = statistics.median(base), statistics.median(pel)
nome = {"grande": "(a) 1 arquivo de 1 GiB", "muitos": "(b) 5.000 arquivos de 200 KiB"}[caso]
print(f"{nome}: {len(base)} rodadas")
for rotulo, m, xs in (("base (cp -r + sync + sha256sum)", mb, base), ("pelorin (salvar)", mp, pel)):
    print(f"  {rotulo:34s} mediana {m:7.3f} s  {bytes_ / m / 1e6:8.1f} MB/s  {arquivos / m:8.1f} arquivos/s"
          f"  [{' '.join(f'{x:.2f}' for x in xs)}]")
print(f"  razão pelorin/base: {mp / mb:.2f}x")
PY
done
