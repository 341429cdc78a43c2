// Opening encrypted iPhone backups: the password derivation and the decryption against the
// openssl command on the same inputs, and the opening of a backup with a large manifest.
//
//   bench_iphone_backup                 all three, files under $PELORIN_BENCH_IPHONE
//                                       (default /tmp/pelorin-bench-iphone), made once
//   bench_iphone_backup abrir PASTA     (internal) opens one backup and prints its time
#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

#include "celular/src/iphone/backup/backup_iphone.hpp"
#include "celular/src/iphone/cripto/decifrar_cbc.hpp"
#include "celular/src/iphone/cripto/keybag.hpp"
#include "celular/src/iphone/cripto/primitivas.hpp"
#include "bench/apoio/backup_de_telefone.hpp"
#include "bench/apoio/rodada.hpp"
#include "nucleo/src/hash/sha256.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using namespace pelorin::bench;

// The iteration counts go both into the keybag and onto the openssl command lines, so the two
// sides do the same amount of work.
constexpr std::uint32_t DPIC = 10'000'000;
constexpr std::uint32_t ITER = 10'000;
// A whole number of the 1 MiB blocks that `decifrar` writes, so the generated file ends at exactly
// this size.
constexpr std::uint64_t GIB = 1ULL << 30;
// `backup_grande` spells this number out in its folder name; changing only the constant would
// leave an already finished backup in use.
constexpr int LINHAS = 150'000;

std::string hex(const std::string& b) {
  return pelorin::hex_minusculo({reinterpret_cast<const std::uint8_t*>(b.data()), b.size()});
}

// Big-endian, whatever the machine's own order: 10,000 (0x2710) becomes the bytes 00 00 27 10.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// One keybag record: the tag, the length of the value in four big-endian bytes, then the value.
// rec("VERS", be32(3)) is 4 + 4 + 4 = 12 bytes.
std::string rec(std::string_view tag, std::string_view valor) {
  return std::string(tag) + be32(static_cast<std::uint32_t>(valor.size())) + std::string(valor);
}

// ---- 1. The password derivation ------------------------------------------------------------

