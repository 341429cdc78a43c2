// The handler's immediate commands and name matching, called without a window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "apps/app/src/comandos/abrir.hpp"
#include "apps/app/tests/apoio/chamar.hpp"
#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"
#include "nucleo/tests/apoio/variavel_guardada.hpp"

namespace {

using pelorin::Resposta;
using pelorin::teste::AppDeTeste;
using pelorin::teste::erro;
using pelorin::teste::ok;

class Comandos : public pelorin::teste::EmPtBr {
 protected:
  // Google Test builds a new fixture object for each test, so flags raised or a source left open
  // through this app do not carry over to the next test.
  AppDeTeste t;
};

// Names match exactly: a change of case, an added space or line feed, a missing letter, or a
// hyphen in place of an underscore makes another name. The error repeats the name as it was given,
// so "SOBRE" answers "Command SOBRE not found".
TEST_F(Comandos, NomesQueNaoSaoComandos) {
  for (const char* nome : {"Sobre", " sobre", "sobre ", "SOBRE", "sobr", "", "janela|fechar", "analisar\n",
                           "baixar_ferramentaS", "definir-idioma"}) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(t.chamar(nome), erro(std::string("Command ") + nome + " not found"));
  }
}

TEST_F(Comandos, Sobre) {
  // A null `perfil` or `home` means that the variable is unset. `pasta` is the text as it stands
  // inside the JSON answer, so its quotes are already escaped.
  struct Caso {
    const char* perfil;
    const char* home;
    const char* pasta;
  };
  // USERPROFILE wins over HOME, and with neither the suggestion is the bare relative name, without
  // Documents. The byte FF is not valid UTF-8, so it comes back as the replacement character (EF
  // BF BD) and the answer stays valid JSON.
  const Caso casos[] = {
      {nullptr, "/home/ana", "/home/ana/Documents/Pelorin"},
      {"/perfil", "/home/ana", "/perfil/Documents/Pelorin"},
      {nullptr, nullptr, "Pelorin"},
      {nullptr, "/home/j\xff" "o", "/home/j\xef\xbf\xbdo/Documents/Pelorin"},
      {nullptr, "/home/\"x\"", "/home/\\\"x\\\"/Documents/Pelorin"},
  };
  const pelorin::teste::VariavelGuardada perfil_antes("USERPROFILE"), home_antes("HOME");
  // No desktop's documents folder (user-dirs.dirs) here: the one of the desktop is the driver
  // test's.
  const pelorin::teste::VariavelGuardada sem_xdg("XDG_CONFIG_HOME", "/nonexistent/pelorin-config");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pasta);
    // setenv needs a real string, so a null in the table has to go to unsetenv instead.
    if (c.perfil) setenv("USERPROFILE", c.perfil, 1);
    else unsetenv("USERPROFILE");
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    // Arguments are ignored.
    EXPECT_EQ(t.chamar("sobre", R"({"x":1})"), ok(std::string(R"({"versao":"0.1.3","pasta_sugerida":")") + c.pasta + "\"}"));
  }
}

TEST_F(Comandos, DefinirIdioma) {
  // A region that has no entry of its own falls back to its language (fr-CA gives fr), an
  // underscore and lower case are accepted (pt_pt gives pt-PT), surrounding spaces are dropped, an
  // unknown code gives English, and extra keys are ignored.
  const std::pair<const char*, const char*> casos[] = {
      {R"({"codigo":"fr-CA"})", R"("fr")"},   {R"({"codigo":"pt_pt"})", R"("pt-PT")"},
      {R"({"codigo":"zz"})", R"("en")"},      {R"({"codigo":""})", R"("pt-BR")"},
      {R"({"codigo":" ja "})", R"("ja")"},    {R"({"codigo":"ar","outro":2})", R"("ar")"},
  };
  for (const auto& [args, resposta] : casos) {
    SCOPED_TRACE(args);
    EXPECT_EQ(t.chamar("definir_idioma", args), ok(resposta));
    // The answer is a bare JSON string, so the current language is wrapped in quotes to compare
    // with it. This shows that the language really changed and was not just reported.
    EXPECT_EQ(std::string("\"") + std::string(pelorin::idioma_atual()) + "\"", resposta);
  }
  // None of the cases above sets "de", so finding it again at the end proves that the two failed
  // calls left the language alone.
  pelorin::mudar_idioma("de");
  EXPECT_EQ(t.chamar("definir_idioma", "{}"),
            erro("invalid args `codigo` for command `definir_idioma`: command definir_idioma missing required key codigo"));
  EXPECT_EQ(t.chamar("definir_idioma", R"({"codigo":1})"),
            erro("invalid args `codigo` for command `definir_idioma`: invalid type: integer `1`, expected a string"));
  EXPECT_EQ(pelorin::idioma_atual(), "de");  // a failed call changes nothing
}

