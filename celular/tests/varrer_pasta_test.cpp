#include "celular/src/pasta/varrer_pasta.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "celular/src/comum/midia.hpp"
#include "celular/src/pasta/fonte_pasta.hpp"
#include "celular/src/pasta/lixeira.hpp"
#include "celular/tests/apoio/heif_de_teste.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"
#include "nucleo/tests/apoio/arvore_funda.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"
#include "nucleo/tests/apoio/sem_leitura_privilegiada.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::Arquivo;
using pelorin::Categoria;
using pelorin::Erro;
using pelorin::FonteAberta;
using pelorin::traduzir;
using pelorin::varrer_pasta;

const std::string FIXTURES = std::string(PELORIN_RAIZ) + "/celular/tests/fixtures/exif/";
constexpr std::int64_t DIA_20_05_2024 = 1716163200;  // 2024-05-20 00:00:00 UTC

// Collects what the scan writes.
class Memoria : public pelorin::Escritor {
 public:
  pelorin::Resultado<std::size_t, pelorin::ErroEs> escrever(std::string_view b) override {
    bytes += b;
    return b.size();
  }
  pelorin::Resultado<void, pelorin::ErroEs> descarregar() override { return {}; }
  std::string bytes;
};

class VarrerPasta : public pelorin::teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    raiz_ = pasta_ / "Cartão";
    fs::create_directories(raiz_);
  }

  // Creates raiz_/rel with the bytes and, when given, the last-write time.
  fs::path criar(const std::string& rel, const std::string& bytes = "x", std::optional<std::int64_t> mtime = {}) {
    const fs::path p = raiz_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    if (mtime) {
      const timespec tempos[2] = {{*mtime, 0}, {*mtime, 0}};
      EXPECT_EQ(::utimensat(AT_FDCWD, p.c_str(), tempos, 0), 0);
    }
    return p;
  }
  static std::string ler(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  pelorin::Resultado<FonteAberta, Erro> varrer(const std::string& pasta) {
    return varrer_pasta(pasta, cancelado_, [this](std::string_view t) { andamentos_.emplace_back(t); });
  }
  // The items by name (the walk's order is the directory's).
  std::map<std::string, Arquivo> por_nome(const pelorin::Analise& a) {
    std::map<std::string, Arquivo> m;
    for (const Arquivo& x : a.arquivos) EXPECT_TRUE(m.emplace(x.nome, x).second) << x.nome;
    return m;
  }

  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
  fs::path raiz_;
  std::atomic<bool> cancelado_{false};
  std::vector<std::string> andamentos_;
};

TEST_F(VarrerPasta, CaminhoQueNaoEPasta) {
  const std::string arquivo = criar("a.txt").string();
  const std::string com_nul = raiz_.string() + std::string("\0/etc", 5);  // must not scan raiz_
  for (const std::string& p : {(pasta_ / "nao-existe").string(), arquivo, std::string(), com_nul}) {
    SCOPED_TRACE(p);
    auto r = varrer(p);
    ASSERT_FALSE(r.ok());
    ASSERT_TRUE(r.erro().e<Erro::Io>());
    const auto& es = std::get<Erro::Io>(r.erro().v).erro;
    EXPECT_EQ(es.tipo(), pelorin::TipoErroEs::NaoEncontrado);
    EXPECT_EQ(es.texto(), traduzir("pasta-nao-existe", {{"pasta", pelorin::utf8_com_substituicao(p)}}));
  }
}

TEST_F(VarrerPasta, DescricaoDaFonte) {
  const std::string p = raiz_.string();
  const std::pair<std::string, std::string> casos[] = {
      {p, "Cartão"}, {p + "/", "Cartão"}, {p + "//", "Cartão"}, {p + "/.", "Cartão"}, {p + "/sub/..", p + "/sub/.."},
  };
  fs::create_directories(raiz_ / "sub");
  for (const auto& [pasta, aparelho] : casos) {
    SCOPED_TRACE(pasta);
    auto r = varrer(pasta);
    ASSERT_TRUE(r.ok());
    const auto& f = r.valor().analise.fonte;
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->tipo, pelorin::TipoFonte::Pasta);
    EXPECT_EQ(f->aparelho, aparelho);
    EXPECT_EQ(f->origem, pasta);
    EXPECT_EQ(f->detalhe, std::nullopt);
    EXPECT_EQ(f->data, std::nullopt);
  }
  EXPECT_EQ(pelorin::aparelho_da_pasta("/"), "/");
  EXPECT_EQ(pelorin::aparelho_da_pasta("."), ".");
  EXPECT_EQ(pelorin::aparelho_da_pasta("/media/x/Cartão/"), "Cartão");
}

