// The address of the adb tools package, fixed when the program is built.
#pragma once

#include <string_view>

#include "celular/src/android/ferramentas/achar_adb.hpp"
#include "nucleo/src/versao/versao.hpp"

namespace pelorin {

inline constexpr std::string_view ENDERECO_DAS_FERRAMENTAS = URL_FERRAMENTAS;

}  // namespace pelorin
