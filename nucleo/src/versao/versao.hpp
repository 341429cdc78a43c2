// The program's version, as `sobre` reports it and the save report prints it.
#pragma once

#include <string_view>

namespace pelorin {

inline constexpr std::string_view VERSAO = "0.1.3";

}  // namespace pelorin
