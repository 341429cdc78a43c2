// An Android phone end to end through the headless driver: the fake phone behind Debian's real
// adb server on a private port, reached by the program through ANDROID_ADB_SERVER_PORT. The
// phone is listed, analysed, previewed, its thumbnails made and every category saved; the
// save passes the independent checkers and every listed copy matches the phone's bytes. A
// phone that goes away during the walk answers "adb", a cancel "cancelado", and the phone is
// unchanged and was only read. A phone whose answers break (listings cut or never ending,
// names that lead back up, a provider failing half-way) is analysed as far as it can be,
// with a warning for each loss, and the program goes on answering. Copies held to their
// listed size, and a save that the phone holds (bytes without end, silence), are answered
// within their bounds and leave nothing partial; a file stuck on a phone that still answers
// costs its thumbnail and its copy alone, and a contacts query never answered the contacts
// alone. An answer cut by the phone's going keeps only what was seen whole, and nothing cut
// reaches the saved files. A NUL in a contact's name or an SMS text reaches the saved files
// as U+FFFD.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "apps/app/tests/apoio/processo.hpp"
#include "celular/src/comum/categoria.hpp"
#include "celular/src/comum/midia.hpp"
#include "celular/src/salvar/datas_locais.hpp"
#include "celular/src/salvar/nomes_de_arquivo.hpp"
#include "celular/tests/apoio/arvore_celular.hpp"
#include "celular/tests/apoio/base64_de_referencia.hpp"
#include "celular/tests/apoio/conferidores.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/idioma/idioma.hpp"
#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/json/escritor_json.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/idioma_guardado.hpp"
#include "nucleo/tests/apoio/instalado.hpp"
#include "nucleo/tests/apoio/no_prazo.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;
using namespace std::chrono_literals;
using json = nlohmann::json;

