// Thumbnails against `base64 -w0` of the same files, measured two ways, both writing into a
// pipe that this program drains with the same reader:
//  - one call per process: the headless driver analyses the folder of a 10 MB JPEG, waits for
//    the answer, asks for the thumbnail of item 0 and ends, beside `base64 -w0 FILE`, 11 times
//    each, alternately. Prints the medians of wall and CPU time, their ratio (target: at most
//    2), and the driver's peak memory against the size of its answer (target: at most 3);
//  - calls in one driver, as the page makes them: the driver analyses a folder of six JPEGs of
//    3 to 11 MB once, then answers `miniatura` of each in turn, four times round (24 calls,
//    every one timed, the first included, from the request to the end of its answer line),
//    each call followed by a whole `base64 -w0` of the same file. Prints the total of each,
//    their ratio (target: at most 2), the same for the last three rounds alone, and the
//    driver's minor page faults per call.
//
// The JPEGs (random bytes between the JPEG start and end marks) are made once in
// $PELORIN_BENCH_MINIATURA (default /tmp/pelorin-bench-miniatura): the 10 MB one alone in the
// folder `uma`, the six in the folder `varias`.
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
// The six photos of the calls in one driver, in MB, and the rounds over them.
constexpr std::size_t VARIAS[] = {3, 11, 5, 9, 7, 4};
constexpr int VOLTAS = 4;

void gerar(const fs::path& foto, std::size_t tamanho = TAMANHO) {
  fs::create_directories(foto.parent_path());
  std::string bytes(tamanho, '\0');
  std::mt19937_64 g(tamanho);
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t v = g();
    std::memcpy(bytes.data() + i, &v, 8);
  }
  bytes[0] = '\xFF';
  bytes[1] = '\xD8';
  bytes[tamanho - 2] = '\xFF';
  bytes[tamanho - 1] = '\xD9';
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

// One `miniatura` call of a driver that has the folder open: the time from the request to the
// end of the answer line, and the driver's minor page faults meanwhile.
struct Chamada {
  double segundos;
  long faltas;
  std::size_t linha;  // the length of the answer line
};
Chamada chamar_miniatura(ProcessoMedido& p, std::size_t indice) {
  const long antes = p.faltas_de_pagina();
  const auto inicio = ProcessoMedido::Relogio::now();
  p.escrever("{\"cmd\":\"miniatura\",\"args\":{\"indice\":" + std::to_string(indice) + "}}\n");
  const std::string linha = pelorin::bench::resposta_do_driver(p, 64);
  const double s = std::chrono::duration<double>(ProcessoMedido::Relogio::now() - inicio).count();
  if (linha.rfind("{\"cmd\":\"miniatura\",\"ok\":\"data:image/jpeg;base64,", 0) != 0) {
    std::fprintf(stderr, "miniatura falhou: %s\n", linha.c_str());
    std::exit(1);
  }
  return {s, p.faltas_de_pagina() - antes, p.tamanho_da_linha()};
}

// `base64 -w0 FILE` from its start to the end of its output, read as the driver's answers are.
double base64_lido(const fs::path& foto) {
  ProcessoMedido p({"base64", "-w0", foto.string()});
  p.ler_linha(64);
  return p.esperar().segundos;
}

}  // namespace

int main() {
  const fs::path pasta = pelorin::bench::pasta_do_ambiente("PELORIN_BENCH_MINIATURA", "/tmp/pelorin-bench-miniatura");
  const fs::path foto = pasta / "uma" / "foto.jpg";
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

  // Calls in one driver. The analysis lists the folder's items in the directory's order, the
  // order directory_iterator gives too; each answer's length is checked against its file.
  const fs::path varias = pasta / "varias";
  for (const std::size_t mb : VARIAS) {
    const fs::path f = varias / ("IMG_" + std::to_string(mb) + ".jpg");
    if (!fs::exists(f) || fs::file_size(f) != mb * 1'000'000) gerar(f, mb * 1'000'000);
  }
  std::vector<fs::path> itens;  // by index in the analysis
  for (const auto& e : fs::directory_iterator(varias)) itens.push_back(e.path());
  for (const fs::path& f : itens) base64_lido(f);  // warm the cache
  ProcessoMedido driver({PELORIN_DRIVER});
  pelorin::bench::analisar_pasta(driver, varias);
  double total = 0, total64 = 0, depois = 0, depois64 = 0;
  long faltas = 0;
  for (int volta = 0; volta < VOLTAS; ++volta) {
    for (std::size_t i = 0; i < itens.size(); ++i) {
      const Chamada c = chamar_miniatura(driver, i);
      // {"cmd":"miniatura","ok":"data:image/jpeg;base64,<text>"}
      if (c.linha != 50 + 4 * ((fs::file_size(itens[i]) + 2) / 3)) {
        std::fprintf(stderr, "a resposta de %zu nao e a de %s\n", i, itens[i].c_str());
        return 1;
      }
      const double b64 = base64_lido(itens[i]);
      total += c.segundos;
      total64 += b64;
      faltas += c.faltas;
      if (volta > 0) {
        depois += c.segundos;
        depois64 += b64;
      }
    }
  }
  const Medida fim = driver.esperar();
  const int chamadas = VOLTAS * static_cast<int>(itens.size());
  std::printf("chamadas num driver: %d fotos de 3 a 11 MB, %d voltas, cada chamada seguida de base64 -w0\n",
              static_cast<int>(itens.size()), VOLTAS);
  std::printf("base64 -w0:          total %.1f ms (%.1f ms por arquivo)\n", total64 * 1e3, total64 * 1e3 / chamadas);
  std::printf("miniatura:           total %.1f ms (%.1f ms por chamada), faltas de pagina por chamada %ld, pico %.1f MiB\n",
              total * 1e3, total * 1e3 / chamadas, faltas / chamadas, fim.pico_kib / 1024.0);
  std::printf("razao miniatura/base64: %.2f (meta <= 2.00); sem a primeira volta: %.2f\n", total / total64,
              depois / depois64);
  return 0;
}
