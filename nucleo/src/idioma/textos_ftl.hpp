// The engine's nine Fluent resources (locales/<code>/celular.ftl), embedded when the program
// is built: pairs of locale code and resource text, in the order of IDIOMAS.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace pelorin {

// Defined in a source file that the build generates from the resource files, byte for byte.
extern const std::array<std::pair<std::string_view, std::string_view>, 9> TEXTOS_FTL;

}  // namespace pelorin
