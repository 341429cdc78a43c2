// An encrypted iPhone backup end to end through the headless driver: the password answers,
// the summary and its warning, a preview page of every category, a thumbnail, and a save of
// every category checked by the independent tools of the save tests, every copied file
// holding the decrypted bytes. The backup folder is left as it was, and no decrypted copy
// outlives `fechar` or the driver.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "apps/app/src/comandos/json_lido.hpp"
#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/comum/categoria.hpp"
#include "celular/src/comum/limpar_nome.hpp"
#include "celular/src/erro/erro.hpp"
#include "celular/src/salvar/datas_locais.hpp"
#include "celular/tests/apoio/arvore.hpp"
#include "celular/tests/apoio/backup_de_teste.hpp"
#include "celular/tests/apoio/backups_hostis.hpp"
#include "celular/tests/apoio/base64_de_referencia.hpp"
#include "celular/tests/apoio/conferidores.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/processo_filho.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::EscritorJson;
using pelorin::teste::Processo;
using pelorin::teste::base64_de_referencia;

// The buffer has room for the longest digest OpenSSL makes; `n` comes back as the length really
// written, 20 bytes for SHA-1, which gives 40 hex digits.
std::string sha1_hex(const std::string& texto) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(texto.data(), texto.size(), d, &n, EVP_sha1(), nullptr);
  return pelorin::hex_minusculo({d, n});
}

// Both the fixture's helpers and its tests work on `backup_`: `escolha` reads it at each call, so
// a test that goes through several backups has to assign it before asking for the next analysis.
class IphoneNoDriver : public pelorin::teste::PastaTemporaria {
 protected:
  // The base class goes first because it provides `pasta_`, from which the other paths are built.
  // The encrypted fixture is copied, so the tests never run the driver on the shared one.
  // `destino_` is only named here, not created.
  void SetUp() override {
    PastaTemporaria::SetUp();
    backup_ = pasta_ / "Backup" / "00008110-000A1234ABCD801E";
    fs::create_directories(backup_.parent_path());
    fs::copy(pelorin::teste::fixtures_iphone() / "celular_cifrado", backup_, fs::copy_options::recursive);
    temporarios_ = pasta_ / "tmp";
    fs::create_directories(temporarios_);
    destino_ = pasta_ / "Salvos";
  }
  // The plain twin of the encrypted backup: the decrypted bytes of a file.
  static std::string claro(const std::string& dominio, const std::string& caminho) {
    // An iPhone backup names a file by the SHA-1 of "domain-path" and keeps it in a folder named
    // after the first two hex digits, so an id that starts with "3d" is found under 3d/.
    const std::string id = sha1_hex(dominio + "-" + caminho);
    return pelorin::teste::ler_arquivo(pelorin::teste::fixtures_iphone() / "celular" / id.substr(0, 2) / id);
  }
  // `eventos` is appended to and not cleared, so several commands can share one list. The limit of
  // 120 seconds is what turns a driver that never answers into a failure.
  static std::string comando(Processo& p, std::string_view cmd, const std::string& args,
                             std::vector<std::string>* eventos = nullptr) {
    return pelorin::teste::comando_no_driver(p, cmd, args, eventos, std::chrono::seconds(120));
  }
  std::string escolha(std::optional<std::string> senha) const {
    EscritorJson j;
    j.abrir_objeto().chave("escolha").abrir_objeto().campo("tipo", "iphone").campo("pasta", backup_.string());
    // Without a password the key is left out altogether, which is a different request from one
    // with an empty password.
    if (senha) j.campo("senha", *senha);
    j.fechar_objeto().fechar_objeto();
    return j.saida();
  }
  // Looks only at the first level of the folder the driver receives as TMPDIR, so a private folder
  // counts as one entry however many files it holds, and an emptied folder left behind still
  // counts.
  std::vector<fs::path> copias_decifradas() const {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(temporarios_)) r.push_back(e.path());
    return r;
  }

  // The expected texts are built in this process with `traduzir` and `nome`, so its language must
  // be the one the driver is given in PELORIN_IDIOMA.
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
  fs::path backup_, temporarios_, destino_;
};