TEST_F(VarrerPasta, PastaVaziaEAnaliseVazia) {
  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  const auto& a = r.valor().analise;
  EXPECT_TRUE(a.arquivos.empty() && a.conversas.empty() && a.contatos.empty() && a.chamadas.empty() &&
              a.avisos.empty());
  EXPECT_TRUE(a.fonte.has_value());
}

TEST_F(VarrerPasta, CategoriasPastasEDatas) {
  criar("DCIM/Camera/.trashed-1716-IMG_0001.jpg", "sem exif", DIA_20_05_2024);
  criar("DCIM/Camera/.trashed-17a-x.jpg");
  criar("DCIM/Camera/.trashed-123-");
  criar("DCIM/Camera/.nomedia");
  criar("DCIM/Camera/VID_1.mp4", "v", DIA_20_05_2024);
  criar("Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Images/IMG-WA0001.jpg", ler(FIXTURES + "foto.jpg"),
        DIA_20_05_2024);
  criar("Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Voice Notes/PTT-1.opus", "a");
  criar("Fotos/WhatsApp Image 2024.jpeg");
  criar("WhatsApp/Media/nota.txt");
  criar("whatsapp/Backups/msgstore.db.crypt14");
  criar("Musica/faixa.flac");
  criar("setup.exe");
  criar("Documentos/Relatorio.PDF", "pdf!", DIA_20_05_2024);
  criar("Gravações/voz.m4a", "voz");
  criar("exif.jpg", ler(FIXTURES + "foto.jpg"), DIA_20_05_2024);
  criar("velha.jpg", "x", -86400);
  criar("sem_extensao");

  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  auto itens = por_nome(r.valor().analise);
  const std::string lixeira = traduzir("pasta-lixeira");
  EXPECT_EQ(lixeira, "Lixeira");

  struct Esperado {
    const char* nome;
    Categoria categoria;
    std::string pasta;
    pelorin::Data data;
    bool apagado;
  };
  const Esperado esperados[] = {
      {"IMG_0001.jpg", Categoria::Fotos, lixeira + "/2024-05", DIA_20_05_2024, true},
      {"VID_1.mp4", Categoria::Fotos, "2024-05", DIA_20_05_2024, false},
      {"IMG-WA0001.jpg", Categoria::Whatsapp, "WhatsApp Images", DIA_20_05_2024, false},  // no EXIF for WhatsApp
      {"PTT-1.opus", Categoria::Whatsapp, "WhatsApp Voice Notes", std::nullopt, false},
      {"WhatsApp Image 2024.jpeg", Categoria::Whatsapp, "WhatsApp Image 2024.jpeg", std::nullopt, false},
      {"nota.txt", Categoria::Whatsapp, "", std::nullopt, false},
      {"Relatorio.PDF", Categoria::Arquivos, "", DIA_20_05_2024, false},
      {"voz.m4a", Categoria::Gravacoes, "", std::nullopt, false},
      {"exif.jpg", Categoria::Fotos, "2021-07", 1625412600, false},
      {"velha.jpg", Categoria::Fotos, traduzir("pasta-sem-data"), std::nullopt, false},
  };
  EXPECT_EQ(itens.size(), std::size(esperados));
  for (const Esperado& e : esperados) {
    SCOPED_TRACE(e.nome);
    auto it = itens.find(e.nome);
    ASSERT_NE(it, itens.end());
    const Arquivo& a = it->second;
    EXPECT_EQ(a.categoria, e.categoria);
    EXPECT_EQ(a.pasta, e.pasta);
    if (e.data) {
      EXPECT_EQ(a.data, e.data);
    } else if (e.nome == std::string("velha.jpg")) {
      EXPECT_EQ(a.data, std::nullopt);
    }
    EXPECT_EQ(a.apagado, e.apagado);
    EXPECT_FALSE(a.anexo);
  }
  EXPECT_EQ(itens["Relatorio.PDF"].tamanho, 4u);
  EXPECT_EQ(itens["Relatorio.PDF"].origem, (raiz_ / "Documentos/Relatorio.PDF").string());
  EXPECT_EQ(itens["IMG_0001.jpg"].origem, (raiz_ / "DCIM/Camera/.trashed-1716-IMG_0001.jpg").string());
}

