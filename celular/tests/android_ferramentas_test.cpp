// The platform tools: finding adb, reading entry names and lengths, unpacking packages made
// by the test (good, damaged, hostile), and the download from a local HTTPS server with a
// certificate made for the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <zip.h>

#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "celular/src/android/ferramentas/achar_adb.hpp"
#include "celular/src/android/ferramentas/baixar.hpp"
#include "celular/src/android/ferramentas/instalar.hpp"
#include "celular/tests/apoio/servidor_adb_teste.hpp"
#include "celular/tests/apoio/servidor_https.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"
#include "nucleo/tests/apoio/variavel_guardada.hpp"

namespace {

using namespace pelorin;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

using teste::gravar_arquivo;
using teste::ler_arquivo;

struct Entrada {
  std::string nome;
  std::string dados;
  unsigned modo = 0644;
  bool comprimir = true;
};

// A ZIP archive made with libzip; names ending in "/" are folders.
std::string zip_de(const std::vector<Entrada>& entradas, const fs::path& onde) {
  int erro = 0;
  zip_t* z = zip_open(onde.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  EXPECT_NE(z, nullptr);
  for (const Entrada& e : entradas) {
    zip_int64_t i;
    if (e.nome.ends_with('/')) {
      i = zip_dir_add(z, e.nome.c_str(), ZIP_FL_ENC_RAW);
    } else {
      char* copia = static_cast<char*>(std::malloc(e.dados.size() + 1));
      std::memcpy(copia, e.dados.data(), e.dados.size());
      zip_source_t* s = zip_source_buffer(z, copia, e.dados.size(), 1);
      i = zip_file_add(z, e.nome.c_str(), s, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
      zip_set_file_compression(z, static_cast<zip_uint64_t>(i), e.comprimir ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    EXPECT_GE(i, 0) << e.nome;
    // A mode without a file type is a plain file's.
    const unsigned modo = e.nome.ends_with('/') ? 040755u : (e.modo & 0170000) ? e.modo : (0100000u | e.modo);
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, modo << 16);
  }
  EXPECT_EQ(zip_close(z), 0);
  return ler_arquivo(onde);
}

const std::string ADB = "#!/bin/sh\necho adb novo\n";

// Bytes that do not compress, so the package spans several pieces of the download.
std::string aleatorio(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245 + 12345;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

std::vector<Entrada> pacote_bom() {
  return {{"platform-tools/", ""},
          {"platform-tools/adb", ADB, 0755},
          {"platform-tools/lib/x.so", aleatorio(200000)},
          {"platform-tools/NOTICE.txt", "aviso", 0644, false}};
}

TEST(CaminhoDaEntrada, NomesSegurosEPerigosos) {
  const std::pair<const char*, std::optional<std::string>> casos[] = {
      {"platform-tools/", ""},
      {"platform-tools", ""},
      {"platform-tools/adb", "adb"},
      {"platform-tools/lib/x.dll", "lib/x.dll"},
      {"platform-tools/lib/", "lib"},
      {"adb", std::nullopt},
      {"outra/adb", std::nullopt},
      {"platform-tools2/adb", std::nullopt},
      {"platform-tools/../../x", std::nullopt},
      {"platform-tools/./adb", std::nullopt},
      {"platform-tools//adb", std::nullopt},
      {"/platform-tools/adb", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"platform-tools\\adb", std::nullopt},
      {"platform-tools/a\\..\\..\\x", std::nullopt},
      {"C:/platform-tools/adb", std::nullopt},
      {"platform-tools/c:x", std::nullopt},
      {"", std::nullopt},
      {"../platform-tools/adb", std::nullopt},
  };
  for (const auto& [nome, esperado] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(caminho_da_entrada(nome), esperado);
  }
  EXPECT_EQ(caminho_da_entrada(std::string_view("platform-tools/a\0b", 18)), std::nullopt);
}

TEST(TamanhoAnunciado, SoDigitosComMaisOpcional) {
  const std::pair<const char*, std::optional<std::uint64_t>> casos[] = {
      {"512", 512},   {"+512", 512},          {"0", 0},
      {"-5", {}},     {"5 12", {}},           {" 512", {}},
      {"512 ", {}},   {"", {}},               {"+", {}},
      {"0x10", {}},   {"18446744073709551615", UINT64_MAX}, {"18446744073709551616", {}},
      {"++1", {}},
  };
  for (const auto& [texto, esperado] : casos) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(ler_tamanho_anunciado(texto), esperado);
  }
}

class Ferramentas : public teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    pasta_f_ = pasta_ / "dados" / "ferramentas";
  }
  void instalacao_anterior() { gravar_arquivo(pasta_f_ / "platform-tools" / "adb", "antigo"); }
  bool anterior_intacta() const { return ler_arquivo(pasta_f_ / "platform-tools" / "adb") == "antigo"; }
  bool sem_temporario() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pasta_f_, ec))
      if (e.path().filename().string().starts_with(".tmp")) return false;
    return true;
  }
  fs::path pasta_f_;
  teste::VariavelGuardada path_{"PATH"};
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

