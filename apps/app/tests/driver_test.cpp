// The headless driver end to end: the real program's handler on standard input and output.
// A folder is analysed, its preview paged, thumbnails asked, it is saved, and a save is
// cancelled; every answer and event is checked.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/app/src/driver/driver.hpp"
#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/comum/categoria.hpp"
#include "celular/src/comum/midia.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "apps/app/src/comandos/json_lido.hpp"

namespace {

namespace fs = std::filesystem;
using pelorin::teste::Processo;

// Fixed so that the "data" values and the month folder can be foretold. The day lies mid-month, so
// no time zone can move it out of November.
constexpr std::int64_t DATA = 1700000000;  // 2023-11-14 UTC

// Gives each test a fresh card folder and destination under the temporary folder, and helpers that
// drive the real program one JSON line at a time. The expected texts are translated in this
// process, so idioma_ and the language handed to the driver must stay the same.
class Driver : public pelorin::teste::PastaTemporaria {
 protected:
  void SetUp() override {
    // Has to come first, since both paths below are built on pasta_.
    PastaTemporaria::SetUp();
    // The space and the accent are on purpose: this name must come back unharmed as "aparelho" and
    // inside "origem".
    cartao_ = pasta_ / "Cartão SD";
    destino_ = pasta_ / "Salvos";
  }
  void criar(const fs::path& base, const std::string& rel, const std::string& bytes) {
    fs::create_directories((base / rel).parent_path());
    // The temporary stream closes at the end of this statement. The time must be set after that,
    // because a later write would stamp the file with the present time.
    std::ofstream(base / rel, std::ios::binary) << bytes;
    fs::last_write_time(base / rel, fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(DATA))));
  }
  // Starts a new driver process with an empty argument list. A failed start is only recorded,
  // because a fatal assertion cannot be used in a function that returns a value.
  std::unique_ptr<Processo> iniciar() {
    auto p = std::make_unique<Processo>(PELORIN_DRIVER, std::vector<std::string>{},
                                        std::map<std::string, std::optional<std::string>>{{"PELORIN_IDIOMA", "pt-BR"}});
    EXPECT_TRUE(p->iniciou());
    return p;
  }
  static std::string linha(std::string_view cmd, std::string_view args) { return pelorin::teste::linha_do_driver(cmd, args); }
  // Builds {"escolha":{"tipo":"pasta","pasta":...}} through the JSON writer, so that quotes or
  // accents in the path are escaped.
  static std::string escolha(const fs::path& p) {
    pelorin::EscritorJson j;
    j.abrir_objeto().chave("escolha").abrir_objeto().campo("tipo", "pasta").campo("pasta", p.string()).fechar_objeto();
    j.fechar_objeto();
    return std::move(j).saida();
  }
  // Sends one command and reads up to its answer; the events met on the way go to `eventos`.
  std::string comando(Processo& p, std::string_view cmd, std::string_view args, std::vector<std::string>* eventos = nullptr) {
    return pelorin::teste::comando_no_driver(p, cmd, args, eventos);
  }

  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};  // the expected texts; the driver gets PELORIN_IDIOMA
  fs::path cartao_, destino_;
};

