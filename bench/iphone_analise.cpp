// The whole analysis of a plain iPhone backup against a bare read of the same rows with the
// sqlite3 command-line tool, whole processes side by side, and the peak memory per manifest row.
//
// The backup is made once under $PELORIN_BENCH_IPHONE (default /tmp/pelorin-bench-iphone):
// a manifest of 150,000 rows (every fifth a photo, 20,000 message attachments, every twentieth
// a folder; each blob a keyed archive as a phone writes it) and an sms.db of 200,000 messages in
// 2,000 chats (every tenth a group) with those 20,000 attachments, its join keyed as a phone's.
// The argument names another size: "grande", 1,500,000 rows and 2,000,000 messages;
// "uma-conversa", 3,000,000 messages in one chat; "muitas", 9,000,000 messages in 1,000 chats
// (both with 150,000 rows). Both sides run with a warm cache, alternately: the headless driver
// answering one `analisar` of the backup (start, opening, every step, summary, answer, end), its
// answer read from a pipe, and `sqlite3 -readonly` reading the rows the analysis reads into
// /dev/null: the file rows of Manifest.db, then the message rows of sms.db with their chat and
// sender in one query, in the order SQLite gives them (the baseline of the ratio). The same rows
// read table by table in each table's own order, as the analysis reads them, are timed too
// (printed, not the baseline). The driver's peak is also taken as private memory alone (its
// RssAnon, sampled every 2 ms), without the files it maps. $PELORIN_BENCH_DRIVER runs another
// build of the driver in its place.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/apoio/ambiente.hpp"
#include "bench/apoio/backup_de_telefone.hpp"
#include "bench/apoio/processo_medido.hpp"
#include "bench/apoio/sms_db.hpp"
#include "nucleo/src/json/escritor_json.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using namespace pelorin::bench;

constexpr int ANEXOS = ANEXOS_SMS;
constexpr const char* ID_SMS = "3d0d7e5fb2ce288813306e4d4636395e047a3d28";

struct Tamanho {
  const char* nome;
  int linhas, mensagens, chats, rodadas;
  int meta;  // the ratio aimed at (0: none; the memory per row is this size's target)
};