TEST_F(Ferramentas, AcharAdb) {
  const fs::path a = pasta_ / "a", b = pasta_ / "b";
  fs::create_directories(a / "adb");  // a folder named adb does not count
  gravar_arquivo(b / "adb", "x");
  gravar_arquivo(pasta_ / "rel" / "adb", "x");
  ::unsetenv("PATH");
  EXPECT_EQ(achar_adb(pasta_f_), std::nullopt);
  ::setenv("PATH", (a.string() + ":" + b.string()).c_str(), 1);
  EXPECT_EQ(achar_adb(pasta_f_), b / "adb");
  // Empty and relative entries would name the current folder: skipped.
  const fs::path cwd = fs::current_path();
  fs::current_path(pasta_ / "rel");
  ::setenv("PATH", ":.:rel:" , 1);
  EXPECT_EQ(achar_adb(pasta_f_), std::nullopt);
  fs::current_path(cwd);
  gravar_arquivo(pasta_f_ / "platform-tools" / "adb", "x");
  EXPECT_EQ(achar_adb(pasta_f_), pasta_f_ / "platform-tools" / "adb");

  EXPECT_EQ(adb_dentro_da_pasta(pasta_f_ / "platform-tools" / "adb", pasta_f_), pasta_f_ / "platform-tools" / "adb");
  EXPECT_EQ(adb_dentro_da_pasta(pasta_ / "dados" / "ferramentas2" / "adb", pasta_f_), std::nullopt);
  EXPECT_EQ(adb_dentro_da_pasta(b / "adb", pasta_f_), std::nullopt);
  EXPECT_EQ(adb_dentro_da_pasta(std::nullopt, pasta_f_), std::nullopt);
  EXPECT_EQ(adb_dentro_da_pasta(pasta_f_ / "platform-tools" / "adb", pasta_f_.string() + "/"),
            pasta_f_ / "platform-tools" / "adb");
}

TEST_F(Ferramentas, InstalaPacoteBom) {
  instalacao_anterior();
  gravar_arquivo(pasta_f_ / "platform-tools.novo" / "sobra", "de uma falha");
  std::vector<Entrada> e = pacote_bom();
  e.push_back({"fora.txt", "x"});
  e.push_back({"outra/adb", "x"});
  e.push_back({"platform-tools/../../fora2.txt", "x"});
  e.push_back({"platform-tools/a\\..\\..\\fora3.txt", "x"});
  e.push_back({"/tmp/pelorin-fora4.txt", "x"});
  zip_de(e, pasta_ / "p.zip");
  auto r = instalar_ferramentas(pasta_ / "p.zip", pasta_f_);
  ASSERT_TRUE(r.ok()) << texto(r.erro());
  const fs::path pt = pasta_f_ / "platform-tools";
  EXPECT_EQ(ler_arquivo(pt / "adb"), ADB);
  EXPECT_EQ(ler_arquivo(pt / "lib" / "x.so"), aleatorio(200000));
  EXPECT_EQ(fs::status(pt / "adb").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  EXPECT_EQ(fs::status(pt / "NOTICE.txt").permissions() & fs::perms::all, static_cast<fs::perms>(0644));
  EXPECT_FALSE(fs::exists(pt / "sobra"));
  EXPECT_FALSE(fs::exists(pasta_f_ / "platform-tools.novo"));
  EXPECT_FALSE(fs::exists(pasta_f_ / "platform-tools.antigo"));
  EXPECT_FALSE(fs::exists(pasta_f_ / "fora.txt"));
  EXPECT_FALSE(fs::exists(pasta_ / "dados" / "fora2.txt"));
  EXPECT_FALSE(fs::exists("/tmp/pelorin-fora4.txt"));
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& x : fs::recursive_directory_iterator(pt)) ++n;
  EXPECT_EQ(n, 4u);  // adb, lib, lib/x.so, NOTICE.txt
}