// One session walked in order, as later steps use what earlier ones left: the analysis opens the
// source, the preview gives the positions the thumbnails ask for, and "fechar" drops it all. The
// file contents are a few bytes long so that sizes can be added by hand.
TEST_F(Driver, AnalisaPaginaMiniaturasESalva) {
  criar(cartao_, "DCIM/Camera/IMG_0001.jpg", "jpeg");
  criar(cartao_, "DCIM/Camera/IMG_0002.PNG", "png!");
  criar(cartao_, "DCIM/Camera/VID_0003.mp4", "video");
  criar(cartao_, "Documents/contrato \"final\".pdf", "pdf");
  criar(cartao_, "WhatsApp/Media/WhatsApp Images/IMG-1.jpg", "wa");
  criar(cartao_, "Recordings/voz.m4a", "voz");
  auto p = iniciar();

  // The underscore form is accepted and answered in the form with a hyphen.
  EXPECT_EQ(comando(*p, "definir_idioma", R"({"codigo":"pt_BR"})"), R"({"cmd":"definir_idioma","ok":"pt-BR"})");
  // Command names are case-sensitive: "sobre" exists, "Sobre" does not.
  EXPECT_EQ(comando(*p, "Sobre", "{}"), R"({"cmd":"Sobre","erro":"Command Sobre not found"})");
  // Before an analysis there is nothing to page, which is an error here and not an empty page.
  EXPECT_EQ(comando(*p, "previa", R"({"categoria":"fotos","inicio":0,"quantos":60})"),
            R"({"cmd":"previa","erro":"Nada aberto."})");

  std::vector<std::string> eventos;
  const std::string analise = comando(*p, "analisar", escolha(cartao_), &eventos);
  {
    // The whole answer is compared as text, so the order of the keys matters as well as their
    // values.
    pelorin::EscritorJson j;
    j.abrir_objeto().campo("cmd", "analisar").chave("ok").abrir_objeto();
    j.chave("fonte").abrir_objeto().campo("tipo", "pasta").campo("aparelho", "Cartão SD").chave("detalhe").nulo();
    j.chave("data").nulo().campo("origem", cartao_.string()).fechar_objeto();
    j.chave("resumo").abrir_lista();
    // The item count also serves as the file count, since each item here is a single file.
    auto linha_resumo = [&](const char* cat, int itens, int bytes) {
      j.abrir_objeto().campo("categoria", cat).campo("nome", pelorin::traduzir(std::string("cat-") + cat));
      j.campo("itens", itens).campo("arquivos", itens).campo("bytes", bytes).campo("apagados", 0).fechar_objeto();
    };
    // The video counts among the photos: "jpeg" 4 + "png!" 4 + "video" 5 = 13 bytes in 3 items.
    linha_resumo("fotos", 3, 13);
    linha_resumo("whatsapp", 1, 2);
    linha_resumo("gravacoes", 1, 3);
    linha_resumo("arquivos", 1, 3);
    j.fechar_lista().chave("avisos").abrir_lista().fechar_lista().fechar_objeto().fechar_objeto();
    EXPECT_EQ(analise, j.saida());
  }
  EXPECT_TRUE(eventos.empty());  // fewer than 200 files: no reading step to report

  // Pages of the preview; the positions are those of the analysis' file list.
  const std::string previa = comando(*p, "previa", R"({"categoria":"fotos","inicio":0,"quantos":2})");
  auto lido = pelorin::ler_json(previa);
  ASSERT_TRUE(lido.ok()) << previa;
  const auto& pagina = lido.valor().valor["ok"];
  EXPECT_EQ(pagina["total"], 3);
  ASSERT_EQ(pagina["itens"].size(), 2u);
  // Worked out in this process with the program's own function, so the test holds in whatever time
  // zone it shares with the driver.
  const std::string mes = pelorin::pasta_do_mes(DATA);
  // Keyed by name because the order of the items within the category is not part of what is
  // checked.
  std::map<std::string, std::uint64_t> indices;
  for (const auto& item : pagina["itens"]) {
    EXPECT_EQ(item["tipo"], "arquivo");
    EXPECT_EQ(item["pasta"], mes);
    EXPECT_EQ(item["data"], DATA);
    EXPECT_EQ(item["apagado"], false);
    indices[item["nome"]] = item["indice"];
  }
  // Starts where the first page ended and asks for more than is left. Two names from the first
  // page and one from here must make three different ones, so a repeated or skipped item shows up
  // below.
  const std::string resto = comando(*p, "previa", R"({"categoria":"fotos","inicio":2,"quantos":60})");
  const auto segunda = pelorin::ler_json(resto);
  ASSERT_TRUE(segunda.ok()) << resto;
  for (const auto& item : segunda.valor().valor["ok"]["itens"]) indices[item["nome"]] = item["indice"];
  ASSERT_EQ(indices.size(), 3u);
  const std::string docs = comando(*p, "previa", R"({"categoria":"arquivos","inicio":0,"quantos":60})");
  // The quotes in the file name must arrive escaped, and a document has an empty "pasta", with no
  // month folder. The closing brackets in the text pin it as the last item of the page.
  EXPECT_NE(docs.find(R"("nome":"contrato \"final\".pdf","pasta":"","tamanho":3,"data":1700000000,"apagado":false}]}})"),
            std::string::npos) << docs;
  // A negative start is refused while the arguments are read, with the name of the argument and of
  // the command.
  EXPECT_EQ(comando(*p, "previa", R"({"categoria":"fotos","inicio":-1,"quantos":60})"),
            R"({"cmd":"previa","erro":"invalid args `inicio` for command `previa`: invalid value: integer `-1`, expected u64"})");

  // Thumbnails: the two images as data addresses, the video and a position past the end null.
  EXPECT_EQ(comando(*p, "miniatura", "{\"indice\":" + std::to_string(indices["IMG_0001.jpg"]) + "}"),
            R"({"cmd":"miniatura","ok":"data:image/jpeg;base64,anBlZw=="})");
  // The type comes out right for an extension in capitals. The base64 text is the file's own four
  // bytes, "png!", unchanged.
  EXPECT_EQ(comando(*p, "miniatura", "{\"indice\":" + std::to_string(indices["IMG_0002.PNG"]) + "}"),
            R"({"cmd":"miniatura","ok":"data:image/png;base64,cG5nIQ=="})");
  EXPECT_EQ(comando(*p, "miniatura", "{\"indice\":" + std::to_string(indices["VID_0003.mp4"]) + "}"),
            R"({"cmd":"miniatura","ok":null})");
  // Six files take positions 0 to 5, so 6 is the first one past the end.
  EXPECT_EQ(comando(*p, "miniatura", R"({"indice":6})"), R"({"cmd":"miniatura","ok":null})");

  // The save.
  eventos.clear();
  pelorin::EscritorJson pedido;
  // The list goes in as ready JSON, while the path is escaped by the writer.
  pedido.abrir_objeto().chave("categorias").bruto(R"(["fotos","arquivos"])").campo("destino", destino_.string()).fechar_objeto();
  const std::string salvo = comando(*p, "salvar", pedido.saida(), &eventos);
  auto res = pelorin::ler_json(salvo);
  ASSERT_TRUE(res.ok()) << salvo;
  const auto& r = res.valor().valor["ok"];
  ASSERT_TRUE(r.is_object()) << salvo;
  // Three photos and one document: 13 + 3 = 16 bytes. The WhatsApp image and the recording were
  // not asked for.
  EXPECT_EQ(r["itens"], 4);
  EXPECT_EQ(r["bytes"], 16);
  EXPECT_EQ(r["problemas"], nlohmann::json::array());
  const fs::path pasta_salva = r["pasta"].get<std::string>();
  // The save makes a folder of its own directly inside the destination.
  EXPECT_EQ(pasta_salva.parent_path(), destino_);
  EXPECT_TRUE(fs::is_regular_file(r["relatorio"].get<std::string>()));
  EXPECT_TRUE(fs::is_regular_file(pasta_salva / "relatorio.json"));
  std::ifstream copia(pasta_salva / pelorin::nome(pelorin::Categoria::Fotos) / mes / "IMG_0001.jpg");
  std::string bytes((std::istreambuf_iterator<char>(copia)), {});
  EXPECT_EQ(bytes, "jpeg");
  ASSERT_FALSE(eventos.empty());
  // The last event must show the work complete, 4 of 4. Only the beginning is compared, so the
  // file named in "atual" is left open.
  EXPECT_EQ(eventos.back().rfind(R"({"evento":"salvando","dados":{"feitos":4,"total":4,"bytes":16,"atual":)", 0), 0u)
      << eventos.back();

  EXPECT_EQ(comando(*p, "fechar", "{}"), R"({"cmd":"fechar","ok":null})");
  // With the source closed a thumbnail is null, not an error, unlike the preview asked before the
  // analysis.
  EXPECT_EQ(comando(*p, "miniatura", R"({"indice":0})"), R"({"cmd":"miniatura","ok":null})");
  // The end of input is what ends the driver: it must then write nothing more and leave with 0.
  p->fechar_entrada();
  EXPECT_EQ(p->linha(), std::nullopt);
  EXPECT_EQ(p->esperar(), 0);
}