class AndroidPeloDriver : public teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    ASSERT_TRUE(teste::instalado({teste::ADB_DO_SISTEMA}));
    raiz_ = pasta_ / "celular";
    fs::create_directories(raiz_);
    conectado_ = std::make_unique<teste::CelularConectado>(teste::celular_de_exemplo(raiz_));
    ASSERT_TRUE(conectado_->ok()) << conectado_->erros();
  }
  void TearDown() override {
    driver_.reset();
    conectado_.reset();
    PastaTemporaria::TearDown();
  }
  // The driver; with `leitura`, the adb read time-out it uses instead of 120 s.
  void iniciar(std::optional<std::chrono::milliseconds> leitura = {}) {
    driver_ = std::make_unique<teste::Processo>(
        PELORIN_DRIVER, std::vector<std::string>{},
        std::map<std::string, std::optional<std::string>>{
            {"PELORIN_IDIOMA", "pt-BR"},
            {"ANDROID_ADB_SERVER_PORT", std::to_string(conectado_->servidor().porta())},
            {"PELORIN_ADB_TEMPO_LEITURA_MS",
             leitura ? std::optional<std::string>(std::to_string(leitura->count())) : std::nullopt},
            {"HOME", pasta_.string()},
            {"XDG_CONFIG_HOME", (pasta_ / "config").string()},
            {"APPDATA", std::nullopt}});
    ASSERT_TRUE(driver_->iniciou());
  }
  // One command whose answer must come within `limite` (far above what it takes).
  json comando_em(std::chrono::seconds limite, std::string_view cmd, const std::string& args = "{}") {
    const auto inicio = std::chrono::steady_clock::now();
    json j = comando(cmd, args);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, limite) << cmd;
    return j;
  }
  // One command and its answer; events met on the way go to `eventos`.
  json comando(std::string_view cmd, const std::string& args = "{}", std::vector<json>* eventos = nullptr) {
    driver_->escrever("{\"cmd\":\"" + std::string(cmd) + "\",\"args\":" + args + "}\n");
    for (const auto fim = std::chrono::steady_clock::now() + 120s; auto l = driver_->linha_ate(fim);) {
      json j = json::parse(*l);
      if (j.contains("evento")) {
        if (eventos) eventos->push_back(j);
        continue;
      }
      return j;
    }
    ADD_FAILURE() << "no answer to " << cmd << " within 120 s";
    return {};
  }
  std::string escolha() const {
    return "{\"escolha\":{\"tipo\":\"android\",\"serial\":\"" + conectado_->serial() + "\"}}";
  }
  std::map<std::string, std::string> arvore() const {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(raiz_))
      if (e.is_regular_file()) m[e.path().string()] = teste::ler_arquivo(e.path());
    return m;
  }
  std::string pedido_salvar(const fs::path& destino, const std::string& categorias) const {
    return "{\"categorias\":" + categorias + ",\"destino\":" + json_texto(destino.string()) + "}";
  }
  // Sends `cmd`; once the phone has logged a line beginning with `prefixo` (`n` such lines in
  // all), sends cancelar (then calls `ao_cancelar`). Gives the command's answer; both answers
  // must come within a bound far above the fraction of a second they take.
  json cancelar_apos(std::string_view cmd, const std::string& args, const std::string& prefixo, std::size_t n = 1,
                     const std::function<void()>& ao_cancelar = {}) {
    driver_->escrever("{\"cmd\":\"" + std::string(cmd) + "\",\"args\":" + args + "}\n");
    const auto limite = std::chrono::steady_clock::now() + 60s;
    while (conectado_->celular().contar(prefixo) < n && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(10ms);
    EXPECT_GE(conectado_->celular().contar(prefixo), n) << prefixo;
    std::this_thread::sleep_for(300ms);  // the request is being answered, or waited for
    driver_->escrever("{\"cmd\":\"cancelar\"}\n");
    if (ao_cancelar) ao_cancelar();
    const auto inicio = std::chrono::steady_clock::now();
    json resposta = resposta_ao_cancelar();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 60s);
    return resposta;
  }
  // Reads lines until the answers of cancelar and of the command it cancels have both come
  // (events skipped); gives the latter.
  json resposta_ao_cancelar() {
    json resposta, cancelar;
    for (const auto fim = std::chrono::steady_clock::now() + 60s; auto l = driver_->linha_ate(fim);) {
      json j = json::parse(*l);
      if (j.contains("evento")) continue;
      if (j["cmd"] == "cancelar") cancelar = j;
      else resposta = j;
      if (!resposta.is_null() && !cancelar.is_null()) break;
    }
    EXPECT_EQ(cancelar, json::parse(R"({"cmd":"cancelar","ok":null})"));
    return resposta;
  }
  // The end of a test: the program still answers, ends cleanly at the end of its input, and
  // the phone is as it was (`antes`) and was only read.
  void terminar(const std::map<std::string, std::string>& antes) {
    EXPECT_TRUE(comando("previa", R"({"categoria":"fotos","inicio":0,"quantos":1})").contains("ok"));
    driver_->fechar_entrada();
    EXPECT_EQ(driver_->esperar(60s), 0);
    EXPECT_EQ(arvore(), antes);
    EXPECT_EQ(conectado_->celular().pedidos_que_nao_leem(), std::vector<std::string>{});
  }
  // The bytes of every file of the phone's tree `antes`.
  static std::set<std::string> conteudos(const std::map<std::string, std::string>& antes) {
    std::set<std::string> s;
    for (const auto& [caminho, bytes] : antes) s.insert(bytes);
    return s;
  }
  // The `n` answers to `cmd`: those already met in `outras` (taken out of it), then lines read
  // until the rest have come, each within `limite` (a bound far above the moment it takes);
  // events and other answers met on the way go to `outras`.
  std::vector<json> respostas(std::string_view cmd, std::size_t n, std::chrono::seconds limite,
                              std::vector<json>* outras = nullptr) {
    std::vector<json> r;
    if (outras) {
      std::erase_if(*outras, [&](json& j) {
        if (r.size() == n || j.contains("evento") || j["cmd"] != cmd) return false;
        r.push_back(std::move(j));
        return true;
      });
    }
    while (r.size() < n) {
      auto l = driver_->linha(limite);
      if (!l) {
        ADD_FAILURE() << "answer " << r.size() + 1 << " of " << n << " to " << cmd << " not within " << limite.count()
                      << " s";
        break;
      }
      json j = json::parse(*l);
      if (!j.contains("evento") && j["cmd"] == cmd) r.push_back(std::move(j));
      else if (outras) outras->push_back(std::move(j));
    }
    return r;
  }
  // The positions of the first `n` items of the preview that get a thumbnail (a .jpg or .png
  // name), photos first, then WhatsApp.
  std::vector<std::uint64_t> com_miniatura(std::size_t n) {
    std::vector<std::uint64_t> v;
    for (const char* c : {"fotos", "whatsapp"}) {
      const json p = comando("previa", std::string(R"({"categoria":")") + c + R"(","inicio":0,"quantos":60})");
      for (const json& i : p["ok"]["itens"]) {
        const std::string nome = i.value("nome", "");
        if (v.size() < n && (nome.ends_with(".jpg") || nome.ends_with(".png"))) v.push_back(i["indice"]);
      }
    }
    EXPECT_EQ(v.size(), n);
    return v;
  }
  // How many files that get a thumbnail (a .jpg or .png name) the phone was asked to send.
  std::size_t recvs_de_imagens() const {
    std::size_t n = 0;
    for (const std::string& l : conectado_->celular().registro())
      if (l.starts_with("sync RECV ") && (l.ends_with(".jpg") || l.ends_with(".png"))) ++n;
    return n;
  }
  // Sends a miniatura for each of `indices`, all in one write.
  void pedir_miniaturas(const std::vector<std::uint64_t>& indices) {
    std::string linhas;
    for (const std::uint64_t i : indices) linhas += R"({"cmd":"miniatura","args":{"indice":)" + std::to_string(i) + "}}\n";
    driver_->escrever(linhas);
  }
  // Waits until the phone has logged more than `antes` lines beginning with `prefixo`.
  void esperar_no_celular(const std::string& prefixo, std::size_t antes) {
    const auto limite = std::chrono::steady_clock::now() + 60s;
    while (conectado_->celular().contar(prefixo) <= antes && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(10ms);
    EXPECT_GT(conectado_->celular().contar(prefixo), antes) << prefixo;
  }
  // A fresh phone of the sample tree behind a fresh server (the driver stopped first); with
  // `shell_v2`, its shell tells the commands' exit status.
  void trocar_de_celular(bool shell_v2 = false) {
    driver_.reset();
    conectado_.reset();
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
    auto config = teste::celular_de_exemplo(raiz_);
    config.shell_v2 = shell_v2;
    conectado_ = std::make_unique<teste::CelularConectado>(config);
    ASSERT_TRUE(conectado_->ok()) << conectado_->erros();
  }
  // Every file below `pasta`, relative, with its bytes.
  static std::map<std::string, std::string> arquivos_em(const fs::path& pasta) {
    std::map<std::string, std::string> m;
    if (fs::exists(pasta))
      for (const auto& e : fs::recursive_directory_iterator(pasta))
        if (e.is_regular_file()) m[fs::relative(e.path(), pasta).string()] = teste::ler_arquivo(e.path());
    return m;
  }

  // The independent checkers on a save of the sample phone in `pasta_salva`: pages, vCard,
  // sheets, the record and every listed SHA-256. The contacts and calls expected are the
  // sample's: the second contact and the calls only when they were read (`padaria`, `chamadas`).
  void conferir_salvamento(const fs::path& pasta_salva, bool padaria, bool chamadas) {
    EscritorJson j(2);
    j.abrir_objeto().campo("pasta", pasta_salva.string()).campo("separador", std::string(";"));
    j.campo("pasta_contatos", limpar_nome(nome(Categoria::Contatos)));
    j.chave("contatos").abrir_lista();
    j.abrir_objeto().campo("nome", "Ana Souza").chave("telefones").abrir_lista().texto("+55 11 98888-7777").fechar_lista();
    j.chave("emails").abrir_lista().texto("ana@exemplo.com").fechar_lista().chave("organizacao").nulo().fechar_objeto();
    if (padaria) {
      j.abrir_objeto().campo("nome", "Padaria \"Pão\"").chave("telefones").abrir_lista().texto("11 3333-4444").fechar_lista();
      j.chave("emails").abrir_lista().fechar_lista().campo("organizacao", "Padaria \"Pão\"").fechar_objeto();
    }
    j.fechar_lista().chave("chamadas").abrir_lista();
    if (chamadas) {
      j.abrir_objeto().campo("data", formatar_data_hora(Data(1700000500))).campo("tipo", traduzir("chamada-perdida"));
      j.campo("numero", "1133334444").chave("nome").nulo().campo("duracao_s", 0).fechar_objeto();
      j.abrir_objeto().campo("data", formatar_data_hora(Data(1700000400))).campo("tipo", traduzir("chamada-recebida"));
      j.campo("numero", "+5511988887777").campo("nome", "Ana Souza").campo("duracao_s", 65).fechar_objeto();
    }
    j.fechar_lista().fechar_objeto();
    const fs::path esperado = pasta_ / "esperado.json";
    std::ofstream(esperado) << j.saida();
    ASSERT_TRUE(fs::exists(teste::vnu_jar())) << "run scripts/dependencias.sh";
    const auto conferidos = teste::rodar_conferidores({esperado});
    ASSERT_TRUE(conferidos.has_value());
    EXPECT_TRUE(conferidos->ok()) << conferidos->saida;
  }

  // The items of each category in an analysis's summary.
  static std::map<std::string, std::uint64_t> itens_do_resumo(const json& analise) {
    std::map<std::string, std::uint64_t> itens;
    for (const json& l : analise["ok"]["resumo"]) itens[l["categoria"].get<std::string>()] = l["itens"].get<std::uint64_t>();
    return itens;
  }
  // The warnings of the lists `chaves` read in part for `causa`, then WhatsApp's notice.
  static json avisos_de_listas_incompletas(const std::vector<std::string>& chaves, const std::string& causa) {
    json avisos = json::array();
    for (const std::string& chave : chaves)
      avisos.push_back(
          {{"chave", chave}, {"texto", traduzir("aviso-android-" + chave + "-incompleto", {{"detalhe", causa}})}});
    avisos.push_back({{"chave", "whatsapp"}, {"texto", traduzir("aviso-android-whatsapp")}});
    return avisos;
  }

  fs::path raiz_;
  std::unique_ptr<teste::CelularConectado> conectado_;
  std::unique_ptr<teste::Processo> driver_;
  pelorin::teste::IdiomaGuardado idioma_{"pt-BR"};
};

TEST_F(AndroidPeloDriver, ListaAnalisaPreviaMiniaturaESalvaTudo) {
  const auto antes = arvore();
  iniciar();
  const json lista = comando("dispositivos");
  ASSERT_TRUE(lista.contains("ok")) << lista.dump();
  EXPECT_EQ(lista["ok"], json::parse("[{\"serial\":\"" + conectado_->serial() +
                                     "\",\"estado\":\"device\",\"modelo\":\"SM A525F\",\"produto\":\"a52qnsxx\"}]"));

  std::vector<json> eventos;
  const json analise = comando("analisar", escolha(), &eventos);
  ASSERT_TRUE(analise.contains("ok")) << analise.dump();
  const json& ok = analise["ok"];
  EXPECT_EQ(ok["fonte"], json::parse("{\"tipo\":\"android\",\"aparelho\":\"Samsung SM-A525F\",\"detalhe\":\"Android "
                                     "14\",\"data\":null,\"origem\":\"" + conectado_->serial() + "\"}"));
  // The expected summary, from the sample tree.
  auto tam = [](std::initializer_list<const char*> ps) {
    std::uint64_t n = 0;
    for (const char* p : ps) n += teste::bytes_de(p).size();
    return n;
  };
  struct Linha {
    const char* categoria;
    std::uint64_t itens, arquivos, bytes, apagados;
  };
  const Linha linhas[] = {
      {"fotos", 4, 4,
       tam({"/sdcard/DCIM/Camera/IMG_1.jpg", "/sdcard/DCIM/Camera/VID_2.mp4",
            "/sdcard/DCIM/Camera/.trashed-1700000000-IMG_0.jpg", "/sdcard/Pictures/Screenshots/tela it's.png"}),
       1},
      {"mensagens", 2, 0, 0, 0},
      {"whatsapp", 7, 7,
       tam({"/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Images/Sent/IMG-1.jpg",
            "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/solto.jpg",
            "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Documents/report.PDF",
            "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Documents/backup.7z",
            "/sdcard/Android/media/com.whatsapp/WhatsApp/Media/WhatsApp Voice Notes/PTT-1.opus",
            "/sdcard/Android/media/com.whatsapp.w4b/WhatsApp Business/Media/WhatsApp Business Images/IMG-B.jpg",
            "/sdcard/WhatsApp/Media/WhatsApp Audio/AUD-1.m4a"}),
       0},
      {"contatos", 2, 0, 0, 0},
      {"chamadas", 2, 0, 0, 0},
      {"gravacoes", 3, 3, tam({"/sdcard/Music/Recordings/Call/a.m4a", "/sdcard/Recordings/b.m4a", "/sdcard/Sounds/c.mp3"}),
       0},
      {"arquivos", 4, 4,
       tam({"/sdcard/Download/photo.JPG", "/sdcard/Download/1/2/3/4/5/6/7/8/fundo.txt", "/sdcard/Documents/contrato.pdf",
            "/sdcard/Documents/nome \xff\xfe.txt"}),
       0},
  };
  ASSERT_EQ(ok["resumo"].size(), std::size(linhas)) << ok.dump();
  for (std::size_t i = 0; i < std::size(linhas); ++i) {
    const json& l = ok["resumo"][i];
    SCOPED_TRACE(linhas[i].categoria);
    EXPECT_EQ(l["categoria"], linhas[i].categoria);
    EXPECT_EQ(l["nome"], traduzir(std::string("cat-") + linhas[i].categoria));
    EXPECT_EQ(l["itens"], linhas[i].itens);
    EXPECT_EQ(l["arquivos"], linhas[i].arquivos);
    EXPECT_EQ(l["bytes"], linhas[i].bytes);
    EXPECT_EQ(l["apagados"], linhas[i].apagados);
  }
  EXPECT_EQ(ok["avisos"], json::parse("[{\"chave\":\"whatsapp\",\"texto\":" + json_texto(traduzir("aviso-android-whatsapp")) + "}]"));
  ASSERT_FALSE(eventos.empty());
  EXPECT_EQ(eventos.front(), json::parse("{\"evento\":\"lendo\",\"dados\":\"/sdcard/DCIM\"}"));

  // Preview and thumbnails.
  const json fotos = comando("previa", R"({"categoria":"fotos","inicio":0,"quantos":60})");
  ASSERT_TRUE(fotos.contains("ok")) << fotos.dump();
  EXPECT_EQ(fotos["ok"]["total"], 4);
  std::optional<std::uint64_t> img1, video;
  for (const json& item : fotos["ok"]["itens"]) {
    if (item["nome"] == "IMG_1.jpg") img1 = item["indice"];
    if (item["nome"] == "VID_2.mp4") video = item["indice"];
    if (item["nome"] == "IMG_0.jpg") {
      EXPECT_EQ(item["apagado"], true);
    }
  }
  ASSERT_TRUE(img1 && video);
  EXPECT_EQ(comando("miniatura", "{\"indice\":" + std::to_string(*img1) + "}")["ok"],
            "data:image/jpeg;base64," + teste::base64_de_referencia(teste::bytes_de("/sdcard/DCIM/Camera/IMG_1.jpg")));
  EXPECT_EQ(comando("miniatura", "{\"indice\":" + std::to_string(*video) + "}")["ok"], nullptr);
  const json conversas = comando("previa", R"({"categoria":"mensagens","inicio":0,"quantos":60})");
  EXPECT_EQ(conversas["ok"]["itens"][1]["titulo"], "Ana Souza") << conversas.dump();

  // Every category saved.
  const fs::path destino = pasta_ / "Salvos";
  const json salvo = comando("salvar", "{\"categorias\":[\"fotos\",\"mensagens\",\"whatsapp\",\"contatos\",\"chamadas\","
                                       "\"gravacoes\",\"arquivos\"],\"destino\":" + json_texto(destino.string()) + "}");
  ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
  EXPECT_EQ(salvo["ok"]["problemas"], json::array()) << salvo.dump();
  const fs::path pasta_salva = salvo["ok"]["pasta"].get<std::string>();

  // Every copied file is one of the phone's, byte for byte, and was checked on the phone.
  std::ifstream rf(pasta_salva / "relatorio.json");
  const json registro = json::parse(rf);
  std::set<std::string> do_celular;
  for (const auto& [caminho, bytes] : antes)
    if (caminho.find("/sdcard/") != std::string::npos) do_celular.insert(sha256_hex(bytes));
  std::size_t copiados = 0;
  for (const json& a : registro["arquivos"]) {
    if (!a["conferido_na_origem"].get<bool>()) continue;
    ++copiados;
    EXPECT_TRUE(do_celular.count(a["sha256"].get<std::string>())) << a.dump();
  }
  EXPECT_EQ(copiados, 4u + 7u + 3u + 4u);

  // The independent checkers: pages, vCard, sheets, the record and every listed SHA-256.
  conferir_salvamento(pasta_salva, true, true);

  driver_->fechar_entrada();
  EXPECT_EQ(driver_->esperar(60s), 0);
  EXPECT_EQ(arvore(), antes);
  EXPECT_EQ(conectado_->celular().pedidos_que_nao_leem(), std::vector<std::string>{});
}

TEST_F(AndroidPeloDriver, CelularQueSomeDaCodigoAdbECancelarDaCancelado) {
  iniciar();
  // An analysis that works, so there is an open source for the failures to leave alone.
  teste::CelularFalso& celular = conectado_->celular();
  ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));

  std::vector<json> eventos;
  celular.atrasar_lists(150ms);
  driver_->escrever("{\"cmd\":\"analisar\",\"args\":" + escolha() + "}\n");
  auto primeira = driver_->linha(60s);  // the first `lendo` goes out at once
  ASSERT_TRUE(primeira.has_value());
  EXPECT_EQ(json::parse(*primeira), json::parse("{\"evento\":\"lendo\",\"dados\":\"/sdcard/DCIM\"}"));
  driver_->escrever("{\"cmd\":\"cancelar\"}\n");
  const json cancelada = resposta_ao_cancelar();
  EXPECT_EQ(cancelada["erro"]["codigo"], "cancelado") << cancelada.dump();
  EXPECT_EQ(cancelada["erro"]["mensagem"], traduzir("erro-cancelado"));

  celular.atrasar_lists(0ms);
  celular.desligar_apos_lists(celular.contar("sync LIST") + 4);
  const json caiu = comando("analisar", escolha());
  EXPECT_EQ(caiu["erro"]["codigo"], "adb") << caiu.dump();
  EXPECT_TRUE(caiu["erro"]["mensagem"].get<std::string>().starts_with(traduzir("erro-adb", {{"detalhe", ""}})))
      << caiu.dump();
  // The open source is still the first analysis.
  EXPECT_EQ(comando("previa", R"({"categoria":"fotos","inicio":0,"quantos":1})")["ok"]["total"], 4);
  // And the phone is gone from the list.
  const json lista = comando("dispositivos");
  ASSERT_TRUE(lista.contains("ok")) << lista.dump();
  for (const json& d : lista["ok"]) EXPECT_NE(d["estado"], "device") << d.dump();
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
}

