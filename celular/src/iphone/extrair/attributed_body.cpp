#include "celular/src/iphone/extrair/attributed_body.hpp"

#include <cstdint>

#include "nucleo/src/texto/utf8.hpp"

namespace pelorin {

std::optional<std::string> texto_do_attributed_body(std::string_view blob) {
  constexpr std::string_view MARCA = "NSString";
  const std::size_t achado = blob.find(MARCA);
  if (achado == std::string_view::npos) return std::nullopt;
  std::string_view resto = blob.substr(achado + MARCA.size());
  const std::size_t mais = resto.substr(0, 12).find('+');
  if (mais == std::string_view::npos) return std::nullopt;
  resto.remove_prefix(mais + 1);

  if (resto.empty()) return std::nullopt;
  const auto marcador = static_cast<unsigned char>(resto.front());
  resto.remove_prefix(1);
  std::uint64_t tamanho = marcador;
  std::size_t bytes_do_tamanho = 0;
  if (marcador == 0x81) bytes_do_tamanho = 2;
  if (marcador == 0x82) bytes_do_tamanho = 4;
  if (bytes_do_tamanho > 0) {
    if (resto.size() < bytes_do_tamanho) return std::nullopt;
    tamanho = 0;
    for (std::size_t i = bytes_do_tamanho; i-- > 0;) tamanho = (tamanho << 8) | static_cast<unsigned char>(resto[i]);
    resto.remove_prefix(bytes_do_tamanho);
  }
  if (tamanho == 0 || tamanho > resto.size()) return std::nullopt;
  const std::string_view texto = resto.substr(0, static_cast<std::size_t>(tamanho));
  if (!utf8_valido(texto)) return std::nullopt;
  return std::string(texto);
}

}  // namespace pelorin