// Three hundred small files give the save enough steps for a cancel to land in the middle, and
// pass the 200 files at which reading is first reported.
TEST_F(Driver, CancelaUmSalvamentoEmAndamento) {
  for (int i = 0; i < 300; ++i) criar(cartao_, "Docs/" + std::to_string(i) + ".pdf", std::string(2000, 'p'));
  auto p = iniciar();
  std::vector<std::string> eventos;
  const std::string analise = comando(*p, "analisar", escolha(cartao_), &eventos);
  ASSERT_EQ(analise.rfind(R"({"cmd":"analisar","ok":)", 0), 0u) << analise;
  ASSERT_EQ(eventos.size(), 1u);  // file 200 (the next one, 300, is not reached)
  EXPECT_EQ(eventos[0], R"({"evento":"lendo","dados":")" + (cartao_ / "Docs").string() + "\"}");

  // The two lines go in together: the cancel reaches the running save.
  pelorin::EscritorJson pedido;
  pedido.abrir_objeto().chave("categorias").bruto(R"(["arquivos"])").campo("destino", destino_.string()).fechar_objeto();
  p->escrever(linha("salvar", pedido.saida()) + linha("cancelar", "{}"));
  // Input ends while the save may still be running, so both commands must be answered before the
  // driver leaves.
  p->fechar_entrada();
  std::vector<std::string> respostas;
  // One deadline covers the whole loop, not each line. It ends when no further line comes, at the
  // end of output or after two minutes.
  for (const auto fim = std::chrono::steady_clock::now() + std::chrono::minutes(2); auto l = p->linha_ate(fim);) {
    // There may be no progress event at all, if the cancel comes early enough.
    if (l->starts_with("{\"evento\":")) {
      EXPECT_EQ(l->rfind(R"({"evento":"salvando","dados":{"feitos":)", 0), 0u) << *l;
      continue;
    }
    respostas.push_back(*l);
  }
  // Either answer may come first. Sorting puts "cancelar" ahead of "salvar" whatever the order of
  // arrival.
  std::sort(respostas.begin(), respostas.end());
  EXPECT_EQ(respostas, (std::vector<std::string>{R"({"cmd":"cancelar","ok":null})",
                                                  R"({"cmd":"salvar","erro":"Cancelado."})"}));
  EXPECT_EQ(p->esperar(), 0);
  // No report was written for the cut-off save (which may have made nothing at all: the cancel
  // can reach it before it begins).
  if (fs::exists(destino_)) {
    for (const auto& e : fs::directory_iterator(destino_)) EXPECT_FALSE(fs::exists(e.path() / "relatorio.json"));
  }
}