TEST_F(AndroidPeloDriver, RespostasQuebradasDaoAvisosEOProgramaSegue) {
  teste::CelularFalso& celular = conectado_->celular();
  celular.cortar_list_em("/sdcard/DCIM/Camera");
  // Cut at the program's own bound of entries.
  celular.list_sem_fim_em("/sdcard/Documents");
  celular.acrescentar_na_list("/sdcard/Download", "1/..", 040755);
  celular.mudar_consulta("content://sms",
                         "Row: 0 thread_id=1, address=+5511988887777, date=1700000100000, type=1, body=Oi\n"
                         "Error while accessing provider:sms\n"
                         "java.lang.IllegalStateException: Couldn't read row 1, col 0 from CursorWindow.\n");
  iniciar();
  const json analise = comando("analisar", escolha());
  ASSERT_TRUE(analise.contains("ok")) << analise.dump();
  const json& ok = analise["ok"];
  auto aviso = [](const std::string& chave, const std::string& texto) {
    return json{{"chave", chave}, {"texto", texto}};
  };
  EXPECT_EQ(ok["avisos"], json::array({aviso("aviso-android-pasta-ilegivel",
                                             traduzir("aviso-android-pasta-ilegivel",
                                                      {{"n", 2}, {"pasta", "/sdcard/DCIM/Camera"}})),
                                       aviso("mensagens", traduzir("aviso-android-mensagens")),
                                       aviso("whatsapp", traduzir("aviso-android-whatsapp"))}));
  std::map<std::string, std::uint64_t> itens;
  for (const json& l : ok["resumo"]) itens[l["categoria"].get<std::string>()] = l["itens"].get<std::uint64_t>();
  EXPECT_EQ(itens["fotos"], 1u);      // the screenshot; the camera folder is lost
  EXPECT_EQ(itens["mensagens"], 1u);  // the conversation of the row read
  EXPECT_EQ(itens["arquivos"], 2u);   // photo.JPG and fundo.txt once each; Documents is lost

  // The program goes on answering, and ends cleanly.
  const json fotos = comando("previa", R"({"categoria":"fotos","inicio":0,"quantos":60})");
  ASSERT_TRUE(fotos.contains("ok")) << fotos.dump();
  EXPECT_EQ(fotos["ok"]["total"], 1);
  EXPECT_TRUE(comando("dispositivos").contains("ok"));
  driver_->fechar_entrada();
  EXPECT_EQ(driver_->esperar(60s), 0);
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
}