TEST_F(IphoneNoDriver, SenhaResumoPreviaMiniaturaESalvar) {
  // Taken before the driver starts, as the state that the two later comparisons of the backup
  // folder go back to.
  const auto arvore = pelorin::teste::foto_da_arvore(backup_);
  Processo p(PELORIN_DRIVER, {}, {{"PELORIN_IDIOMA", "pt-BR"}, {"TMPDIR", temporarios_.string()}});
  ASSERT_TRUE(p.iniciou());

  // The password: none, then a wrong one, then the right one.
  std::vector<std::string> eventos;
  EXPECT_EQ(comando(p, "analisar", escolha(std::nullopt), &eventos),
            R"({"cmd":"analisar","erro":{"codigo":"pede_senha","mensagem":"Este backup é criptografado. Digite a senha que foi escolhida ao ativar a criptografia."}})");
  EXPECT_EQ(comando(p, "analisar", escolha("senha errada"), &eventos),
            R"({"cmd":"analisar","erro":{"codigo":"senha_errada","mensagem":"A senha não abre este backup. Confira maiúsculas e minúsculas e tente de novo."}})");
  // The list was not cleared between the two attempts, so it holds one event from each. Neither
  // attempt gets as far as the "Lendo o backup…" that follows an accepted password.
  EXPECT_EQ(eventos, std::vector<std::string>(2, R"({"evento":"lendo","dados":"Abrindo o backup…"})"));
  // A refused password must leave nothing decrypted on disk.
  EXPECT_TRUE(copias_decifradas().empty());
  eventos.clear();
  const std::string analise = comando(p, "analisar", escolha(pelorin::teste::SENHA_DE_TESTE), &eventos);
  ASSERT_FALSE(eventos.empty());
  EXPECT_EQ(eventos[0], R"({"evento":"lendo","dados":"Abrindo o backup…"})");
  // The number of progress events is left open; only their text and the place of the opening event
  // are fixed.
  for (std::size_t i = 1; i < eventos.size(); ++i) EXPECT_EQ(eventos[i], R"({"evento":"lendo","dados":"Lendo o backup…"})");

  const char* camera = "CameraRollDomain";
  const char* memos = "AppDomainGroup-group.com.apple.VoiceMemos.shared";
  const char* media = "MediaDomain";
  const char* zap = "AppDomainGroup-group.net.whatsapp.WhatsApp.shared";
  // Sizes come from the plain twin, because the summary must count decrypted bytes and not those
  // of the encrypted files on disk.
  auto tamanho = [](std::initializer_list<std::pair<const char*, const char*>> arquivos) {
    std::uint64_t t = 0;
    for (const auto& [d, c] : arquivos) t += claro(d, c).size();
    return t;
  };
  {
    // The answer is compared as text, so the fields have to be written here in the very order in
    // which the driver writes them.
    EscritorJson j;
    j.abrir_objeto().campo("cmd", "analisar").chave("ok").abrir_objeto().chave("fonte").abrir_objeto();
    j.campo("tipo", "iphone").campo("aparelho", "iPhone da Ana").campo("detalhe", "iPhone 13 · iOS 17.2");
    j.campo("data", std::int64_t{1709294400}).campo("origem", backup_.string()).fechar_objeto();
    j.chave("resumo").abrir_lista();
    auto linha = [&](const char* cat, int itens, int arquivos, std::uint64_t bytes, int apagados) {
      j.abrir_objeto().campo("categoria", cat).campo("nome", pelorin::traduzir(std::string("cat-") + cat));
      j.campo("itens", itens).campo("arquivos", arquivos).campo("bytes", bytes).campo("apagados", apagados).fechar_objeto();
    };
    // The deleted photo is among the four items and four files as well as in the last column; it
    // is not counted on top of them.
    linha("fotos", 4, 4,
          tamanho({{camera, "Media/DCIM/100APPLE/IMG_0001.PNG"}, {camera, "Media/DCIM/100APPLE/IMG_0002.PNG"},
                   {camera, "Media/DCIM/101APPLE/IMG_0003.MOV"}, {camera, "Media/DCIM/101APPLE/IMG_0004.HEIC"}}),
          1);
    // For messages an item is a conversation, and the files are the attachments: two conversations
    // with one attachment each.
    linha("mensagens", 2, 2,
          tamanho({{media, "Library/SMS/Attachments/ab/01/IMG_5001.PNG"}, {media, "Library/SMS/Attachments/cd/02/audio.caf"}}),
          0);
    linha("whatsapp", 2, 1, tamanho({{zap, "Message/Media/5511987654321@s.whatsapp.net/a/b/foto-wa.png"}}), 0);
    // Contacts and calls live in databases and have no files of their own to copy, hence zero
    // files and zero bytes.
    linha("contatos", 4, 0, 0, 0);
    linha("chamadas", 4, 0, 0, 0);
    linha("gravacoes", 3, 3,
          tamanho({{memos, "Recordings/20230308 101010.M4A"}, {memos, "Recordings/20230309 090000.m4a"},
                   {media, "Media/Recordings/antiga.m4a"}}),
          0);
    // A failed read in one category is a warning inside a successful answer. The WhatsApp line
    // above still counts its two conversations and one file.
    j.fechar_lista().chave("avisos").abrir_lista().abrir_objeto().campo("chave", "whatsapp");
    j.campo("texto", "Não consegui ler as conversas do WhatsApp: Não consegui ler um banco de dados do celular: no such "
                     "table: ZWAMESSAGE");
    j.fechar_objeto().fechar_lista().fechar_objeto().fechar_objeto();
    EXPECT_EQ(analise, j.saida());
  }
  EXPECT_EQ(copias_decifradas().size(), 8u);  // the manifest and seven databases, in private folders

  // A preview page of every category.
  auto previa = [&](const char* categoria) {
    // Asks for the first 60 items, more than any category of this backup holds, so one page shows
    // the whole of it.
    const std::string r = comando(p, "previa", std::string(R"({"categoria":")") + categoria + R"(","inicio":0,"quantos":60})");
    auto lido = pelorin::ler_json(r);
    EXPECT_TRUE(lido.ok()) << r;
    return lido.ok() ? lido.valor().valor["ok"] : nlohmann::json();
  };
  const auto fotos = previa("fotos");
  EXPECT_EQ(fotos["total"], 4);
  // Stops the test here if the page is short, since the next check indexes into it.
  ASSERT_EQ(fotos["itens"].size(), 4u);
  // The folder comes from the date: 1688307200 falls in July 2023, hence 2023-07, under the folder
  // for deleted photos. The size is again that of the decrypted bytes.
  EXPECT_EQ(fotos["itens"][1].dump(),  // keys in name order
            R"({"apagado":true,"data":1688307200,"indice":1,"nome":"IMG_0002.PNG","pasta":"Apagadas recentemente/2023-07",)"
            R"("tamanho":)" + std::to_string(claro(camera, "Media/DCIM/100APPLE/IMG_0002.PNG").size()) + R"(,"tipo":"arquivo"})");
  // `total` counts conversations, the 2 of the summary, while the messages inside them are 3 and
  // 4.
  EXPECT_EQ(previa("mensagens").dump(),
            R"({"itens":[{"anexos":1,"mensagens":3,"tipo":"conversa","titulo":"Maria Souza","trecho":"Tudo ótimo!","ultima":1678307400},)"
            R"({"anexos":1,"mensagens":4,"tipo":"conversa","titulo":"Família","trecho":"Oi!","ultima":1678307800}],"total":2})");
  EXPECT_EQ(previa("whatsapp").dump(),
            R"({"itens":[{"anexos":1,"mensagens":2,"tipo":"conversa","titulo":"Maria","trecho":"Oi","ultima":1678307250},)"
            R"({"anexos":0,"mensagens":3,"tipo":"conversa","titulo":"Amigos","trecho":"contrato.pdf","ultima":1678307500}],"total":2})");
  // The detail joins phone and e-mail with a middle dot. A contact known only by its address shows
  // the address both as name and as detail.
  EXPECT_EQ(previa("contatos").dump(),
            R"({"itens":[{"detalhe":"11 3333-4444","nome":"Bruno","tipo":"contato"},)"
            R"({"detalhe":"+55 (11) 98765-4321 · Maria@Exemplo.com","nome":"Maria Souza","tipo":"contato"},)"
            R"({"detalhe":"0800 123 4567","nome":"Padaria Central","tipo":"contato"},)"
            R"({"detalhe":"ze@exemplo.com","nome":"ze@exemplo.com","tipo":"contato"}],"total":4})");
  // Newest call first. The call without a date is kept, with null for date and name, and goes
  // last.
  EXPECT_EQ(previa("chamadas").dump(),
            R"({"itens":[{"data":1678309200,"duracao_s":12,"nome":"Padaria","numero":"0800123","sentido":"recebida","tipo":"chamada"},)"
            R"({"data":1678308200,"duracao_s":0,"nome":"Bruno","numero":"11 3333-4444","sentido":"perdida","tipo":"chamada"},)"
            R"({"data":1678307200,"duracao_s":65,"nome":"Maria Souza","numero":"+55 11 98765-4321","sentido":"feita","tipo":"chamada"},)"
            R"({"data":null,"duracao_s":3,"nome":null,"numero":"+1 555 0100","sentido":"recebida","tipo":"chamada"}],"total":4})");
  const auto gravacoes = previa("gravacoes");
  ASSERT_EQ(gravacoes["itens"].size(), 3u);
  EXPECT_EQ(gravacoes["itens"][0]["nome"], "Reunião_ 12_03.m4a");
  // The index is not the position on the page: the first recording has 4, following the photos' 0
  // to 3. This is the number that `miniatura` takes, so it must not be rebuilt from the page.
  EXPECT_EQ(gravacoes["itens"][0]["indice"], 4);
  // A category with nothing in it has no line in the summary, yet its preview is answered with a
  // total of zero and not with an error.
  EXPECT_EQ(previa("arquivos")["total"], 0);

  // A thumbnail: the decrypted photo as a data address; the video none.
  EXPECT_EQ(comando(p, "miniatura", R"({"indice":0})"),
            R"({"cmd":"miniatura","ok":"data:image/png;base64,)" + base64_de_referencia(claro(camera, "Media/DCIM/100APPLE/IMG_0001.PNG")) +
                "\"}");
  // Index 2 is the .MOV file. Having no thumbnail is a successful answer of null, not an error.
  EXPECT_EQ(comando(p, "miniatura", R"({"indice":2})"), R"({"cmd":"miniatura","ok":null})");

  // A save of every category.
  EscritorJson pedido;
  // The list is built from CATEGORIAS, so a category added to the program is saved here too, and
  // the totals below then have to be looked at again.
  pedido.abrir_objeto().chave("categorias").abrir_lista();
  for (pelorin::Categoria c : pelorin::CATEGORIAS) pedido.texto(pelorin::chave(c));
  pedido.fechar_lista().campo("destino", destino_.string()).fechar_objeto();
  const std::string salvo = comando(p, "salvar", pedido.saida());
  auto lido = pelorin::ler_json(salvo);
  ASSERT_TRUE(lido.ok()) << salvo;
  const auto& r = lido.valor().valor["ok"];
  ASSERT_TRUE(r.is_object()) << salvo;
  // The WhatsApp warning of the analysis does not come back as a problem of the save.
  EXPECT_EQ(r["problemas"], nlohmann::json::array());
  // Photos, message conversations, WhatsApp conversations, contacts, calls and recordings, 19 in
  // all, the same counts as in the summary.
  EXPECT_EQ(r["itens"], 4 + 2 + 2 + 4 + 4 + 3);
  // The folder is taken from the answer, because it is the driver that decides where the save
  // went.
  const fs::path pasta_salva = r["pasta"].get<std::string>();

  // Every copied file holds the bytes of the plain twin; the pages, vCard and sheets pass the
  // checkers the save tests run.
  std::set<std::string> hashes_claros;
  // Saved files do not keep the names they have in the backup, so they are matched by content: the
  // hash of each must be among those of the plain twin.
  for (const auto& [rel, hash] : pelorin::teste::foto_da_arvore(pelorin::teste::fixtures_iphone() / "celular"))
    hashes_claros.insert(hash);
  const auto registro = pelorin::ler_json(pelorin::teste::ler_arquivo(pasta_salva / "relatorio.json"));
  ASSERT_TRUE(registro.ok());
  int copiados = 0;
  for (const auto& a : registro.valor().valor["arquivos"]) {
    const std::string caminho = a["caminho"];
    // Pages, contact cards and sheets are written by the program and have no twin in the backup;
    // the external checkers look at them further down.
    if (caminho.ends_with(".html") || caminho.ends_with(".vcf") || caminho.ends_with(".csv")) continue;
    ++copiados;
    // Two checks are needed: the hash in the report must belong to a plain file, and the file on
    // disk must really have that hash. Either alone would let a wrong report or a wrong copy
    // through.
    EXPECT_TRUE(hashes_claros.contains(a["sha256"].get<std::string>())) << caminho;
    EXPECT_EQ(pelorin::sha256_hex(pelorin::teste::ler_arquivo(pasta_salva / caminho)), a["sha256"]) << caminho;
  }
  // 4 photos, 2 message attachments, 1 WhatsApp picture and 3 recordings. Without the count, a
  // report that listed no copies would pass the loop.
  EXPECT_EQ(copiados, 10);

  // From here to the end of the object, the expected contents of the save are written out as a
  // file for the external checkers, which read the saved folder on their own.
  EscritorJson esperado(2);
  esperado.abrir_objeto().campo("pasta", pasta_salva.string()).campo("separador", ";");
  // The contacts' folder bears the translated category name after cleaning, so the checkers are
  // told the name instead of assuming it.
  esperado.campo("pasta_contatos", pelorin::limpar_nome(pelorin::nome(pelorin::Categoria::Contatos)));
  esperado.chave("contatos").abrir_lista();
  struct Ct {
    const char* nome;
    std::vector<std::string> tel, email;
    std::optional<std::string> org;
  };
  // The same four contacts as in the preview, but with phones and e-mails apart. The bakery's name
  // is also its organisation, which the preview does not show.
  for (const Ct& c : {Ct{"Bruno", {"11 3333-4444"}, {}, {}}, Ct{"Maria Souza", {"+55 (11) 98765-4321"}, {"Maria@Exemplo.com"}, {}},
                      Ct{"Padaria Central", {"0800 123 4567"}, {}, "Padaria Central"},
                      Ct{"ze@exemplo.com", {}, {"ze@exemplo.com"}, {}}}) {
    esperado.abrir_objeto().campo("nome", c.nome).chave("telefones").abrir_lista();
    for (const auto& t : c.tel) esperado.texto(t);
    esperado.fechar_lista().chave("emails").abrir_lista();
    for (const auto& e : c.email) esperado.texto(e);
    esperado.fechar_lista().campo("organizacao", c.org).fechar_objeto();
  }
  esperado.fechar_lista().chave("chamadas").abrir_lista();
  // Date and name are optional because the last call has neither.
  struct Ch {
    pelorin::Data data;
    const char* tipo;
    const char* numero;
    std::optional<std::string> nome;
    int duracao;
  };
  for (const Ch& c : {Ch{1678309200, "recebida", "0800123", "Padaria", 12}, Ch{1678308200, "perdida", "11 3333-4444", "Bruno", 0},
                      Ch{1678307200, "feita", "+55 11 98765-4321", "Maria Souza", 65},
                      Ch{std::nullopt, "recebida", "+1 555 0100", std::nullopt, 3}}) {
    // Date and kind go in as the text a reader sees, through the program's own formatter and
    // translations, so both follow the language held by `idioma_`.
    esperado.abrir_objeto().campo("data", pelorin::formatar_data_hora(c.data));
    esperado.campo("tipo", pelorin::traduzir(std::string("chamada-") + c.tipo)).campo("numero", c.numero);
    esperado.campo("nome", c.nome).campo("duracao_s", c.duracao).fechar_objeto();
  }
  esperado.fechar_lista().fechar_objeto();
  const fs::path arquivo_esperado = pasta_ / "esperado.json";
  pelorin::teste::gravar_arquivo(arquivo_esperado, esperado.saida());
  // A checker that is not installed fails the test instead of skipping it, and the message says
  // which script brings it.
  ASSERT_TRUE(fs::exists(pelorin::teste::vnu_jar())) << "run scripts/dependencias.sh: " << pelorin::teste::vnu_jar();
  const auto conferidos = pelorin::teste::rodar_conferidores({arquivo_esperado});
  ASSERT_TRUE(conferidos.has_value());
  EXPECT_TRUE(conferidos->ok()) << conferidos->saida;
  // A good exit status is not enough: the output must also say that exactly one save was checked,
  // or a run that found nothing to check would pass.
  EXPECT_NE(conferidos->saida.find("ok: 1 saves"), std::string::npos) << conferidos->saida;

  // Closing the source deletes every decrypted copy; the backup folder never changed.
  EXPECT_EQ(comando(p, "fechar", "{}"), R"({"cmd":"fechar","ok":null})");
  EXPECT_TRUE(copias_decifradas().empty());
  EXPECT_EQ(pelorin::teste::foto_da_arvore(backup_), arvore);

  // Open again and end the driver without closing: nothing is left either.
  ASSERT_EQ(comando(p, "analisar", escolha(pelorin::teste::SENHA_DE_TESTE)).rfind(R"({"cmd":"analisar","ok":)", 0), 0u);
  // Shows that there are copies to delete; without it the check after the driver's end would prove
  // nothing.
  EXPECT_FALSE(copias_decifradas().empty());
  // End of input is how the driver is told to finish. The wait must come before looking at the
  // folder, because the copies are deleted while the driver shuts down.
  p.fechar_entrada();
  EXPECT_EQ(p.esperar(), 0);
  EXPECT_TRUE(copias_decifradas().empty());
  EXPECT_EQ(pelorin::teste::foto_da_arvore(backup_), arvore);
}

