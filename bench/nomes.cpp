// Saving many files of the same name into one folder: the names " (2)", " (3)"... must cost
// time that grows linearly with their number. Whole processes: the headless driver answers
// `analisar` and `salvar` of a folder source holding N photos called IMG_00001.JPG, each in a
// folder of its own and all of the same month (so all are saved into one month folder), and,
// beside it, the same save of N photos of distinct names. For N = 5,000, 10,000 and 20,000 it
// prints the medians, the time per file, the ratio same/distinct (target: about 1, whatever N) and
// the growth from N / 2 to N (target: about 2).
//
// The sources (1 KiB files) are made once under $PELORIN_BENCH_NOMES (default
// /var/tmp/pelorin-bench-nomes); $PELORIN_BENCH_RODADAS runs per case (default 5).
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/apoio/ambiente.hpp"
#include "bench/apoio/processo_medido.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::bench::Medida;
using pelorin::bench::ProcessoMedido;
using pelorin::bench::mediana;

constexpr int TAMANHOS[] = {5000, 10000, 20000};
constexpr std::time_t MAIO_DE_2024 = 1716200000;  // 2024-05-20

void gerar(const fs::path& raiz, int n, bool mesmo_nome) {
  fs::remove_all(raiz);
  const std::string bytes(1024, 'x');
  for (int i = 0; i < n; ++i) {
    char pasta[32], nome[32];
    std::snprintf(pasta, sizeof pasta, "p%05d", i);
    std::snprintf(nome, sizeof nome, "IMG_%05d.JPG", mesmo_nome ? 1 : i);
    fs::create_directories(raiz / pasta);
    const fs::path arquivo = raiz / pasta / nome;
    std::ofstream(arquivo, std::ios::binary) << bytes;
    const utimbuf tempos{MAIO_DE_2024, MAIO_DE_2024};
    ::utime(arquivo.c_str(), &tempos);
  }
}

Medida salvar(const fs::path& origem, const fs::path& saida, std::size_t esperados) {
  pelorin::bench::esvaziar(saida);
  ProcessoMedido p({PELORIN_DRIVER});
  pelorin::bench::analisar_pasta(p, origem);
  const std::string salvo = pelorin::bench::salvar_pelo_driver(p, R"(["fotos"])", saida);
  const std::string arquivos = "\"arquivos\":" + std::to_string(esperados) + ",";
  if (salvo.find(arquivos) == std::string::npos) {
    std::fprintf(stderr, "salvar falhou: %s\n", salvo.substr(0, 2000).c_str());
    std::exit(1);
  }
  return p.esperar();
}

}  // namespace

int main() {
  const fs::path dados = pelorin::bench::pasta_do_ambiente("PELORIN_BENCH_NOMES", "/var/tmp/pelorin-bench-nomes");
  const int rodadas = pelorin::bench::rodadas_do_ambiente(5);
  const fs::path saida = dados / "saida";

  std::printf("carga da maquina: %s\n", pelorin::bench::carga_da_maquina().c_str());
  double anterior = 0;
  for (const int n : TAMANHOS) {
    const fs::path iguais = dados / ("iguais-" + std::to_string(n));
    const fs::path distintos = dados / ("distintos-" + std::to_string(n));
    if (!fs::exists(iguais.string() + ".pronto")) {
      std::printf("gerando %d fotos de um nome e %d de nomes distintos ...\n", n, n);
      gerar(iguais, n, true);
      gerar(distintos, n, false);
      std::ofstream(iguais.string() + ".pronto") << "ok\n";
    }
    std::vector<double> t_i, t_d;
    for (int k = 0; k < rodadas; ++k) {
      t_d.push_back(salvar(distintos, saida, static_cast<std::size_t>(n)).segundos);
      t_i.push_back(salvar(iguais, saida, static_cast<std::size_t>(n)).segundos);
    }
    const double mi = mediana(t_i), md = mediana(t_d);
    std::printf("%6d fotos: um nome %7.3f s (%6.1f us/arquivo), nomes distintos %7.3f s (%6.1f us/arquivo), "
                "razao %.2f",
                n, mi, mi / n * 1e6, md, md / n * 1e6, mi / md);
    if (anterior > 0) std::printf(", crescimento desde a metade %.2f", mi / anterior);
    std::printf("\n");
    anterior = mi;
  }
  fs::remove_all(saida);
  return 0;
}