// Patches every occurrence of `de` in the file by `para` (same length).
void remendar(const fs::path& p, const std::string& de, const std::string& para, int quantas) {
  std::string b = ler_arquivo(p);
  int vistas = 0;
  for (std::size_t i = b.find(de); i != std::string::npos; i = b.find(de, i + 1)) {
    b.replace(i, para.size(), para);
    ++vistas;
  }
  ASSERT_EQ(vistas, quantas);
  gravar_arquivo(p, b);
}

TEST_F(Ferramentas, PacotesRuinsNaoTocamNaInstalacaoAnterior) {
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> fazer;
    bool formato;  // Erro::Formato (else Erro::Io)
    std::optional<std::string> texto;
  };
  fs::create_directories(pasta_ / "fora");  // where a followed link would write
  const Caso casos[] = {
      {"CRC errado",
       [](const fs::path& p) {
         zip_de({{"platform-tools/adb", "ABCDEFGHIJ", 0755, false}}, p);
         remendar(p, "ABCDEFGHIJ", "ABCDEFGHIX", 1);
       },
       false, std::nullopt},
      {"maior que o declarado",
       [](const fs::path& p) {
         zip_de({{"platform-tools/adb", std::string(5000, 'a') + "FIM", 0755, true}}, p);
         // The declared size (5003 = 0x138b), in the local and the central header, made 3000.
         remendar(p, std::string("\x8b\x13\x00\x00", 4), std::string("\xb8\x0b\x00\x00", 4), 2);
       },
       false, std::nullopt},
      {"menor que o declarado",
       [](const fs::path& p) {
         zip_de({{"platform-tools/adb", std::string(5000, 'a') + "FIM", 0755, true}}, p);
         // The declared size made 6000 (0x1770).
         remendar(p, std::string("\x8b\x13\x00\x00", 4), std::string("\x70\x17\x00\x00", 4), 2);
       },
       false, std::nullopt},
      // A link entry is unpacked as a plain file, so nothing can be written through it.
      {"link para fora",
       [this](const fs::path& p) {
         zip_de({{"platform-tools/adb", "x", 0755},
                 {"platform-tools/lib", (pasta_ / "fora").string(), 0120777},
                 {"platform-tools/lib/y", "y"}},
                p);
       },
       false, std::nullopt},
      {"sem adb", [](const fs::path& p) { zip_de({{"platform-tools/fastboot", "x", 0755}}, p); }, true,
       traduzir("ferramentas-sem-adb")},
      {"adb fora da pasta", [](const fs::path& p) { zip_de({{"adb", "x", 0755}, {"platform-tools/", ""}}, p); }, true,
       traduzir("ferramentas-sem-adb")},
      // Two entries of a few bytes whose headers declare 768 MiB each: together more than the
      // 1 GiB a package may unpack to, refused before anything is written.
      {"declara mais de 1 GiB",
       [](const fs::path& p) {
         zip_de({{"platform-tools/adb", std::string(5000, 'a') + "FIM", 0755, true},
                 {"platform-tools/lib/x.so", std::string(5000, 'a') + "FIM", 0644, true}},
                p);
         remendar(p, std::string("\x8b\x13\x00\x00", 4), std::string("\x00\x00\x00\x30", 4), 4);
       },
       true, "the package would unpack to more than 1073741824 bytes"},
      {"HTML", [](const fs::path& p) { gravar_arquivo(p, "<html><body>not found</body></html>"); }, true, std::nullopt},
      {"vazio", [](const fs::path& p) { gravar_arquivo(p, ""); }, true, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(pasta_f_);
    instalacao_anterior();
    const fs::path p = pasta_ / "ruim.zip";
    c.fazer(p);
    auto r = instalar_ferramentas(p, pasta_f_);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().e<Erro::Formato>(), c.formato) << texto(r.erro());
    if (c.texto) {
      EXPECT_EQ(r.erro(), Erro(Erro::Formato{*c.texto}));
    }
    EXPECT_TRUE(anterior_intacta());
    EXPECT_FALSE(fs::exists(pasta_f_ / "platform-tools.novo"));  // nothing half-unpacked stays
  }
  EXPECT_FALSE(fs::exists(pasta_ / "fora" / "y"));
  EXPECT_EQ(instalar_ferramentas(pasta_ / "nao-existe.zip", pasta_f_).erro(), Erro(ErroEs::do_sistema(ENOENT)));
}

