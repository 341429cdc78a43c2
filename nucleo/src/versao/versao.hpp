// The program's version, as `sobre` reports it and the save report prints it: the project
// version of the build.
#pragma once

#include <string_view>

namespace pelorin {

inline constexpr std::string_view VERSAO = PELORIN_VERSAO;

}  // namespace pelorin
