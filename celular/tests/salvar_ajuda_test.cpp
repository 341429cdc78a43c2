// The work beside a save's copying: hashing on its own thread and reading back a large copy
// while it is still written must give the same digests as doing it all in turn, with or
// without threads to run on.
#include "celular/src/salvar/ajuda_da_copia.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>

#include "celular/src/salvar/acabamento.hpp"
#include "celular/src/salvar/arquivo_novo.hpp"
#include "celular/src/salvar/copia_conferida.hpp"
#include "celular/src/salvar/gravador_com_hash.hpp"
#include "celular/tests/salvar_apoio.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pelorin;

std::string bytes_de_teste(std::size_t n, std::uint32_t semente) {
  std::string s(n, '\0');
  for (char& c : s) {
    semente = semente * 1103515245u + 12345u;
    c = static_cast<char>(semente >> 24);
  }
  return s;
}

// Starts no thread: everything runs in the caller.
const IniciarFio SEM_FIOS = [](std::function<void()>) -> Resultado<std::thread, ErroSistema> {
  return ErroSistema{EAGAIN};
};

TEST(FilaDeTrabalho, EmOrdemComOuSemFio) {
  for (const bool com_fio : {true, false}) {
    SCOPED_TRACE(com_fio);
    std::vector<int> feitas;
    {
      FilaDeTrabalho fila(com_fio ? IniciarFio(iniciar_fio) : SEM_FIOS);
      for (int i = 0; i < 500; ++i) fila.enviar([&feitas, i] { feitas.push_back(i); });
    }  // the destructor runs what is still waiting
    ASSERT_EQ(feitas.size(), 500u);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(feitas[static_cast<std::size_t>(i)], i);
  }
}

class GravadorEmBlocos : public teste::PastaTemporaria {};

// Runs of every size, across blocks and parts, hashed on the hashing thread; a copy of many
// parts is read back part by part while written, then to its end after the flush, and the
// largest is also flushed to the disk in the background while written.
TEST_F(GravadorEmBlocos, DigestosIguaisAoQueFoiGravadoELido) {
  const std::size_t parte = AjudaDaCopia::PARTE_DA_RELEITURA;
  const std::size_t a_caminho = AjudaDaCopia::PARTES_A_CAMINHO;
  const std::size_t tamanhos[] = {0, 1, AjudaDaCopia::TAMANHO_DO_BLOCO, AjudaDaCopia::TAMANHO_DO_BLOCO + 1,
                                  2 * parte + 12345, (a_caminho + 1) * parte, (a_caminho + 3) * parte + 777,
                                  AjudaDaCopia::PASSO_DA_DESCARGA + parte + 99};
  for (const bool com_fios : {true, false}) {
    AjudaDaCopia ajuda(com_fios ? IniciarFio(iniciar_fio) : SEM_FIOS);
    int k = 0;
    for (const std::size_t n : tamanhos) {
      SCOPED_TRACE(std::to_string(n) + (com_fios ? " with threads" : " without threads"));
      const std::string dados = bytes_de_teste(n, static_cast<std::uint32_t>(n + 7));
      auto criado = criar_arquivo_unico(pasta_, "f" + std::to_string(k++) + ".bin");
      ASSERT_TRUE(criado.ok());
      ArquivoNovo arquivo = std::move(criado).valor();
      std::shared_ptr<ResumoEmCurso> resumo;
      std::shared_ptr<ReleituraEmCurso> releitura;
      {
        GravadorComHash g(arquivo.fd(), ajuda, arquivo.caminho());
        const std::size_t runs[] = {65536, 1, 300000, 7};
        std::size_t pos = 0, i = 0;
        while (pos < dados.size()) {
          const std::size_t m = std::min(runs[i++ % 4], dados.size() - pos);
          ASSERT_TRUE(g.escrever_tudo(std::string_view(dados).substr(pos, m)).ok());
          pos += m;
        }
        ASSERT_TRUE(g.descarregar().ok());
        EXPECT_EQ(g.bytes(), n);
        resumo = g.encerrar();
        releitura = g.releitura();
        // A part is read back once PARTES_A_CAMINHO newer ones are written.
        EXPECT_EQ(releitura != nullptr, n / parte > a_caminho);
      }
      EXPECT_EQ(resumo->esperar(), sha256_hex(dados));
      Acabamento a{std::move(arquivo), std::nullopt, releitura, {}, {}, false};
      std::vector<char> buffer(4096);
      acabar(a, buffer);
      EXPECT_FALSE(a.falha);
      EXPECT_EQ(a.relido, sha256_hex(dados));
      EXPECT_EQ(teste::ler_arquivo(a.arquivo.caminho()), dados);
    }
  }
}

// A copy of several parts goes through the whole road of a save (blocks, hashing thread, parts
// read back while writing, the rest after the flush) and is listed as confirmed.
TEST_F(GravadorEmBlocos, CopiaGrandeConferidaPeloSalvamento) {
  const std::size_t n = (AjudaDaCopia::PARTES_A_CAMINHO + 3) * AjudaDaCopia::PARTE_DA_RELEITURA;
  const std::string dados = bytes_de_teste(n, 99);
  teste::FonteFalsa fonte;
  fonte.conteudos["grande"] = dados;
  Salvamento s(pasta_, fonte);
  Arquivo a;
  a.origem = "grande";
  a.nome = "grande.mp4";
  a.categoria = Categoria::Fotos;
  ASSERT_TRUE(copiar_e_conferir(s, a, pasta_));
  ASSERT_EQ(s.registro().arquivos.size(), 1u);
  EXPECT_EQ(s.registro().arquivos[0].sha256, sha256_hex(dados));
  EXPECT_TRUE(s.registro().problemas.empty());
}

}  // namespace
