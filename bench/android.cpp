// Android benchmarks, through Debian's real adb server on a private port and the fake phone
// of the tests:
//  1. pulling one large file and many 200 KiB files with FonteAndroid (watched as a save
//     watches it), beside `adb pull` of the same files, wall and CPU time (ours: this
//     process's CPU; adb pull: its children's);
//  2. walking a tree of 20,000 files in 1,000 folders: time and LIST requests;
//  3. parsing `content query` output of 1,000 to 50,000 SMS rows: rows per second.
// Sizes come from the environment: PELORIN_BENCH_GRANDE_MIB (default 1024) and
// PELORIN_BENCH_PEQUENOS (default 2000).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "celular/src/android/analisar_android.hpp"
#include "celular/src/android/conteudo/consulta_conteudo.hpp"
#include "celular/src/android/conteudo/dados_android.hpp"
#include "celular/src/android/fonte_android.hpp"
#include "celular/tests/apoio/celular_conectado.hpp"

namespace fs = std::filesystem;
using namespace pelorin;
using Cronometro = std::chrono::steady_clock;

namespace {

// Adds user and system time, turning microseconds into fractions of a second. With RUSAGE_CHILDREN
// the kernel counts only children that have ended and been waited for, so a reading taken while
// adb still runs would miss its time.
double cpu(int quem) {
  rusage u{};
  getrusage(quem, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Claims each block as fully written and keeps nothing, so the time of a copy holds no disk writes
// on the receiving side.
class Descarte : public Escritor {
 public:
  Resultado<std::size_t, ErroEs> escrever(std::string_view b) override { return b.size(); }
  Resultado<void, ErroEs> descarregar() override { return {}; }
};

// The default applies only when the variable is unset; a value that does not start with a number
// reads as 0 through atol.
long ambiente(const char* nome, long padrao) {
  const char* v = std::getenv(nome);
  return v ? std::atol(v) : padrao;
}

// Creates the parent folders, then repeats one 1 MiB block until n bytes are out. The last piece
// is cut to what remains: for 200 * 1024 the loop runs once and writes 204,800 bytes.
void escrever(const fs::path& p, std::size_t n) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  std::string bloco(1 << 20, '\0');
  // The product is taken before the shift and the cast keeps the low 8 bits, giving varied but
  // repeatable content: i = 1 gives 7919 >> 3 = 989, stored as 0xDD.
  for (std::size_t i = 0; i < bloco.size(); ++i) bloco[i] = static_cast<char>(i * 7919 >> 3);
  for (std::size_t feito = 0; feito < n;) {
    const std::size_t k = std::min(bloco.size(), n - feito);
    f.write(bloco.data(), static_cast<std::streamsize>(k));
    feito += k;
  }
}

}  // namespace

int main() {
  double carga[3] = {0, 0, 0};
  getloadavg(carga, 3);
  std::printf("load average: %.2f %.2f %.2f\n", carga[0], carga[1], carga[2]);
  std::string modelo = (fs::temp_directory_path() / "pelorin-bench-android-XXXXXX").string();
  // mkdtemp fills in the X's inside the string itself, so the path must be copied into raiz only
  // after this call.
  if (!mkdtemp(modelo.data())) return 1;
  const fs::path raiz = modelo;
  const long grande_mib = ambiente("PELORIN_BENCH_GRANDE_MIB", 1024);
  const long pequenos = ambiente("PELORIN_BENCH_PEQUENOS", 2000);
  // Shifting by 20 turns MiB into bytes, so the default 1024 becomes 1,073,741,824.
  escrever(raiz / "sdcard/Movies/grande.mp4", static_cast<std::size_t>(grande_mib) << 20);
  for (long i = 0; i < pequenos; ++i) escrever(raiz / ("sdcard/DCIM/Camera/IMG_" + std::to_string(i) + ".jpg"), 200 * 1024);
  for (int pasta = 0; pasta < 1000; ++pasta)
    for (int i = 0; i < 20; ++i) {
      // Groups the 1,000 leaf folders by fifties under p0 to p19, so the walk has to descend two
      // levels: folder 137 becomes p2/q137.
      const fs::path p = raiz / ("sdcard/Download/p" + std::to_string(pasta / 50) + "/q" + std::to_string(pasta) + "/f" +
                                 std::to_string(i) + ".txt");
      fs::create_directories(p.parent_path());
      std::ofstream(p) << "x";
    }
  {
    // The connection lives in this inner block, so it is closed before the parsing runs and before
    // the tree it serves is removed.
    teste::CelularFalso::Config c;
    c.raiz = raiz;
    teste::CelularConectado conectado(c);
    if (!conectado.ok()) {
      std::fprintf(stderr, "no adb server: %s\n", conectado.erros().c_str());
      // This early return skips the removal at the end of main, so the generated tree has to go
      // here.
      fs::remove_all(raiz);
      return 1;
    }
    const EnderecoAdb e = conectado.endereco(std::chrono::milliseconds(120000));
    // Copies the listed files one after another through a single FonteAndroid and gives wall and
    // CPU seconds. The source is built before the clocks start, so its construction is not
    // counted.
    auto medir_nosso = [&](const std::vector<std::string>& origens) {
      FonteAndroid fonte(conectado.serial(), e, false);
      fonte.vigiar([] { return false; });  // as a save watches it: every wait asks whether to stop
      const double c0 = cpu(RUSAGE_SELF);
      const auto t0 = Cronometro::now();
      Descarte d;
      for (const auto& o : origens) {
        Arquivo a;
        a.origem = o;
        // Plain string joining is needed: the origin starts with a slash, and the path operator /
        // would discard raiz and look at the real /sdcard.
        a.tamanho = fs::file_size(raiz.string() + o);  // as the walk lists it
        // A failed copy is only reported and the clock runs on, so the figures mean something only
        // when no such message was printed.
        if (!fonte.copiar(a, d).ok()) std::fprintf(stderr, "copy failed: %s\n", o.c_str());
      }
      return std::make_pair(std::chrono::duration<double>(Cronometro::now() - t0).count(), cpu(RUSAGE_SELF) - c0);
    };
    // Runs one adb pull for the whole list. The destination is emptied before the clocks start, so
    // clearing earlier copies costs the run nothing.
    auto medir_adb = [&](const std::vector<std::string>& origens, const std::string& destino) {
      fs::remove_all(destino);
      fs::create_directories(destino);
      std::vector<std::string> argv{"/usr/bin/adb", "-P", std::to_string(conectado.servidor().porta()), "-s",
                                    conectado.serial(), "pull", "-a"};
      // The sources go before the destination because adb pull takes its last argument as the
      // local folder.
      argv.insert(argv.end(), origens.begin(), origens.end());
      argv.push_back(destino);
      const double c0 = cpu(RUSAGE_CHILDREN);
      const auto t0 = Cronometro::now();
      const auto r = teste::rodar_programa(argv, conectado.servidor().ambiente(), std::chrono::seconds(3600));
      if (r.codigo != 0) std::fprintf(stderr, "adb pull: %s\n", r.saida.c_str());
      return std::make_pair(std::chrono::duration<double>(Cronometro::now() - t0).count(), cpu(RUSAGE_CHILDREN) - c0);
    };
    std::vector<std::string> um{"/sdcard/Movies/grande.mp4"}, muitos;
    for (long i = 0; i < pequenos; ++i) muitos.push_back("/sdcard/DCIM/Camera/IMG_" + std::to_string(i) + ".jpg");
    const std::string destino = (raiz / "puxados").string();
    for (const auto& [nome, lista] : {std::make_pair(std::string("1 file of ") + std::to_string(grande_mib) + " MiB", um),
                                      std::make_pair(std::to_string(pequenos) + " files of 200 KiB", muitos)}) {
      // adb pull writes its copies into a folder; ours drops the bytes.
      const auto a = medir_adb(lista, destino);
      // The two sides take turns, twice each, so a passing slowdown of the machine is less likely
      // to hit only one of them.
      const auto n = medir_nosso(lista);
      const auto a2 = medir_adb(lista, destino);
      const auto n2 = medir_nosso(lista);
      // The better of two runs is kept, for wall and CPU time separately, so the two may come from
      // different runs. A ratio under 1 means ours was faster: 2 s against 4 s prints 0.50.
      const double wa = std::min(a.first, a2.first), wn = std::min(n.first, n2.first);
      std::printf("%s: adb pull %.2f s (cpu %.2f s), FonteAndroid %.2f s (cpu %.2f s), wall ratio %.2f\n", nome.c_str(),
                  wa, std::min(a.second, a2.second), wn, std::min(n.second, n2.second), wn / wa);
      fs::remove_all(destino);
    }
    // The walk.
    const long antes = static_cast<long>(conectado.celular().contar("sync LIST"));
    std::atomic<bool> cancelado{false};
    const auto t0 = Cronometro::now();
    auto r = analisar_android(e, conectado.serial(), cancelado, [](std::string_view) {});
    const double t = std::chrono::duration<double>(Cronometro::now() - t0).count();
    // The phone's count runs on from the start of the connection, so the value from before the
    // walk is subtracted.
    const long lists = static_cast<long>(conectado.celular().contar("sync LIST")) - antes;
    std::printf("walk: %zu files in %.2f s, %ld LIST requests\n", r.ok() ? r.valor().analise.arquivos.size() : 0, t,
                lists);
  }
  // Parsing content query output.
  for (int n : {1000, 10000, 50000}) {
    std::string saida;
    // Each body holds commas, an equals sign and a line break, so neither commas nor line ends
    // alone can separate fields or rows. Thread ids repeat after 300: row 301 gets thread_id 1 and
    // type 2.
    for (int i = 0; i < n; ++i)
      saida += "Row: " + std::to_string(i) + " thread_id=" + std::to_string(i % 300) + ", address=+55119" +
               std::to_string(10000000 + i) + ", date=" + std::to_string(1700000000000LL + i) +
               ", type=" + std::to_string(1 + i % 2) + ", body=Mensagem número " + std::to_string(i) +
               ", com vírgulas, e=sinais\nsegunda linha\n";
    // The text is already built here, so only parsing the rows and grouping them into
    // conversations is timed.
    const auto t0 = Cronometro::now();
    auto linhas = ler_saida_consulta(saida, COLUNAS_SMS);
    auto conversas = conversas_das_linhas(linhas, {});
    const double t = std::chrono::duration<double>(Cronometro::now() - t0).count();
    std::printf("content query, %d SMS rows: %.1f ms, %.0f rows/s (%zu conversations)\n", n, t * 1000, n / t,
                conversas.size());
  }
  fs::remove_all(raiz);
  return 0;
}