// The tools folder on a small disk (a tmpfs, mounted as root): a package that does not fit
// fails with the system's error and gives back all the room it took, the previous
// installation whole.
TEST_F(Ferramentas, PacoteMaiorQueODiscoDevolveOEspaco) {
  if (::geteuid() != 0) GTEST_SKIP() << "the small disk is mounted as root (as CI runs)";
  zip_de({{"platform-tools/adb", ADB, 0755},
          {"platform-tools/lib/x.so", aleatorio(200000)},
          {"platform-tools/lib/y.so", aleatorio(200001)}},
         pasta_ / "grande.zip");
  const fs::path disco = pasta_ / "disco";
  const std::string r = teste::no_filho([&]() -> std::string {
    if (auto f = teste::disco_pequeno(disco, 256 * 1024); !f.empty()) return f;
    pasta_f_ = disco / "ferramentas";
    instalacao_anterior();
    const auto livres = [&] {
      struct statvfs v {};
      ::statvfs(disco.c_str(), &v);
      return std::uint64_t{v.f_bfree} * v.f_frsize;
    };
    const std::uint64_t antes = livres();
    auto i = instalar_ferramentas(pasta_ / "grande.zip", pasta_f_);
    std::string falhas;
    if (i.ok()) return "installed on a full disk";
    if (i.erro() != Erro(ErroEs::do_sistema(ENOSPC))) falhas += "error: " + texto(i.erro()) + "\n";
    if (!anterior_intacta()) falhas += "the previous installation was touched\n";
    if (fs::exists(pasta_f_ / "platform-tools.novo")) falhas += "platform-tools.novo left behind\n";
    if (livres() != antes) falhas += "free bytes " + std::to_string(livres()) + " of " + std::to_string(antes) + "\n";
    return falhas;
  });
  EXPECT_EQ(r, "");
}

// A download that could not be made: Erro::Io of kind TipoErroEs::Rede, whose text is that of
// "ferramentas-falha-download" with the client's words.
::testing::AssertionResult falhou_o_download(const Resultado<fs::path, Erro>& r) {
  if (r.ok()) return ::testing::AssertionFailure() << "it succeeded";
  const auto* io = std::get_if<Erro::Io>(&r.erro().v);
  if (!io || io->erro.tipo() != TipoErroEs::Rede) return ::testing::AssertionFailure() << texto(r.erro());
  const std::string inicio = traduzir("ferramentas-falha-download", {{"detalhe", ""}});
  if (!io->erro.texto().starts_with(inicio)) return ::testing::AssertionFailure() << io->erro.texto();
  return ::testing::AssertionSuccess() << io->erro.texto();
}

// The download from a local HTTPS server.
class Download : public Ferramentas {
 protected:
  struct Evento {
    std::uint64_t feitos;
    std::optional<std::uint64_t> total;
    bool operator==(const Evento&) const = default;
  };
  static OrigemFerramentas origem(const teste::ServidorHttps& s, std::optional<fs::path> certificado = {}) {
    OrigemFerramentas o;
    o.url = s.url("/p.zip");
    o.certificado = certificado ? *certificado : s.certificado();
    o.tempo_conexao = 5s;
    o.tempo_parado = 1s;
    return o;
  }
  // `a_cada` runs after each event is noted, on the download's thread.
  Resultado<fs::path, Erro> baixar(const OrigemFerramentas& o, const std::function<void()>& a_cada = {}) {
    std::lock_guard t(m_);
    eventos_.clear();
    return baixar_e_instalar_ferramentas(
        pasta_f_,
        [&](std::uint64_t f, std::optional<std::uint64_t> t) {
          eventos_.push_back({f, t});
          if (a_cada) a_cada();
        },
        *registro_, o);
  }
  Resultado<fs::path, Erro> baixar(const teste::ServidorHttps& s) { return baixar(origem(s)); }
  std::shared_ptr<RegistroTemporarios> registro_ = std::make_shared<RegistroTemporarios>();
  std::mutex m_;
  std::vector<Evento> eventos_;
};

