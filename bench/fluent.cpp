// Reading the engine's translations: the parser and the bundle on resources made 1, 2, 4 ... 64
// times larger than the pt-BR one (its messages repeated under new ids), and the whole table
// of the nine embedded resources as the first translation of a run builds it.
//
// The time must grow with the size of the resource, no faster: each doubling about doubles it
// (Google Benchmark fits the complexity: BigO close to 1 N, small RMS).
#include <benchmark/benchmark.h>

#include <string>

#include "nucleo/src/idioma/fluent_pacote.hpp"
#include "nucleo/src/idioma/fluent_sintaxe.hpp"
#include "nucleo/src/idioma/textos_ftl.hpp"
#include "nucleo/src/idioma/traducoes.hpp"

namespace {

// The pt-BR resource repeated `copias` times; from the second copy on every id gets the suffix
// "-c<n>", so the bundle accepts it (no id defined twice).
std::string recurso_repetido(int copias) {
  const std::string_view base = pelorin::TEXTOS_FTL[0].second;
  std::string r;
  r.reserve(base.size() * static_cast<std::size_t>(copias) + 16);
  for (int c = 0; c < copias; ++c) {
    if (c == 0) {
      r += base;
      continue;
    }
    const std::string sufixo = "-c" + std::to_string(c);
    std::size_t ini = 0;
    while (ini < base.size()) {
      std::size_t fim = base.find('\n', ini);
      fim = fim == std::string_view::npos ? base.size() : fim + 1;
      const std::string_view linha = base.substr(ini, fim - ini);
      const char c0 = linha.empty() ? '\0' : linha[0];
      const std::size_t igual = linha.find(" =");
      // A message line: starts with a letter and has " =" after its id.
      if (((c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z')) && igual != std::string_view::npos) {
        r += linha.substr(0, igual);
        r += sufixo;
        r += linha.substr(igual);
      } else {
        r += linha;
      }
      ini = fim;
    }
    if (!r.empty() && r.back() != '\n') r += "\r\n";
  }
  return r;
}

void BM_AnalisarFtl(benchmark::State& estado) {
  const std::string texto = recurso_repetido(static_cast<int>(estado.range(0)));
  for (auto _ : estado) {
    auto recurso = pelorin::fluent::analisar_ftl(texto);
    if (!recurso.erros.empty()) estado.SkipWithError("resource with errors");
    benchmark::DoNotOptimize(recurso);
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations()) * static_cast<std::int64_t>(texto.size()));
  estado.SetComplexityN(static_cast<std::int64_t>(texto.size()));
}
BENCHMARK(BM_AnalisarFtl)->RangeMultiplier(2)->Range(1, 64)->Complexity(benchmark::oN);

void BM_MontarPacote(benchmark::State& estado) {
  const std::string texto = recurso_repetido(static_cast<int>(estado.range(0)));
  for (auto _ : estado) {
    auto pacote = pelorin::fluent::PacoteFluent::montar("pt-BR", texto);
    if (!pacote.ok()) estado.SkipWithError(pacote.erro().c_str());
    benchmark::DoNotOptimize(pacote);
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations()) * static_cast<std::int64_t>(texto.size()));
  estado.SetComplexityN(static_cast<std::int64_t>(texto.size()));
}
BENCHMARK(BM_MontarPacote)->RangeMultiplier(2)->Range(1, 64)->Complexity(benchmark::oN);

// The nine embedded resources, as the first traduzir of a run loads them.
void BM_MontarTabelaDasNove(benchmark::State& estado) {
  std::size_t bytes = 0;
  for (const auto& par : pelorin::TEXTOS_FTL) bytes += par.second.size();
  for (auto _ : estado) {
    auto tabela = pelorin::TabelaTraducoes::montar(pelorin::TEXTOS_FTL);
    if (!tabela.ok()) estado.SkipWithError(tabela.erro().c_str());
    benchmark::DoNotOptimize(tabela);
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * bytes));
}
BENCHMARK(BM_MontarTabelaDasNove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
