// Folder analysis against `find` on the same tree, whole processes side by side, and one
// preview page on that analysis.
//
// The tree (100,000 files in 500 folders: 40,000 small JPEGs with EXIF dates, the rest other
// kinds, some WhatsApp folders and trash names) is made once under $PELORIN_BENCH_ARVORE
// (default /tmp/pelorin-bench-arvore) and reused. Both sides run with a warm cache, several
// times, alternately: `find <tree> -printf '%s %T@ %p\n'` and the headless driver answering
// one `analisar` of the tree (start, scan, summary, answer, end), both writing into a pipe that
// this program drains.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/apoio/ambiente.hpp"
#include "bench/apoio/processo_medido.hpp"
#include "celular/src/analise/previa.hpp"
#include "celular/src/pasta/varrer_pasta.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::bench::Medida;
using pelorin::bench::ProcessoMedido;
using pelorin::bench::Serie;
using pelorin::bench::mediana;
using Relogio = std::chrono::steady_clock;

constexpr int PASTAS = 500;
constexpr int ARQUIVOS = 100000;
constexpr int JPEGS = 40000;
constexpr int RODADAS = 7;

std::string u16be(unsigned v) { return {char(v >> 8), char(v & 0xFF)}; }
std::string u32be(unsigned v) { return u16be(v >> 16) + u16be(v & 0xFFFF); }

// A small JPEG whose APP1 holds IFD0 with a pointer to an Exif IFD with DateTimeOriginal.
std::string jpeg_com_data(int i) {
  char data[32];
  std::snprintf(data, sizeof data, "20%02d:%02d:%02d 12:%02d:%02d", 10 + i % 14, 1 + i % 12, 1 + i % 28, i % 60,
                (i / 60) % 60);
  std::string tiff = "MM" + u16be(42) + u32be(8);
  tiff += u16be(1) + u16be(0x8769) + u16be(4) + u32be(1) + u32be(26) + u32be(0);
  tiff += u16be(1) + u16be(0x9003) + u16be(2) + u32be(20) + u32be(44) + u32be(0);
  tiff += std::string(data, 19) + '\0';
  std::string s = "\xFF\xD8\xFF\xE1" + u16be(static_cast<unsigned>(tiff.size() + 8)) + std::string("Exif\0\0", 6) + tiff;
  s += "\xFF\xDB" + u16be(67) + std::string(65, '\x10');  // a quantisation table, then the end
  s += std::string(200 + (i % 7) * 100, '\x55') + "\xFF\xD9";
  return s;
}

void gerar(const fs::path& raiz) {
  std::printf("gerando %d arquivos em %d pastas em %s ...\n", ARQUIVOS, PASTAS, raiz.c_str());
  fs::remove_all(raiz);
  const char* outros[] = {"mp4", "png", "m4a", "pdf", "txt", "opus", "docx", "dat", "exe", "mov"};
  for (int p = 0; p < PASTAS; ++p) {
    fs::path pasta;
    if (p % 10 == 0) pasta = raiz / "Android/media/com.whatsapp/WhatsApp/Media" / ("WhatsApp Images " + std::to_string(p));
    else if (p % 10 == 1) pasta = raiz / "Documentos" / ("d" + std::to_string(p));
    else pasta = raiz / "DCIM" / ("Camera" + std::to_string(p));
    fs::create_directories(pasta);
    for (int k = 0; k < ARQUIVOS / PASTAS; ++k) {
      const int i = p * (ARQUIVOS / PASTAS) + k;
      std::string nome, bytes;
      if (k < JPEGS / PASTAS) {
        nome = "IMG_" + std::to_string(i) + ".jpg";
        bytes = jpeg_com_data(i);
      } else {
        nome = "f" + std::to_string(i) + "." + outros[i % 10];
        bytes.assign(100 + (i % 13) * 50, 'x');
      }
      if (i % 50 == 0) nome = ".trashed-1716" + std::to_string(i) + "-" + nome;
      std::ofstream(pasta / nome, std::ios::binary) << bytes;
    }
  }
}