constexpr Tamanho TAMANHOS[] = {
    {"", 150'000, 200'000, CHATS_SMS, 7, 2},
    {"grande", 1'500'000, 2'000'000, CHATS_SMS, 3, 0},
    {"uma-conversa", 150'000, 3'000'000, 1, 3, 3},
    {"muitas", 150'000, 9'000'000, 1'000, 3, 3},
};

fs::path gerar(const fs::path& pasta, const Tamanho& t) {
  const fs::path b = pasta / ("backup-analise-" + std::to_string(t.linhas) +
                              (t.chats == CHATS_SMS ? "" : "-" + std::to_string(t.mensagens) + "-" + std::to_string(t.chats)));
  if (fs::exists(b / ".pronto")) return b;
  std::printf("gerando %s ...\n", b.c_str());
  std::fflush(stdout);
  fs::remove_all(b);
  fs::create_directories(b / std::string(ID_SMS).substr(0, 2));
  const fs::path sms = b / std::string(ID_SMS).substr(0, 2) / ID_SMS;
  gerar_sms_db(sms, t.mensagens, t.chats);

  sqlite3* db = nullptr;
  sqlite3_open((b / "Manifest.db").c_str(), &db);
  executar_sql(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF; BEGIN;"
               "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB);"
               "CREATE INDEX FilesDomainIdx ON Files(domain); CREATE INDEX FilesRelativePathIdx ON Files(relativePath);"
               "CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB);");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Files VALUES (?, ?, ?, ?, ?)", -1, &s, nullptr);
  std::mt19937_64 g(5);
  auto linha = [&](const std::string& id, const std::string& dominio, const std::string& caminho, int flags,
                   std::uint64_t tamanho, std::int64_t data) {
    const std::string b_ = blob_de_telefone(tamanho, data, caminho);
    sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, dominio.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, caminho.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 4, flags);
    sqlite3_bind_blob(s, 5, b_.data(), static_cast<int>(b_.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
  };
  linha(ID_SMS, "HomeDomain", "Library/SMS/sms.db", 1, fs::file_size(sms), 1700000000);
  const char* outros[] = {"HomeDomain", "AppDomain-com.example.app", "AppDomainGroup-group.com.example.shared",
                          "KeychainDomain", "SysSharedContainerDomain-systemgroup.com.apple.example"};
  for (int i = 1; i < t.linhas; ++i) {
    char id[41];
    std::snprintf(id, sizeof id, "%016llx%016llx%08x", static_cast<unsigned long long>(g()),
                  static_cast<unsigned long long>(g()), static_cast<unsigned>(i));
    const std::int64_t data = 1'600'000'000 + i;
    if (i <= ANEXOS) {
      linha(id, "MediaDomain",
            "Library/SMS/Attachments/" + std::to_string(i % 100) + "/" + std::to_string(i) + "/IMG_" + std::to_string(i) +
                ".jpeg",
            1, 50000 + static_cast<std::uint64_t>(i), data);
    } else if (i % 20 == 0) {
      linha(id, outros[i % 5], "Library/Pasta" + std::to_string(i % 700), 2, 0, data);
    } else if (i % 5 == 0) {
      linha(id, "CameraRollDomain", "Media/DCIM/" + std::to_string(100 + i / 1000 % 900) + "APPLE/IMG_" + std::to_string(i) + ".HEIC", 1,
            1'000'000 + g() % 4'000'000, data);
    } else {
      linha(id, outros[i % 5],
            "Library/Pasta" + std::to_string(i % 700) + "/Sub" + std::to_string(i % 13) + "/arquivo_numero_" +
                std::to_string(i) + ".dat",
            1, 1000 + g() % 5'000'000, data);
    }
  }
  sqlite3_finalize(s);
  executar_sql(db, "COMMIT");
  sqlite3_close(db);
  escrever_plists_simples(b, "Analise");
  std::ofstream(b / ".pronto") << "ok";
  return b;
}

// The driver analyses the backup; `resposta` gets its answer and `pico_privado_kib` the highest
// private memory seen while it ran (sampled every 2 ms).
Medida rodar_analise(const std::string& driver, const fs::path& backup, std::string& resposta, long& pico_privado_kib) {
  ProcessoMedido p({driver});
  std::atomic<bool> fim{false};
  std::atomic<long> pico{0};
  std::thread amostras([&] {
    while (!fim) {
      pico = std::max(pico.load(), p.memoria_privada_kib());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  EscritorJson j;
  j.abrir_objeto().campo("cmd", "analisar").chave("args").abrir_objeto().chave("escolha").abrir_objeto();
  j.campo("tipo", "iphone").campo("pasta", backup.string()).fechar_objeto().fechar_objeto().fechar_objeto();
  p.escrever(j.saida() + "\n");
  resposta = resposta_do_driver(p, 1 << 16);
  fim = true;
  amostras.join();
  pico_privado_kib = std::max(pico_privado_kib, pico.load());
  if (resposta.find("\"ok\"") == std::string::npos) {
    std::fprintf(stderr, "analisar falhou: %s\n", resposta.substr(0, 400).c_str());
    std::exit(1);
  }
  return p.esperar();
}

// The bare read in the sqlite3 tool: the file rows of the manifest, then the message rows, into
// /dev/null; with `por_tabela` each table alone in its own order (as the analysis reads them),
// else the messages with their chat and sender in one query, in the order SQLite gives them.
Medida rodar_sqlite3(const fs::path& backup, bool por_tabela) {
  const fs::path sms = backup / std::string(ID_SMS).substr(0, 2) / ID_SMS;
  ProcessoMedido a({"sqlite3", "-readonly", (backup / "Manifest.db").string(), ".output /dev/null",
                    "SELECT fileID, domain, relativePath, file FROM Files WHERE flags = 1"});
  Medida m = a.esperar();
  ProcessoMedido b(por_tabela ? std::vector<std::string>{"sqlite3", "-readonly", sms.string(), ".output /dev/null",
                                                         "SELECT ROWID, text, attributedBody, date, is_from_me, handle_id FROM message NOT INDEXED",
                                                         "SELECT chat_id, message_id FROM chat_message_join NOT INDEXED",
                                                         "SELECT ROWID, id FROM handle NOT INDEXED"}
                              : std::vector<std::string>{"sqlite3", "-readonly", sms.string(), ".output /dev/null",
                                                         "SELECT m.ROWID, j.chat_id, m.text, m.attributedBody, m.date, m.is_from_me, h.id "
                                                         "FROM message m JOIN chat_message_join j ON j.message_id = m.ROWID "
                                                         "LEFT JOIN handle h ON h.ROWID = m.handle_id"});
  const Medida n = b.esperar();
  if (m.status != 0 || n.status != 0) {
    std::fprintf(stderr, "sqlite3 falhou\n");
    std::exit(1);
  }
  m.segundos += n.segundos;
  m.cpu += n.cpu;
  m.pico_kib = std::max(m.pico_kib, n.pico_kib);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string pedido = argc == 2 ? argv[1] : "";
  const Tamanho* achado = std::find_if(std::begin(TAMANHOS), std::end(TAMANHOS), [&](const Tamanho& t) { return t.nome == pedido; });
  if (achado == std::end(TAMANHOS)) {
    std::fprintf(stderr, "uso: bench_iphone_analise [grande|uma-conversa|muitas]\n");
    return 2;
  }
  const Tamanho t = *achado;
  const fs::path pasta = pasta_do_ambiente("PELORIN_BENCH_IPHONE", "/tmp/pelorin-bench-iphone");
  fs::create_directories(pasta);
  const fs::path backup = gerar(pasta, t);
  const char* outro = std::getenv("PELORIN_BENCH_DRIVER");
  const std::string driver = outro && *outro ? outro : PELORIN_DRIVER;
  const int rodadas = rodadas_do_ambiente(t.rodadas);

  std::string resposta;
  long privada_kib = 0;
  rodar_sqlite3(backup, false);  // warm the cache
  rodar_sqlite3(backup, true);
  rodar_analise(driver, backup, resposta, privada_kib);
  privada_kib = 0;
  std::printf("carga da maquina no inicio: %s\n", carga_da_maquina().c_str());
  Serie sqlite, por_tabela, analise;
  for (int i = 0; i < rodadas; ++i) {
    sqlite.somar(rodar_sqlite3(backup, false));
    por_tabela.somar(rodar_sqlite3(backup, true));
    analise.somar(rodar_analise(driver, backup, resposta, privada_kib));
  }
  const double ms = mediana(sqlite.segundos), ma = mediana(analise.segundos);
  std::printf("carga da maquina no fim: %s\n", carga_da_maquina().c_str());
  std::printf("backup: %s (%d linhas no manifesto, %d mensagens em %d conversas), %d rodadas, cache quente\n", backup.c_str(),
              t.linhas, t.mensagens, t.chats, rodadas);
  std::printf("sqlite3 (as mesmas linhas, sem ordenar, em /dev/null): mediana %.3f s (cpu %.3f s), pico de memoria %.1f MiB\n", ms,
              mediana(sqlite.cpu), sqlite.pico_kib / 1024.0);
  std::printf("sqlite3, cada tabela na sua ordem: mediana %.3f s (cpu %.3f s); analise/isto: %.2f\n", mediana(por_tabela.segundos),
              mediana(por_tabela.cpu), ma / mediana(por_tabela.segundos));
  std::printf("driver (analisar): mediana %.3f s (cpu %.3f s), pico de memoria %.1f MiB\n", ma, mediana(analise.cpu),
              analise.pico_kib / 1024.0);
  std::printf("razao analise/sqlite3: tempo %.2f (%s), cpu %.2f\n", ma / ms,
              t.meta ? ("meta <= " + std::to_string(t.meta)).c_str() : "sem meta", mediana(analise.cpu) / mediana(sqlite.cpu));
  std::printf("memoria por linha do manifesto no pico: %.0f bytes (meta <= 300); so a privada (RssAnon, "
              "amostras de 2 ms): %.1f MiB, %.0f bytes\n",
              analise.pico_kib * 1024.0 / t.linhas, privada_kib / 1024.0, privada_kib * 1024.0 / t.linhas);
  std::printf("resposta: %s\n", resposta.substr(0, 400).c_str());
  return 0;
}
