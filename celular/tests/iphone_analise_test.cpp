// A whole phone in a generated backup, plain and encrypted: every category as the analysis
// finds it, and the iPhone road of the analysis job (its codes, its progress texts, the open
// source it keeps, and no copy left behind).
#include "celular/src/iphone/extrair/analisar_iphone.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>

#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/tests/apoio/progresso_gravado.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"
#include "celular/tests/apoio/impressao.hpp"
#include "celular/tests/apoio/leitura_de_backup.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using teste::fixtures_iphone;
using teste::SENHA_DE_TESTE;

using teste::EscritorMemoria;

class Celular : public teste::LeituraDeBackup {
 protected:
  std::unique_ptr<BackupIphone> abrir_ok(const char* caso, std::optional<std::string> senha = std::nullopt) {
    auto r = abrir(caso, std::move(senha));
    EXPECT_TRUE(r.ok()) << texto(r.erro());
    return r.ok() ? std::move(r).valor() : nullptr;
  }
};

Mensagem msg(Data d, std::string t, std::vector<std::uint64_t> an, std::optional<std::string> autor, bool eu) {
  return Mensagem{d, std::move(t), std::move(an), std::move(autor), eu};
}

void esperar_a_mesma(const Analise& b, const Analise& a) {
  EXPECT_EQ(b.fonte, a.fonte);
  EXPECT_EQ(b.arquivos, a.arquivos);
  EXPECT_EQ(b.conversas, a.conversas);
  EXPECT_EQ(b.contatos, a.contatos);
  EXPECT_EQ(b.chamadas, a.chamadas);
  EXPECT_EQ(b.avisos, a.avisos);
}

