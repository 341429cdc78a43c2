#include "celular/src/salvar/salvamento.hpp"

#include "celular/src/salvar/arquivo_novo.hpp"
#include "nucleo/src/hash/sha256.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

namespace fs = std::filesystem;

ErroEs erro_fora_da_pasta() {
  return ErroEs::de_texto(TipoErroEs::Outro, "caminho fora da pasta do salvamento");
}

std::vector<char>& Salvamento::buffer_de_escrita() {
  if (escrita_.empty()) escrita_.resize(std::size_t{1} << 20);
  return escrita_;
}

std::vector<char>& Salvamento::buffer_de_leitura() {
  if (leitura_.empty()) leitura_.resize(std::size_t{4} << 20);
  return leitura_;
}

Resultado<fs::path, ErroEs> Salvamento::gravar_texto(const fs::path& caminho, std::string_view conteudo) {
  const fs::path pasta_do_arquivo = caminho.parent_path();
  if (!dentro_da_pasta(pasta, pasta_do_arquivo)) return erro_fora_da_pasta();
  ArquivoNovo arquivo =
      TENTAR(criar_arquivo_unico(pasta_do_arquivo, utf8_com_substituicao(caminho.filename().native())));
  TENTAR(arquivo.escrever_tudo(conteudo));
  TENTAR(arquivo.sincronizar());
  TENTAR(arquivo.fechar());
  arquivos.push_back({caminho_relativo(pasta, arquivo.caminho()), conteudo.size(), sha256_hex(conteudo), false});
  return arquivo.caminho();
}

}  // namespace pelorin