// Started under the usual low soft limit of open files, the program raises it to the hard one.
TEST_F(Driver, SobeOLimiteDeArquivosAoIniciar) {
  rlimit antes{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &antes), 0);
  // A soft limit cannot exceed the hard one, and with a hard limit of 64 or less there would be
  // nothing to raise.
  if (antes.rlim_max <= 64) GTEST_SKIP() << "the hard limit is already tiny";
  rlimit baixo = antes;
  baixo.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &baixo), 0);
  auto p = iniciar();  // inherits the low soft limit
  // Put back at once, so that only the child started in between lives with the low limit and this
  // process can open files as before.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &antes), 0);
  // The answer shows that the driver is past its start. Reading its limits earlier could catch the
  // value from before the raise.
  EXPECT_EQ(comando(*p, "cancelar", "{}"), R"({"cmd":"cancelar","ok":null})");
  std::ifstream limites("/proc/" + std::to_string(p->pid()) + "/limits");
  std::string l, esperado = antes.rlim_max == RLIM_INFINITY ? "unlimited" : std::to_string(antes.rlim_max);
  bool achou = false;
  while (std::getline(limites, l)) {
    if (!l.starts_with("Max open files")) continue;
    // What follows the label is the soft limit, the hard limit and the unit, separated by spaces;
    // the first two are read.
    std::istringstream campos(l.substr(std::string("Max open files").size()));
    std::string suave, rigido;
    campos >> suave >> rigido;
    EXPECT_EQ(suave, esperado) << l;
    EXPECT_EQ(rigido, esperado) << l;
    achou = true;
  }
  // Without this, an unreadable file or a missing line would pass with nothing compared.
  EXPECT_TRUE(achou);
  p->fechar_entrada();
  EXPECT_EQ(p->esperar(), 0);
}

