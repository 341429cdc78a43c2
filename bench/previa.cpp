// Preview pages on analyses of 1,000 and 1,000,000 file items (with conversations and
// attachments mixed in): a page of 60 entries at the start, the middle and the end of a
// category must cost the same at both sizes. Also the once-per-analysis step that finds the
// entries of every category.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "celular/src/analise/previa.hpp"
#include "celular/src/comum/entradas_por_categoria.hpp"

namespace {

using pelorin::Categoria;

// `n` file items spread over five categories (every 20th an attachment of a message) and
// n / 100 conversations.
pelorin::Analise analise_de(std::size_t n) {
  pelorin::Analise a;
  a.arquivos.reserve(n);
  const Categoria ciclo[] = {Categoria::Fotos, Categoria::Fotos, Categoria::Whatsapp, Categoria::Gravacoes,
                             Categoria::Fotos, Categoria::Arquivos, Categoria::Mensagens};
  for (std::size_t i = 0; i < n; ++i) {
    pelorin::Arquivo x;
    x.nome = "IMG_" + std::to_string(i) + ".jpg";
    x.origem = "/cartao/DCIM/" + x.nome;
    x.pasta = "2024-05";
    x.tamanho = 1000 + i;
    x.data = 1700000000 + static_cast<std::int64_t>(i);
    x.categoria = ciclo[i % 7];
    x.anexo = i % 20 == 0;
    a.arquivos.push_back(std::move(x));
  }
  for (std::size_t i = 0; i < n / 100; ++i) {
    pelorin::Conversa c{"Conversa " + std::to_string(i), {}, i % 2 ? Categoria::Whatsapp : Categoria::Mensagens};
    c.mensagens.push_back({1700000000, "oi, tudo bem?", {}, std::nullopt, false});
    a.conversas.push_back(std::move(c));
  }
  return a;
}

// One open source per size, made once.
pelorin::Estado& estado_com(std::size_t n) {
  static pelorin::Estado pequeno, grande;
  static bool feito_p = false, feito_g = false;
  pelorin::Estado& e = n <= 1000 ? pequeno : grande;
  bool& feito = n <= 1000 ? feito_p : feito_g;
  if (!feito) {
    pelorin::FonteAberta f;
    f.analise = analise_de(n);
    if (!e.aberta->trocar(std::make_shared<pelorin::FonteCompartilhada>(std::move(f))).ok()) std::abort();
    feito = true;
  }
  return e;
}

// Arguments: number of items; where the page starts, in tenths of the category (0, 5, 10:
// the last full page).
void BM_PaginaDePrevia(benchmark::State& estado) {
  const auto n = static_cast<std::size_t>(estado.range(0));
  pelorin::Estado& e = estado_com(n);
  const std::uint64_t total = pelorin::pagina_de_previa(*e.aberta, Categoria::Fotos, 0, 0).valor().total;
  const std::uint64_t inicio = (total - 60) * static_cast<std::uint64_t>(estado.range(1)) / 10;
  for (auto _ : estado) {
    auto p = pelorin::pagina_de_previa(*e.aberta, Categoria::Fotos, inicio, 60);
    if (!p.ok() || p.valor().itens.size() != 60) estado.SkipWithError("page not full");
    benchmark::DoNotOptimize(p);
  }
  estado.counters["total"] = static_cast<double>(total);
}
BENCHMARK(BM_PaginaDePrevia)
    ->ArgsProduct({{1000, 1000000}, {0, 5, 10}})
    ->Unit(benchmark::kMicrosecond);

// A page of WhatsApp entries that begins among the conversations and goes on into the files.
void BM_PaginaConversasEArquivos(benchmark::State& estado) {
  const auto n = static_cast<std::size_t>(estado.range(0));
  pelorin::Estado& e = estado_com(n);
  const std::uint64_t conversas = n / 200;  // of WhatsApp
  const std::uint64_t inicio = conversas > 30 ? conversas - 30 : 0;  // the last 30 of them, then files
  for (auto _ : estado) {
    auto p = pelorin::pagina_de_previa(*e.aberta, Categoria::Whatsapp, inicio, 60);
    if (!p.ok() || p.valor().itens.size() != 60) estado.SkipWithError("page not full");
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_PaginaConversasEArquivos)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The step made once per analysis (by the analysis job, off the main thread).
void BM_EntradasPorCategoria(benchmark::State& estado) {
  const pelorin::Analise a = analise_de(static_cast<std::size_t>(estado.range(0)));
  for (auto _ : estado) benchmark::DoNotOptimize(pelorin::entradas_por_categoria(a));
}
BENCHMARK(BM_EntradasPorCategoria)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