TEST_F(VarrerPasta, NomesDaLixeira) {
  const std::pair<const char*, std::optional<std::string>> casos[] = {
      {".trashed-1716-IMG_0001.jpg", "IMG_0001.jpg"},
      {".trashed--a.jpg", "a.jpg"},
      {".trashed-1-a-b.jpg", "a-b.jpg"},
      {".trashed-17a-x.jpg", std::nullopt},
      {".trashed-123-", std::nullopt},
      {".trashed-", std::nullopt},
      {".trashed-123", std::nullopt},
      {".trashed", std::nullopt},
      {"trashed-1-a.jpg", std::nullopt},
      {".Trashed-1-a.jpg", std::nullopt},
      {".trashed-١-a.jpg", std::nullopt},  // an Arabic-Indic digit
  };
  for (const auto& [nome, esperado] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(pelorin::nome_original_lixeira(nome), esperado);
  }
}

TEST_F(VarrerPasta, PastasOcultasELinks) {
  criar("a.jpg");
  for (int i = 0; i < 300; ++i) criar(".thumbnails/t" + std::to_string(i) + ".jpg");
  criar("sub/.oculta/b.jpg");
  criar("sub/c.jpg");
  fs::create_directories(pasta_ / "fora");
  std::ofstream(pasta_ / "fora" / "d.jpg") << "x";
  fs::create_directory_symlink(pasta_ / "fora", raiz_ / "link-pasta");
  fs::create_symlink(raiz_ / "a.jpg", raiz_ / "link.jpg");
  fs::create_symlink(raiz_ / "nao-existe.jpg", raiz_ / "quebrado.jpg");
  ASSERT_EQ(::mkfifo((raiz_ / "fila.jpg").c_str(), 0600), 0);  // never opened: the scan cannot hang

  cancelado_ = true;  // fewer than 200 regular files are reached: the flag is never read
  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  auto itens = por_nome(r.valor().analise);
  EXPECT_EQ(itens.size(), 2u);
  EXPECT_TRUE(itens.count("a.jpg") && itens.count("c.jpg"));
  EXPECT_TRUE(andamentos_.empty());

  // The chosen folder itself may be a link: it is followed.
  fs::create_directory_symlink(raiz_, pasta_ / "atalho");
  auto r2 = varrer((pasta_ / "atalho").string());
  ASSERT_TRUE(r2.ok());
  EXPECT_EQ(r2.valor().analise.arquivos.size(), 2u);
  EXPECT_EQ(r2.valor().analise.fonte->aparelho, "atalho");
}

TEST_F(VarrerPasta, ArquivoOcultoContaParaOCancelamento) {
  for (int i = 0; i < 199; ++i) criar("f" + std::to_string(i) + ".txt");
  criar(".nomedia");
  cancelado_ = true;
  auto r = varrer(raiz_.string());
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro().e<Erro::Cancelado>());
}

TEST_F(VarrerPasta, AndamentoECancelamentoACada200) {
  for (int i = 0; i < 1000; ++i) criar("p" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".txt");
  {
    auto r = varrer(raiz_.string());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor().analise.arquivos.size(), 1000u);
    for (const auto& a : r.valor().analise.arquivos) {  // sizes and dates from every batch
      EXPECT_EQ(a.tamanho, 1u) << a.nome;
      EXPECT_TRUE(a.data.has_value()) << a.nome;
    }
    ASSERT_EQ(andamentos_.size(), 5u);  // the 200th, 400th, ... 1000th file
    for (const auto& t : andamentos_) EXPECT_EQ(t.rfind(raiz_.string() + "/p", 0), 0u) << t;
  }
  // The flag set after the 400th file is seen at the 600th.
  andamentos_.clear();
  auto r = varrer_pasta(raiz_.string(), cancelado_, [&](std::string_view t) {
    andamentos_.emplace_back(t);
    if (andamentos_.size() == 2) cancelado_ = true;
  });
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.erro().e<Erro::Cancelado>());
  EXPECT_EQ(andamentos_.size(), 2u);
}

