#include "celular/src/salvar/datas_locais.hpp"

#include <time.h>

#include "celular/src/exif/calendario.hpp"
#include "nucleo/src/idioma/traduzir.hpp"

namespace pelorin {
namespace {

// The span of dates that pages, sheets and file names can show.
constexpr std::int64_t MENOR = dias_desde_1970(-262143, 1, 1) * 86400;
constexpr std::int64_t MAIOR = dias_desde_1970(262142, 12, 31) * 86400 + 86399;

}  // namespace

std::string formatar_local(std::int64_t segundos, std::string_view padrao) {
  if (segundos < MENOR || segundos > MAIOR || padrao.empty()) return {};
  const std::time_t t = static_cast<std::time_t>(segundos);
  std::tm tm{};
  if (::localtime_r(&t, &tm) == nullptr) return {};
  const std::string p(padrao);
  std::string saida(64 + p.size() * 8, '\0');
  const std::size_t n = std::strftime(saida.data(), saida.size(), p.c_str(), &tm);
  saida.resize(n);
  return saida;
}

std::string agora_local() { return formatar_local(std::time(nullptr), "%Y-%m-%d %H:%M:%S"); }

std::string formatar_data_hora(const Data& data) {
  const std::string padrao = traduzir("formato-data-hora");
  if (!data) return {};
  return formatar_local(*data, padrao);
}

}  // namespace pelorin
