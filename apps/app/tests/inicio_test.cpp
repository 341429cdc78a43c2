// Start-up: the interface language from the environment, and the set-up step's fitting of
// the window into the monitor.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "apps/app/src/inicio/ajustar_janela.hpp"
#include "apps/app/src/inicio/idioma_inicial.hpp"
#include "celular/tests/apoio/idioma_fixo.hpp"

namespace {

using pelorin::Tamanho;

class IdiomaInicial : public pelorin::teste::EmPtBr {};

TEST_F(IdiomaInicial, DoAmbiente) {
  using Ambiente = std::map<std::string, std::string>;
  struct Caso {
    Ambiente ambiente;
    const char* codigo;
  };
  // The rows fix the order of precedence: PELORIN_IDIOMA, then LANGUAGE, then LC_ALL, LC_MESSAGES
  // and LANG. A blank or non-UTF-8 value falls through to the next variable, as do C and POSIX. A
  // language that is named but not offered gives "en" (zz, sv_SE), while an environment that names
  // none gives "pt-BR". The region is dropped from fr_CA but kept for pt_PT.
  const Caso casos[] = {
      {{{"PELORIN_IDIOMA", " es "}}, "es"},
      {{{"PELORIN_IDIOMA", "fr_CA"}}, "fr"},
      {{{"PELORIN_IDIOMA", "zz"}}, "en"},
      {{{"PELORIN_IDIOMA", "  \t"}, {"LANGUAGE", "de_DE:en_US"}}, "de"},
      {{{"PELORIN_IDIOMA", "\xe2\x80\x83"}, {"LANG", "it_IT.UTF-8"}}, "it"},  // U+2003 is blank
      {{{"PELORIN_IDIOMA", "\xff"}, {"LANG", "ja_JP.UTF-8"}}, "ja"},          // not UTF-8
      {{{"LANGUAGE", ":C:pt_PT@euro"}}, "pt-PT"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "POSIX"}, {"LANG", "ar_EG.UTF-8"}}, "ar"},
      {{{"LC_ALL", "es_ES"}, {"LANG", "de_DE"}}, "es"},
      {{{"LC_MESSAGES", "fr_FR.ISO-8859-1"}, {"LANG", "de_DE"}}, "fr"},
      {{{"LANG", "C"}}, "pt-BR"},
      {{}, "pt-BR"},
      {{{"LANG", "sv_SE.UTF-8"}}, "en"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    // An absent variable reads as nullopt and a set but empty one as "", so the row with
    // LANGUAGE="" exercises a different path from the rows without it.
    const pelorin::LerVariavel ler = [&](std::string_view nome) -> std::optional<std::string> {
      const auto it = c.ambiente.find(std::string(nome));
      if (it == c.ambiente.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(pelorin::escolher_idioma_inicial(ler), c.codigo);
    // The choice must also become the current language. Neighbouring rows expect different codes,
    // except the two pt-BR ones, so a call that left the previous row's language in place would
    // fail here.
    EXPECT_EQ(pelorin::idioma_atual(), c.codigo);
  }
}

TEST(IdiomasPreferidos, DoAmbiente) {
  using Ambiente = std::map<std::string, std::string>;
  using Lista = std::vector<std::string>;
  struct Caso {
    const char* nome;
    Ambiente ambiente;
    Lista lista;
  };
  // Unlike the choice above, the tags keep their region and lose only codeset and modifier:
  // pt_PT.UTF-8@euro becomes pt-PT. A LANGUAGE with one usable entry hides the locale variables;
  // one holding only C counts as unset. Of the locale variables just the first usable one is
  // taken, so LC_ALL=es_ES leaves LANG=de_DE out.
  const Caso casos[] = {
      {"lista inteira", {{"LANGUAGE", "de_DE:en_US"}, {"LANG", "fr_FR.UTF-8"}}, {"de-DE", "en-US"}},
      {"pula vazias, C e POSIX", {{"LANGUAGE", "::C:pt_PT.UTF-8@euro:POSIX:ja"}}, {"pt-PT", "ja"}},
      {"nao UTF-8", {{"LANGUAGE", "\xff:it"}}, {"it"}},
      {"so C: as variaveis de localidade",
       {{"LANGUAGE", "C"}, {"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "POSIX"}, {"LANG", "ar_EG.UTF-8"}},
       {"ar-EG"}},
      {"LC_ALL antes de LANG, uma so", {{"LC_ALL", "es_ES"}, {"LANG", "de_DE"}}, {"es-ES"}},
      {"LC_MESSAGES", {{"LC_MESSAGES", "sr_RS@latin"}, {"LANG", "de_DE"}}, {"sr-RS"}},
      {"PELORIN_IDIOMA nao conta", {{"PELORIN_IDIOMA", "ja"}, {"LANG", "en_GB.UTF-8"}}, {"en-GB"}},
      {"C.UTF-8", {{"LANG", "C.UTF-8"}}, {}},
      {"nada", {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const pelorin::LerVariavel ler = [&](std::string_view nome) -> std::optional<std::string> {
      const auto it = c.ambiente.find(std::string(nome));
      if (it == c.ambiente.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(pelorin::idiomas_preferidos(ler), c.lista);
  }
}

// Records what the step did to a window of a given size on a given work area.
class JanelaFalsa : public pelorin::OperacoesJanela {
 public:
  // An empty value plays a system that cannot tell the size; the step must then leave the window
  // alone.
  std::optional<Tamanho> area, externo;
  bool aceita_redimensionar = true;
  std::optional<Tamanho> redimensionada;
  bool centralizada = false;
  std::optional<Tamanho> area_de_trabalho() override { return area; }
  std::optional<Tamanho> tamanho_externo() override { return externo; }
  // A refused resize is not recorded, so `redimensionada` stays empty both when the step never
  // asked and when it was turned down.
  bool redimensionar(Tamanho t) override {
    if (aceita_redimensionar) redimensionada = t;
    return aceita_redimensionar;
  }
  // The assignment is also the result: it records the call and reports success.
  bool centralizar() override { return centralizada = true; }
};

TEST(AjustarJanela, CabeNoMonitor) {
  struct Caso {
    const char* nome;
    std::optional<Tamanho> area, externo;
    bool aceita;
    std::optional<Tamanho> redimensionada;
    bool centralizada;
  };
  // Each side is cut to the work area on its own: 1280x800 on 1024x1040 becomes 1024x800, the
  // height untouched. Equal sizes count as fitting. Centring goes only with an accepted resize, so
  // the "recusa" row expects neither.
  const Caso casos[] = {
      {"maior nas duas direcoes", Tamanho{1920, 1040}, Tamanho{1920, 1200}, true, Tamanho{1920, 1040}, true},
      {"cabe", Tamanho{1920, 1040}, Tamanho{1280, 800}, true, std::nullopt, false},
      {"so mais larga", Tamanho{1024, 1040}, Tamanho{1280, 800}, true, Tamanho{1024, 800}, true},
      {"so mais alta", Tamanho{1366, 728}, Tamanho{1280, 800}, true, Tamanho{1280, 728}, true},
      {"igual", Tamanho{1280, 800}, Tamanho{1280, 800}, true, std::nullopt, false},
      {"recusa", Tamanho{1024, 700}, Tamanho{1280, 800}, false, std::nullopt, false},
      {"monitor desconhecido", std::nullopt, Tamanho{1280, 800}, true, std::nullopt, false},
      {"tamanho desconhecido", Tamanho{800, 600}, std::nullopt, true, std::nullopt, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh fake for each row, since its records are never reset.
    JanelaFalsa j;
    j.area = c.area;
    j.externo = c.externo;
    j.aceita_redimensionar = c.aceita;
    pelorin::ajustar_janela(j);
    EXPECT_EQ(j.redimensionada, c.redimensionada);
    EXPECT_EQ(j.centralizada, c.centralizada);
  }
}

}  // namespace