TEST_F(Celular, TodasAsCategoriasDoBackupSimplesEDoCifrado) {
  auto simples = abrir_ok("celular");
  ASSERT_TRUE(simples);
  const Analise a = analisar_iphone(*simples);

  ASSERT_TRUE(a.fonte.has_value());
  EXPECT_EQ(*a.fonte, (InfoFonte{TipoFonte::Iphone, "iPhone da Ana", "iPhone 13 · iOS 17.2", 1709294400,
                                 (fixtures_iphone() / "celular").string()}));
  struct Item {
    const char* dominio;
    const char* caminho;
    const char* nome;
    Data data;
    const char* pasta;
    Categoria categoria;
    bool apagado, anexo;
  };
  const char* camera = "CameraRollDomain";
  const char* memos = "AppDomainGroup-group.com.apple.VoiceMemos.shared";
  const char* media = "MediaDomain";
  const char* zap = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
  const Item itens[] = {
      {camera, "Media/DCIM/100APPLE/IMG_0001.PNG", "IMG_0001.PNG", 1678307200, "2023-03", Categoria::Fotos, false, false},
      {camera, "Media/DCIM/100APPLE/IMG_0002.PNG", "IMG_0002.PNG", 1688307200, "Apagadas recentemente/2023-07",
       Categoria::Fotos, true, false},
      {camera, "Media/DCIM/101APPLE/IMG_0003.MOV", "IMG_0003.MOV", 1698307200, "2023-10", Categoria::Fotos, false, false},
      {camera, "Media/DCIM/101APPLE/IMG_0004.HEIC", "IMG_0004.HEIC", 1709251200, "2024-03", Categoria::Fotos, false, false},
      {memos, "Recordings/20230308 101010.M4A", "Reunião_ 12_03.m4a", 1678270210, "", Categoria::Gravacoes, false, false},
      {memos, "Recordings/20230309 090000.m4a", "20230309 090000.m4a", 1678352400, "", Categoria::Gravacoes, false, false},
      {media, "Media/Recordings/antiga.m4a", "antiga.m4a", 1500000000, "", Categoria::Gravacoes, false, false},
      {media, "Library/SMS/Attachments/ab/01/IMG_5001.PNG", "foto.png", 1678307300, "", Categoria::Mensagens, false, true},
      {media, "Library/SMS/Attachments/cd/02/audio.caf", "audio.caf", 1678307400, "", Categoria::Mensagens, false, true},
      {zap, "Message/Media/5511987654321@s.whatsapp.net/a/b/foto-wa.png", "foto-wa.png", 1678307250, "",
       Categoria::Whatsapp, false, true},
  };
  ASSERT_EQ(a.arquivos.size(), std::size(itens));
  for (std::size_t i = 0; i < std::size(itens); ++i) {
    const Item& e = itens[i];
    SCOPED_TRACE(e.caminho);
    const ArquivoManifesto* m = simples->arquivo(e.dominio, e.caminho);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(a.arquivos[i], (Arquivo{e.data, m->id, e.nome, e.pasta, m->tamanho, e.apagado, e.anexo, e.categoria}));
  }

  const std::vector<Conversa> conversas = {
      {"Maria Souza",
       {msg(1678307200, "Oi, tudo bem?", {}, {}, false), msg(1678307400, "", {7}, {}, false),
        msg(1678307300, "Tudo ótimo!", {}, {}, true)},
       Categoria::Mensagens},
      {"Família",
       {msg(1678307500, "Bom dia <b>família</b> & \"todos\"", {}, "Bruno", false),
        msg(1678307600, "Olá a todos", {}, "tio@exemplo.com", false), msg(1678307700, "Oi!", {}, {}, true),
        msg(1678307800, "", {8}, "Bruno", false)},
       Categoria::Mensagens},
      {"Maria", {msg(1678307200, "Oi", {}, {}, false), msg(1678307250, "", {9}, {}, true)}, Categoria::Whatsapp},
      {"Amigos",
       {msg(1678307300, "E aí", {}, "Carlos", false), msg(1678307400, "Tudo certo", {}, "Dani", false),
        msg(1678307500, "contrato.pdf", {}, {}, true)},
       Categoria::Whatsapp},
  };
  EXPECT_EQ(a.conversas, conversas);
  const std::vector<Contato> contatos = {
      {"Bruno", {"11 3333-4444"}, {}, std::nullopt},
      {"Maria Souza", {"+55 (11) 98765-4321"}, {"Maria@Exemplo.com"}, std::nullopt},
      {"Padaria Central", {"0800 123 4567"}, {}, "Padaria Central"},
      {"ze@exemplo.com", {}, {"ze@exemplo.com"}, std::nullopt},
  };
  EXPECT_EQ(a.contatos, contatos);
  const std::vector<Chamada> chamadas = {
      {1678309200, "0800123", "Padaria", 12, Sentido::Recebida},
      {1678308200, "11 3333-4444", "Bruno", 0, Sentido::Perdida},
      {1678307200, "+55 11 98765-4321", "Maria Souza", 65, Sentido::Feita},
      {std::nullopt, "+1 555 0100", std::nullopt, 3, Sentido::Recebida},
  };
  EXPECT_EQ(a.chamadas, chamadas);
  EXPECT_EQ(a.avisos, (std::vector<Aviso>{{"whatsapp", "Não consegui ler as conversas do WhatsApp: Não consegui ler "
                                                        "um banco de dados do celular: no such table: ZWAMESSAGE"}}));
  // Seven databases copied (one in WAL mode), none of them left open.
  EXPECT_EQ(simples->temporarios().size(), 7u);

  // The encrypted backup of the same phone gives the same analysis, and the same bytes.
  auto cifrado = abrir_ok("celular_cifrado", SENHA_DE_TESTE);
  ASSERT_TRUE(cifrado);
  Analise b = analisar_iphone(*cifrado);
  EXPECT_EQ(cifrado->temporarios().size(), 8u);  // the manifest too
  b.fonte->origem = a.fonte->origem;
  esperar_a_mesma(b, a);
  for (const Arquivo& x : a.arquivos) {
    SCOPED_TRACE(x.nome);
    EscritorMemoria claro, decifrado;
    ASSERT_TRUE(simples->copiar(x, claro).ok());
    const auto r = cifrado->copiar(x, decifrado);
    ASSERT_TRUE(r.ok()) << r.erro().texto();
    EXPECT_EQ(claro.bytes.size(), x.tamanho);
    EXPECT_TRUE(decifrado.bytes == claro.bytes);
  }
}