// Copies that do not match their listed size (bytes without end, fewer, more): each item gets
// the problem of a file that changed, no partial copy is left, the save answers within its
// bound and the program goes on.
TEST_F(AndroidPeloDriver, CopiasQueNaoBatemComOTamanhoListado) {
  teste::CelularFalso& celular = conectado_->celular();
  const std::string tela = "/sdcard/Pictures/Screenshots/tela it's.png";
  celular.recv_sem_fim_em("/sdcard/DCIM/Camera/IMG_1.jpg");
  celular.trocar_recv_em("/sdcard/DCIM/Camera/VID_2.mp4", "abc");
  celular.trocar_recv_em(tela, teste::bytes_de(tela) + "mais");
  const auto antes = arvore();
  iniciar();
  ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
  const fs::path destino = pasta_ / "Salvos";
  const auto inicio = std::chrono::steady_clock::now();
  const json salvo = comando("salvar", pedido_salvar(destino, R"(["fotos"])"));
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 120s);
  ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
  const std::string mudou = traduzir("problema-sha-origem");
  std::multiset<std::pair<std::string, std::string>> problemas;
  for (const json& p : salvo["ok"]["problemas"]) problemas.emplace(p["item"], p["motivo"]);
  EXPECT_EQ(problemas, (std::multiset<std::pair<std::string, std::string>>{
                           {"IMG_1.jpg", mudou}, {"VID_2.mp4", mudou}, {"tela it's.png", mudou}}));
  // The trash photo is the only copy: whole, under its own name.
  const fs::path pasta_salva = salvo["ok"]["pasta"].get<std::string>();
  std::map<std::string, std::string> copias;
  for (const auto& [rel, bytes] : arquivos_em(pasta_salva))
    if (rel.find('/') != std::string::npos) copias[fs::path(rel).filename().string()] = bytes;
  EXPECT_EQ(copias, (std::map<std::string, std::string>{
                        {"IMG_0.jpg", teste::bytes_de("/sdcard/DCIM/Camera/.trashed-1700000000-IMG_0.jpg")}}));
  terminar(antes);
}

// A save held by the phone (a file listed at 4 GiB whose bytes never end; a phone silent after
// the analysis, whose reads wait 120 s each) is cancelled within seconds: nothing partial is
// left, the program goes on answering and ends cleanly, the phone is unchanged.
TEST_F(AndroidPeloDriver, CancelarSalvamentoPresoNoCelular) {
  for (const bool calado : {false, true}) {
    SCOPED_TRACE(calado ? "celular calado" : "copia sem fim");
    if (calado) {
      ASSERT_NO_FATAL_FAILURE(trocar_de_celular());
    }
    teste::CelularFalso& celular = conectado_->celular();
    const std::string grande = "/sdcard/DCIM/Camera/grande.jpg";
    if (!calado) {
      celular.acrescentar_na_list("/sdcard/DCIM/Camera", "grande.jpg", 0100644, 0xFFFFFFFFu);
      celular.recv_sem_fim_em(grande);
    }
    const auto antes = arvore();
    iniciar();
    ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
    if (calado) celular.emudecer();
    const fs::path destino = pasta_ / (calado ? "Calado" : "SemFim");
    std::uint64_t ao_cancelar = 0;
    const json salvo = cancelar_apos("salvar", pedido_salvar(destino, R"(["fotos"])"),
                                     calado ? "sync RECV" : "sync RECV " + grande, 1,
                                     [&] { ao_cancelar = celular.enviados_sem_fim(); });
    EXPECT_EQ(salvo, json::parse(R"({"cmd":"salvar","erro":)" + json_texto(traduzir("erro-cancelado")) + "}"));
    // What was in flight when cancelar was sent, not the 4 GiB listed.
    EXPECT_LT(celular.enviados_sem_fim() - ao_cancelar, std::uint64_t{256} << 20);
    // What was saved before is whole: every file is one of the phone's.
    const std::set<std::string> do_celular = conteudos(antes);
    for (const auto& [rel, bytes] : arquivos_em(destino)) EXPECT_TRUE(do_celular.count(bytes)) << rel;
    terminar(antes);
  }
}

// A shell answer that trickles (the SMS query prints a byte every 5 s, so no read ever waits
// out its time-out) is cancelled within seconds, and the program goes on.
TEST_F(AndroidPeloDriver, CancelarAnaliseComRespostaQueGoteja) {
  teste::CelularFalso& celular = conectado_->celular();
  celular.gotejar_shell("content query --uri content://sms ", 5s);
  iniciar();
  const json analise = cancelar_apos("analisar", escolha(), "servico shell:content query --uri content://sms ");
  EXPECT_EQ(analise["erro"]["codigo"], "cancelado") << analise.dump();
  EXPECT_TRUE(comando("dispositivos").contains("ok"));
  driver_->fechar_entrada();
  EXPECT_EQ(driver_->esperar(60s), 0);
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
}

// A file stuck on a phone that still answers (its RECV answered by DATA blocks of length 0
// without end, or never answered; the driver's read time-out made 2 s): its thumbnail answers
// none, and the save answers with that file's problem alone, saying the phone did not answer
// for it, every other file copied whole; each within its bound, nothing partial or empty left,
// the program goes on answering and ends cleanly, the phone unchanged.
TEST_F(AndroidPeloDriver, ArquivoPresoNoCelularQueResponde) {
  const std::string img1 = "/sdcard/DCIM/Camera/IMG_1.jpg";
  for (const bool vazio : {true, false}) {
    SCOPED_TRACE(vazio ? "blocos vazios sem fim" : "leitura sem resposta");
    trocar_de_celular();
    teste::CelularFalso& celular = conectado_->celular();
    if (vazio) celular.recv_vazio_sem_fim_em(img1);
    else celular.calar_recv_em(img1);
    const auto antes = arvore();
    iniciar(2000ms);
    ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
    const json fotos = comando("previa", R"({"categoria":"fotos","inicio":0,"quantos":60})");
    std::optional<std::uint64_t> indice;
    for (const json& item : fotos["ok"]["itens"])
      if (item["nome"] == "IMG_1.jpg") indice = item["indice"];
    ASSERT_TRUE(indice) << fotos.dump();
    ASSERT_EQ(comando_em(60s, "miniatura", "{\"indice\":" + std::to_string(*indice) + "}"),
              json::parse(R"({"cmd":"miniatura","ok":null})"));
    EXPECT_EQ(celular.contar("sync RECV " + img1), 1u);

    const fs::path destino = pasta_ / "Salvos" / (vazio ? "vazio" : "calado");
    const json salvo = comando_em(60s, "salvar", pedido_salvar(destino, R"(["fotos"])"));
    ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
    EXPECT_EQ(salvo["ok"]["problemas"],
              json::array({{{"item", "IMG_1.jpg"},
                            {"motivo", traduzir("problema-origem-ilegivel", {{"detalhe", traduzir("adb-pedido-calado")}})}}}));
    // Whole copies of the phone's files, and those only; no file left empty.
    const std::set<std::string> do_celular = conteudos(antes);
    std::size_t copias = 0;
    for (const auto& [rel, bytes] : arquivos_em(destino)) {
      EXPECT_FALSE(bytes.empty()) << rel;
      if (rel.ends_with(".json") || rel.ends_with(".html")) continue;
      ++copias;
      EXPECT_TRUE(do_celular.count(bytes)) << rel;
      EXPECT_NE(fs::path(rel).filename(), "IMG_1.jpg") << rel;
    }
    EXPECT_EQ(copias, 3u);
    EXPECT_EQ(celular.contar("sync RECV " + img1), 2u);
    terminar(antes);
  }
}

