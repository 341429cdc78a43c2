#include "celular/src/salvar/nomes_de_arquivo.hpp"

#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

// "." and ".." name the folder itself and its parent: never a name of ours.
bool vazio_ou_ponto(std::string_view s) noexcept { return s.empty() || s == "." || s == ".."; }

}  // namespace

NomeDividido dividir_nome(std::string_view nome) {
  const std::size_t ponto = nome.rfind('.');
  if (ponto != std::string_view::npos && ponto != 0 && nome.size() - ponto - 1 < 6) {
    return {std::string(nome.substr(0, ponto)), std::string(nome.substr(ponto + 1))};
  }
  return {std::string(nome), {}};
}

NomeDividido limpar_nome_de_arquivo(std::string_view nome) {
  std::string limpo = limpar_nome_sem_cortar(nome);
  if (vazio_ou_ponto(limpo)) limpo = traduzir("sem-nome");
  if (contar_caracteres(limpo) <= MAXIMO_CARACTERES_NOME) return dividir_nome(limpo);
  NomeDividido d = dividir_nome(limpo);
  if (d.extensao.empty()) {
    d.base = std::string(prefixo_de_caracteres(limpo, MAXIMO_CARACTERES_NOME));
  } else {
    // The extension is ASCII-safe in length (at most 5 bytes, so at most 5 characters).
    const std::size_t resto = MAXIMO_CARACTERES_NOME - 1 - contar_caracteres(d.extensao);
    d.base = std::string(prefixo_de_caracteres(d.base, resto));
  }
  return d;
}

std::string_view cortar_em_bytes(std::string_view texto, std::size_t maximo) noexcept {
  if (texto.size() <= maximo) return texto;
  std::size_t fim = maximo;
  // Step back over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
  while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
  return texto.substr(0, fim);
}

std::string componente_de_pasta(std::string_view texto) {
  return std::string(cortar_em_bytes(limpar_nome(texto), MAXIMO_BYTES_NOME));
}

}  // namespace pelorin
