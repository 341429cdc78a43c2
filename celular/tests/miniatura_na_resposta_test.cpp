// The thumbnail is encoded inside the memory of its own answer, over the item's bytes: every
// length, every way a source hands its bytes over and every gap between the recorded and the
// delivered size must still give the plain Base64 of the item.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "celular/src/analise/miniatura.hpp"
#include "celular/src/analise/tarefa_analisar.hpp"
#include "celular/tests/apoio/base64_de_referencia.hpp"

namespace {

// The flag of jobs that are never cancelled here.
const std::atomic<bool> nunca{false};

using pelorin::teste::base64_de_referencia;

// Serves one item in pieces of a fixed size.
class FonteEmPedacos : public pelorin::Fonte {
 public:
  pelorin::Resultado<std::uint64_t, pelorin::ErroEs> copiar(const pelorin::Arquivo&, pelorin::Escritor& d) override {
    for (std::size_t i = 0; i < bytes.size(); i += pedaco) {
      auto r = d.escrever_tudo(std::string_view(bytes).substr(i, pedaco));
      if (!r.ok()) return std::move(r).erro();
    }
    return bytes.size();
  }
  std::string bytes;
  std::size_t pedaco = 1;
};

// Opens in `estado` a source of one item named `nome`, of the recorded size `gravado`, whose
// bytes come in pieces of `pedaco`.
void abrir_item(pelorin::Estado& estado, const std::string& bytes, std::size_t pedaco, const char* nome,
                std::size_t gravado) {
  auto fonte = std::make_unique<FonteEmPedacos>();
  fonte->bytes = bytes;
  fonte->pedaco = pedaco;
  pelorin::FonteAberta f;
  pelorin::Arquivo a;
  a.nome = nome;
  a.tamanho = gravado;
  f.analise.arquivos.push_back(a);
  f.fonte = std::move(fonte);
  ASSERT_TRUE(pelorin::guardar_fonte_aberta(*estado.aberta, std::move(f)).ok());
}

TEST(MiniaturaNaResposta, IgualAoBase64ComumEmQualquerTamanho) {
  std::mt19937 gerador(7);
  std::vector<std::size_t> tamanhos;
  for (std::size_t n = 0; n <= 40; ++n) tamanhos.push_back(n);
  for (std::size_t n : {65535u, 65536u, 65537u, 100000u, 1048577u}) tamanhos.push_back(n);
  for (const std::size_t n : tamanhos) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(gerador());
    const std::string esperado = "data:image/png;base64," + base64_de_referencia(bytes);
    // Recorded size: exact, larger (the file shrank), smaller (the file grew), zero.
    for (const std::size_t gravado : {n, n + 5, n > 3 ? n - 3 : 0, std::size_t{0}}) {
      for (const std::size_t pedaco : {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
        if (pedaco == 1 && n > 70000) continue;
        SCOPED_TRACE(std::to_string(n) + " bytes, recorded " + std::to_string(gravado) + ", pieces of " +
                     std::to_string(pedaco));
        pelorin::Estado estado;
        abrir_item(estado, bytes, pedaco, "x.png", gravado);
        const auto simples = pelorin::tarefa_miniatura(estado.aberta, 0, nunca);
        ASSERT_TRUE(simples.ok() && simples.valor().has_value());
        EXPECT_TRUE(*simples.valor() == esperado);
        const auto json = pelorin::tarefa_miniatura_json(estado.aberta, 0, nunca);
        ASSERT_TRUE(json.ok() && json.valor().has_value());
        EXPECT_TRUE(*json.valor() == "\"" + esperado + "\"");
      }
    }
  }
}

// In memory kept from earlier answers, longer or shorter, and scribbled over once sent: the
// same text as in new memory, whatever the earlier answer left there.
TEST(MiniaturaNaResposta, IgualEmMemoriaReaproveitada) {
  std::mt19937 gerador(11);
  pelorin::MemoriaDeMiniaturas memoria;
  for (const std::size_t n : {1048577u, 200000u, 3000000u, 150000u, 1048577u, 0u, 2000000u}) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(gerador());
    const std::string esperado = "\"data:image/jpeg;base64," + base64_de_referencia(bytes) + "\"";
    for (const std::size_t gravado : {n, n + 5, n > 3 ? n - 3 : 0}) {
      SCOPED_TRACE(std::to_string(n) + " bytes, recorded " + std::to_string(gravado));
      pelorin::Estado estado;
      abrir_item(estado, bytes, 65536, "x.jpg", gravado);
      auto json = pelorin::tarefa_miniatura_json(estado.aberta, 0, nunca, &memoria);
      ASSERT_TRUE(json.ok() && json.valor().has_value());
      EXPECT_TRUE(*json.valor() == esperado);
      std::string enviada = std::move(*json.valor());
      std::fill(enviada.begin(), enviada.end(), '#');
      memoria.devolver(std::move(enviada));
    }
  }
  EXPECT_GT(memoria.guardados(), 0u);
}

TEST(MiniaturaNaResposta, JsonSoEntreAspasOuNulo) {
  // The JSON form gives none exactly where the plain one does.
  pelorin::Estado estado;
  EXPECT_EQ(pelorin::tarefa_miniatura_json(estado.aberta, 0, nunca).valor(), std::nullopt);
  {
    auto fonte = std::make_unique<FonteEmPedacos>();
    fonte->bytes = "GIF";
    pelorin::FonteAberta f;
    for (const char* nome : {"a.gif", "a.heic"}) {
      pelorin::Arquivo a;
      a.nome = nome;
      a.tamanho = 3;
      f.analise.arquivos.push_back(a);
    }
    f.fonte = std::move(fonte);
    ASSERT_TRUE(pelorin::guardar_fonte_aberta(*estado.aberta, std::move(f)).ok());
  }
  EXPECT_EQ(pelorin::tarefa_miniatura_json(estado.aberta, 0, nunca).valor(), "\"data:image/gif;base64,R0lG\"");
  EXPECT_EQ(pelorin::tarefa_miniatura_json(estado.aberta, 1, nunca).valor(), std::nullopt);
  EXPECT_EQ(pelorin::tarefa_miniatura_json(estado.aberta, 2, nunca).valor(), std::nullopt);
}

}  // namespace
