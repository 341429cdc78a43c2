#include "celular/src/comum/limpar_nome.hpp"

#include "nucleo/src/idioma/traduzir.hpp"
#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {
namespace {

bool proibido(char32_t c) noexcept {
  if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case '<': case '>': case ':': case '/': case '\\': case '|': case '?': case '*': case '"':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string limpar_nome_sem_cortar(std::string_view texto) {
  const std::string valido = utf8_com_substituicao(texto);
  std::string trocado;
  trocado.reserve(valido.size());
  for (std::size_t pos = 0; pos < valido.size();) {
    const char32_t c = ler_codigo(valido, pos);
    if (proibido(c)) {
      trocado += '_';
    } else {
      acrescentar_codigo(trocado, c);
    }
  }
  std::string_view t = aparar(trocado);
  while (!t.empty() && t.back() == '.') t.remove_suffix(1);
  return std::string(aparar(t));
}

std::string limpar_nome(std::string_view texto) {
  std::string limpo = limpar_nome_sem_cortar(texto);
  limpo = std::string(prefixo_de_caracteres(limpo, MAXIMO_CARACTERES_NOME));
  if (limpo.empty() || limpo == "." || limpo == "..") return traduzir("sem-nome");
  return limpo;
}

}  // namespace pelorin