// A phone that recovers is asked again: what one command found is not the next one's (read
// time-out made 2 s).
//  - Thumbnails of three photos whose files are stuck answer null, each after its own question
//    to the phone, and a thumbnail after them still gets its picture. The phone then recovers,
//    but for the first photo of the save: the save loses that photo alone, saying the phone did
//    not answer for it, and copies the others whole.
//  - A save of a phone gone silent loses every photo, each saying the phone stopped answering.
//    The phone then answers again: the next save asks it first and copies every photo whole.
TEST_F(AndroidPeloDriver, CelularQueVoltaEPerguntadoDeNovo) {
  const json nada = json::parse(R"({"cmd":"miniatura","ok":null})");
  auto problema = [](const std::string& item, const std::string& detalhe) {
    return json{{"item", item}, {"motivo", traduzir("problema-origem-ilegivel", {{"detalhe", traduzir(detalhe)}})}};
  };
  for (const bool miniaturas : {true, false}) {
    SCOPED_TRACE(miniaturas ? "miniaturas presas, depois o salvamento" : "salvamento mudo, depois outro");
    ASSERT_NO_FATAL_FAILURE(trocar_de_celular());
    teste::CelularFalso& celular = conectado_->celular();
    const auto antes = arvore();
    iniciar(2000ms);
    ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
    // The photos by their place in the analysis, which is the save's order; each name's file.
    const json fotos = comando("previa", R"({"categoria":"fotos","inicio":0,"quantos":60})");
    std::map<std::uint64_t, std::string> nome_em;
    for (const json& i : fotos["ok"]["itens"]) nome_em[i["indice"]] = i["nome"];
    ASSERT_EQ(nome_em.size(), 4u) << fotos.dump();
    auto origem = [&](const std::string& nome) {
      for (const auto& [caminho, bytes] : antes) {
        const std::string arquivo = fs::path(caminho).filename().string();
        if (arquivo == nome || (arquivo.starts_with(".trashed-") && arquivo.ends_with("-" + nome)))
          return caminho.substr(raiz_.string().size());
      }
      ADD_FAILURE() << nome;
      return std::string();
    };
    const std::string primeira = nome_em.begin()->second;
    const fs::path destino = pasta_ / "Salvos" / (miniaturas ? "miniaturas" : "mudo");
    if (miniaturas) {
      const std::vector<std::uint64_t> indices = com_miniatura(4);
      std::map<std::uint64_t, std::string> origem_de;
      for (const json& c : {fotos, comando("previa", R"({"categoria":"whatsapp","inicio":0,"quantos":60})")})
        for (const json& i : c["ok"]["itens"]) origem_de[i["indice"]] = origem(i["nome"]);
      for (std::size_t i = 0; i < 3; ++i) celular.calar_recv_em(origem_de[indices[i]]);
      for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(comando_em(60s, "miniatura", "{\"indice\":" + std::to_string(indices[i]) + "}"), nada);
      const json quarta = comando_em(60s, "miniatura", "{\"indice\":" + std::to_string(indices[3]) + "}");
      EXPECT_TRUE(quarta["ok"].is_string() && quarta["ok"].get<std::string>().starts_with("data:image/")) << quarta.dump();
      const auto registro = celular.registro();
      EXPECT_EQ(std::count(registro.begin(), registro.end(), "sync STAT /"), 3);
      for (std::size_t i = 0; i < 3; ++i) celular.soltar_recv_em(origem_de[indices[i]]);
      celular.calar_recv_em(origem(primeira));
    } else {
      celular.emudecer();
      const json mudo = comando_em(60s, "salvar", pedido_salvar(destino / "mudo", R"(["fotos"])"));
      ASSERT_TRUE(mudo.contains("ok")) << mudo.dump();
      json esperados = json::array();
      for (const auto& [indice, nome] : nome_em) esperados.push_back(problema(nome, "adb-celular-calado"));
      EXPECT_EQ(mudo["ok"]["problemas"], esperados);
      celular.falar();
    }
    const std::size_t visto = celular.registro().size();
    const json salvo = comando_em(60s, "salvar", pedido_salvar(destino / "depois", R"(["fotos"])"));
    ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
    EXPECT_EQ(salvo["ok"]["problemas"],
              miniaturas ? json::array({problema(primeira, "adb-pedido-calado")}) : json::array());
    // Whole copies of the phone's files, the photo still stuck excepted.
    const std::set<std::string> do_celular = conteudos(antes);
    std::size_t copias = 0;
    for (const auto& [rel, bytes] : arquivos_em(destino / "depois")) {
      if (rel.ends_with(".json") || rel.ends_with(".html")) continue;
      ++copias;
      EXPECT_TRUE(do_celular.count(bytes)) << rel;
    }
    EXPECT_EQ(copias, miniaturas ? 3u : 4u);
    if (!miniaturas) {
      // Asked first: the question comes before the save's first file.
      const auto registro = celular.registro();
      const auto inicio = registro.begin() + static_cast<std::ptrdiff_t>(visto);
      const auto pergunta = std::find(inicio, registro.end(), "sync STAT /");
      const auto recv = std::find_if(inicio, registro.end(), [](const auto& l) { return l.starts_with("sync RECV "); });
      EXPECT_LT(pergunta, recv);
    }
    terminar(antes);
  }
}

// The contacts query accepted and never answered while the rest of the phone answers (read
// time-out made 2 s): the analysis answers within its bound with every file found, the
// messages and calls, and one warning for the contacts saying the phone did not answer that
// request; the files it found are then saved whole.
TEST_F(AndroidPeloDriver, ConsultaCaladaNaoPerdeAAnalise) {
  teste::CelularFalso& celular = conectado_->celular();
  celular.calar_shell("content query --uri content://com.android.contacts/data ");
  const auto antes = arvore();
  iniciar(2000ms);
  const json analise = comando_em(60s, "analisar", escolha());
  ASSERT_TRUE(analise.contains("ok")) << analise.dump();
  std::map<std::string, std::uint64_t> itens;
  for (const json& l : analise["ok"]["resumo"]) itens[l["categoria"].get<std::string>()] = l["itens"].get<std::uint64_t>();
  // No contacts: their category is not in the summary.
  EXPECT_EQ(itens, (std::map<std::string, std::uint64_t>{
                       {"fotos", 4}, {"mensagens", 2}, {"whatsapp", 7}, {"chamadas", 2}, {"gravacoes", 3}, {"arquivos", 4}}));
  const json avisos = json::array(
      {{{"chave", "contatos"},
        {"texto", traduzir("aviso-android-contatos-incompleto", {{"detalhe", traduzir("adb-pedido-calado")}})}},
       {{"chave", "whatsapp"}, {"texto", traduzir("aviso-android-whatsapp")}}});
  EXPECT_EQ(analise["ok"]["avisos"], avisos);
  EXPECT_EQ(celular.contar("servico shell:content query --uri content://sms "), 1u);
  EXPECT_EQ(celular.contar("servico shell:content query --uri content://call_log"), 1u);
  EXPECT_EQ(celular.contar("servico shell:command -v sha256sum"), 1u);

  const fs::path destino = pasta_ / "Salvos";
  const json salvo = comando_em(60s, "salvar", pedido_salvar(destino, R"(["fotos","gravacoes"])"));
  ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
  EXPECT_EQ(salvo["ok"]["problemas"], json::array()) << salvo.dump();
  EXPECT_EQ(salvo["ok"]["arquivos"], 4 + 3) << salvo.dump();
  const std::set<std::string> do_celular = conteudos(antes);
  for (const auto& [rel, bytes] : arquivos_em(destino)) {
    if (!rel.ends_with(".json") && !rel.ends_with(".html")) {
      EXPECT_TRUE(do_celular.count(bytes)) << rel;
    }
  }
  terminar(antes);
}