// Damaged databases through the driver. A manifest that SQLite cannot read is a reading error
// naming Manifest.db with SQLite's text: encrypted with the right password (the keybag unlocked)
// as well as plain, never the password's fault nor "not a backup"; a readable manifest without
// Files stays "not a backup", a wrong password stays the password. A call history or photo
// library that cannot be read is its category's warning, and the photos are still listed and
// saved. The folders never change and no copy is left.
TEST_F(IphoneNoDriver, ManifestoEBancosDanificados) {
  namespace t = pelorin::teste;
  const char* camera = t::DOMINIO_FOTOS;
  const char* historico = "Library/CallHistoryDB/CallHistory.storedata";
  const char* biblioteca = "Media/PhotoData/Photos.sqlite";
  const auto copia = [](const char* caso) {
    // The returned writer runs later, so it holds `caso` by value; it points to a string literal
    // and stays valid.
    return [caso](const fs::path& p) { fs::copy(t::fixtures_iphone() / caso, p, fs::copy_options::recursive); };
  };
  // A plain backup of one photo with a call history and a photo library of these bytes.
  const auto com_bancos = [&](std::string chamadas, std::string fotos) {
    // Captures by value, since the two parameters are gone by the time the writer is called. The
    // photo's content is 14 bytes long and its date is 1600000000, the size and date looked for in
    // the preview below.
    return [=](const fs::path& p) {
      t::BackupDeTeste b;
      b.arquivo(camera, t::FOTO_1, "jpeg de dentro", 1600000000);
      b.arquivo("HomeDomain", historico, chamadas).arquivo(camera, biblioteca, fotos);
      b.escrever(p);
    };
  };
  // 300 rows of more than 150 bytes make some 45 kB, many pages. Cut to a half or a third, the
  // file keeps a sound header but lacks pages, so SQLite calls it malformed and not "not a
  // database".
  std::string linhas = "CREATE TABLE ZCALLRECORD (ZADDRESS, ZDATE);";
  for (int i = 1; i <= 300; ++i) linhas += "INSERT INTO ZCALLRECORD VALUES ('" + std::string(150, '1') + "', " + std::to_string(i) + ");";
  const std::string inteiro = t::bytes_de_banco(linhas);
  const auto erro = [](const std::string& codigo, const std::string& mensagem) {
    return R"({"cmd":"analisar","erro":{"codigo":")" + codigo + R"(","mensagem":")" + mensagem + "\"}}";
  };
  // The message names the file and ends with SQLite's own English text, which each row adds.
  const std::string ilegivel = "Não consegui ler um banco de dados do celular: Manifest.db: ";
  const std::string sem_files = "Esta pasta não parece um backup de iPhone feito no PC (Manifest.db sem a tabela Files).";
  // Two warnings, photos before calls. The closing brackets are part of the text because it is
  // compared with the end of the answer, where the warnings stand.
  const auto avisos = [](const std::string& fotos, const std::string& chamadas) {
    const std::string banco = "Não consegui ler um banco de dados do celular: ";
    return R"("avisos":[{"chave":"fotos","texto":"Não consegui ler a biblioteca de fotos (as fotos são salvas mesmo assim, )"
           R"(pela data do arquivo): )" + banco + fotos + R"("},{"chave":"chamadas","texto":"Não consegui ler as chamadas: )" +
           banco + chamadas + R"("}]}})";
  };
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> escrever;
    std::optional<std::string> senha;
    std::string resposta;  // the answer of `analisar`, or how it ends when the analysis succeeds
  };
  // The cut manifest appears twice: the right password gives a reading error, a wrong one still
  // gives "senha_errada", so the password is judged before the manifest. In the last row both
  // databases are readable but lack the expected tables, and that yields no warning at all.
  const Caso casos[] = {
      {"cifrado_manifesto_pagina1", copia("cifrado_manifesto_pagina1"), t::SENHA_DE_TESTE,
       erro("outro", ilegivel + "database disk image is malformed")},
      {"cifrado_manifesto_cortado", copia("cifrado_manifesto_cortado"), t::SENHA_DE_TESTE,
       erro("outro", ilegivel + "database disk image is malformed")},
      {"cifrado_manifesto_lixo", copia("cifrado_manifesto_lixo"), t::SENHA_DE_TESTE, erro("outro", ilegivel + "file is not a database")},
      {"cifrado_cortado_senha_errada", copia("cifrado_manifesto_cortado"), "senha errada",
       erro("senha_errada", "A senha não abre este backup. Confira maiúsculas e minúsculas e tente de novo.")},
      {"cifrado_sem_tabela", copia("cifrado_sem_tabela"), t::SENHA_DE_TESTE, erro("outro", sem_files)},
      {"manifesto_cortado", copia("manifesto_cortado"), std::nullopt, erro("outro", ilegivel + "database disk image is malformed")},
      {"sem_tabela", copia("sem_tabela"), std::nullopt, erro("outro", sem_files)},
      {"bancos_vazios", com_bancos("", ""), std::nullopt, avisos("file is not a database", "file is not a database")},
      {"bancos_lixo", com_bancos("isto não é um banco", "nem isto"), std::nullopt,
       avisos("file is not a database", "file is not a database")},
      {"bancos_cortados", com_bancos(inteiro.substr(0, inteiro.size() / 2), inteiro.substr(0, inteiro.size() / 3)), std::nullopt,
       avisos("database disk image is malformed", "database disk image is malformed")},
      {"bancos_sem_tabela", com_bancos(t::bytes_de_banco("CREATE TABLE Outra (x);"), t::bytes_de_banco("CREATE TABLE Outra (x);")),
       std::nullopt, R"("avisos":[]}})"},
  };
  const fs::path raiz = pasta_ / "danificados";
  // The parent has to exist first, because a recursive fs::copy creates the target folder but not
  // the folders above it.
  fs::create_directories(raiz);
  std::map<std::string, std::map<std::string, std::string>> antes;
  for (const Caso& c : casos) {
    c.escrever(raiz / c.nome);
    antes[c.nome] = t::foto_da_arvore(raiz / c.nome);
  }
  // One driver takes all the rows in turn, so anything an unreadable backup leaves behind in it
  // would show in the next row.
  Processo p(PELORIN_DRIVER, {}, {{"PELORIN_IDIOMA", "pt-BR"}, {"TMPDIR", temporarios_.string()}});
  ASSERT_TRUE(p.iniciou());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    backup_ = raiz / c.nome;
    const std::string analise = comando(p, "analisar", escolha(c.senha));
    // An error is compared whole, a success only by its ending. A row that expects an error but
    // succeeds fails too, as no successful answer ends with an error answer.
    if (analise.starts_with(R"({"cmd":"analisar","erro":)")) {
      EXPECT_EQ(analise, c.resposta);
    } else {
      EXPECT_TRUE(analise.ends_with(c.resposta)) << analise;
      // The photo is listed, dated by the manifest, and saved.
      const auto fotos = pelorin::ler_json(comando(p, "previa", R"({"categoria":"fotos","inicio":0,"quantos":60})"));
      ASSERT_TRUE(fotos.ok());
      // The folder 2020-09 follows from 1600000000, the date in the manifest, and holds even when
      // the photo library could not be read.
      EXPECT_EQ(fotos.valor().valor["ok"]["itens"].dump(),
                R"([{"apagado":false,"data":1600000000,"indice":0,"nome":"IMG_0001.JPG","pasta":"2020-09","tamanho":14,)"
                R"("tipo":"arquivo"}])");
      // The path goes through `json_texto` to be quoted and escaped. Both categories are asked
      // for, yet only the photo is counted as saved, because no call could be read.
      const auto salvo = pelorin::ler_json(comando(
          p, "salvar", R"({"categorias":["fotos","chamadas"],"destino":)" + pelorin::json_texto((destino_ / c.nome).string()) + "}"));
      ASSERT_TRUE(salvo.ok());
      EXPECT_EQ(salvo.valor().valor["ok"]["itens"], 1);
      EXPECT_EQ(salvo.valor().valor["ok"]["problemas"], nlohmann::json::array());
    }
    // Sent after failed analyses as well: `fechar` with no source open must be answered the same
    // way.
    EXPECT_EQ(comando(p, "fechar", "{}"), R"({"cmd":"fechar","ok":null})");
    EXPECT_TRUE(copias_decifradas().empty());
  }
  p.fechar_entrada();
  EXPECT_EQ(p.esperar(), 0);
  EXPECT_TRUE(copias_decifradas().empty());
  // Compared once the driver has ended, so that whatever it might write while shutting down is
  // covered too.
  for (const Caso& c : casos) EXPECT_EQ(t::foto_da_arvore(raiz / c.nome), antes[c.nome]) << c.nome;
}

