// The program's version and the address of the adb tools package, fixed when it is built.
#pragma once

#include <string_view>

namespace pelorin {

inline constexpr std::string_view VERSAO = PELORIN_VERSAO;
inline constexpr std::string_view ENDERECO_DAS_FERRAMENTAS =
    "https://" PELORIN_HOST_FERRAMENTAS "/android/repository/platform-tools-latest-windows.zip";

}  // namespace pelorin