// The sizes and dates are read in batches beside the walk: over several batches, and with the
// walk going down into a folder and back up in the middle of one, each item gets its own file's
// size and date (and a photo the month folder of its date), never a neighbour's.
TEST_F(VarrerPasta, CadaItemRecebeOsDadosDoSeuArquivoEmTodosOsLotes) {
  const char* pastas[] = {"", "a", "a/b", "a/b/c", "d"};
  constexpr int N = 2600;
  constexpr std::int64_t INICIO = 1'600'000'000;
  struct Esperado {
    std::uint64_t tamanho;
    std::int64_t data;
    bool foto;
  };
  std::map<std::string, Esperado> esperados;  // by origem
  for (int i = 0; i < N; ++i) {
    const std::string dir = pastas[i % std::size(pastas)];
    const bool foto = i % 3 == 0;
    const std::string nome = "f" + std::to_string(i) + (foto ? ".jpg" : ".txt");
    const std::string rel = dir.empty() ? nome : dir + "/" + nome;
    const Esperado e{static_cast<std::uint64_t>(1 + i % 11), INICIO + std::int64_t{i} * 86'400 * 3, foto};
    esperados[criar(rel, std::string(e.tamanho, 'x'), e.data).string()] = e;
  }
  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  const auto& itens = r.valor().analise.arquivos;
  ASSERT_EQ(itens.size(), esperados.size());
  int errados = 0;
  for (const Arquivo& a : itens) {
    const auto it = esperados.find(a.origem);
    ASSERT_NE(it, esperados.end()) << a.origem;
    const Esperado& e = it->second;
    const std::string pasta = e.foto ? pelorin::pasta_do_mes(e.data) : a.pasta;
    if (a.tamanho != e.tamanho || a.data != e.data || a.pasta != pasta) {
      ADD_FAILURE() << a.origem << ": " << a.tamanho << " bytes, pasta " << a.pasta;
      if (++errados == 10) break;
    }
  }
}

TEST_F(VarrerPasta, NomeQueNaoEUtf8) {
  const std::string bruto = raiz_.string() + "/caf\xE9.jpg";
  std::ofstream(bruto, std::ios::binary) << "bytes da foto";
  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  auto& fonte = *r.valor().fonte;
  const auto& itens = r.valor().analise.arquivos;
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].nome, "caf\xEF\xBF\xBD.jpg");  // U+FFFD in what is shown
  EXPECT_EQ(itens[0].origem, bruto);                // the raw path to copy from
  Memoria m;
  auto n = fonte.copiar(itens[0], m);
  ASSERT_TRUE(n.ok());
  EXPECT_EQ(n.valor(), 13u);
  EXPECT_EQ(m.bytes, "bytes da foto");
}

TEST_F(VarrerPasta, FonteCopiaEmPedacosESobreviveAArquivoSumido) {
  std::string grande(200000, '\0');
  for (std::size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<char>(i * 7);
  criar("grande.pdf", grande);
  criar("some.pdf", "adeus");
  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  auto itens = por_nome(r.valor().analise);
  auto& fonte = *r.valor().fonte;
  EXPECT_EQ(fonte.sha256_na_origem(itens["grande.pdf"]), std::nullopt);

  fs::remove(raiz_ / "some.pdf");
  Memoria m;
  auto falha = fonte.copiar(itens["some.pdf"], m);
  ASSERT_FALSE(falha.ok());
  EXPECT_EQ(falha.erro().tipo(), pelorin::TipoErroEs::NaoEncontrado);

  auto ok = fonte.copiar(itens["grande.pdf"], m);  // the source stays usable
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.valor(), grande.size());
  EXPECT_EQ(m.bytes, grande);
}

// A writer that fails on its second chunk: what was written stays, the failure comes back.
TEST_F(VarrerPasta, FalhaDoEscritorVolta) {
  class Falha : public pelorin::Escritor {
   public:
    pelorin::Resultado<std::size_t, pelorin::ErroEs> escrever(std::string_view b) override {
      if (++chamadas > 1) return pelorin::ErroEs::de_texto(pelorin::TipoErroEs::Outro, "disco cheio");
      return b.size();
    }
    pelorin::Resultado<void, pelorin::ErroEs> descarregar() override { return {}; }
    int chamadas = 0;
  };
  pelorin::Arquivo a;
  a.origem = criar("a.pdf", std::string(100000, 'a')).string();
  Falha f;
  auto r = pelorin::FontePasta(raiz_.string() + "/").copiar(a, f);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().texto(), "disco cheio");

  a.origem = (raiz_ / "fila").string();
  ASSERT_EQ(::mkfifo(a.origem.c_str(), 0600), 0);
  Memoria m;
  EXPECT_FALSE(pelorin::FontePasta(raiz_.string() + "/").copiar(a, m).ok());  // refused at once, no waiting
}

