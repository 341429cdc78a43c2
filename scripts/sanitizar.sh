#!/usr/bin/env bash
# Runs the save's tests under a sanitizer, in a build of its own beside the usual one:
#   scripts/sanitizar.sh thread    ThreadSanitizer (build-tsan/): the save's threads
#   scripts/sanitizar.sh address   AddressSanitizer + UBSan (build-asan/): memory
# Any report fails the run. Not part of `make test`: each build takes as long as the usual
# one. JOBS (default 4) sets the build's parallelism; a further argument replaces the tests'
# filter.
set -euo pipefail
cd "$(dirname "$0")/.."

tipo=${1:-}
case "$tipo" in
  thread) pasta=build-tsan ;;
  address) pasta=build-asan ;;
  *) echo "uso: $0 thread|address [filtro do gtest]" >&2; exit 2 ;;
esac
# The save and what it is made of: the job, the copies and their threads, names, pages, the
# temporary files and the program's end; and the shared state the jobs meet in: the stop
# flags, the open source and its locks, the thumbnails.
filtro=${2:-'SalvarTudo.*:TarefaSalvar.*:CopiarEConferir.*:GravarTexto.*:GravadorComHashTeste.*:GravadorEmBlocos.*:FilaDeTrabalho.*:NomesDeUmSalvamento.*:CriarArquivoUnico.*:SalvarConferidores.*:ArquivoTemporarioTeste.*:Cancelamentos.*:Encerramento.*:FonteCompartilhada.*:TravaMarcada.*:SlotAberta.*:Miniatura*'}

cmake -S . -B "$pasta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORIN_SANITIZAR="$tipo" >/dev/null
cmake --build "$pasta" -j "${JOBS:-4}" --target celular_testes

export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=0 exitcode=66 second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
(cd "$pasta/celular" && ./celular_testes --gtest_filter="$filtro")