// An answer of the phone cut by its going (unplugged as it printed its contacts, or killed as
// it printed its call log): the analysis keeps only what was seen whole before the cut, says
// the phone went away for that list and for those it could no longer ask, and the save writes
// the vCard, sheets and pages of what was kept: no cut value in any of them, every listed file
// whole (the independent checkers), and each file of the phone, gone, a problem.
TEST_F(AndroidPeloDriver, RespostaCortadaNaoChegaAoSalvamento) {
  const auto exemplo = teste::celular_de_exemplo(pasta_ / "molde");
  const std::string& contatos = exemplo.consultas.at("content://com.android.contacts/data");
  const std::string& chamadas = exemplo.consultas.at("content://call_log/calls");
  struct Caso {
    const char* nome;
    std::string comando;
    std::size_t bytes;
    bool matar;
    std::string cortado;  // the cut value, found nowhere in the save (empty: none to look for)
    std::vector<std::string> incompletos;
    std::map<std::string, std::uint64_t> itens;
    bool padaria;  // the second contact was seen whole
  };
  const Caso casos[] = {
      {"contatos cortados num numero", "content query --uri content://com.android.contacts/data ",
       contatos.find("11 3333") + 5, false, "11 33", {"contatos", "mensagens", "chamadas"},
       {{"fotos", 4}, {"whatsapp", 7}, {"contatos", 1}, {"gravacoes", 3}, {"arquivos", 4}}, false},
      {"chamadas cortadas na primeira linha", "content query --uri content://call_log/calls ",
       chamadas.find("date=") + 9, true, "", {"chamadas"},
       {{"fotos", 4}, {"mensagens", 2}, {"whatsapp", 7}, {"contatos", 2}, {"gravacoes", 3}, {"arquivos", 4}}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    trocar_de_celular();
    teste::CelularFalso& celular = conectado_->celular();
    celular.cortar_shell_em(c.comando, c.bytes, c.matar);
    const auto antes = arvore();
    iniciar(2000ms);
    const json analise = comando_em(60s, "analisar", escolha());
    ASSERT_TRUE(analise.contains("ok")) << analise.dump();
    EXPECT_TRUE(celular.desligado());
    std::map<std::string, std::uint64_t> itens;
    for (const json& l : analise["ok"]["resumo"]) itens[l["categoria"].get<std::string>()] = l["itens"].get<std::uint64_t>();
    EXPECT_EQ(itens, c.itens);
    json avisos = json::array();
    for (const std::string& chave : c.incompletos)
      avisos.push_back({{"chave", chave},
                        {"texto", traduzir("aviso-android-" + chave + "-incompleto",
                                           {{"detalhe", traduzir("adb-celular-saiu")}})}});
    avisos.push_back({{"chave", "whatsapp"}, {"texto", traduzir("aviso-android-whatsapp")}});
    EXPECT_EQ(analise["ok"]["avisos"], avisos);

    const fs::path destino = pasta_ / "Salvos" / c.nome;
    const json salvo = comando_em(60s, "salvar", pedido_salvar(destino, R"(["fotos","mensagens","contatos","chamadas"])"));
    ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
    // The phone is gone: each of its photos is a problem, and nothing of them is left.
    std::set<std::string> com_problema;
    for (const json& p : salvo["ok"]["problemas"]) com_problema.insert(p["item"].get<std::string>());
    EXPECT_EQ(com_problema, (std::set<std::string>{"IMG_1.jpg", "VID_2.mp4", "IMG_0.jpg", "tela it's.png"}))
        << salvo.dump();
    const fs::path pasta_salva = salvo["ok"]["pasta"].get<std::string>();
    for (const auto& [rel, bytes] : arquivos_em(pasta_salva)) {
      EXPECT_TRUE(rel.ends_with(".json") || rel.ends_with(".html") || rel.ends_with(".vcf") || rel.ends_with(".csv"))
          << rel;
      if (!c.cortado.empty()) EXPECT_EQ(bytes.find(c.cortado), std::string::npos) << rel;
    }

    // The independent checkers: the vCard and sheets hold exactly what was seen whole.
    conferir_salvamento(pasta_salva, c.padaria, false);
    terminar(antes);
  }
}

// A sound phone answers the same through the driver whether or not its shell tells the exit
// status: the same summary, warnings and previews of its contacts, conversations and calls,
// and the same vCard and sheets, which pass the independent checkers.
TEST_F(AndroidPeloDriver, CelularComESemShellV2SalvaOMesmo) {
  std::optional<json> antes_json;
  std::map<std::string, std::string> arquivos_antes;
  for (const bool shell_v2 : {false, true}) {
    SCOPED_TRACE(shell_v2 ? "shell_v2" : "shell");
    trocar_de_celular(shell_v2);
    const auto antes = arvore();
    iniciar();
    const json analise = comando("analisar", escolha());
    ASSERT_TRUE(analise.contains("ok")) << analise.dump();
    json visto = {{"resumo", analise["ok"]["resumo"]}, {"avisos", analise["ok"]["avisos"]}};
    for (const char* c : {"contatos", "mensagens", "chamadas"})
      visto[c] = comando("previa", std::string(R"({"categoria":")") + c + R"(","inicio":0,"quantos":60})");
    EXPECT_EQ(visto["avisos"].size(), 1u) << visto["avisos"].dump();  // only WhatsApp's notice
    if (!antes_json) antes_json = visto;
    EXPECT_EQ(visto, *antes_json);
    const auto& celular = conectado_->celular();
    EXPECT_EQ(celular.contar("servico shell,v2,raw:content query"), shell_v2 ? 3u : 0u);
    EXPECT_EQ(celular.contar("servico shell:content query"), shell_v2 ? 0u : 3u);

    const json salvo = comando("salvar", pedido_salvar(pasta_ / "Salvos" / (shell_v2 ? "v2" : "antigo"),
                                                       R"(["mensagens","contatos","chamadas"])"));
    ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
    EXPECT_EQ(salvo["ok"]["problemas"], json::array()) << salvo.dump();
    const fs::path pasta_salva = salvo["ok"]["pasta"].get<std::string>();
    std::map<std::string, std::string> arquivos;
    for (const auto& [rel, bytes] : arquivos_em(pasta_salva))
      if (rel.ends_with(".vcf") || rel.ends_with(".csv")) arquivos[rel] = bytes;
    EXPECT_EQ(arquivos.size(), 3u);  // the vCard and the two sheets
    if (arquivos_antes.empty()) arquivos_antes = arquivos;
    EXPECT_EQ(arquivos, arquivos_antes);
    conferir_salvamento(pasta_salva, true, true);
    terminar(antes);
  }
}

// On a phone whose shell tells the exit status, a query killed in the middle of its answer
// (status 137) while the phone stays: the list keeps only the rows seen whole before the kill,
// its warning says the phone stopped the command, the other lists are read whole, and the save
// writes no cut value in the vCard, the sheets or the pages while every file of the phone is
// saved whole. Killed inside a number, the contact of that number is lost, not half kept;
// inside a message, that message; at the start of the call log's only row, no phantom call
// without number or date. A phone that leaves before the status is cut all the same.
TEST_F(AndroidPeloDriver, ComandoInterrompidoNaoChegaAoSalvamento) {
  const auto exemplo = teste::celular_de_exemplo(pasta_ / "molde");
  const std::string& contatos = exemplo.consultas.at("content://com.android.contacts/data");
  const std::string& sms = exemplo.consultas.at("content://sms");
  const std::string& chamadas = exemplo.consultas.at("content://call_log/calls");
  struct Caso {
    const char* nome;
    std::string comando;
    std::size_t bytes;
    bool saiu;             // the phone leaves before the status (else it stays: the command is killed)
    std::string cortado;   // the cut value, found nowhere in the save
    std::vector<std::string> incompletos;
    std::map<std::string, std::uint64_t> itens;
    bool padaria, com_chamadas;  // the second contact, and the calls, were seen whole
  };
  const std::map<std::string, std::uint64_t> arquivos = {
      {"fotos", 4}, {"whatsapp", 7}, {"gravacoes", 3}, {"arquivos", 4}};
  auto com = [&](std::map<std::string, std::uint64_t> listas) {
    listas.insert(arquivos.begin(), arquivos.end());
    return listas;
  };
  const Caso casos[] = {
      {"contatos mortos num numero", "content query --uri content://com.android.contacts/data ",
       contatos.find("11 3333") + 5, false, "11 33", {"contatos"},
       com({{"mensagens", 2}, {"contatos", 1}, {"chamadas", 2}}), false, true},
      {"sms morto num texto", "content query --uri content://sms ", sms.find("Tudo! E v") + 9, false, "Tudo! E v",
       {"mensagens"}, com({{"mensagens", 1}, {"contatos", 2}, {"chamadas", 2}}), true, true},
      {"chamadas mortas no inicio da linha", "content query --uri content://call_log/calls ",
       chamadas.find("number=") + 7, false, "", {"chamadas"}, com({{"mensagens", 2}, {"contatos", 2}}), true, false},
      {"celular saiu antes do estado", "content query --uri content://com.android.contacts/data ",
       contatos.find("11 3333") + 5, true, "11 33", {"contatos", "mensagens", "chamadas"},
       {{"fotos", 4}, {"whatsapp", 7}, {"contatos", 1}, {"gravacoes", 3}, {"arquivos", 4}}, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    trocar_de_celular(true);
    teste::CelularFalso& celular = conectado_->celular();
    if (c.saiu) celular.cortar_shell_em(c.comando, c.bytes);
    else celular.matar_shell_em(c.comando, c.bytes);
    const auto antes = arvore();
    iniciar(2000ms);
    const json analise = comando_em(60s, "analisar", escolha());
    ASSERT_TRUE(analise.contains("ok")) << analise.dump();
    EXPECT_EQ(celular.desligado(), c.saiu);
    EXPECT_EQ(itens_do_resumo(analise), c.itens);
    const std::string causa = traduzir(c.saiu ? "adb-celular-saiu" : "adb-comando-interrompido");
    EXPECT_EQ(analise["ok"]["avisos"], avisos_de_listas_incompletas(c.incompletos, causa));

    const std::string categorias = R"(["fotos","mensagens","contatos","chamadas"])";
    const json salvo = comando_em(60s, "salvar", pedido_salvar(pasta_ / "Salvos" / c.nome, categorias));
    ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
    std::set<std::string> com_problema;
    for (const json& p : salvo["ok"]["problemas"]) com_problema.insert(p["item"].get<std::string>());
    // A phone that stays gives every photo; one that left, none.
    const std::set<std::string> perdidas =
        c.saiu ? std::set<std::string>{"IMG_1.jpg", "VID_2.mp4", "IMG_0.jpg", "tela it's.png"} : std::set<std::string>{};
    EXPECT_EQ(com_problema, perdidas) << salvo.dump();
    const std::set<std::string> do_celular = conteudos(antes);
    const fs::path pasta_salva = salvo["ok"]["pasta"].get<std::string>();
    std::size_t fotos = 0;
    for (const auto& [rel, bytes] : arquivos_em(pasta_salva)) {
      if (!c.cortado.empty()) {
        EXPECT_EQ(bytes.find(c.cortado), std::string::npos) << rel;
      }
      if (rel.ends_with(".json") || rel.ends_with(".html") || rel.ends_with(".vcf") || rel.ends_with(".csv")) continue;
      ++fotos;
      EXPECT_TRUE(do_celular.count(bytes)) << rel;
    }
    EXPECT_EQ(fotos, c.saiu ? 0u : 4u);
    conferir_salvamento(pasta_salva, c.padaria, c.com_chamadas);
    terminar(antes);
  }
}

// A NUL inside a contact's name and an SMS text: the analysis keeps the text around it, and
// the save's vCard, sheet and conversation page hold U+FFFD in its place, never a NUL byte.
TEST_F(AndroidPeloDriver, NulNoContatoENoSms) {
  teste::CelularFalso& celular = conectado_->celular();
  using namespace std::string_literals;
  const std::string nome = "Ana\0<b>negrito</b>"s;
  const std::string corpo = "Oi\0<i>tudo</i> bem"s;
  celular.mudar_consulta("content://com.android.contacts/data",
                         "Row: 0 contact_id=1, mimetype=vnd.android.cursor.item/name, data1=" + nome + "\n"
                         "Row: 1 contact_id=1, mimetype=vnd.android.cursor.item/phone_v2, data1=+55 11 98888-7777\n");
  celular.mudar_consulta("content://sms", "Row: 0 thread_id=1, address=+5511988887777, date=1700000100000, type=1, body=" +
                                              corpo + "\n");
  iniciar();
  ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
  const json contatos = comando("previa", R"({"categoria":"contatos","inicio":0,"quantos":60})");
  ASSERT_EQ(contatos["ok"]["itens"].size(), 1u) << contatos.dump();
  EXPECT_EQ(contatos["ok"]["itens"][0]["nome"], nome);
  const json conversas = comando("previa", R"({"categoria":"mensagens","inicio":0,"quantos":60})");
  ASSERT_EQ(conversas["ok"]["itens"].size(), 1u) << conversas.dump();
  EXPECT_EQ(conversas["ok"]["itens"][0]["titulo"], nome);
  EXPECT_EQ(conversas["ok"]["itens"][0]["trecho"], corpo);

  const fs::path destino = pasta_ / "Salvos";
  const json salvo = comando("salvar", pedido_salvar(destino, R"(["contatos","mensagens"])"));
  ASSERT_TRUE(salvo.contains("ok")) << salvo.dump();
  EXPECT_EQ(salvo["ok"]["problemas"], json::array()) << salvo.dump();
  const std::string F = "\xEF\xBF\xBD";  // U+FFFD
  std::map<std::string, std::size_t> com_o_texto;  // files holding the text, by extension
  for (const auto& [rel, bytes] : arquivos_em(destino)) {
    EXPECT_EQ(bytes.find('\0'), std::string::npos) << rel;
    const std::string ext = fs::path(rel).extension().string();
    if (bytes.find("Ana" + F + "<b>negrito</b>") != std::string::npos ||
        bytes.find("Ana" + F + "&lt;b&gt;negrito&lt;/b&gt;") != std::string::npos)
      ++com_o_texto[ext + " nome"];
    if (bytes.find("Oi" + F + "&lt;i&gt;tudo&lt;/i&gt; bem") != std::string::npos) ++com_o_texto[ext + " sms"];
  }
  EXPECT_EQ(com_o_texto[".vcf nome"], 1u);
  EXPECT_EQ(com_o_texto[".csv nome"], 1u);
  EXPECT_EQ(com_o_texto[".html nome"], 2u);  // the conversation's page and the index
  EXPECT_EQ(com_o_texto[".html sms"], 1u);
  driver_->fechar_entrada();
  EXPECT_EQ(driver_->esperar(60s), 0);
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
}

// A phone that goes silent after the analysis, with four thumbnails in flight (each read of
// it would wait 120 s, and each thumbnail waits for the one before): previa answers at once;
// cancelar, and fechar, stop every thumbnail at once (null); so does the program's end, which
// then ends at once with each thumbnail answered. The phone is unchanged and only read.
TEST_F(AndroidPeloDriver, CelularCaladoComMiniaturasNoCaminho) {
  constexpr auto LIMITE = 30s;  // far above the moment it takes, far below one silent read
  const auto antes = arvore();
  iniciar();
  ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
  const std::vector<std::uint64_t> indices = com_miniatura(4);
  teste::CelularFalso& celular = conectado_->celular();
  celular.emudecer();
  for (const char* fim : {"cancelar", "fechar"}) {
    SCOPED_TRACE(fim);
    const std::size_t recvs = celular.contar("sync RECV");
    pedir_miniaturas(indices);
    esperar_no_celular("sync RECV", recvs);  // the first thumbnail waits for the phone
    std::this_thread::sleep_for(300ms);
    driver_->escrever(R"({"cmd":"previa","args":{"categoria":"contatos","inicio":0,"quantos":60}})" "\n");
    std::vector<json> outras;
    const auto previa = respostas("previa", 1, LIMITE, &outras);
    ASSERT_EQ(previa.size(), 1u);
    EXPECT_EQ(previa[0]["ok"]["total"], 2) << previa[0].dump();
    driver_->escrever(std::string(R"({"cmd":")") + fim + "\"}\n");
    const std::vector<json> parou = respostas(fim, 1, LIMITE, &outras);
    if (parou.empty()) {
      // The command waits for the thumbnail that reads the silent phone, and the program's
      // own thread with it: nothing after it would be answered.
      driver_->sinal(SIGKILL);
      teste::desistir_do_teste(std::string(fim) + " waited for the thumbnail reading the silent phone", LIMITE);
    }
    EXPECT_EQ(parou, (std::vector<json>{json{{"cmd", fim}, {"ok", nullptr}}}));
    for (const json& m : respostas("miniatura", indices.size(), LIMITE, &outras))
      EXPECT_EQ(m, json::parse(R"({"cmd":"miniatura","ok":null})"));
    EXPECT_EQ(outras, std::vector<json>{});
  }
  EXPECT_EQ(comando("previa", R"({"categoria":"fotos","inicio":0,"quantos":1})")["erro"], traduzir("app-nada-aberto"));
  driver_->fechar_entrada();
  EXPECT_EQ(driver_->esperar(60s), 0);
  EXPECT_EQ(arvore(), antes);
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});

  // The program's end, with the thumbnails in flight: each answers before the program ends.
  ASSERT_NO_FATAL_FAILURE(trocar_de_celular());
  iniciar();
  ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
  const std::vector<std::uint64_t> outros = com_miniatura(4);
  teste::CelularFalso& outro = conectado_->celular();
  outro.emudecer();
  const std::size_t recvs = outro.contar("sync RECV");
  pedir_miniaturas(outros);
  esperar_no_celular("sync RECV", recvs);
  std::this_thread::sleep_for(300ms);
  const auto inicio = std::chrono::steady_clock::now();
  driver_->fechar_entrada();
  for (const json& m : respostas("miniatura", outros.size(), LIMITE))
    EXPECT_EQ(m, json::parse(R"({"cmd":"miniatura","ok":null})"));
  EXPECT_EQ(driver_->esperar(60s), 0);
  // Well within the end's own bound for jobs that do not stop (LIMITE_DO_ENCERRAMENTO).
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 8s);
  EXPECT_EQ(outro.pedidos_que_nao_leem(), std::vector<std::string>{});
}