// A backup opened with only the manifest rows the analysis reads gives the analysis, and the
// bytes of every item, of the same backup opened with all of them, plain and encrypted.
TEST_F(Celular, SoAsLinhasLidasDaoAMesmaAnalise) {
  const std::pair<const char*, std::optional<std::string>> casos[] = {{"celular", std::nullopt},
                                                                       {"celular_cifrado", SENHA_DE_TESTE}};
  for (const auto& [caso, senha] : casos) {
    SCOPED_TRACE(caso);
    auto todas = abrir_ok(caso, senha);
    auto aberto = abrir_backup((fixtures_iphone() / caso).string(), senha, [](std::string_view) {}, registro_,
                               lido_pela_analise);
    ASSERT_TRUE(todas && aberto.ok());
    BackupIphone& lidas = *aberto.valor();
    EXPECT_LT(lidas.arquivos().size(), todas->arquivos().size());
    EXPECT_EQ(lidas.arquivo("CameraRollDomain", "Media/PhotoData/Thumbnails/V2/IMG_0001.JPG"), nullptr);
    const Analise a = analisar_iphone(*todas);
    const Analise b = analisar_iphone(lidas);
    esperar_a_mesma(b, a);
    for (const Arquivo& x : a.arquivos) {
      SCOPED_TRACE(x.nome);
      EscritorMemoria de_todas, de_lidas;
      const auto r = todas->copiar(x, de_todas);
      const auto l = lidas.copiar(x, de_lidas);
      ASSERT_EQ(l.ok(), r.ok());
      if (r.ok()) EXPECT_EQ(l.valor(), r.valor());
      else EXPECT_EQ(l.erro(), r.erro());
      EXPECT_TRUE(de_lidas.bytes == de_todas.bytes);
    }
  }
}

class RoteiroIphone : public Celular {
 protected:
  Resultado<RespostaAnalise, ErroComCodigo> analisar(Escolha e) {
    return tarefa_analisar(AmbienteAnalise{progresso_, estado_.aberta, cancelado_, registro_, relogio_.relogio()},
                           std::move(e));
  }
  Escolha iphone(const char* caso, std::optional<std::string> senha = std::nullopt) {
    return Escolha::Iphone{(fixtures_iphone() / caso).string(), std::move(senha)};
  }
  std::shared_ptr<teste::ProgressoGravado> progresso_ = std::make_shared<teste::ProgressoGravado>();
  teste::RelogioManual relogio_;
  Estado estado_;
  std::shared_ptr<std::atomic<bool>> cancelado_ = estado_.cancelamentos->nova();
};

TEST_F(RoteiroIphone, CodigosDeErroELendo) {
  struct Caso {
    const char* caso;
    std::optional<std::string> senha;
    const char* codigo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"celular_cifrado", std::nullopt, "pede_senha",
       "Este backup é criptografado. Digite a senha que foi escolhida ao ativar a criptografia."},
      {"celular_cifrado", "", "pede_senha",
       "Este backup é criptografado. Digite a senha que foi escolhida ao ativar a criptografia."},
      {"celular_cifrado", "errada", "senha_errada",
       "A senha não abre este backup. Confira maiúsculas e minúsculas e tente de novo."},
      {"so_info", std::nullopt, "incompleto",
       "Este backup ficou pela metade. Faça um backup novo com o idevicebackup2 (pacote libimobiledevice-utils do Debian): "
       "com o iPhone ligado pelo cabo, rode idevicebackup2 backup --full seguido de uma pasta e tente de novo."},
      {"so_manifesto_db", std::nullopt, "outro", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.caso) + " " + c.senha.value_or("-"));
    const auto r = analisar(iphone(c.caso, c.senha));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().codigo, c.codigo);
    if (c.mensagem) {
      EXPECT_EQ(r.erro().mensagem, c.mensagem);
    }
    EXPECT_EQ(estado_.aberta->compartilhar().valor(), nullptr);
  }
}