// Hands what it is given to a Memoria, and runs `mudar` once, with the first bytes: the file
// is then changed while its copy reads it.
class MudaNoMeio : public Memoria {
 public:
  explicit MudaNoMeio(std::function<void()> mudar) : mudar_(std::move(mudar)) {}
  pelorin::Resultado<std::size_t, pelorin::ErroEs> escrever(std::string_view b) override {
    if (mudar_) std::exchange(mudar_, nullptr)();
    return Memoria::escrever(b);
  }

 private:
  std::function<void()> mudar_;
};

// The change time of a file, to the nanosecond.
std::pair<std::int64_t, long> mudanca_de(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return {st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

// A file changed while its copy reads it (cut short, grown, written over with the same size)
// gives OrigemMudou, not a copy that is neither the file analysed nor the file as it is now. A
// file changed after the analysis but before its copy is copied as it is then.
TEST_F(VarrerPasta, ArquivoQueMudaDuranteACopia) {
  constexpr std::size_t TAMANHO = 300000;  // several reads of 65,536 bytes
  const std::string original(TAMANHO, 'o');
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> mudar;  // none: the file stays as it is
  } const casos[] = {
      {"inteiro", nullptr},
      {"encolhido", [](const fs::path& p) { fs::resize_file(p, 1000); }},
      {"crescido", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "mais"; }},
      {"reescrito",
       [](const fs::path& p) {
         // The same size and bytes of other content; written again until the change time has
         // moved on from the one of the opening (a clock tick may hold several writes).
         const auto antes = mudanca_de(p);
         for (int i = 0; i < 2000 && mudanca_de(p) == antes; ++i) {
           const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
           ASSERT_GE(fd, 0);
           ASSERT_EQ(::pwrite(fd, "novo", 4, 0), 4);
           ::close(fd);
           if (mudanca_de(p) == antes) std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         ASSERT_NE(mudanca_de(p), antes);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path p = criar(std::string(c.nome) + ".pdf", original);
    auto r = varrer(raiz_.string());
    ASSERT_TRUE(r.ok());
    const Arquivo item = por_nome(r.valor().analise)[std::string(c.nome) + ".pdf"];
    MudaNoMeio m([&] {
      if (c.mudar) c.mudar(p);
    });
    const auto copia = r.valor().fonte->copiar(item, m);
    if (!c.mudar) {
      ASSERT_TRUE(copia.ok()) << copia.erro().texto();
      EXPECT_EQ(m.bytes, original);
    } else {
      EXPECT_FALSE(copia.ok());
      if (!copia.ok()) EXPECT_EQ(copia.erro().tipo(), pelorin::TipoErroEs::OrigemMudou);
    }
    fs::remove(p);
  }

  // Changed between the analysis and the copy: copied as it is now.
  const fs::path p = criar("antes.pdf", original);
  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  const Arquivo item = por_nome(r.valor().analise)["antes.pdf"];
  ASSERT_EQ(item.tamanho, TAMANHO);
  criar("antes.pdf", "menor agora");
  Memoria m;
  const auto copia = r.valor().fonte->copiar(item, m);
  ASSERT_TRUE(copia.ok()) << copia.erro().texto();
  EXPECT_EQ(m.bytes, "menor agora");
}

// Scans `raiz_` as a user would meet closed files and folders (also when run as root).
#define VARRER_SEM_LEITURA_PRIVILEGIADA(r)                                                   \
  auto r = [&] {                                                                              \
    pelorin::teste::SemLeituraPrivilegiada sem;                                             \
    if (::geteuid() == 0 && !sem.ativo()) ADD_FAILURE() << "could not drop the read override"; \
    return varrer(raiz_.string());                                                          \
  }()

// What could not be read is skipped, and the analysis says so: one warning with the number of
// folders and files left out and the first of them.
TEST_F(VarrerPasta, PastaSemPermissaoEPuladaComAviso) {
  criar("trancada/a.jpg");
  criar("outra/trancada/c.pdf");
  criar("b.jpg");
  fs::permissions(raiz_ / "trancada", fs::perms::none);
  fs::permissions(raiz_ / "outra" / "trancada", fs::perms::none);
  VARRER_SEM_LEITURA_PRIVILEGIADA(r);
  fs::permissions(raiz_ / "trancada", fs::perms::owner_all);
  fs::permissions(raiz_ / "outra" / "trancada", fs::perms::owner_all);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor().analise.arquivos.size(), 1u);
  const auto& avisos = r.valor().analise.avisos;
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].chave, "aviso-pasta-ilegivel");
  // Which of the two comes first is the directory's order.
  const std::string primeira = (raiz_ / "trancada").string(), segunda = (raiz_ / "outra" / "trancada").string();
  EXPECT_TRUE(avisos[0].texto == traduzir("aviso-pasta-ilegivel", {{"n", 2}, {"pasta", primeira}}) ||
              avisos[0].texto == traduzir("aviso-pasta-ilegivel", {{"n", 2}, {"pasta", segunda}}))
      << avisos[0].texto;
}