// A save or a new analysis asked while four thumbnails wait for a phone gone silent (read
// time-out 3 s; each thumbnail would wait it out in turn): the thumbnails give way at once and
// answer null, the three behind the first never ask the phone for their file, and the command
// answers within its own wait for the phone (its read time-out, and a look at the phone on a
// new connection bounded by as much), well before the thumbnails in line would have let it
// begin (four read time-outs).
TEST_F(AndroidPeloDriver, SalvarOuAnalisarNaoEsperaAsMiniaturasDoCelularCalado) {
  constexpr auto LEITURA = 3000ms;
  constexpr auto LIMITE = 30s;  // far above the moment it takes
  for (const char* cmd : {"salvar", "analisar"}) {
    SCOPED_TRACE(cmd);
    ASSERT_NO_FATAL_FAILURE(trocar_de_celular());
    iniciar(LEITURA);
    ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
    const std::vector<std::uint64_t> indices = com_miniatura(4);
    teste::CelularFalso& celular = conectado_->celular();
    celular.emudecer();
    const std::size_t recvs = celular.contar("sync RECV");
    const std::size_t imagens = recvs_de_imagens();
    pedir_miniaturas(indices);
    esperar_no_celular("sync RECV", recvs);  // the first thumbnail waits for the phone
    std::this_thread::sleep_for(300ms);
    const bool salvar = cmd == std::string("salvar");
    // The save's recordings are no pictures.
    const std::string args = salvar ? pedido_salvar(pasta_ / "Salvos", R"(["gravacoes"])") : escolha();
    const auto inicio = std::chrono::steady_clock::now();
    driver_->escrever("{\"cmd\":\"" + std::string(cmd) + "\",\"args\":" + args + "}\n");
    std::vector<json> outras;
    for (const json& m : respostas("miniatura", indices.size(), LIMITE, &outras))
      EXPECT_EQ(m, json::parse(R"({"cmd":"miniatura","ok":null})"));
    EXPECT_EQ(recvs_de_imagens() - imagens, 1u) << "a thumbnail behind the first asked the phone for its file";
    const auto resposta = respostas(cmd, 1, 60s, &outras);
    const auto levou = std::chrono::steady_clock::now() - inicio;
    ASSERT_EQ(resposta.size(), 1u);
    EXPECT_LT(levou, 3 * LEITURA) << cmd << " waited for the thumbnails: answered after "
                                  << std::chrono::duration<double>(levou).count() << " s";
    driver_->fechar_entrada();
    EXPECT_EQ(driver_->esperar(60s), 0);
    EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
  }
}

