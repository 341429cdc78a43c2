// The thumbnail of a 10 MB JPEG against `base64 -w0` of the same file, whole processes side by
// side: the headless driver analyses the JPEG's folder, waits for the answer, asks for the
// thumbnail of item 0 and ends; `base64 -w0 FILE` encodes the file. Both write to a pipe that
// this program drains. Prints the medians of wall and CPU time, their ratio (target: at most
// 2), and the driver's peak memory against the size of its answer (target: at most 3 times).
//
// The JPEG (random bytes between the JPEG start and end marks) is made once in
// $PELORIN_BENCH_MINIATURA (default /tmp/pelorin-bench-miniatura), alone in its folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/apoio/ambiente.hpp"
#include "bench/apoio/processo_medido.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::bench::Medida;
using pelorin::bench::ProcessoMedido;

constexpr std::size_t TAMANHO = 10'000'000;
constexpr int RODADAS = 11;

void gerar(const fs::path& foto) {
  fs::create_directories(foto.parent_path());
  std::string bytes(TAMANHO, '\0');
  std::mt19937_64 g(42);
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t v = g();
    std::memcpy(bytes.data() + i, &v, 8);
  }
  bytes[0] = '\xFF';
  bytes[1] = '\xD8';
  bytes[TAMANHO - 2] = '\xFF';
  bytes[TAMANHO - 1] = '\xD9';
  std::ofstream(foto, std::ios::binary) << bytes;
}

Medida rodar_base64(const fs::path& foto) {
  ProcessoMedido p({"base64", "-w0", foto.string()});
  return p.esperar();
}

// The driver: analisar, then miniatura of item 0. `resposta` gets the length of the
// thumbnail's answer line.
Medida rodar_driver(const fs::path& foto, std::size_t& resposta) {
  ProcessoMedido p({PELORIN_DRIVER});
  pelorin::bench::analisar_pasta(p, foto.parent_path());
  p.escrever("{\"cmd\":\"miniatura\",\"args\":{\"indice\":0}}\n");
  const std::string linha = pelorin::bench::resposta_do_driver(p, 64);
  if (linha.rfind("{\"cmd\":\"miniatura\",\"ok\":\"data:image/jpeg;base64,", 0) != 0) {
    std::fprintf(stderr, "miniatura falhou: %s\n", linha.c_str());
    std::exit(1);
  }
  resposta = p.tamanho_da_linha();
  return p.esperar();
}

}  // namespace

int main() {
  const fs::path pasta = pelorin::bench::pasta_do_ambiente("PELORIN_BENCH_MINIATURA", "/tmp/pelorin-bench-miniatura");
  const fs::path foto = pasta / "foto.jpg";
  if (!fs::exists(foto) || fs::file_size(foto) != TAMANHO) gerar(foto);

  std::size_t resposta = 0;
  rodar_base64(foto);  // warm the cache
  rodar_driver(foto, resposta);
  pelorin::bench::Serie b, d;
  for (int i = 0; i < RODADAS; ++i) {
    b.somar(rodar_base64(foto));
    d.somar(rodar_driver(foto, resposta));
  }
  using pelorin::bench::mediana;
  const double mb = mediana(b.segundos), md = mediana(d.segundos);
  std::printf("carga da maquina: %s\n", pelorin::bench::carga_da_maquina().c_str());
  std::printf("foto: %s (%zu bytes), %d rodadas, processos inteiros\n", foto.c_str(), TAMANHO, RODADAS);
  std::printf("base64 -w0:          mediana %.1f ms (cpu %.1f ms), pico de memoria %.1f MiB\n", mb * 1e3,
              mediana(b.cpu) * 1e3, b.pico_kib / 1024.0);
  std::printf("driver (miniatura):  mediana %.1f ms (cpu %.1f ms), pico de memoria %.1f MiB\n", md * 1e3,
              mediana(d.cpu) * 1e3, d.pico_kib / 1024.0);
  std::printf("razao driver/base64: %.2f (meta <= 2.00)\n", md / mb);
  std::printf("resposta: %.1f MiB; pico do driver / resposta: %.2f (meta <= 3.00)\n", resposta / 1048576.0,
              d.pico_kib * 1024.0 / static_cast<double>(resposta));
  return 0;
}