// A photo that cannot be opened keeps its file time, but never silently: its date may be wrong.
// The warning says it could not be read, not that it was left out: the item is there, and
// its save will fail.
TEST_F(VarrerPasta, FotoIlegivelNaoPassaPorFotoSemData) {
  criar("DCIM/trancada.jpg", ler(FIXTURES + "foto.jpg"), DIA_20_05_2024);
  criar("DCIM/aberta.jpg", ler(FIXTURES + "foto.jpg"), DIA_20_05_2024);
  fs::permissions(raiz_ / "DCIM" / "trancada.jpg", fs::perms::none);
  VARRER_SEM_LEITURA_PRIVILEGIADA(r);
  ASSERT_TRUE(r.ok());
  auto itens = por_nome(r.valor().analise);
  EXPECT_EQ(itens["aberta.jpg"].data, 1625412600);  // 2021-07-04, from EXIF
  EXPECT_EQ(itens["trancada.jpg"].data, DIA_20_05_2024);
  EXPECT_EQ(itens["trancada.jpg"].tamanho, fs::file_size(raiz_ / "DCIM" / "trancada.jpg"));
  ASSERT_EQ(r.valor().analise.avisos.size(), 1u);
  EXPECT_EQ(r.valor().analise.avisos[0].texto,
            "Não consegui ler 1 pasta ou arquivo: " + (raiz_ / "DCIM" / "trancada.jpg").string());
}

// A HEIC whose item locations would cost 65,535 turns for every 10 bytes (4 MB here) is a
// photo whose EXIF cannot be read: the scan goes on at once and dates it by the file's time,
// while a real HEIC beside it keeps its EXIF date. The bound is far above the expected time.
TEST_F(VarrerPasta, HeicComIlocBombaCaiNaDataDoArquivo) {
  criar("DCIM/bomba.heic", pelorin::teste::heif_com_iloc_bomba(std::size_t{4} << 20), DIA_20_05_2024);
  criar("DCIM/foto.heic", ler(FIXTURES + "foto.heic"), DIA_20_05_2024);
  const auto inicio = std::chrono::steady_clock::now();
  auto r = varrer(raiz_.string());
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(30));
  ASSERT_TRUE(r.ok());
  auto itens = por_nome(r.valor().analise);
  EXPECT_EQ(itens["bomba.heic"].data, DIA_20_05_2024);
  EXPECT_EQ(itens["bomba.heic"].pasta, "2024-05");
  EXPECT_EQ(itens["foto.heic"].data, 1677906367);  // 2023-03-04, from EXIF
  EXPECT_EQ(itens["foto.heic"].pasta, "2023-03");
  EXPECT_TRUE(r.valor().analise.avisos.empty());
}

// A chosen folder that exists but cannot be opened is the system's failure (code "outro" for
// the page), never an empty card that sends the user looking for another folder.
TEST_F(VarrerPasta, RaizIlegivelFalhaComOErroDoSistema) {
  criar("a.jpg");
  fs::permissions(raiz_, fs::perms::none);
  VARRER_SEM_LEITURA_PRIVILEGIADA(r);
  fs::permissions(raiz_, fs::perms::owner_all);
  ASSERT_FALSE(r.ok());
  ASSERT_TRUE(r.erro().e<Erro::Io>());
  EXPECT_EQ(std::get<Erro::Io>(r.erro().v).erro, pelorin::ErroEs::do_sistema(EACCES));
}

