// The messages step of the iPhone analysis on a large generated sms.db: 200,000 messages in
// 2,000 chats with 20,000 attachments, against a contact index of 2,000 names.
//
//   bench_iphone_mensagens                 makes the backup once under $PELORIN_BENCH_IPHONE
//                                          (default /tmp/pelorin-bench-iphone) and measures
//   bench_iphone_mensagens medir PASTA     (internal) one run, printing its time
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "celular/src/comum/ordem_contatos.hpp"
#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/extrair/mensagens.hpp"
#include "bench/apoio/backup_de_telefone.hpp"
#include "bench/apoio/rodada.hpp"
#include "bench/apoio/sms_db.hpp"
#include "celular/tests/apoio/plist_bytes.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using namespace pelorin::bench;

constexpr int MENSAGENS = 200'000;
constexpr int ANEXOS = ANEXOS_SMS;
constexpr int CONTATOS = 2'000;

// sms.db and the address book, written into files; then the backup that lists them.
fs::path gerar(const fs::path& pasta) {
  const fs::path b = pasta / "backup-mensagens";
  if (fs::exists(b / ".pronto")) return b;
  std::printf("gerando %s ...\n", b.c_str());
  fs::remove_all(b);
  fs::create_directories(b);
  const fs::path sms = pasta / "sms.db.tmp";
  gerar_sms_db(sms, MENSAGENS);
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;

  // The manifest: sms.db, and every attachment in MediaDomain (no bytes needed to list them).
  sqlite3_open((b / "Manifest.db").c_str(), &db);
  executar_sql(db, "PRAGMA synchronous=OFF; BEGIN;"
               "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB)");
  sqlite3_prepare_v2(db, "INSERT INTO Files VALUES (?, ?, ?, 1, ?)", -1, &s, nullptr);
  auto linha = [&](const std::string& id, const char* dominio, const std::string& caminho, std::uint64_t tamanho) {
    const std::string bl = teste::blob_de_teste(static_cast<std::int64_t>(tamanho), 1700000000);
    sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, dominio, -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, caminho.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 4, bl.data(), static_cast<int>(bl.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
  };
  const std::string id_sms = "3d0d7e5fb2ce288813306e4d4636395e047a3d28";
  linha(id_sms, "HomeDomain", "Library/SMS/sms.db", fs::file_size(sms));
  for (int a = 1; a <= ANEXOS; ++a) {
    char id[41];
    std::snprintf(id, sizeof id, "%040x", a);
    linha(id, "MediaDomain",
          "Library/SMS/Attachments/" + std::to_string(a % 100) + "/" + std::to_string(a) + "/IMG_" + std::to_string(a) + ".jpeg",
          50000 + static_cast<std::uint64_t>(a));
  }
  sqlite3_finalize(s);
  executar_sql(db, "COMMIT");
  sqlite3_close(db);
  fs::create_directories(b / id_sms.substr(0, 2));
  fs::rename(sms, b / id_sms.substr(0, 2) / id_sms);
  escrever_plists_simples(b, "Mensagens");
  std::ofstream(b / ".pronto") << "ok";
  return b;
}

int medir(const char* pasta) {
  auto aberto = abrir_backup(pasta, std::nullopt, [](std::string_view) {}, nullptr);
  if (!aberto) return 1;
  std::vector<Contato> contatos;
  for (int i = 0; i < CONTATOS; ++i) contatos.push_back({"Contato " + std::to_string(i), {telefone(i * 2)}, {}, {}});
  ordenar_contatos(contatos);
  const IndiceContatos indice = indice_de_contatos(contatos);
  Analise a;
  const auto t = Cronometro::now();
  const auto r = extrair_mensagens(*aberto.valor(), indice, a);
  const double s = segundos_desde(t);
  if (!r) return 2;
  std::size_t mensagens = 0;
  for (const Conversa& c : a.conversas) mensagens += c.mensagens.size();
  std::printf("%.6f %zu %zu %zu\n", s, mensagens, a.conversas.size(), a.arquivos.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "medir") return medir(argv[2]);
  const char* e = std::getenv("PELORIN_BENCH_IPHONE");
  const fs::path pasta = e ? e : "/tmp/pelorin-bench-iphone";
  fs::create_directories(pasta);
  const fs::path b = gerar(pasta);
  const std::string eu = este_programa();
  std::printf("carga média no início: %s\n", carga_da_maquina().c_str());
  std::vector<double> tempos;
  long pico = 0;
  std::size_t mensagens = 0, conversas = 0, anexos = 0;
  for (int i = 0; i < 5; ++i) {
    const Rodada m = rodar({eu, "medir", b.string()});
    double s = 0;
    if (!m.ok || std::sscanf(m.saida.c_str(), "%lf %zu %zu %zu", &s, &mensagens, &conversas, &anexos) != 4) {
      std::printf("a medida falhou\n");
      return 1;
    }
    tempos.push_back(s);
    pico = std::max(pico, m.pico_kib);
  }
  const double t = mediana(tempos);
  std::printf("mensagens: %zu em %zu conversas com %zu anexos; mediana %.3f s, %.0f mensagens/s (meta >= 100000), "
              "pico de memória %.1f MiB\n",
              mensagens, conversas, anexos, t, mensagens / t, pico / 1024.0);
  std::printf("carga média no fim: %s\n", carga_da_maquina().c_str());
  return 0;
}