TEST_F(Download, CasosDoServidor) {
  const std::string bom = zip_de(pacote_bom(), pasta_ / "bom.zip");
  std::string crc = zip_de({{"platform-tools/adb", "ABCDEFGHIJ", 0755, false}}, pasta_ / "crc.zip");
  crc.replace(crc.find("ABCDEFGHIJ"), 10, "ABCDEFGHIX");
  const std::string sem_adb = zip_de({{"platform-tools/fastboot", "x", 0755}}, pasta_ / "sem.zip");
  const std::string tam = std::to_string(bom.size());
  using R = teste::ServidorHttps::Resposta;
  struct Caso {
    const char* nome;
    R resposta;
    enum { Ok, FalhaDownload, Io, Formato, SemAdb } fim;
    std::optional<std::uint64_t> total;  // of every event
    bool eventos;
    const char* nas_palavras = nullptr;  // what the client's description of the failure holds
  };
  const Caso casos[] = {
      {"bom", {"HTTP/1.1 200 OK\r\nContent-Length: " + tam, bom}, Caso::Ok, bom.size(), true},
      {"sem tamanho", {"HTTP/1.1 200 OK\r\nConnection: close", bom}, Caso::Ok, std::nullopt, true},
      {"tamanho com mais", {"HTTP/1.1 200 OK\r\nContent-Length: +" + tam, bom}, Caso::Ok, bom.size(), true},
      {"404", {"HTTP/1.1 404 Not Found\r\nContent-Length: 9", "not found"}, Caso::FalhaDownload, {}, false, "404"},
      {"500", {"HTTP/1.1 500 Oops\r\nContent-Length: 0", ""}, Caso::FalhaDownload, {}, false, "500"},
      // The body breaks off: the download failed, not a file of this computer.
      {"parado", {"HTTP/1.1 200 OK\r\nContent-Length: " + tam, bom.substr(0, 1), true}, Caso::FalhaDownload, bom.size(), true},
      {"corpo vazio", {"HTTP/1.1 200 OK\r\nContent-Length: 0", ""}, Caso::Formato, {}, false},
      {"HTML", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13", "<html></html>"}, Caso::Formato, 13, true},
      {"CRC errado", {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(crc.size()), crc}, Caso::Io, crc.size(), true},
      {"sem adb", {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sem_adb.size()), sem_adb}, Caso::SemAdb,
       sem_adb.size(), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(pasta_f_);
    instalacao_anterior();
    teste::ServidorHttps s(pasta_, [&](const std::string&) { return c.resposta; });
    ASSERT_TRUE(s.ok());
    auto r = baixar(s);
    EXPECT_TRUE(sem_temporario());
    EXPECT_TRUE(registro_->registrados().empty());
    std::lock_guard t(m_);
    EXPECT_EQ(!eventos_.empty(), c.eventos);
    for (const Evento& e : eventos_) EXPECT_EQ(e.total, c.total);
    switch (c.fim) {
      case Caso::Ok:
        ASSERT_TRUE(r.ok()) << texto(r.erro());
        EXPECT_EQ(r.valor(), pasta_f_ / "platform-tools" / "adb");
        EXPECT_EQ(ler_arquivo(r.valor()), ADB);
        EXPECT_EQ(::access(r.valor().c_str(), X_OK), 0);
        ASSERT_FALSE(eventos_.empty());
        EXPECT_EQ(eventos_.back().feitos, bom.size());
        for (std::size_t i = 1; i < eventos_.size(); ++i) {
          EXPECT_GT(eventos_[i].feitos, eventos_[i - 1].feitos);
          EXPECT_LE(eventos_[i].feitos - eventos_[i - 1].feitos, 65536u);
        }
        break;
      case Caso::FalhaDownload:
        EXPECT_TRUE(falhou_o_download(r));
        if (c.nas_palavras) EXPECT_NE(texto(r.erro()).find(c.nas_palavras), std::string::npos) << texto(r.erro());
        EXPECT_TRUE(anterior_intacta());
        break;
      case Caso::Io:
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.erro().e<Erro::Io>()) << texto(r.erro());
        EXPECT_TRUE(anterior_intacta());
        break;
      case Caso::Formato:
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.erro().e<Erro::Formato>()) << texto(r.erro());
        EXPECT_TRUE(anterior_intacta());
        break;
      case Caso::SemAdb:
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro(), Erro(Erro::Formato{traduzir("ferramentas-sem-adb")}));
        EXPECT_TRUE(anterior_intacta());
        break;
    }
  }
}

