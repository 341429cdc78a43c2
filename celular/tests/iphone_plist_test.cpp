// Property lists from outside: the binary reader accepts what libplist accepts and reads values
// as libplist gives them, nesting and size are bounded before libplist sees a property list,
// and a string holding a NUL is no text.
#include "celular/src/iphone/backup/plist.hpp"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <string>

#include "celular/src/iphone/backup/arquivo_manifesto.hpp"
#include "celular/src/iphone/backup/plist_binario.hpp"
#include "celular/tests/apoio/bplist_a_mao.hpp"
#include "celular/tests/apoio/plist_bytes.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

using namespace pelorin;
using teste::BplistAMao;
constexpr std::uint64_t SEM_LIMITE = std::numeric_limits<std::uint64_t>::max();

bool libplist_le(const std::string& bytes) {
  plist_t p = nullptr;
  plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &p);
  plist_free(p);
  return p != nullptr;
}

// `n` lists, each holding the next, around one integer.
std::string listas_aninhadas(int n) {
  BplistAMao b;
  for (int i = 0; i < n; ++i) b.lista({static_cast<std::uint64_t>(i + 1)});
  b.inteiro(1);
  return b.escrever(0);
}

TEST(PlistBinario, AceitaOQueALibplistAceita) {
  struct Caso {
    const char* nome;
    std::string bytes;
  };
  std::vector<Caso> casos;
  auto caso = [&](const char* nome, auto&& fazer) {
    BplistAMao b;
    casos.push_back({nome, fazer(b)});
  };
  caso("dictionary of every kind", [](BplistAMao& b) {
    const auto d = b.dicionario({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}});
    b.ascii("a"), b.inteiro(5, 1), b.ascii("b"), b.bruto(std::string("\x23") + std::string(8, '\x40'));
    b.ascii("c"), b.bruto(std::string("\x33") + std::string(8, '\x41')), b.utf16(u"d\u00e9"), b.dados("xyz");
    b.ascii("e"), b.uid(7), b.ascii("f"), b.verdadeiro();
    return b.escrever(d);
  });
  caso("a list that holds itself", [](BplistAMao& b) { return b.escrever(b.lista({0})); });
  caso("a dictionary whose value leads back to it", [](BplistAMao& b) {
    b.dicionario({{1, 2}}), b.ascii("k"), b.lista({0});
    return b.escrever(0);
  });
  caso("a key that is its own dictionary", [](BplistAMao& b) { return b.escrever(b.dicionario({{0, 0}})); });
  caso("one object shared by two references", [](BplistAMao& b) {
    b.lista({1, 1}), b.lista({2, 2}), b.inteiro(3);
    return b.escrever(0);
  });
  caso("an empty UTF-16 string", [](BplistAMao& b) { return b.escrever(b.lista({b.utf16(u"")})); });
  caso("a sixteen-byte integer", [](BplistAMao& b) { return b.escrever(b.lista({b.inteiro(9, 16)})); });
  caso("a set", [](BplistAMao& b) { return b.escrever(b.lista({b.inteiro(1)}, 0xC0)); });
  caso("null", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x00")})); });
  caso("fill", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x0F")})); });
  caso("an integer of 32 bytes", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x15" + std::string(32, 'x'))})); });
  caso("a real of 2 bytes", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x21xx")})); });
  caso("a date of 4 bytes", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x32xxxx")})); });
  caso("a UID past 32 bits", [](BplistAMao& b) { return b.escrever(b.lista({b.uid(1ULL << 32, 5)})); });
  caso("a UID of 3 bytes", [](BplistAMao& b) { return b.escrever(b.lista({b.uid(70000, 3)})); });
  caso("an integer key", [](BplistAMao& b) { return b.escrever(b.dicionario({{b.inteiro(1), b.inteiro(2)}})); });
  caso("a reference past the objects", [](BplistAMao& b) { return b.escrever(b.lista({9})); });
  caso("a top past the objects", [](BplistAMao& b) { return b.escrever(b.inteiro(1) + 1); });
  caso("more objects than offsets", [](BplistAMao& b) {
    b.inteiro(1);
    return b.escrever(0, 1000);
  });
  caso("a kind that does not exist", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x71x")})); });
  caso("a count that is no integer", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x5F\x51x")})); });
  caso("a long count", [](BplistAMao& b) { return b.escrever(b.lista({b.ascii("quinze caracteres e mais")})); });
  caso("a string running into the offsets", [](BplistAMao& b) { return b.escrever(b.lista({b.bruto("\x5Exy")})); });
  casos.push_back({"three-byte references and offsets", [] {
                     BplistAMao b(3, 3);
                     return b.escrever(b.dicionario({{b.ascii("k"), b.lista({b.inteiro(1), b.verdadeiro()})}}));
                   }()});
  casos.push_back({"no trailer", "bplist00"});
  casos.push_back({"another version", "bplist01" + listas_aninhadas(1).substr(8)});
  casos.push_back({"written by libplist", teste::blob_de_teste(5000, 1700000000)});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(PlistBinario::ler(c.bytes, 1000, SEM_LIMITE).has_value(), libplist_le(c.bytes));
  }
}

TEST(PlistBinario, ProfundidadeEValoresLimitados) {
  // The top object is at depth 1: 127 lists and the integer in the last one make 128.
  EXPECT_TRUE(PlistBinario::ler(listas_aninhadas(127), 128, SEM_LIMITE));
  EXPECT_FALSE(PlistBinario::ler(listas_aninhadas(128), 128, SEM_LIMITE));
  const std::string fundo = listas_aninhadas(100'000);
  EXPECT_FALSE(PlistBinario::ler(fundo, 128, SEM_LIMITE));

  // Forty lists each holding the next twice: 2^41 - 1 values as libplist would copy them.
  BplistAMao b;
  for (std::uint64_t i = 0; i < 40; ++i) b.lista({i + 1, i + 1});
  b.inteiro(1);
  const std::string dobrado = b.escrever(0);
  EXPECT_FALSE(PlistBinario::ler(dobrado, 128, 1'000'000));
  EXPECT_TRUE(PlistBinario::ler(dobrado, 128, SEM_LIMITE));  // read in place, each object once
  // Nine doublings: 1,023 values; the limit counts them all.
  BplistAMao c;
  for (std::uint64_t i = 0; i < 9; ++i) c.lista({i + 1, i + 1});
  c.inteiro(1);
  EXPECT_TRUE(PlistBinario::ler(c.escrever(0), 128, 1023));
  EXPECT_FALSE(PlistBinario::ler(c.escrever(0), 128, 1022));
}

TEST(PlistBinario, ChavesEValoresComoALibplistOsDa) {
  BplistAMao b;
  const auto d = b.dicionario({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}});
  b.ascii(std::string("Size\0junk", 9)), b.inteiro(11);            // libplist compares up to the NUL
  b.utf16(u"L\xD800" u"ast"), b.inteiro(0xFFFFFFFFFFFFFFFBULL);      // a lone surrogate is dropped
  b.ascii("Size"), b.inteiro(99);                                   // a later equal key: the first wins
  b.ascii("Grande"), b.inteiro(7, 16);
  b.ascii("Chave"), b.dados("k");
  const std::string bytes = b.escrever(d);
  const auto p = PlistBinario::ler(bytes, 128, SEM_LIMITE);
  ASSERT_TRUE(p);
  plist_t raiz = nullptr;
  plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raiz);
  ASSERT_NE(raiz, nullptr);
  for (const char* chave : {"Size", "Last", "Grande", "Nada"}) {
    SCOPED_TRACE(chave);
    const plist_t dela = plist_dict_get_item(raiz, chave);
    const auto nossa = p->no_dicionario(p->topo(), chave);
    ASSERT_EQ(nossa.has_value(), dela != nullptr);
    if (!dela) continue;
    std::uint64_t v = 0;
    plist_get_uint_val(dela, &v);
    EXPECT_EQ(p->inteiro(*nossa), v);
  }
  EXPECT_EQ(p->dados(*p->no_dicionario(p->topo(), "Chave")), "k");
  EXPECT_FALSE(p->inteiro(*p->no_dicionario(p->topo(), "Chave")));
  plist_free(raiz);
}

TEST(BlobArquivo, FundoOuCompartilhadoDaOsPadroes) {
  // The manifest's blob of a file, 100,000 lists deep under "Size": the defaults, at once.
  BplistAMao fundo;
  std::uint64_t dentro = fundo.inteiro(5);
  for (int i = 0; i < 100'000; ++i) dentro = fundo.lista({dentro});
  const std::string blob_fundo = teste::arquivo_com_raiz(fundo, {{fundo.ascii("Size"), dentro}});
  EXPECT_EQ(ler_blob_arquivo(blob_fundo), BlobArquivo{});
  // Forty doublings beside "Size": libplist would copy 2^41 values; read in place, the size.
  BplistAMao largo;
  std::uint64_t folha = largo.inteiro(1);
  for (int i = 0; i < 40; ++i) folha = largo.lista({folha, folha});
  const std::string blob_largo =
      teste::arquivo_com_raiz(largo, {{largo.ascii("Extra"), folha}, {largo.ascii("Size"), largo.inteiro(77)}});
  EXPECT_EQ(ler_blob_arquivo(blob_largo).tamanho, 77u);
  // Strings with a NUL (a class name, a key) are nothing the blob's fields read.
  BplistAMao nul;
  const std::string blob_nul = teste::arquivo_com_raiz(
      nul, {{nul.ascii("Size"), nul.inteiro(12)},
            {nul.ascii(std::string("$class\0x", 8)), nul.utf16(std::u16string(u"MB\0File", 7))}});
  EXPECT_EQ(ler_blob_arquivo(blob_nul).tamanho, 12u);
  EXPECT_EQ(ler_blob_arquivo(std::string(LIMITE_BYTES_BLOB + 1, 'x')), BlobArquivo{});
}

class LerPlist : public teste::PastaTemporaria {};

TEST_F(LerPlist, XmlFundoLargoOuComNul) {
  auto xml = [](const std::string& corpo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
           corpo + "</plist>";
  };
  auto aninhado = [&](int n) {
    std::string a;
    for (int i = 0; i < n; ++i) a += "<array>";
    a += "<true/>";
    for (int i = 0; i < n; ++i) a += "</array>";
    return xml(a);
  };
  auto chaves = [&](int n) {
    std::string d = "<dict>";
    for (int i = 0; i < n; ++i) d += "<key>k" + std::to_string(i) + "</key><true/>";
    return xml(d + "</dict>");
  };
  struct Caso {
    const char* nome;
    std::string bytes;
    bool lido;
  };
  const Caso casos[] = {
      // <plist> and 127 lists around the value: 128 elements deep.
      {"127 lists", aninhado(127), true},
      {"128 lists", aninhado(128), false},
      {"a million lists", aninhado(1'000'000), false},
      {"a million lists never closed", xml([] {
         std::string a;
         for (int i = 0; i < 1'000'000; ++i) a += "<array>";
         return a;
       }()),
       false},
      {"10,000 keys", chaves(10'000), true},
      {"10,001 keys", chaves(10'001), false},
      {"tags in a comment, a CDATA section and a DOCTYPE do not nest",
       "<!DOCTYPE plist [ <!ENTITY a '<array><array>'> ]><plist><array><!-- <array><array> --><string><![CDATA[<array>]]>"
       "</string></array></plist>",
       true},
      {"a comment that never ends", xml("<array><!-- <true/></array>"), false},
      {"empty", "", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto antes = std::chrono::steady_clock::now();
    EXPECT_EQ(ler_plist(c.bytes).ok(), c.lido);
    // Refused before libplist reads a byte of it: no seconds of quadratic work. (A generous
    // bound: the measuring itself reads a few megabytes.)
    if (!c.lido) {
      EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(20));
    }
  }
  // A string holding a NUL, raw in XML, is no text (libplist would stop the program on it).
  const auto nul = ler_plist(
      xml("<dict><key>a</key><string>x" + std::string(1, '\0') + "y</string><key>b</key><string>z</string></dict>"));
  ASSERT_TRUE(nul.ok());
  EXPECT_FALSE(texto_de(item(nul.valor().get(), "a")));
  EXPECT_EQ(texto_de(item(nul.valor().get(), "b")), "z");
}

TEST_F(LerPlist, BinarioComNulEArquivoGrande) {
  BplistAMao b;
  const std::string bytes = b.escrever(b.dicionario({{b.ascii("u"), b.utf16(std::u16string(u"a\0b", 3))},
                                                     {b.ascii("a"), b.ascii(std::string("c\0d", 3))},
                                                     {b.ascii("t"), b.utf16(u"Jo\u00e3o")}}));
  const auto lido = ler_plist(bytes);
  ASSERT_TRUE(lido.ok());
  EXPECT_FALSE(texto_de(item(lido.valor().get(), "u")));
  EXPECT_EQ(texto_de(item(lido.valor().get(), "t")), "Jo\u00e3o");
  // An ASCII string is cut at its NUL by libplist itself: what is left is text.
  EXPECT_EQ(texto_de(item(lido.valor().get(), "a")), "c");

  // A file past the limit is not read whole; a sparse one costs no disk.
  const auto grande = pasta_ / "grande.plist";
  teste::gravar_arquivo(grande, "");
  std::filesystem::resize_file(grande, LIMITE_BYTES_PLIST + 1);
  const auto r = ler_bytes_do_plist(grande);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().texto(), "property list too large");
  EXPECT_EQ(ler_plist_arquivo(pasta_ / "nao-existe").erro(), ErroEs::do_sistema(ENOENT).texto());
}

}  // namespace