// The suggested destination lies in the documents folder of the user's desktop (a Portuguese
// desktop names it Documentos), and in ~/Documents only when the desktop names none.
TEST_F(Driver, PastaSugeridaNosDocumentosDoUsuario) {
  const fs::path casa = pasta_ / "casa";
  fs::create_directories(casa / ".config");
  // The documents line is not the first entry, and its $HOME has to be replaced by the home folder
  // given to the driver.
  std::ofstream(casa / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                       "XDG_DESKTOP_DIR=\"$HOME/Área de trabalho\"\n"
                                                       "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
  const fs::path outra = pasta_ / "outra";
  fs::create_directories(outra);
  // The first home has the settings file and gives casa/Documentos/Pelorin; the second has none
  // and gives outra/Documents/Pelorin.
  for (const auto& [home, esperado] : {std::pair{casa, casa / "Documentos" / "Pelorin"},
                                       std::pair{outra, outra / "Documents" / "Pelorin"}}) {
    SCOPED_TRACE(home);
    // XDG_CONFIG_HOME, when set, stands in place of ~/.config, so a value from the desktop running
    // the tests would hide the file written above.
    Processo p(PELORIN_DRIVER, {},
               {{"HOME", home.string()}, {"XDG_CONFIG_HOME", std::nullopt}, {"USERPROFILE", std::nullopt}});
    ASSERT_TRUE(p.iniciou());
    pelorin::EscritorJson j;
    // The version is compared literally, so this text has to change together with the program's
    // version.
    j.abrir_objeto().campo("cmd", "sobre").chave("ok").abrir_objeto().campo("versao", "0.1.3");
    j.campo("pasta_sugerida", esperado.string()).fechar_objeto().fechar_objeto();
    EXPECT_EQ(comando(p, "sobre", "{}"), j.saida());
    p.fechar_entrada();
    EXPECT_EQ(p.esperar(), 0);
  }
}

// Runs the driver's loop inside this process on string streams. Six lines go in and five answers
// come out, as the blank line is passed over in silence.
TEST_F(Driver, LinhasInvalidasEFimDaEntrada) {
  std::istringstream entrada(
      "\n"
      "isto não é json\n"
      "{\"args\":{}}\n"
      "{\"cmd\":\"cancelar\"}\n"
      "{\"cmd\":\"backups\",\"args\":{}}\n"
      "{\"cmd\":\"janela|fechar\",\"args\":{}}\n");
  std::ostringstream saida;
  // Returns 0 at the end of input, and only after the "backups" job has answered, since the output
  // is read right afterwards.
  EXPECT_EQ(pelorin::rodar_driver(entrada, saida, [](const std::string&) -> pelorin::Resultado<void, std::string> { return {}; }), 0);
  std::vector<std::string> linhas;
  std::istringstream ler(saida.str());
  for (std::string l; std::getline(ler, l);) linhas.push_back(l);
  // Fatal, because the checks below index the list directly.
  ASSERT_EQ(linhas.size(), 5u) << saida.str();
  // Only the beginning is compared; the JSON parser's own message follows it.
  EXPECT_EQ(linhas[0].rfind(R"({"cmd":null,"erro":"invalid driver line: )", 0), 0u) << linhas[0];
  EXPECT_EQ(linhas[1], R"({"cmd":null,"erro":"invalid driver line: expected {\"cmd\": name, \"args\": {...}}"})");
  // "args" may be left out. This answer has a fixed place because it comes before any job is
  // started.
  EXPECT_EQ(linhas[2], R"({"cmd":"cancelar","ok":null})");
  // backups answers when its job ends, so possibly after the next line's answer.
  if (linhas[3].starts_with(R"({"cmd":"janela|fechar")")) std::swap(linhas[3], linhas[4]);
  // Compared only up to the opening bracket, since the backups found depend on the machine.
  EXPECT_EQ(linhas[3].rfind(R"({"cmd":"backups","ok":[)", 0), 0u) << linhas[3];
  EXPECT_EQ(linhas[4], R"({"cmd":"janela|fechar","erro":"Command janela|fechar not found"})");
}

}  // namespace