void desbloqueio() {
  const std::string senha = "uma senha de backup";
  const std::string salt_dp(20, '\x11'), salt(20, '\x22');
  // The keybag of one class key wrapped under the derived key.
  std::array<std::uint8_t, 32> primeira{};
  // The derivation has two stages: the 32 bytes from the SHA-256 stage are the password of the
  // SHA-1 stage, whose output wraps the class key.
  pbkdf2_sha256(senha, salt_dp, DPIC, primeira);
  Chave kek;
  // The length is given explicitly because the derived bytes are binary and may contain a zero.
  pbkdf2_sha1(std::string_view(reinterpret_cast<const char*>(primeira.data()), 32), salt, ITER, kek.bytes);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // OpenSSL's EVP interface wants this flag set before a key-wrap cipher is initialised.
  EVP_CIPHER_CTX_set_flags(ctx, EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
  EVP_EncryptInit_ex(ctx, EVP_aes_256_wrap(), nullptr, kek.data(), nullptr);
  // AES key wrap adds 8 bytes to its input, so the 32-byte class key comes out as 40.
  unsigned char embrulhada[40];
  int n = 0;
  const std::string classe(32, '\x33');
  EVP_EncryptUpdate(ctx, embrulhada, &n, reinterpret_cast<const unsigned char*>(classe.data()), 32);
  EVP_CIPHER_CTX_free(ctx);
  // The second UUID starts the records of the class key; those before it belong to the bag as a
  // whole.
  const std::string bag = rec("VERS", be32(3)) + rec("UUID", std::string(16, 'u')) + rec("SALT", salt) +
                          rec("ITER", be32(ITER)) + rec("DPIC", be32(DPIC)) + rec("DPSL", salt_dp) +
                          rec("UUID", std::string(16, 'v')) + rec("CLAS", be32(3)) + rec("WRAP", be32(2)) +
                          rec("WPKY", std::string(reinterpret_cast<char*>(embrulhada), 40));

  const std::vector<std::string> kdf256 = {"/usr/bin/openssl", "kdf", "-keylen", "32", "-kdfopt", "digest:SHA256",
                                           "-kdfopt", "pass:" + senha, "-kdfopt", "hexsalt:" + hex(salt_dp), "-kdfopt",
                                           "iter:" + std::to_string(DPIC), "PBKDF2"};
  // The password here is 32 filler bytes, not the output of the first command. The cost of PBKDF2
  // comes from the iteration count, and the derived value is not used, so the time still compares.
  const std::vector<std::string> kdf1 = {"/usr/bin/openssl", "kdf", "-keylen", "32", "-kdfopt", "digest:SHA1",
                                         "-kdfopt", "hexpass:" + hex(std::string(32, 'p')), "-kdfopt",
                                         "hexsalt:" + hex(salt), "-kdfopt", "iter:" + std::to_string(ITER), "PBKDF2"};
  std::vector<double> nosso, deles;
  for (int i = 0; i < 3; ++i) {
    const auto t = Cronometro::now();
    // The time covers parsing the keybag as well as unlocking it. A failed unlock ends the
    // program, so a wrong derivation can't pass for a fast one.
    auto k = ler_keybag(bag);
    if (!k.ok() || !k.valor().destravar(senha).ok()) {
      std::printf("o desbloqueio falhou\n");
      std::exit(1);
    }
    nosso.push_back(segundos_desde(t));
    // The two stages are two processes, and their times are added; each includes the start of
    // openssl.
    const Rodada a = rodar(kdf256), b = rodar(kdf1);
    if (!a.ok || !b.ok) {
      std::printf("openssl kdf falhou\n");
      std::exit(1);
    }
    deles.push_back(a.segundos + b.segundos);
  }
  std::printf("desbloqueio (DPIC %u SHA-256 + ITER %u SHA-1): nosso %.3f s, openssl kdf %.3f s, razão %.3f (meta <= 1.05)\n",
              DPIC, ITER, mediana(nosso), mediana(deles), mediana(nosso) / mediana(deles));
}

// ---- 2. Decrypting 1 GiB -------------------------------------------------------------------

void decifrar(const fs::path& pasta) {
  const fs::path arquivo = pasta / "um-gib.bin";
  // A file left short by an interrupted run has another size, so it is generated again.
  if (!fs::exists(arquivo) || fs::file_size(arquivo) != GIB) {
    std::printf("gerando %s ...\n", arquivo.c_str());
    std::mt19937_64 g(1);
    std::ofstream s(arquivo, std::ios::binary);
    std::vector<std::uint64_t> bloco(1 << 17);
    // Each pass writes 131,072 words of 8 bytes, 1 MiB, so the loop makes 1,024 passes.
    for (std::uint64_t feito = 0; feito < GIB; feito += bloco.size() * 8) {
      for (auto& x : bloco) x = g();
      s.write(reinterpret_cast<const char*>(bloco.data()), static_cast<std::streamsize>(bloco.size() * 8));
    }
  }
  Chave chave;
  for (std::size_t i = 0; i < 32; ++i) chave.bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const std::string chave_hex = hex(std::string(reinterpret_cast<const char*>(chave.data()), 32));
  // Without -nopad openssl would check padding at the end, and random input decrypts to none that
  // is valid except by chance.
  const std::vector<std::string> openssl = {"/usr/bin/openssl", "enc", "-d", "-aes-256-cbc", "-nopad", "-K", chave_hex,
                                            "-iv", std::string(32, '0'), "-in", arquivo.string(), "-out", "/dev/null"};
  rodar(openssl);  // warms the cache
  std::vector<double> nosso, deles;
  for (int i = 0; i < 5; ++i) {
    // Opened anew in each round so that reading starts at the beginning of the file, and before
    // the clock starts so that opening isn't timed.
    const auto fd = Descritor::abrir(arquivo.c_str(), O_RDONLY);
    const auto nulo = Descritor::abrir("/dev/null", O_WRONLY);
    LeitorDescritor leitor(fd.valor());
    EscritorDescritor escritor(nulo.valor());
    const auto t = Cronometro::now();
    const auto r = decifrar_cbc(chave, leitor, escritor, GIB);
    nosso.push_back(segundos_desde(t));
    // The byte count is checked too: a decryption that stopped early would otherwise look fast.
    if (!r.ok() || r.valor() != GIB) {
      std::printf("a decifragem falhou\n");
      std::exit(1);
    }
    deles.push_back(rodar(openssl).segundos);
  }
  // 1 GiB is 1,024 MiB, so a median of 0.5 s is 2,048 MiB/s. These are speeds, so a ratio above 1
  // means ours is faster, the reverse of the ratio of times in `desbloqueio`.
  const double a = 1024.0 / mediana(nosso), b = 1024.0 / mediana(deles);
  std::printf("decifrar 1 GiB: nosso %.0f MiB/s, openssl enc %.0f MiB/s, razão %.2f (meta >= 0.9)\n", a, b, a / b);
}

// ---- 3. Opening a backup with a large manifest --------------------------------------------

fs::path backup_grande(const fs::path& pasta) {
  const fs::path b = pasta / "backup-150000";
  // The marker is written last, after the database is closed, so a folder without it is incomplete
  // and is erased and made again.
  if (fs::exists(b / ".pronto")) return b;
  std::printf("gerando %s ...\n", b.c_str());
  fs::remove_all(b);
  fs::create_directories(b);
  escrever_plists_simples(b, "Grande");
  sqlite3* db = nullptr;
  sqlite3_open((b / "Manifest.db").c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB);"
                   "CREATE INDEX FilesDomainIdx ON Files(domain); CREATE INDEX FilesRelativePathIdx ON Files(relativePath);"
                   "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Files VALUES (?, ?, ?, ?, ?)", -1, &s, nullptr);
  std::mt19937_64 g(5);
  const char* dominios[] = {"CameraRollDomain", "HomeDomain", "MediaDomain",
                            "AppDomainGroup-group.net.whatsapp.WhatsApp.shared", "AppDomain-com.example.app"};
  for (int i = 0; i < LINHAS; ++i) {
    char id[41];
    // 16 + 16 + 8 hex digits and the terminator fill the 41 bytes. The last eight digits are the
    // row number, which keeps fileID unique for the primary key: row 10 ends in 0000000a.
    std::snprintf(id, sizeof id, "%016llx%016llx%08x", static_cast<unsigned long long>(g()),
                  static_cast<unsigned long long>(g()), static_cast<unsigned>(i));
    const std::string caminho = "Library/Pasta" + std::to_string(i % 700) + "/Sub" + std::to_string(i % 13) +
                                "/arquivo_numero_" + std::to_string(i) + ".dat";
    std::string chave(44, '\0');
    for (char& c : chave) c = static_cast<char>(g());
    const std::string b_ = blob_de_telefone(1000 + g() % 5'000'000, 1'600'000'000 + static_cast<std::int64_t>(i), "Library/Algum/Caminho/arquivo.dat", chave);
    sqlite3_bind_text(s, 1, id, 40, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, dominios[i % 5], -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, caminho.c_str(), -1, SQLITE_TRANSIENT);
    // One row in twenty gets flags 2, 7,500 of the 150,000; the others get 1.
    sqlite3_bind_int(s, 4, i % 20 == 0 ? 2 : 1);
    sqlite3_bind_blob(s, 5, b_.data(), static_cast<int>(b_.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::ofstream(b / ".pronto") << "ok";
  return b;
}

// Runs in the child. Its output line, seconds then number of files, is what `abrir_grande` parses,
// so the two formats must change together. A failed opening returns 1, which the parent sees as
// `ok` false.
int abrir_uma_vez(const char* pasta) {
  const auto t = Cronometro::now();
  auto r = abrir_backup(pasta, std::nullopt, [](std::string_view) {}, nullptr);
  const double s = segundos_desde(t);
  if (!r.ok()) return 1;
  std::printf("%.6f %zu\n", s, r.valor()->arquivos().size());
  return 0;
}

// Each opening gets a new process because peak resident memory is a high-water mark: repeated in
// one process, a round would also carry the peaks of earlier ones.
void abrir_grande(const fs::path& pasta, const std::string& eu) {
  const fs::path b = backup_grande(pasta);
  const auto tamanho = fs::file_size(b / "Manifest.db");
  std::vector<double> tempos, so_abrir;
  long pico = 0;
  std::size_t linhas = 0;
  for (int i = 0; i < 5; ++i) {
    const Rodada m = rodar({eu, "abrir", b.string()});
    double s = 0;  // the time of the opening itself, printed by the child
    // Both fields must be read; a child that ended well but printed something else also stops the
    // benchmark.
    if (!m.ok || std::sscanf(m.saida.c_str(), "%lf %zu", &s, &linhas) != 2) {
      std::printf("a abertura falhou\n");
      std::exit(1);
    }
    tempos.push_back(m.segundos);
    so_abrir.push_back(s);
    // Memory is reported as the worst of the five rounds, while the times are medians.
    pico = std::max(pico, m.pico_kib);
  }
  // The peak is in KiB and the manifest in bytes, hence the * 1024: a peak of 204,800 KiB over a
  // 100 MiB manifest prints as 2.00×.
  std::printf("abrir um backup de %d linhas no manifesto (%zu arquivos, Manifest.db %.1f MiB): abertura %.3f s, processo %.3f s "
              "(meta < 1.5 s), pico de memória %.1f MiB (%.2f× o manifesto; meta <= 3)\n",
              LINHAS, linhas, tamanho / 1048576.0, mediana(so_abrir), mediana(tempos), pico / 1024.0, pico * 1024.0 / tamanho);
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before anything is printed, since the parent reads the child's output from its first
  // line.
  if (argc == 3 && std::string(argv[1]) == "abrir") return abrir_uma_vez(argv[2]);
  const char* e = std::getenv("PELORIN_BENCH_IPHONE");
  const fs::path pasta = e ? e : "/tmp/pelorin-bench-iphone";
  fs::create_directories(pasta);
  const std::string eu = este_programa();
  std::printf("carga média no início: %s\n", carga_da_maquina().c_str());
  abrir_grande(pasta, eu);
  decifrar(pasta);
  desbloqueio();
  std::printf("carga média no fim: %s\n", carga_da_maquina().c_str());
  return 0;
}