TEST_F(RoteiroIphone, GuardaOBackupIgnoraOCancelamentoEApagaAsCopias) {
  cancelado_->store(true);  // the iPhone road never looks at it
  // Every reading text goes out: the clock moves 200 ms at each look.
  auto relogio = [this] {
    relogio_.avancar(std::chrono::milliseconds(200));
    return relogio_.agora;
  };
  const auto r = tarefa_analisar(AmbienteAnalise{progresso_, estado_.aberta, cancelado_, registro_, relogio},
                                 iphone("celular_cifrado", SENHA_DE_TESTE));
  ASSERT_TRUE(r.ok()) << r.erro().mensagem;
  using Evento = std::pair<std::string, teste::ProgressoGravado::Valor>;
  EXPECT_EQ(progresso_->eventos(), (std::vector<Evento>{{"lendo", std::string("Abrindo o backup…")},
                                                        {"lendo", std::string("Lendo o backup…")}}));
  const RespostaAnalise& resposta = r.valor();
  ASSERT_TRUE(resposta.fonte.has_value());
  EXPECT_EQ(resposta.fonte->aparelho, "iPhone da Ana");
  std::vector<std::pair<Categoria, std::uint64_t>> itens;
  for (const LinhaResumo& l : resposta.resumo) itens.emplace_back(l.categoria, l.itens);
  EXPECT_EQ(itens, (std::vector<std::pair<Categoria, std::uint64_t>>{{Categoria::Fotos, 4},
                                                                     {Categoria::Mensagens, 2},
                                                                     {Categoria::Whatsapp, 2},
                                                                     {Categoria::Contatos, 4},
                                                                     {Categoria::Chamadas, 4},
                                                                     {Categoria::Gravacoes, 3}}));
  EXPECT_EQ(resposta.resumo[0].apagados, 1u);
  EXPECT_EQ(resposta.resumo[1].arquivos, 2u);
  EXPECT_EQ(resposta.avisos.size(), 1u);

  // The open source reads the backup's files; its decrypted copies exist until it goes.
  const auto copias = registro_->registrados();
  EXPECT_EQ(copias.size(), 8u);
  {
    const auto aberta = estado_.aberta->compartilhar().valor();
    ASSERT_TRUE(aberta);
    auto leitura = aberta->ler([] { return false; });
    ASSERT_TRUE(leitura);
    EscritorMemoria e;
    ASSERT_TRUE(leitura->fonte().copiar(aberta->analise().arquivos[0], e).ok());
    EXPECT_EQ(e.bytes.substr(1, 3), "PNG");
  }
  // A failed analysis leaves it open; a new one replaces it and its copies go.
  ASSERT_FALSE(analisar(iphone("celular_cifrado", "errada")).ok());
  EXPECT_EQ(registro_->registrados(), copias);
  ASSERT_TRUE(analisar(iphone("celular")).ok());
  for (const fs::path& c : copias) EXPECT_FALSE(fs::exists(c)) << c;
  EXPECT_EQ(registro_->registrados().size(), 7u);
  ASSERT_TRUE(estado_.aberta->trocar(nullptr).ok());  // what `fechar` does
  EXPECT_TRUE(registro_->registrados().empty());
}

}  // namespace

namespace {

// The temporary folder on a small disk (a tmpfs, mounted as root): a decrypted manifest that
// does not fit ends the opening with the system's error and leaves nothing; one that fits
// leaves no room for the databases, whose categories become notices, the photos still listed.
TEST_F(Celular, DiscoTemporarioCheio) {
  if (::geteuid() != 0) GTEST_SKIP() << "the small disk is mounted as root (as CI runs)";
  const fs::path disco = fs::temp_directory_path() / ("pelorin-disco-" + std::to_string(::getpid()));
  for (const std::size_t tamanho : {std::size_t{16 * 1024}, std::size_t{32 * 1024}}) {
    SCOPED_TRACE(tamanho);
    const std::string r = teste::no_filho([&]() -> std::string {
      if (auto f = teste::disco_pequeno(disco, tamanho); !f.empty()) return f;
      ::setenv("TMPDIR", disco.c_str(), 1);
      auto aberto = abrir("celular_cifrado", SENHA_DE_TESTE);
      std::string falhas;
      if (tamanho == 16 * 1024) {
        if (aberto.ok()) return "opened on a full disk";
        if (aberto.erro() != Erro(ErroEs::do_sistema(ENOSPC))) falhas += "error: " + texto(aberto.erro()) + "\n";
      } else {
        if (!aberto.ok()) return "not opened: " + texto(aberto.erro());
        const Analise a = analisar_iphone(*aberto.valor());
        std::string chaves;
        for (const Aviso& v : a.avisos) chaves += v.chave + " ";
        if (chaves != "fotos contatos mensagens whatsapp whatsapp chamadas ") falhas += "notices: " + chaves + "\n";
        if (a.arquivos.size() != 7) falhas += "items: " + std::to_string(a.arquivos.size()) + "\n";
        aberto = Erro::Cancelado{};  // the backup goes with its copies
      }
      if (!registro_->registrados().empty()) falhas += "copies still noted\n";
      if (!fs::is_empty(disco)) falhas += "something left on the disk\n";
      return falhas;
    });
    EXPECT_EQ(r, "");
  }
  std::error_code ec;
  fs::remove(disco, ec);
}

}  // namespace
