// A failed system call as a value: its errno.
#pragma once

namespace pelorin {

// The reading and saving code turns it into an ErroEs.
struct ErroSistema {
  int codigo = 0;
  static ErroSistema agora() noexcept;  // errno as it stands
  bool operator==(const ErroSistema&) const = default;
};

}  // namespace pelorin
