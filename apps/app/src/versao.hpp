// The address of the adb tools package, fixed when the program is built.
#pragma once

#include <string_view>

#include "nucleo/src/versao/versao.hpp"

namespace pelorin {

inline constexpr std::string_view ENDERECO_DAS_FERRAMENTAS =
    "https://" PELORIN_HOST_FERRAMENTAS "/android/repository/platform-tools-latest-windows.zip";

}  // namespace pelorin
