// The program's end in the middle of a save, through the real driver: the end of its input,
// or a request to end (SIGTERM, SIGINT, SIGHUP), stops the save and removes the copy it had
// begun and any file it had made ahead, before the process ends. Every file left in the
// destination equals one of the source's files; none is cut short or empty.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "apps/app/tests/apoio/driver.hpp"
#include "apps/app/tests/apoio/processo.hpp"
#include "nucleo/tests/apoio/arquivo_inteiro.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pelorin::teste::Processo;

// Large files, each of its own bytes, so that a copy cut short is told from a whole one.
constexpr int ARQUIVOS = 8;
constexpr std::size_t TAMANHO = 24u << 20;

class FimDoPrograma : public pelorin::teste::PastaTemporaria {
 protected:
  void SetUp() override {
    PastaTemporaria::SetUp();
    cartao_ = pasta_ / "cartao";
    fs::create_directories(cartao_ / "DCIM");
    fs::create_directories(pasta_ / "tmp");
    for (int i = 0; i < ARQUIVOS; ++i) {
      std::string bytes(TAMANHO, '\0');
      std::uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(i + 1);
      for (std::size_t k = 0; k + 8 <= bytes.size(); k += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(bytes.data() + k, &x, 8);
      }
      const std::string nome = "VID_" + std::to_string(i) + ".mp4";
      std::ofstream(cartao_ / "DCIM" / nome, std::ios::binary) << bytes;
      originais_[bytes.size()].push_back(std::move(bytes));
    }
  }

  // Starts a save of the card into `destino` and reads until the save is surely at work (one
  // file done, more to come). Answers false when the save ended before that.
  bool salvar_ate_o_meio(Processo& p, const fs::path& destino) {
    const std::string analise = pelorin::teste::comando_no_driver(p, "analisar", pelorin::teste::escolha_de_pasta(cartao_));
    EXPECT_EQ(analise.rfind(R"({"cmd":"analisar","ok":)", 0), 0u) << analise;
    p.escrever(pelorin::teste::linha_do_driver("salvar", pelorin::teste::pedido_de_salvar(R"(["fotos"])", destino)));
    while (auto l = p.linha(300s)) {
      if (l->starts_with(R"({"evento":"salvando","dados":{"feitos":)") &&
          !l->starts_with(R"({"evento":"salvando","dados":{"feitos":0,)"))
        return true;
      if (l->starts_with(R"({"cmd":"salvar")")) {
        resposta_ = *l;
        return false;
      }
    }
    ADD_FAILURE() << "the save neither began nor ended";
    return false;
  }

  // Every file left under `destino` is whole: one of the source's files, byte for byte.
  void conferir_inteiros(const fs::path& destino) {
    std::size_t copias = 0;
    for (const auto& e : fs::recursive_directory_iterator(destino)) {
      if (!e.is_regular_file()) continue;
      SCOPED_TRACE(e.path());
      const std::string bytes = pelorin::teste::ler_arquivo(e.path());
      const auto it = originais_.find(bytes.size());
      ASSERT_NE(it, originais_.end()) << "a file of " << bytes.size() << " bytes, cut short or empty";
      EXPECT_NE(std::find(it->second.begin(), it->second.end(), bytes), it->second.end()) << "other bytes";
      ++copias;
    }
    EXPECT_LT(copias, static_cast<std::size_t>(ARQUIVOS));  // the save was cut off
  }

  std::map<std::string, std::optional<std::string>> ambiente() const {
    return {{"PELORIN_IDIOMA", "pt-BR"}, {"TMPDIR", (pasta_ / "tmp").string()}};
  }

  fs::path cartao_;
  std::map<std::size_t, std::vector<std::string>> originais_;
  std::string resposta_;
};

TEST_F(FimDoPrograma, FimDaEntradaNoMeioDoSalvamento) {
  const fs::path destino = pasta_ / "Salvos";
  Processo p(PELORIN_DRIVER, {}, ambiente());
  ASSERT_TRUE(p.iniciou());
  if (!salvar_ate_o_meio(p, destino)) GTEST_SKIP() << "the save ended before it could be cut off: " << resposta_;
  p.fechar_entrada();
  std::vector<std::string> respostas;
  while (auto l = p.linha(120s))
    if (!l->starts_with(R"({"evento":)")) respostas.push_back(*l);
  EXPECT_EQ(p.esperar(120s), 0);
  ASSERT_EQ(respostas.size(), 1u);
  if (respostas[0].starts_with(R"({"cmd":"salvar","ok":)")) GTEST_SKIP() << "the save ended before the input did";
  EXPECT_EQ(respostas[0], R"({"cmd":"salvar","erro":"Cancelado."})");
  conferir_inteiros(destino);
  for (const auto& e : fs::recursive_directory_iterator(destino)) EXPECT_NE(e.path().filename(), "relatorio.json");
  EXPECT_TRUE(fs::is_empty(pasta_ / "tmp"));
}

TEST_F(FimDoPrograma, PedidoDeFimNoMeioDoSalvamento) {
  int cortados = 0;
  for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sinal);
    const fs::path destino = pasta_ / ("Salvos-" + std::to_string(sinal));
    Processo p(PELORIN_DRIVER, {}, ambiente());
    ASSERT_TRUE(p.iniciou());
    if (!salvar_ate_o_meio(p, destino)) continue;  // ended before it could be cut off
    ++cortados;
    p.sinal(sinal);
    EXPECT_EQ(p.esperar(120s), 0);  // ended by the program itself, not by the signal
    conferir_inteiros(destino);
    for (const auto& e : fs::recursive_directory_iterator(destino)) EXPECT_NE(e.path().filename(), "relatorio.json");
    EXPECT_TRUE(fs::is_empty(pasta_ / "tmp"));
  }
  if (cortados == 0) GTEST_SKIP() << "every save ended before it could be cut off";
}

}  // namespace