// cancelar raises the flags of the jobs of its moment, and no later one; nothing lowers them.
TEST_F(Comandos, CancelarLevantaAsBandeirasDoMomento) {
  EXPECT_EQ(t.chamar("fechar"), ok("null"));  // nothing open
  auto antes = t.app.estado.cancelamentos->nova();
  EXPECT_EQ(t.chamar("cancelar", R"({"qualquer":true})"), ok("null"));
  EXPECT_TRUE(antes->load());
  auto depois = t.app.estado.cancelamentos->nova();
  // A flag handed out after the cancel starts lowered: cancelling is an event, not a lasting state
  // that would stop the next job before it began.
  EXPECT_FALSE(depois->load());
  EXPECT_EQ(t.chamar("cancelar"), ok("null"));
  EXPECT_TRUE(depois->load());
  EXPECT_TRUE(antes->load());  // stays raised
}

// fechar empties the slot and closes the source: destroyed at once when nothing reads it,
// else by its reader once that lets go, never waited for. A lock with its broken mark changes
// nothing.
TEST_F(Comandos, FecharEsvaziaOuRespeitaTravaQuebrada) {
  // A source that reports its own destruction through a bool owned by the test. That bool must
  // outlive the source, which is why each pass declares it before the source is made.
  struct Marcada : pelorin::Fonte {
    explicit Marcada(bool* destruida) : destruida(destruida) {}
    ~Marcada() override { *destruida = true; }
    pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const pelorin::Arquivo&, pelorin::Escritor&) override {
      return 0;
    }
    bool* destruida;
  };
  for (const bool lida : {false, true}) {
    SCOPED_TRACE(lida ? "while a job reads it" : "nothing reading it");
    bool destruida = false;
    pelorin::FonteAberta f;
    f.fonte = std::make_unique<Marcada>(&destruida);
    ASSERT_TRUE(pelorin::guardar_fonte_aberta(*t.app.estado.aberta, std::move(f)).ok());
    // In the second pass the handle is taken before the close, as a job would do, and the reading
    // is then held through it. In the first pass both stay empty.
    auto leitor = lida ? t.app.estado.aberta->compartilhar().valor() : nullptr;
    auto leitura = leitor ? leitor->ler([] { return false; }) : std::nullopt;
    // Run aside, as this thread holds the reading: fechar must not wait for it.
    EXPECT_EQ(pelorin::teste::no_prazo(std::chrono::seconds(30), "fechar waited for the job reading the source",
                                       [&] { return t.chamar("fechar"); }),
              ok("null"));
    // The slot is empty as soon as fechar answers, in both passes. Only the destruction differs:
    // already done with no reader, still pending while `leitor` and `leitura` hold the source.
    EXPECT_EQ(t.app.estado.aberta->compartilhar().valor(), nullptr);
    EXPECT_EQ(destruida, !lida);
    if (leitor) {
      // The reader can learn that its source was closed although the object still exists.
      EXPECT_TRUE(leitor->fechada());
      // The reading was obtained from `leitor`, so it is let go first. The source must be gone
      // once both are released, with no further call to fechar.
      leitura.reset();
      leitor.reset();
      EXPECT_TRUE(destruida);
    }
  }

  // The slot is filled again so that fechar has something to close under the broken mark. It still
  // answers normally, and it leaves the mark in place rather than mending it.
  ASSERT_TRUE(pelorin::guardar_fonte_aberta(*t.app.estado.aberta, pelorin::FonteAberta{}).ok());
  t.app.estado.aberta->quebrar();
  EXPECT_EQ(t.chamar("fechar"), ok("null"));
  EXPECT_TRUE(t.app.estado.aberta->quebrada());
}

class Abrir : public pelorin::teste::PastaTemporaria {
 protected:
  AppDeTeste t;
};