// A phone copy with many near-empty folders (Android/data/<app>/...) under a low limit of open
// files: folders left behind are closed as the walk goes, so no folder is skipped and every
// photo keeps its EXIF date. Tight limits also go through the retries when descriptors run out.
TEST_F(VarrerPasta, MuitasPastasComPoucosDescritores) {
  const std::string foto = ler(FIXTURES + "foto.jpg");
  constexpr int PASTAS = 150;
  for (int i = 0; i < PASTAS; ++i) {
    fs::create_directories(raiz_ / "Android" / "data" / ("app" + std::to_string(i)) / "cache");
    criar("Android/data/app" + std::to_string(i) + "/IMG_" + std::to_string(i) + ".jpg", foto, DIA_20_05_2024);
  }
  for (const rlim_t limite : {rlim_t{100}, rlim_t{24}}) {
    SCOPED_TRACE(limite);
    const std::string r = pelorin::teste::no_filho([&]() -> std::string {
      const rlimit baixo{limite, limite};
      if (::setrlimit(RLIMIT_NOFILE, &baixo) != 0) return "setrlimit failed";
      auto lido = varrer(raiz_.string());
      if (!lido.ok()) return "failed: " + texto(lido.erro());
      const auto& a = lido.valor().analise;
      if (!a.avisos.empty()) return "warning: " + a.avisos[0].texto;
      if (a.arquivos.size() != PASTAS) return "items: " + std::to_string(a.arquivos.size());
      for (const Arquivo& x : a.arquivos)
        if (x.data != 1625412600 || x.pasta != "2021-07") return x.nome + " in " + x.pasta;
      return "";
    });
    EXPECT_EQ(r, "");
  }
}

// A tree deeper than the limit of open files: the walk keeps a few folders open whatever the
// depth, so no folder is left out, every photo is read with a descriptor to spare (its EXIF
// date, never "Sem data") and there is nothing to warn about. Under the limit of 32 the walk
// never runs out; with only four descriptors free (the others taken before the scan) it runs
// out on its way down and at the side folders, lets go of its folders and reads on; and with
// no helper thread either, this thread also reads the batches of files (a thousand of them in
// the deepest folder) while it is deep down, and runs out there too.
TEST_F(VarrerPasta, ArvoreMaisFundaQueOLimiteDeDescritores) {
  const std::string foto = ler(FIXTURES + "foto.jpg");
  std::string rel;
  std::vector<std::string> fotos;
  for (int nivel = 1; nivel <= 60; ++nivel) {
    rel += (nivel > 1 ? "/p" : "p");
    if (nivel % 10 == 0) fotos.push_back(rel + "/IMG_" + std::to_string(nivel) + ".jpg");
    // Side folders at some levels, beside the way down: met before or after it, in the
    // directory's order.
    if (nivel % 15 == 5)
      for (const char* lado : {"a", "b", "c"}) fotos.push_back(rel + "/" + lado + "/IMG_" + lado + std::to_string(nivel) + ".jpg");
  }
  for (const std::string& f : fotos) criar(f, foto, DIA_20_05_2024);
  constexpr std::size_t TEXTOS = 1100;
  for (std::size_t i = 0; i < TEXTOS; ++i) criar(rel + "/nota" + std::to_string(i) + ".txt", "texto");

  struct Caso {
    rlim_t limite;
    int livres;  // descriptors left free before the scan; 0: as many as the limit allows
    bool sem_ajudantes;
  };
  for (const Caso c : {Caso{32, 0, false}, Caso{1024, 4, false}, Caso{1024, 4, true}}) {
    SCOPED_TRACE(testing::Message() << c.limite << " " << c.livres << " " << c.sem_ajudantes);
    const std::string r = pelorin::teste::no_filho([&]() -> std::string {
      if (c.sem_ajudantes)
        if (auto f = pelorin::teste::sem_novos_fios(pasta_); !f.empty()) return f;
      const rlimit baixo{c.limite, c.limite};
      if (::setrlimit(RLIMIT_NOFILE, &baixo) != 0) return "setrlimit failed";
      std::vector<int> tomados;
      if (c.livres > 0) {
        for (int fd; (fd = ::dup(0)) >= 0;) tomados.push_back(fd);
        if (errno != EMFILE || static_cast<int>(tomados.size()) < c.livres) return "could not take the descriptors";
        for (int i = 0; i < c.livres; ++i, tomados.pop_back()) ::close(tomados.back());
      }
      auto lido = varrer(raiz_.string());
      if (!lido.ok()) return "failed: " + texto(lido.erro());
      const auto& a = lido.valor().analise;
      if (!a.avisos.empty()) return "warning: " + a.avisos[0].texto;
      if (a.arquivos.size() != fotos.size() + TEXTOS) return "items: " + std::to_string(a.arquivos.size());
      for (const Arquivo& x : a.arquivos) {
        if (x.categoria == Categoria::Arquivos ? x.tamanho != 5 || !x.data
                                               : x.data != 1625412600 || x.pasta != "2021-07" || x.tamanho != foto.size())
          return x.nome + " in " + x.pasta;
      }
      return "";
    });
    EXPECT_EQ(r, "");
  }
}

