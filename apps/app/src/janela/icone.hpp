// The windows' default icon, from the PNG images compiled into the program.
#pragma once

#include <cstddef>
#include <span>

#include "apps/app/src/ativos/icones.hpp"

namespace pelorin {

// Decodes every image and makes those that decode the default icon list of the windows (the
// desktop picks the size it needs). An image that does not decode is left out without a
// word; when none decodes, the windows keep having no icon. Answers how many images were set.
// Needs no display.
std::size_t definir_icone_padrao(std::span<const IconePng> icones);

}  // namespace pelorin