TEST_F(Abrir, SoWebECaminhosLocais) {
  // The accented name needs percent-encoding in an address (ó is C3 B3 in UTF-8, hence %C3%B3),
  // and the folder's leading hyphen could be taken for an option.
  std::ofstream(pasta_ / "relatório.html") << "x";
  std::filesystem::create_directory(pasta_ / "-pasta");
  const std::string base = "file://" + pasta_.string();
  struct Caso {
    std::string caminho;
    Resposta resposta;
    std::string aberto;  // what reached the desktop, or "" for nothing
  };
  const std::string recusado(pelorin::TEXTO_ENDERECO_RECUSADO);
  const Caso casos[] = {
      {"https://pelorin.example/guias/iphone", ok("null"), "https://pelorin.example/guias/iphone"},
      {"HTTP://a.example", ok("null"), "HTTP://a.example"},
      {(pasta_ / "relatório.html").string(), ok("null"), base + "/relat%C3%B3rio.html"},
      {(pasta_ / "-pasta").string(), ok("null"), base + "/-pasta"},
      {pasta_.string(), ok("null"), base},
      {(pasta_ / "nao-existe").string(), ok("null"), ""},
      {"", ok("null"), ""},
      {"-x", ok("null"), ""},
      {"file:///etc/passwd", erro(recusado), ""},
      {"javascript:alert(1)", erro(recusado), ""},
      {"smb://servidor/x", erro(recusado), ""},
      {std::string("/etc\0x", 6), ok("null"), ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    // All cases share one app, and its list would otherwise still hold the addresses opened by
    // earlier cases.
    t.abertos->clear();
    // The writer escapes whatever the path contains, such as the NUL byte, and the extra key shows
    // that unknown arguments are ignored.
    pelorin::EscritorJson j;
    j.abrir_objeto().campo("caminho", c.caminho).campo("outro", 1).fechar_objeto();
    EXPECT_EQ(t.chamar("abrir", j.saida()), c.resposta);
    if (c.aberto.empty()) EXPECT_TRUE(t.abertos->empty());
    else EXPECT_EQ(*t.abertos, std::vector<std::string>{c.aberto});
  }
}

TEST_F(Abrir, CaminhoRelativoViraAbsoluto) {
  const auto antes = std::filesystem::current_path();
  // The working directory belongs to the whole process. It has to be the temporary folder during
  // the call, where "sub" is resolved, and must be put back so that later tests do not resolve
  // relative paths against it.
  std::filesystem::current_path(pasta_);
  std::filesystem::create_directory("sub");
  EXPECT_EQ(t.chamar("abrir", R"({"caminho":"sub"})"), ok("null"));
  std::filesystem::current_path(antes);
  EXPECT_EQ(*t.abertos, std::vector<std::string>{"file://" + pasta_.string() + "/sub"});
}

TEST_F(Abrir, FalhaAoAbrirViraTexto) {
  // A second app whose opener always fails. The opener's text must come back unaltered as the
  // command's error.
  AppDeTeste falha;
  falha.app.abrir_endereco = [](const std::string&) -> pelorin::Resultado<void, std::string> {
    return std::string("No application is registered as handling this file");
  };
  EXPECT_EQ(falha.chamar("abrir", R"({"caminho":"https://x.example"})"),
            erro("No application is registered as handling this file"));
  // The opener would fail here too, so getting the argument's message instead shows that arguments
  // are checked before anything is opened.
  EXPECT_EQ(falha.chamar("abrir", R"({"caminho":5})"),
            erro("invalid args `caminho` for command `abrir`: invalid type: integer `5`, expected a string"));
}

// A scheme starts with a letter and ends at the first colon. "/a:b" has a colon but starts with a
// slash, and "1a:b" starts with a digit, so neither has one.
TEST(Esquema, Reconhecido) {
  EXPECT_EQ(pelorin::esquema_de("https://x"), "https");
  EXPECT_EQ(pelorin::esquema_de("a+b.c-d:x"), "a+b.c-d");
  EXPECT_EQ(pelorin::esquema_de("/a:b"), std::nullopt);
  EXPECT_EQ(pelorin::esquema_de("1a:b"), std::nullopt);
  EXPECT_EQ(pelorin::esquema_de("semdoispontos"), std::nullopt);
}

}  // namespace
