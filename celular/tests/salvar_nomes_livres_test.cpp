// A save gives files of one name the counters " (2)", " (3)"... in order, and a name that a
// failed copy gave back is the next one used, as the first free name of the sequence.
#include <gtest/gtest.h>

#include "celular/src/salvar/copia_conferida.hpp"
#include "celular/tests/salvar_apoio.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;

class NomesDeUmSalvamento : public teste::PastaTemporaria {};

TEST_F(NomesDeUmSalvamento, ContadoresEmOrdemENomeDevolvidoReusado) {
  teste::FonteFalsa fonte;
  fonte.conteudos["bom"] = "abc";
  fonte.conteudos["ruim"] = "abcdef";
  fonte.falha_apos["ruim"] = 2;  // stops halfway: its file is removed
  Salvamento s(pasta_, fonte);
  const fs::path fotos = pasta_ / "Fotos";
  auto copiar = [&](const char* origem) {
    Arquivo a;
    a.origem = origem;
    a.nome = "IMG.JPG";
    a.categoria = Categoria::Fotos;
    return copiar_e_conferir(s, a, fotos);
  };
  // origem of each copy, and the name it is expected to get (none: the copy fails).
  const std::pair<const char*, const char*> passos[] = {
      {"bom", "IMG.JPG"},     {"bom", "IMG (2).JPG"}, {"ruim", nullptr},       {"bom", "IMG (3).JPG"},
      {"bom", "IMG (4).JPG"}, {"ruim", nullptr},      {"bom", "IMG (5).JPG"},
  };
  for (const auto& [origem, nome] : passos) {
    const auto p = copiar(origem);
    if (!nome) {
      EXPECT_FALSE(p);
      continue;
    }
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, fotos / nome);
  }
  // A file the save removes further back (a copy whose flush failed) is told to its names:
  // that name is the first free one again.
  fs::remove(fotos / "IMG (2).JPG");
  s.nomes().liberado(fotos / "IMG (2).JPG");
  EXPECT_EQ(copiar("bom"), fotos / "IMG (2).JPG");
  EXPECT_EQ(copiar("bom"), fotos / "IMG (6).JPG");
}

}  // namespace
