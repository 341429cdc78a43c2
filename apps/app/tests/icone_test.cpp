// The program's icon: the images of icons/ compiled in byte for byte, and the windows'
// default icon list made of those that decode.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/app/src/ativos/contexto.hpp"
#include "apps/app/src/ativos/icones.hpp"
#include "apps/app/src/janela/icone.hpp"

namespace {

using pelorin::ICONES_DA_JANELA;
using pelorin::IconePng;

// Looks under PELORIN_RAIZ in binary mode, so no byte is translated. A file that cannot be opened
// yields an empty string, which the caller must check for.
std::string ler_icone(const std::string& nome) {
  std::ifstream f(std::string(PELORIN_RAIZ) + "/icons/" + nome, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(Icone, EmbutidoByteAByte) {
  const std::vector<std::string> nomes = {"32x32.png", "128x128.png", "128x128@2x.png"};
  // Asserted before the loop, because the same index walks both lists and a shorter icon list
  // would be read past its end.
  ASSERT_EQ(ICONES_DA_JANELA.size(), nomes.size());
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    SCOPED_TRACE(nomes[i]);
    EXPECT_EQ(ICONES_DA_JANELA[i].nome, nomes[i]);
    const std::string no_disco = ler_icone(nomes[i]);
    ASSERT_FALSE(no_disco.empty());
    EXPECT_EQ(ICONES_DA_JANELA[i].png, no_disco);
  }
  const pelorin::ContextoApp contexto = pelorin::montar_contexto(pelorin::TabelaAtivos{});
  // Comparing addresses as well as sizes shows that the context refers to the compiled-in array
  // itself, not to a copy of it.
  EXPECT_EQ(contexto.icone.data(), ICONES_DA_JANELA.data());
  EXPECT_EQ(contexto.icone.size(), ICONES_DA_JANELA.size());
}

// The sizes in the default icon list, in its order.
std::vector<int> lados_da_lista() {
  std::vector<int> lados;
  for (GList* l = gtk_window_get_default_icon_list(); l; l = l->next) {
    auto* imagem = static_cast<GdkPixbuf*>(l->data);
    // Squareness is checked here, so the width alone can stand for the icon's size below.
    EXPECT_EQ(gdk_pixbuf_get_width(imagem), gdk_pixbuf_get_height(imagem));
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(imagem));
    lados.push_back(gdk_pixbuf_get_width(imagem));
  }
  return lados;
}

TEST(Icone, ListaPadraoDasJanelas) {
  const std::string png32(ICONES_DA_JANELA[0].png);
  std::string crc_errado = png32;
  // The signature (8 bytes), chunk length (4) and chunk type (4) put the header's data at offset
  // 16, so offset 18 falls within the four bytes of the width.
  crc_errado[18] = '\x7f';  // inside the header chunk, whose checksum no longer matches
  // A correct PNG signature followed by rubbish: it is recognised as a PNG by its first bytes, yet
  // holds no readable chunk.
  const std::string estragado = "\x89PNG\r\n\x1a\n" + std::string(200, 'x');
  struct Caso {
    const char* nome;
    std::vector<IconePng> icones;
    std::size_t definidos;
    std::vector<int> lados;
  };
  // The "@2x" image is 256 pixels wide, hence the third side. The second case puts a broken image
  // before each good one, so a failure to decode must neither end the work nor disturb the order
  // of the rest.
  const Caso casos[] = {
      {"os do programa", {ICONES_DA_JANELA.begin(), ICONES_DA_JANELA.end()}, 3, {32, 128, 256}},
      {"os que nao se leem ficam de fora",
       {{"a", crc_errado}, ICONES_DA_JANELA[1], {"b", estragado}, ICONES_DA_JANELA[2]},
       2,
       {128, 256}},
      {"nenhum se le: sem icone", {{"a", crc_errado}, {"b", estragado}, {"c", ""}}, 0, {}},
      {"lista vazia", {}, 0, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // GTK keeps one default list for the whole process. Without this, a case that expects no icons
    // could be judged by those of the case before it.
    gtk_window_set_default_icon_list(nullptr);
    EXPECT_EQ(pelorin::definir_icone_padrao(c.icones), c.definidos);
    EXPECT_EQ(lados_da_lista(), c.lados);
  }
  gtk_window_set_default_icon_list(nullptr);
}

}  // namespace
