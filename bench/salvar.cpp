// The verified save of a folder source against `rsync -a SRC DST && sync` (and, for
// reference, an unverified `cp -r SRC DST && sync`), whole processes side by side on the same
// disk. The save is the headless driver answering `analisar` of the source and then `salvar`
// of every category (copies hashed while written, each flushed to the disk, read back and
// compared, then the record and the report), from its start to its end.
//
// Cases: (a) one file of 1 GiB; (b) 5,000 files of 200 KiB. The data (random bytes, about
// 2 GB) is made once under $PELORIN_BENCH_DADOS (default /var/tmp/pelorin-bench-salvar);
// delete its `pronto` mark to make it again. $PELORIN_BENCH_RODADAS runs per case (default 5).
// Before every run the output folder is emptied and the disk synced, untimed.
#include <cstdio>
#include <cstdlib>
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
using pelorin::bench::Serie;
using pelorin::bench::esvaziar;
using pelorin::bench::mediana;

void arquivo_aleatorio(const fs::path& caminho, std::uint64_t tamanho, std::mt19937_64& g) {
  std::ofstream f(caminho, std::ios::binary);
  std::vector<std::uint64_t> bloco(1 << 17);  // 1 MiB
  for (std::uint64_t feito = 0; feito < tamanho;) {
    for (auto& v : bloco) v = g();
    const std::uint64_t n = std::min<std::uint64_t>(tamanho - feito, bloco.size() * 8);
    f.write(reinterpret_cast<const char*>(bloco.data()), static_cast<std::streamsize>(n));
    feito += n;
  }
}

void gerar(const fs::path& dados) {
  std::printf("gerando os dados em %s ...\n", dados.c_str());
  fs::remove_all(dados);
  fs::create_directories(dados / "grande");
  fs::create_directories(dados / "muitos" / "DCIM");
  std::mt19937_64 g(1);
  arquivo_aleatorio(dados / "grande" / "video.mp4", std::uint64_t{1} << 30, g);
  for (int i = 0; i < 5000; ++i) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "IMG_%04d.jpg", i);
    arquivo_aleatorio(dados / "muitos" / "DCIM" / nome, 200 * 1024, g);
  }
  std::ofstream(dados / "pronto") << "ok\n";
}

Medida rodar_shell(const std::string& script, const fs::path& origem, const fs::path& saida) {
  ProcessoMedido p({"sh", "-c", script, "sh", origem.string(), saida.string()});
  return p.esperar();
}

// The driver: analisar the source, salvar every category into `saida`.
Medida rodar_pelorin(const fs::path& origem, const fs::path& saida) {
  ProcessoMedido p({PELORIN_DRIVER});
  pelorin::bench::analisar_pasta(p, origem);
  pelorin::bench::salvar_pelo_driver(
      p, R"(["fotos","mensagens","whatsapp","contatos","chamadas","gravacoes","arquivos"])", saida);
  return p.esperar();
}

}  // namespace

int main() {
  const fs::path dados = pelorin::bench::pasta_do_ambiente("PELORIN_BENCH_DADOS", "/var/tmp/pelorin-bench-salvar");
  const int rodadas = pelorin::bench::rodadas_do_ambiente(5);
  if (!fs::exists(dados / "pronto")) gerar(dados);
  const fs::path saida = dados / "saida";

  std::printf("carga da maquina: %s\n", pelorin::bench::carga_da_maquina().c_str());
  for (const char* caso : {"grande", "muitos"}) {
    const fs::path origem = dados / caso;
    std::uint64_t bytes = 0, arquivos = 0;
    for (const auto& e : fs::recursive_directory_iterator(origem))
      if (e.is_regular_file()) {
        bytes += e.file_size();
        ++arquivos;
      }
    Serie rsync, cp, pel;
    for (int i = 0; i < rodadas; ++i) {
      esvaziar(saida);
      const Medida a = rodar_shell("rsync -a \"$1\" \"$2\"/ && sync", origem, saida);
      esvaziar(saida);
      const Medida b = rodar_pelorin(origem, saida);
      esvaziar(saida);
      const Medida c = rodar_shell("cp -r \"$1\" \"$2\"/copia && sync", origem, saida);
      if (a.status != 0 || c.status != 0) {
        std::fprintf(stderr, "rsync ou cp falhou\n");
        return 1;
      }
      rsync.somar(a);
      pel.somar(b);
      cp.somar(c);
    }
    esvaziar(saida);
    const double mr = mediana(rsync.segundos), mp = mediana(pel.segundos), mc = mediana(cp.segundos);
    std::printf("%s: %llu arquivos, %.1f MB, %d rodadas, processos inteiros\n",
                std::string(caso) == "grande" ? "(a) 1 arquivo de 1 GiB" : "(b) 5.000 arquivos de 200 KiB",
                static_cast<unsigned long long>(arquivos), bytes / 1e6, rodadas);
    auto linha = [&](const char* rotulo, double m, double cpu, const std::vector<double>& xs) {
      std::printf("  %-34s mediana %7.3f s (cpu %6.3f s) %8.1f MB/s [", rotulo, m, cpu, bytes / m / 1e6);
      for (double x : xs) std::printf(" %.2f", x);
      std::printf(" ]\n");
    };
    linha("rsync -a + sync", mr, mediana(rsync.cpu), rsync.segundos);
    linha("cp -r + sync (sem conferir)", mc, mediana(cp.cpu), cp.segundos);
    linha("pelorin (analisar + salvar)", mp, mediana(pel.cpu), pel.segundos);
    std::printf("  razao pelorin/rsync: %.2f (meta <= 0.80); pelorin/cp: %.2f\n", mp / mr, mp / mc);
  }
  fs::remove_all(saida);
  return 0;
}
