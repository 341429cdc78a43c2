// Saves every category of a folder source into a fresh folder and prints how long the save
// took (the scan of the source is not timed). Driven by bench/salvar.sh.
//
//   bench_salvar_pasta ORIGEM DESTINO
//
// Prints one line: segundos=<wall time of the save> arquivos=<files listed> bytes=<bytes
// copied> problemas=<problems noted>.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "celular/src/pasta/varrer_pasta.hpp"
#include "celular/src/salvar/tarefa_salvar.hpp"

int main(int argc, char** argv) {
  using namespace pelorin;
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s ORIGEM DESTINO\n", argv[0]);
    return 2;
  }
  std::atomic<bool> cancelado{false};
  auto aberta = varrer_pasta(argv[1], cancelado, [](std::string_view) {});
  if (!aberta) {
    std::fprintf(stderr, "%s\n", texto(aberta.erro()).c_str());
    return 1;
  }
  FonteAberta f = std::move(aberta).valor();
  const std::vector<Categoria> todas(CATEGORIAS.begin(), CATEGORIAS.end());
  const auto inicio = std::chrono::steady_clock::now();
  const auto salvo = salvar_categorias(f.analise, *f.fonte, PedidoSalvar{todas, argv[2]}, cancelado, {});
  const auto fim = std::chrono::steady_clock::now();
  if (!salvo) {
    std::fprintf(stderr, "%s\n", texto(salvo.erro()).c_str());
    return 1;
  }
  std::uint64_t bytes = 0;
  for (const auto& [c, t] : salvo.valor().por_categoria) bytes += t.bytes;
  const double segundos = std::chrono::duration<double>(fim - inicio).count();
  std::printf("segundos=%.3f arquivos=%zu bytes=%llu problemas=%zu\n", segundos, salvo.valor().arquivos.size(),
              static_cast<unsigned long long>(bytes), salvo.valor().problemas.size());
  return salvo.valor().problemas.empty() ? 0 : 1;
}