// Backups made to hurt the reader, one after another in one run of the driver as an ordinary
// user: every command is answered and the process lives to its end, each backup folder is left
// byte for byte as it was, and no copy of a backup's data is left after `fechar` nor after the
// driver ends.
TEST_F(IphoneNoDriver, BackupsHostisRespondidosSemCopiaQueSobre) {
  namespace t = pelorin::teste;
  const fs::path home = pasta_ / "home";
  // The place where macOS keeps iPhone backups under the home folder. The driver gets `home` as
  // HOME, so its `backups` command finds every case here.
  const fs::path raiz = home / "Library/Application Support/MobileSync/Backup";
  fs::create_directories(raiz);
  // Lies outside every backup. The case "ligacao_para_fora" points a link at it, and the save then
  // has to report one problem.
  t::gravar_arquivo(pasta_ / "fora" / "segredo.jpg", "de fora do backup");
  const char* camera = t::DOMINIO_FOTOS;
  // Every backup made this way holds one ordinary photo besides what `mais` adds, so the reader
  // has something sound to keep. `mais` runs before the backup is written; damage to the finished
  // files is done by the caller afterwards.
  auto simples = [&](const fs::path& p, const std::function<void(t::BackupDeTeste&)>& mais) {
    t::BackupDeTeste b;
    b.arquivo(camera, t::FOTO_1, "jpeg de dentro", 1600000000);
    mais(b);
    b.escrever(p);
  };
  // The fields after `analise` have defaults, so a row stops at the last one it needs. An empty
  // text or optional means that nothing is checked.
  struct Caso {
    const char* nome;
    std::function<void(const fs::path&)> escrever;
    std::optional<std::string> senha;
    std::string analise;  // how the answer of `analisar` begins
    std::size_t problemas = 0;  // of the save
    std::string avisos;  // what the answer of `analisar` holds as its warnings, when given
    std::string resumo = {};  // a line of its summary, when given
    std::optional<std::uint64_t> mensagens = {};  // the messages its preview shows, when given
    std::function<void(const fs::path&)> salvos = {};  // checks the folder it was saved into, when given
  };
  // One page of a phone's sms.db, or of the manifest's list of files, damaged (zeroed, or
  // holding a copy of the page before it): the analysis keeps every row but those on the page,
  // each once.
  const t::PaginaZerada sms = t::sms_com_pagina_danificada(300);
  // These two are filled by the writers of their cases, after the table of cases has been built.
  // The checks therefore read them inside the loop; a value copied into the table would still be
  // empty.
  std::optional<t::PaginaZerada> manifesto;
  std::optional<t::PaginaCopiada> manifesto_copiado;
  // The table of messages of an sms.db, or Files of a manifest as a phone writes it, whose root
  // holds a copy of its middle leaf, which SQLite reads without an error as a sound table of that
  // leaf's rows: the analysis keeps them (the messages, the photos on that leaf), and warns.
  const std::string sms_marcado = t::sms_marcado(300);
  const t::Arvore mensagens_sms = t::arvores(sms_marcado).at("message");
  // A leaf from the middle, so that sound rows are lost on both sides of it.
  const int folha_sms = mensagens_sms.folhas.at(mensagens_sms.folhas.size() / 2);
  // A multiset, so that a message recovered twice fails the comparison just as one that was
  // dropped does.
  std::multiset<std::string> marcas_na_folha;  // of the messages on that leaf
  for (const std::int64_t id : t::ids_da_folha(sms_marcado, folha_sms)) marcas_na_folha.insert(t::marca_da_linha(static_cast<int>(id)));
  std::multiset<std::string> fotos_na_folha;  // the names of the photos listed on the middle leaf of Files
  // The markers of the saved files whose name ends in `extensao`: in their names, or in their
  // text.
  const auto marcas_salvas = [](const fs::path& salvo, const std::string& extensao, bool no_texto) {
    std::multiset<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(salvo)) {
      const std::string nome = e.path().filename().string();
      if (!e.is_regular_file() || !nome.ends_with(extensao)) continue;
      const std::string texto = no_texto ? t::ler_arquivo(e.path()) : nome;
      for (std::size_t i = texto.find('#'); i != std::string::npos && i + 7 <= texto.size(); i = texto.find('#', i + 1)) {
        const std::string marca = texto.substr(i, 7);
        if (marca[6] == '#' && std::all_of(marca.begin() + 1, marca.end() - 1, [](char c) { return c >= '0' && c <= '9'; })) {
          r.insert(marca);
          // Moves to the closing sign, and the search goes on after it. Otherwise the end of one
          // marker could be taken for the beginning of another.
          i += 6;
        }
      }
    }
    return r;
  };
  const std::string faltando = "rows missing from the table's pages (a damaged page)";
  // The common beginning of a successful answer, which stops just before the device name. Rows add
  // the name they expect, and the loop uses it to tell successes from errors.
  const std::string ok = R"({"cmd":"analisar","ok":{"fonte":{"tipo":"iphone","aparelho":)";
  const Caso casos[] = {
      {"nul_no_info",
       [&](const fs::path& p) {
         simples(p, [](t::BackupDeTeste&) {});
         // The NUL is added as a std::string of one character, because inside a literal it would
         // end the text. A device name that holds it is passed over in favour of the display name.
         t::gravar_arquivo(p / "Info.plist", t::plist_xml("<dict><key>Device Name</key><string>A" + std::string(1, '\0') +
                                                          "na</string><key>Display Name</key><string>Exibido</string></dict>"));
       },
       std::nullopt, ok + R"("Exibido")"},
      {"info_funda",
       [&](const fs::path& p) {
         simples(p, [](t::BackupDeTeste&) {});
         // The name "Fundo" must not reach the answer: the analysis succeeds with the general name
         // "iPhone".
         t::gravar_arquivo(p / "Info.plist", t::info_xml_funda("Fundo", 1'000'000));
       },
       std::nullopt, ok + R"("iPhone")"},
      {"manifesto_fundo",
       [&](const fs::path& p) {
         simples(p, [](t::BackupDeTeste&) {});
         // Replaces a sound Manifest.plist. The answer still has the test backup's usual device
         // name and not the one given here.
         t::gravar_arquivo(p / "Manifest.plist", t::manifesto_bin_fundo("Fundo", 100'000));
       },
       std::nullopt, ok + R"("iPhone de Teste")"},
      {"blob_fundo",
       [&](const fs::path& p) {
         simples(p, [&](t::BackupDeTeste& b) {
           // The row itself is well formed and its file exists; only the blob with its metadata is
           // nested too deep. The save must go through without a problem.
           b.linha({t::id_de(camera, t::FOTO_2), camera, t::FOTO_2, 1, t::blob_fundo(4, 100'000), "dois"});
         });
       },
       std::nullopt, ok + R"("iPhone de Teste")"},
      {"files_visao",
       [&](const fs::path& p) {
         simples(p, [](t::BackupDeTeste&) {});
         sqlite3* db = nullptr;
         sqlite3_open((p / "Manifest.db").c_str(), &db);
         // The real table is moved aside and an endless view takes its name, with the columns of
         // Files. The expected answer is that there is no Files table, so a view must not be
         // accepted in its place, nor its rows be read.
         sqlite3_exec(db,
                      ("ALTER TABLE Files RENAME TO Arquivos;" +
                       t::visao_sem_fim("Files", "'ab' AS fileID, 'd' AS domain, 'p' AS relativePath, 1 AS flags, NULL AS file"))
                          .c_str(),
                      nullptr, nullptr, nullptr);
         // Closed before the folder is hashed, so that SQLite has nothing more to write in it.
         sqlite3_close(db);
       },
       std::nullopt,
       R"({"cmd":"analisar","erro":{"codigo":"outro","mensagem":"Esta pasta não parece um backup de iPhone feito no PC (Manifest.db sem a tabela Files)."}})"},
      {"sms_visao",
       [&](const fs::path& p) {
         // Here the endless view is inside sms.db: the analysis as a whole must still succeed, and
         // within the time limit of `comando`.
         simples(p, [](t::BackupDeTeste& b) { b.banco("HomeDomain", "Library/SMS/sms.db", t::sms_com_visao_sem_fim()); });
       },
       std::nullopt, ok + R"("iPhone de Teste")"},
      {"arquivo_curto",
       [&](const fs::path& p) {
         simples(p, [&](t::BackupDeTeste& b) {
           // The metadata says 5000 bytes and the file holds 300. The analysis accepts it, and the
           // save reports the one problem that the row expects.
           b.linha({t::id_de(camera, t::FOTO_2), camera, t::FOTO_2, 1, t::blob_de_teste(5000, 1600000000), std::string(300, 'x')});
         });
       },
       std::nullopt, ok + R"("iPhone de Teste")", 1},
      {"sms_danificado",
       [&](const fs::path& p) { simples(p, [&](t::BackupDeTeste& b) { b.arquivo("HomeDomain", "Library/SMS/sms.db", sms.banco); }); },
       std::nullopt, ok + R"("iPhone de Teste")", 0,
       R"("avisos":[{"chave":"mensagens","texto":"Não consegui ler todas as mensagens; as que consegui ler foram )"
       R"(mantidas: sms.db: database disk image is malformed"}])",
       R"({"categoria":"mensagens","nome":"Mensagens","itens":3,)", 300 - static_cast<std::uint64_t>(sms.perdidas)},
      {"manifesto_danificado",
       [&](const fs::path& p) {
         simples(p, [](t::BackupDeTeste& b) { t::fotos_marcadas(b, 300); });
         // Damages the page that holds row 150 of the manifest and keeps the number of rows lost,
         // from which the loop works out how many photos must remain.
         manifesto = t::danificar_manifesto(p, 150);
       },
       std::nullopt, ok + R"("iPhone de Teste")", 0,
       R"("avisos":[{"chave":"manifesto","texto":"Não consegui ler toda a lista de arquivos do backup; os arquivos cuja )"
       R"(entrada não consegui ler ficaram de fora: Manifest.db: database disk image is malformed"}])"},
      {"manifesto_copiado",
       [&](const fs::path& p) {
         simples(p, [](t::BackupDeTeste& b) { t::fotos_marcadas(b, 300); });
         // The page of row 150 becomes a copy of the one before it, so row numbers repeat. SQLite
         // itself reports no error for this, hence the warning about rows out of order.
         manifesto_copiado = t::copiar_vizinha_sobre_a_pagina_da_linha(t::ler_arquivo(p / "Manifest.db"), 150, t::Vizinha::Anterior);
         t::gravar_arquivo(p / "Manifest.db", manifesto_copiado->banco);
       },
       std::nullopt, ok + R"("iPhone de Teste")", 0,
       R"("avisos":[{"chave":"manifesto","texto":"Não consegui ler toda a lista de arquivos do backup; os arquivos cuja )"
       R"x(entrada não consegui ler ficaram de fora: Manifest.db: rows out of order (a damaged page)"}])x"},
      {"sms_sem_raiz",
       [&](const fs::path& p) {
         simples(p, [&](t::BackupDeTeste& b) {
           // Copies the middle leaf over the root of the message table. The number of messages and
           // their markers must then be those of that leaf alone.
           b.arquivo("HomeDomain", "Library/SMS/sms.db", t::copiar_pagina(sms_marcado, folha_sms, mensagens_sms.raiz));
         });
       },
       std::nullopt, ok + R"("iPhone de Teste")", 0,
       R"("avisos":[{"chave":"mensagens","texto":"Não consegui ler todas as mensagens; as que consegui ler foram )"
       R"(mantidas: sms.db: )" + faltando + R"("}])",
       {}, marcas_na_folha.size(),
       [&](const fs::path& salvo) { EXPECT_EQ(marcas_salvas(salvo, ".html", true), marcas_na_folha); }},
      {"manifesto_sem_raiz",
       [&](const fs::path& p) {
         // Built without `simples`, so that `como_no_celular` is called before the first file is
         // added.
         t::BackupDeTeste b;
         b.como_no_celular();
         b.arquivo(camera, t::FOTO_1, "jpeg de dentro", 1600000000);
         t::fotos_marcadas(b, 300);
         b.escrever(p);
         const std::string inteiro = t::ler_arquivo(p / "Manifest.db");
         const t::Arvore files = t::arvores(inteiro).at("Files");
         const int folha = files.folhas.at(files.folhas.size() / 2);
         const t::ImagemDeBanco intacta(inteiro);
         // Works out from the intact manifest which photos are on the leaf that will remain. Only
         // rows with flags 1, the files, count. The name is what follows the last slash; with no
         // slash, npos + 1 wraps to 0 and the whole path is taken.
         for (const auto& [id, l] : t::linhas_legiveis(intacta, intacta, "Files", "relativePath, flags"))
           for (const std::int64_t na_folha : t::ids_da_folha(inteiro, folha))
             if (id == na_folha && l[1] == "1") fotos_na_folha.insert(l[0]->substr(l[0]->rfind('/') + 1));
         t::gravar_arquivo(p / "Manifest.db", t::copiar_pagina(inteiro, folha, files.raiz));
       },
       std::nullopt, ok + R"("iPhone de Teste")", 0,
       R"("avisos":[{"chave":"manifesto","texto":"Não consegui ler toda a lista de arquivos do backup; os arquivos cuja )"
       R"(entrada não consegui ler ficaram de fora: Manifest.db: )" + faltando + R"("}])",
       {}, {},
       [&](const fs::path& salvo) {
         // With an empty expectation, a save that kept no photo would pass.
         ASSERT_FALSE(fotos_na_folha.empty());
         std::multiset<std::string> nomes;
         for (const auto& e : fs::recursive_directory_iterator(salvo))
           if (e.is_regular_file() && e.path().filename().string().starts_with("IMG_")) nomes.insert(e.path().filename().string());
         // The ordinary first photo gets no exception: it must be there only if its row is on the
         // remaining leaf.
         EXPECT_EQ(nomes, fotos_na_folha);
       }},
      {"linha_no_log",
       [&](const fs::path& p) {
         t::BackupDeTeste b;
         b.arquivo(camera, t::FOTO_1, "jpeg de dentro", 1600000000);
         // Does its own writing, because the row for the second photo goes into the database's log
         // and not through the builder `b`.
         t::escrever_com_linha_no_log(b, p, camera, t::FOTO_2, "dois");
       },
       std::nullopt, ok + R"("iPhone de Teste")"},
      {"ligacao_para_fora", [&](const fs::path& p) { t::escrever_com_ligacao(p, pasta_ / "fora" / "segredo.jpg"); },
       std::nullopt, ok + R"("iPhone de Teste")", 1},
      {"fechado",
       [&](const fs::path& p) {
         simples(p, [](t::BackupDeTeste&) {});
         // Nobody but root can enter the folder now, which is why the driver must not run as root.
         // The mode is given back at the end of the test.
         fs::permissions(p, fs::perms::none);
       },
       std::nullopt,
       R"({"cmd":"analisar","erro":{"codigo":"outro","mensagem":"Não consegui ler ou gravar um arquivo: )" +
           pelorin::ErroEs::do_sistema(EACCES).texto() + R"("}})"},
      {"cifrado_hostil",
       [&](const fs::path& p) { fs::copy(t::fixtures_iphone() / "cifrado_hostil", p, fs::copy_options::recursive); },
       t::SENHA_DE_TESTE, ok + R"("iPhone Hostil")", 1},
      {"cifrado_files_visao",
       [&](const fs::path& p) { fs::copy(t::fixtures_iphone() / "cifrado_files_visao", p, fs::copy_options::recursive); },
       t::SENHA_DE_TESTE,
       R"({"cmd":"analisar","erro":{"codigo":"outro","mensagem":"Esta pasta não parece um backup de iPhone feito no PC (Manifest.db sem a tabela Files)."}})"},
  };
  // All backups are written before the driver starts: `backups` has to meet every one of them, and
  // the writers fill the values that later checks depend on.
  for (const Caso& c : casos) c.escrever(raiz / c.nome);
  std::map<std::string, std::map<std::string, std::string>> antes;
  for (const Caso& c : casos) antes[c.nome] = t::foto_da_arvore(raiz / c.nome);

  // The driver runs as an ordinary user, so that a closed folder is closed to it (the tests run
  // as root in CI): everything else must be open to that user.
  const bool root = ::geteuid() == 0;
  if (root) {
    for (auto it = fs::recursive_directory_iterator(pasta_); it != fs::recursive_directory_iterator(); ++it) {
      // Links are skipped because fs::permissions follows them and would change the target. The
      // closed folder keeps its mode, and the walk must not enter it.
      if (it->is_symlink() || it->path().filename() == "fechado") {
        if (it->path().filename() == "fechado") it.disable_recursion_pending();
        continue;
      }
      // Folders are opened for writing as well, so a stray file that the driver left in a backup
      // would be possible and would show in the comparison.
      fs::permissions(it->path(), it->is_directory() ? fs::perms::all : fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }
    // The walk does not visit `pasta_` itself. Others need only the right to pass through it to
    // reach the folders inside.
    fs::permissions(pasta_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directories(destino_);
    // The driver must be able to write in these two. `destino_` is created beforehand because an
    // ordinary user cannot create anything in `pasta_`.
    for (const fs::path& d : {destino_, temporarios_}) ASSERT_EQ(::chown(d.c_str(), t::USUARIO_COMUM, t::USUARIO_COMUM), 0);
  }
  // The ids must be those of the user that was given the two folders above. Supplementary groups
  // are cleared so that none of root's groups opens the closed folder.
  const std::vector<std::string> como_usuario{"--reuid=65534", "--regid=65534", "--clear-groups", "--", PELORIN_DRIVER};
  // Without root the driver is started directly, as the present user is already an ordinary one.
  // APPDATA and USERPROFILE are given no value, which leaves HOME as the place to look for
  // backups.
  Processo p(root ? "/usr/bin/setpriv" : PELORIN_DRIVER, root ? como_usuario : std::vector<std::string>{},
             {{"PELORIN_IDIOMA", "pt-BR"},
              {"TMPDIR", temporarios_.string()},
              {"HOME", home.string()},
              {"APPDATA", std::nullopt},
              {"USERPROFILE", std::nullopt}});
  ASSERT_TRUE(p.iniciou());

  // The list of backups reads every one of them.
  const std::string lista = comando(p, "backups", "{}");
  EXPECT_EQ(lista.rfind(R"({"cmd":"backups","ok":[)", 0), 0u) << lista;
  // The display name comes from "nul_no_info", so the list falls back on it just as the analysis
  // does.
  EXPECT_NE(lista.find(R"("aparelho":"Exibido")"), std::string::npos);

  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path pasta = raiz / c.nome;
    // Only the fact of an answer is checked here, since some of these backups cannot be read.
    EXPECT_FALSE(comando(p, "info_backup", R"({"pasta":)" + pelorin::json_texto(pasta.string()) + "}").empty());
    backup_ = pasta;
    const std::string analise = comando(p, "analisar", escolha(c.senha));
    // Compares beginnings; substr with a length beyond the end is harmless, so a short answer
    // fails the comparison instead of throwing.
    EXPECT_EQ(analise.substr(0, c.analise.size()), c.analise) << analise;
    if (!c.avisos.empty()) EXPECT_NE(analise.find(c.avisos), std::string::npos) << analise;
    // The count is known only after the writer has run, so it cannot stand in the table of cases.
    if (std::string(c.nome) == "manifesto_sem_raiz") {
      const std::string fotos = R"({"categoria":"fotos","nome":"Fotos e vídeos","itens":)" + std::to_string(fotos_na_folha.size()) + ",";
      EXPECT_NE(analise.find(fotos), std::string::npos) << fotos << "\n" << analise;
    }
    for (const auto& [nome, dano] : {std::pair{"manifesto_danificado", &manifesto}, std::pair{"manifesto_copiado", &manifesto_copiado}}) {
      if (std::string(c.nome) != nome) continue;
      ASSERT_TRUE(dano->has_value());
      // If no row had been lost, the damage would have missed the table and the count below would
      // prove nothing.
      ASSERT_GT((*dano)->perdidas, 0);
      // 300 marked photos plus the ordinary one make 301. Were 20 rows lost, the summary would
      // have to say 281: fewer means sound rows dropped, more means rows read twice.
      const std::string fotos = R"({"categoria":"fotos","nome":"Fotos e vídeos","itens":)" + std::to_string(301 - (*dano)->perdidas) + ",";
      EXPECT_NE(analise.find(fotos), std::string::npos) << fotos << "\n" << analise;
    }
    if (!c.resumo.empty()) EXPECT_NE(analise.find(c.resumo), std::string::npos) << analise;
    if (c.mensagens) {
      const auto conversas = pelorin::ler_json(comando(p, "previa", R"({"categoria":"mensagens","inicio":0,"quantos":60})"));
      ASSERT_TRUE(conversas.ok());
      std::uint64_t mensagens = 0;
      // The count is spread over the conversations, so it takes their sum to compare with the
      // messages that should remain.
      for (const auto& item : conversas.valor().valor["ok"]["itens"]) mensagens += item["mensagens"].get<std::uint64_t>();
      EXPECT_EQ(mensagens, *c.mensagens);
    }
    // A backup that could not be opened has nothing to preview or save; those rows go straight to
    // `fechar`.
    if (analise.rfind(ok, 0) == 0) {
      const auto fotos = pelorin::ler_json(comando(p, "previa", R"({"categoria":"fotos","inicio":0,"quantos":60})"));
      ASSERT_TRUE(fotos.ok());
      // Asks for the thumbnail of every listed photo, including those with damaged data. What
      // matters is that the driver answers and goes on living.
      for (const auto& item : fotos.valor().valor["ok"]["itens"])
        EXPECT_FALSE(comando(p, "miniatura", R"({"indice":)" + std::to_string(item["indice"].get<int>()) + "}").empty());
      EscritorJson pedido;
      pedido.abrir_objeto().chave("categorias").abrir_lista();
      for (pelorin::Categoria cat : pelorin::CATEGORIAS) pedido.texto(pelorin::chave(cat));
      // Each case saves into a folder of its own, so that `salvos` finds only the files of this
      // backup.
      pedido.fechar_lista().campo("destino", (destino_ / c.nome).string()).fechar_objeto();
      const auto salvo = pelorin::ler_json(comando(p, "salvar", pedido.saida()));
      ASSERT_TRUE(salvo.ok());
      EXPECT_EQ(salvo.valor().valor["ok"]["problemas"].size(), c.problemas) << salvo.valor().valor.dump();
      if (c.salvos) c.salvos(destino_ / c.nome);
    }
    EXPECT_EQ(comando(p, "fechar", "{}"), R"({"cmd":"fechar","ok":null})");
    EXPECT_TRUE(copias_decifradas().empty());
  }
  // Open the last good one again and end the driver without closing it.
  backup_ = raiz / "cifrado_hostil";
  // An encrypted backup is chosen because opening it leaves decrypted copies on disk, whose
  // removal at the driver's end is what remains to be seen.
  EXPECT_EQ(comando(p, "analisar", escolha(t::SENHA_DE_TESTE)).rfind(ok, 0), 0u);
  EXPECT_FALSE(copias_decifradas().empty());
  p.fechar_entrada();
  EXPECT_EQ(p.esperar(), 0);
  EXPECT_TRUE(copias_decifradas().empty());
  for (const Caso& c : casos) EXPECT_EQ(t::foto_da_arvore(raiz / c.nome), antes[c.nome]) << c.nome;
  // Gives the owner access again, so that the temporary folder can be removed when the test ends.
  fs::permissions(raiz / "fechado", fs::perms::owner_all);
}

}  // namespace