// Saves queued behind a save held by a phone gone silent (its first copy waits), then cancelar:
// the one at work stops, removes the copy it had begun and leaves no folder of its own; those
// queued, their flags raised by the same cancel, take the phone in turn as it is let go and
// make nothing, not even their destination.
TEST_F(AndroidPeloDriver, CancelarSalvamentosNaFilaNaoCriaNada) {
  constexpr std::size_t NA_FILA = 4;
  const auto antes = arvore();
  iniciar();
  ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
  teste::CelularFalso& celular = conectado_->celular();
  celular.emudecer();
  const std::size_t recvs = celular.contar("sync RECV");
  const auto destino = [this](std::size_t i) { return pasta_ / ("Salvos" + std::to_string(i)); };
  driver_->escrever("{\"cmd\":\"salvar\",\"args\":" + pedido_salvar(destino(0), R"(["fotos"])") + "}\n");
  esperar_no_celular("sync RECV", recvs);  // its first copy waits for the phone
  std::string fila;
  for (std::size_t i = 1; i <= NA_FILA; ++i)
    fila += "{\"cmd\":\"salvar\",\"args\":" + pedido_salvar(destino(i), R"(["fotos"])") + "}\n";
  driver_->escrever(fila);
  std::this_thread::sleep_for(300ms);  // they wait for the phone
  driver_->escrever("{\"cmd\":\"cancelar\"}\n");
  std::vector<json> outras;
  for (const json& s : respostas("salvar", NA_FILA + 1, 60s, &outras))
    EXPECT_EQ(s, json::parse(R"({"cmd":"salvar","erro":)" + json_texto(traduzir("erro-cancelado")) + "}"));
  EXPECT_EQ(respostas("cancelar", 1, 60s, &outras).size(), 1u);
  ASSERT_TRUE(fs::is_directory(destino(0)));
  EXPECT_TRUE(fs::is_empty(destino(0))) << "the save at work left its folder";
  for (std::size_t i = 1; i <= NA_FILA; ++i) EXPECT_FALSE(fs::exists(destino(i))) << destino(i);
  driver_->fechar_entrada();
  EXPECT_EQ(driver_->esperar(60s), 0);
  EXPECT_EQ(arvore(), antes);
  EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
}

// A save held by the phone (a copy whose bytes never end) is cancelled, and a new command
// follows at once: in the same write, or on the cancel's answer. The new command takes nothing
// back: the save answers cancelled within its bound, with nothing partial left, and the new
// command does its own work.
TEST_F(AndroidPeloDriver, CancelarSeguidoDeOutroComando) {
  const std::string grande = "/sdcard/DCIM/Camera/grande.jpg";
  struct Caso {
    const char* nome;
    const char* seguinte;  // the command after the cancel
    bool na_mesma_escrita;
  };
  const Caso casos[] = {
      {"analisar in the same write", "analisar", true},
      {"salvar in the same write", "salvar", true},
      {"salvar on the cancel's answer", "salvar", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_NO_FATAL_FAILURE(trocar_de_celular());
    teste::CelularFalso& celular = conectado_->celular();
    celular.acrescentar_na_list("/sdcard/DCIM/Camera", "grande.jpg", 0100644, 0xFFFFFFFFu);
    celular.recv_sem_fim_em(grande);
    const auto antes = arvore();
    iniciar();
    ASSERT_TRUE(comando("analisar", escolha()).contains("ok"));
    const fs::path destino = pasta_ / "Salvos";
    driver_->escrever("{\"cmd\":\"salvar\",\"args\":" + pedido_salvar(destino, R"(["fotos"])") + "}\n");
    esperar_no_celular("sync RECV " + grande, 0);
    std::this_thread::sleep_for(300ms);  // the copy is under way
    const std::string seguinte =
        std::string(R"({"cmd":")") + c.seguinte + R"(","args":)" +
        (c.seguinte == std::string("analisar") ? escolha() : pedido_salvar(destino, R"(["gravacoes"])")) + "}\n";
    std::vector<json> outras;
    if (c.na_mesma_escrita) {
      driver_->escrever("{\"cmd\":\"cancelar\"}\n" + seguinte);
    } else {
      driver_->escrever("{\"cmd\":\"cancelar\"}\n");
      EXPECT_EQ(respostas("cancelar", 1, 60s, &outras).size(), 1u);
      driver_->escrever(seguinte);
    }
    // The cancelled save and the new command each answer once (a new save answers "salvar"
    // too: the cancelled one comes first, as it must end before the new one reads the phone).
    const bool dois_salvar = c.seguinte == std::string("salvar");
    std::vector<json> salvos = respostas("salvar", dois_salvar ? 2 : 1, 120s, &outras);
    ASSERT_EQ(salvos.size(), dois_salvar ? 2u : 1u);
    EXPECT_EQ(salvos[0], json::parse(R"({"cmd":"salvar","erro":)" + json_texto(traduzir("erro-cancelado")) + "}"));
    if (dois_salvar) {
      ASSERT_TRUE(salvos[1].contains("ok")) << salvos[1].dump();
      EXPECT_EQ(salvos[1]["ok"]["itens"], 3) << salvos[1].dump();
      EXPECT_EQ(salvos[1]["ok"]["problemas"], json::array());
    } else {
      const auto analise = respostas("analisar", 1, 120s, &outras);
      ASSERT_EQ(analise.size(), 1u);
      EXPECT_TRUE(analise[0].contains("ok")) << analise[0].dump();
    }
    // What was saved is whole: every file is one of the phone's.
    std::set<std::string> do_celular;
    for (const auto& [caminho, bytes] : antes) do_celular.insert(bytes);
    for (const auto& [rel, bytes] : arquivos_em(destino)) {
      if (!rel.ends_with(".html") && !rel.ends_with(".json")) {
        EXPECT_TRUE(do_celular.count(bytes)) << rel;
      }
    }
    driver_->fechar_entrada();
    EXPECT_EQ(driver_->esperar(60s), 0);
    EXPECT_EQ(arvore(), antes);
    EXPECT_EQ(celular.pedidos_que_nao_leem(), std::vector<std::string>{});
  }
}

}  // namespace