// 3,000 folders deep, under Debian's usual limit of 1,024 open files, and paths of 18,000
// bytes, longer than the system takes in one call: read whole, and the deepest photo is
// copied by the source.
TEST_F(VarrerPasta, TresMilPastasUmaDentroDaOutra) {
  const pelorin::teste::ArvoreRemovidaNoFim remover(raiz_ / "pasta");
  const std::string fundo = pelorin::teste::criar_cadeia(raiz_, "pasta", 3000);
  ASSERT_EQ(fundo.size(), 3000u * 6 - 1);
  const std::string foto = ler(FIXTURES + "foto.jpg");
  for (const std::size_t nivel : {1, 1000, 2000, 3000}) {
    const std::string pasta = fundo.substr(0, nivel * 6 - 1);
    ASSERT_TRUE(pelorin::teste::escrever_abaixo(raiz_, pasta + "/IMG_" + std::to_string(nivel) + ".jpg", foto));
  }
  const std::string r = pelorin::teste::no_filho([&]() -> std::string {
    const rlimit usual{1024, 1024};
    if (::setrlimit(RLIMIT_NOFILE, &usual) != 0) return "setrlimit failed";
    auto lido = varrer(raiz_.string());
    if (!lido.ok()) return "failed: " + texto(lido.erro());
    const auto& a = lido.valor().analise;
    if (!a.avisos.empty()) return "warning: " + a.avisos[0].texto.substr(0, 300);
    if (a.arquivos.size() != 4) return "items: " + std::to_string(a.arquivos.size());
    std::string resultado;
    for (const Arquivo& x : a.arquivos) {
      if (x.data != 1625412600 || x.tamanho != foto.size()) resultado += x.nome + " has no date or size; ";
      if (x.nome != "IMG_3000.jpg") continue;
      Memoria m;
      const auto copia = lido.valor().fonte->copiar(x, m);
      if (!copia.ok() || m.bytes != foto) resultado += "the deepest photo was not copied: " + (copia.ok() ? "" : copia.erro().texto());
    }
    return resultado;
  });
  EXPECT_EQ(r, "");
}

// The items are opened again beneath the chosen folder: a folder swapped for a link after the
// analysis cannot bring in a file from elsewhere.
TEST_F(VarrerPasta, FonteNaoSegueLinkTrocadoDepoisDaAnalise) {
  criar("DCIM/a.jpg", "de dentro");
  const fs::path fora = pasta_ / "fora";
  fs::create_directories(fora);
  std::ofstream(fora / "a.jpg") << "de fora";
  auto r = varrer(raiz_.string());
  ASSERT_TRUE(r.ok());
  const Arquivo item = r.valor().analise.arquivos.at(0);
  fs::remove_all(raiz_ / "DCIM");
  fs::create_directory_symlink(fora, raiz_ / "DCIM");
  Memoria m;
  auto copia = r.valor().fonte->copiar(item, m);
  ASSERT_FALSE(copia.ok());
  EXPECT_EQ(copia.erro(), pelorin::ErroEs::do_sistema(ELOOP));
  EXPECT_EQ(m.bytes, "");

  // The chosen folder itself may be a link (it was followed by the scan too).
  fs::remove(raiz_ / "DCIM");
  criar("DCIM/a.jpg", "de dentro");
  fs::create_directory_symlink(raiz_, pasta_ / "atalho");
  auto pelo_atalho = varrer((pasta_ / "atalho").string());
  ASSERT_TRUE(pelo_atalho.ok());
  ASSERT_TRUE(pelo_atalho.valor().fonte->copiar(pelo_atalho.valor().analise.arquivos.at(0), m).ok());
  EXPECT_EQ(m.bytes, "de dentro");
}

}  // namespace
