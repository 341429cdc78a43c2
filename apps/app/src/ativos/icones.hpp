// The program's icon: the PNG images of icons/ (32x32, 128x128 and 256x256), compiled in at
// build time, in that order. The window gives them to every window as the default icon.
#pragma once

#include <span>
#include <string_view>

namespace pelorin {

struct IconePng {
  std::string_view nome;  // the file's name in icons/
  std::string_view png;   // the file's bytes
};

extern const std::span<const IconePng> ICONES_DA_JANELA;

}  // namespace pelorin