TEST_F(Download, CertificadoNaoConfiavelEServidorAusente) {
  const std::string bom = zip_de(pacote_bom(), pasta_ / "bom.zip");
  teste::ServidorHttps a(pasta_, [&](const std::string&) {
    return teste::ServidorHttps::Resposta{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bom.size()), bom};
  });
  teste::ServidorHttps outro(pasta_, [](const std::string&) { return teste::ServidorHttps::Resposta{}; });
  auto r = baixar(origem(a, outro.certificado()));
  EXPECT_TRUE(falhou_o_download(r));
  EXPECT_EQ(a.pedidos(), 0);
  EXPECT_TRUE(sem_temporario());

  // Nothing listens on the port: the connection is refused.
  OrigemFerramentas o;
  o.url = "https://127.0.0.1:" + std::to_string(teste::porta_livre()) + "/p.zip";
  EXPECT_TRUE(falhou_o_download(baixar(o)));

  // Only https: a plain http address is refused by the client.
  o.url = "http://127.0.0.1:1/p.zip";
  EXPECT_TRUE(falhou_o_download(baixar(o)));
  EXPECT_TRUE(registro_->registrados().empty());
}

// A server that sends a few bytes now and then, under 1 KiB/s: the download gives up once the
// low speed has lasted the origin's time (120 s for the program, 2 s here), instead of
// holding the tools screen for as long as the trickle lasts.
TEST_F(Download, DownloadQueSoPingaDesiste) {
  const OrigemFerramentas padrao;
  EXPECT_EQ(padrao.velocidade_minima, 1024u);
  EXPECT_EQ(padrao.tempo_parado, 120s);
  instalacao_anterior();
  // 50 bytes every 100 ms at most: 500 bytes/s, far above 1 byte/s. The length announced
  // lets a client that waits it out have the whole body after about 20 s.
  teste::ServidorHttps s(pasta_, [](const std::string&) {
    teste::ServidorHttps::Resposta r{"HTTP/1.1 200 OK\r\nContent-Length: 10001", "z"};
    r.gota = 50;
    r.intervalo = 100ms;
    return r;
  });
  OrigemFerramentas o = origem(s);
  o.tempo_parado = 2s;
  auto r = baixar(o);
  EXPECT_TRUE(falhou_o_download(r));
  EXPECT_TRUE(anterior_intacta());
  EXPECT_TRUE(sem_temporario());
  std::lock_guard t(m_);
  ASSERT_FALSE(eventos_.empty());
  EXPECT_LT(eventos_.back().feitos, 10001u);  // it stopped before the body's end
}

// A server whose answer never ends (64 KiB pieces as fast as it can send them), announcing no
// length or one past the cap: the download stops at the package's cap (1 MiB here, 1 GiB for
// the program) with the failed download's sentence instead of filling the disk, and leaves no
// temporary file. The server hangs up after 64 MiB, so that a download held to no cap ends
// too (and fails here) instead of running until the disk is full.
TEST_F(Download, CorpoSemFimParaNoTamanhoMaximo) {
  EXPECT_EQ(OrigemFerramentas{}.tamanho_maximo, MAXIMO_DO_PACOTE);
  EXPECT_EQ(MAXIMO_DO_PACOTE, std::uint64_t{1} << 30);
  constexpr std::uint64_t MAXIMO = 1 << 20;
  for (const char* cabecalho : {"HTTP/1.1 200 OK\r\nConnection: close", "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776"}) {
    SCOPED_TRACE(cabecalho);
    fs::remove_all(pasta_f_);
    instalacao_anterior();
    teste::ServidorHttps s(pasta_, [&](const std::string&) {
      teste::ServidorHttps::Resposta r{cabecalho, ""};
      r.gota = 65536;
      r.intervalo = 0ms;
      r.ate = 64 * MAXIMO;
      return r;
    });
    OrigemFerramentas o = origem(s);
    o.tamanho_maximo = MAXIMO;
    auto r = baixar(o);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(texto(r.erro()), texto(Erro(ErroEs::de_texto(
                                   TipoErroEs::Rede, traduzir("ferramentas-falha-download",
                                                              {{"detalhe", "the package is larger than 1048576 bytes"}})))));
    EXPECT_TRUE(falhou_o_download(r));
    EXPECT_TRUE(anterior_intacta());
    EXPECT_TRUE(sem_temporario());
    EXPECT_TRUE(registro_->registrados().empty());
    std::lock_guard t(m_);
    ASSERT_FALSE(eventos_.empty());
    EXPECT_LE(eventos_.back().feitos, MAXIMO);
  }
}