Medida rodar_find(const fs::path& raiz) {
  ProcessoMedido p({"find", raiz.string(), "-printf", "%s %T@ %p\n"});
  return p.esperar();
}

// The driver analyses the tree; `itens` gets the number of file items of its answer.
Medida rodar_analise(const fs::path& raiz, std::uint64_t& itens) {
  ProcessoMedido p({PELORIN_DRIVER});
  const std::string resposta = pelorin::bench::analisar_pasta(p, raiz, 1 << 16, 300);
  itens = 0;
  for (std::size_t k = resposta.find("\"arquivos\":"); k != std::string::npos;
       k = resposta.find("\"arquivos\":", k + 1))
    itens += std::strtoull(resposta.c_str() + k + 11, nullptr, 10);
  return p.esperar();
}

}  // namespace

int main() {
  const fs::path raiz = pelorin::bench::pasta_do_ambiente("PELORIN_BENCH_ARVORE", "/tmp/pelorin-bench-arvore");
  const fs::path pronta = raiz.string() + ".pronta";
  if (!fs::exists(pronta)) {
    gerar(raiz);
    std::ofstream(pronta) << "ok\n";
  }

  std::uint64_t itens = 0;
  rodar_find(raiz);  // warm the cache
  rodar_analise(raiz, itens);
  Serie find, analise;
  for (int i = 0; i < RODADAS; ++i) {
    find.somar(rodar_find(raiz));
    analise.somar(rodar_analise(raiz, itens));
  }
  const double mf = mediana(find.segundos), ma = mediana(analise.segundos);
  std::printf("carga da maquina: %s\n", pelorin::bench::carga_da_maquina().c_str());
  std::printf("arvore: %s (%d arquivos, %d pastas), %d rodadas, cache quente\n", raiz.c_str(), ARQUIVOS, PASTAS,
              RODADAS);
  std::printf("find -printf:  mediana %.1f ms (cpu %.1f ms), pico de memoria %.1f MiB\n", mf * 1e3,
              mediana(find.cpu) * 1e3, find.pico_kib / 1024.0);
  std::printf("driver (analisar): mediana %.1f ms (cpu %.1f ms), pico de memoria %.1f MiB, %llu itens\n",
              ma * 1e3, mediana(analise.cpu) * 1e3, analise.pico_kib / 1024.0, static_cast<unsigned long long>(itens));
  std::printf("razao analise/find: tempo %.2f (meta <= 1.00 em nucleos livres), cpu %.2f (meta <= 1.50)\n", ma / mf,
              mediana(analise.cpu) / mediana(find.cpu));
  std::printf("arquivos por segundo: %.0f\n", ARQUIVOS / ma);

  // One preview page of 60 photos from the middle of the analysis, under the lock, as the page
  // asks for them.
  pelorin::Estado estado;
  {
    std::atomic<bool> cancelado{false};
    auto r = pelorin::varrer_pasta(raiz.string(), cancelado, [](std::string_view) {});
    if (!r.ok()) return 1;
    if (!estado.aberta->trocar(std::make_shared<pelorin::FonteCompartilhada>(std::move(r).valor())).ok()) return 1;
  }
  std::vector<double> t_previa;
  std::uint64_t total = 0;
  for (int i = 0; i < 201; ++i) {
    const auto t0 = Relogio::now();
    auto p = pelorin::pagina_de_previa(*estado.aberta, pelorin::Categoria::Fotos, 20000, 60);
    t_previa.push_back(std::chrono::duration<double>(Relogio::now() - t0).count());
    if (!p.ok() || p.valor().itens.size() != 60) return 1;
    total = p.valor().total;
  }
  std::printf("previa de 60 fotos (inicio 20000 de %llu): mediana %.1f us\n", static_cast<unsigned long long>(total),
              mediana(t_previa) * 1e6);
  return 0;
}