// The temporary file is noted in the registry from its creation on, so the program deletes it
// when it ends while the download still runs; a registry that has already deleted everything
// (the program is ending) lets no new file be made.
TEST_F(Download, RegistroGuardaOArquivoDoDownload) {
  instalacao_anterior();
  teste::ServidorHttps s(pasta_, [](const std::string&) {
    return teste::ServidorHttps::Resposta{"HTTP/1.1 200 OK\r\nContent-Length: 100000", std::string(1, 'z'), true};
  });
  std::set<fs::path> durante;
  bool existia = false, existe_depois = true;
  auto r = baixar(origem(s), [&] {
    if (!durante.empty()) return;
    durante = registro_->registrados();
    for (const fs::path& p : durante) existia = fs::exists(p);
    registro_->apagar_todos();  // the window closes while the download runs
    existe_depois = false;
    for (const fs::path& p : durante) existe_depois = existe_depois || fs::exists(p);
  });
  ASSERT_EQ(durante.size(), 1u);
  const fs::path arquivo = *durante.begin();
  EXPECT_EQ(arquivo.parent_path(), pasta_f_);
  EXPECT_TRUE(arquivo.filename().string().starts_with(".tmp")) << arquivo;
  EXPECT_TRUE(existia);
  EXPECT_FALSE(existe_depois);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(sem_temporario());
  EXPECT_TRUE(registro_->registrados().empty());
  EXPECT_TRUE(anterior_intacta());

  // The registry has ended: the download makes no file and fails.
  const std::string bom = zip_de(pacote_bom(), pasta_ / "bom.zip");
  teste::ServidorHttps b(pasta_, [&](const std::string&) {
    return teste::ServidorHttps::Resposta{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bom.size()), bom};
  });
  auto r2 = baixar(b);
  ASSERT_FALSE(r2.ok());
  EXPECT_EQ(r2.erro(), Erro(ErroEs::do_sistema(ECANCELED)));
  EXPECT_TRUE(sem_temporario());
  EXPECT_TRUE(anterior_intacta());

  // A registry in use: the finished download leaves nothing noted.
  registro_ = std::make_shared<RegistroTemporarios>();
  auto r3 = baixar(b);
  ASSERT_TRUE(r3.ok()) << texto(r3.erro());
  EXPECT_TRUE(registro_->registrados().empty());
  EXPECT_TRUE(sem_temporario());
}

TEST_F(Download, SegundoDownloadAoMesmoTempoEhRecusado) {
  teste::ServidorHttps s(pasta_, [](const std::string&) {
    return teste::ServidorHttps::Resposta{"HTTP/1.1 200 OK\r\nContent-Length: 100000", std::string(1, 'z'), true};
  });
  std::atomic<bool> comecou{false};
  std::thread primeiro([&] {
    OrigemFerramentas o;
    o.url = s.url("/p.zip");
    o.certificado = s.certificado();
    o.tempo_parado = 2s;
    (void)baixar_e_instalar_ferramentas(
        pasta_f_, [&](std::uint64_t, std::optional<std::uint64_t>) { comecou = true; }, *registro_, o);
  });
  for (int i = 0; i < 500 && !comecou; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(comecou);
  OrigemFerramentas o;
  o.url = s.url("/p.zip");
  o.certificado = s.certificado();
  auto r = baixar_e_instalar_ferramentas(pasta_f_, [](std::uint64_t, std::optional<std::uint64_t>) {}, *registro_, o);
  primeiro.join();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(texto(r.erro()), texto(Erro(ErroEs::de_texto(TipoErroEs::Rede,
                                                         traduzir("ferramentas-falha-download",
                                                                  {{"detalhe", "another download of the tools is running"}})))));
  EXPECT_EQ(s.pedidos(), 1);
  EXPECT_TRUE(sem_temporario());
}

}  // namespace
