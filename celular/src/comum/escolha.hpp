// The source the user chose on the page, as the analysis job receives it.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace pelorin {

// Tagged by kind, the same tags as TipoFonte: "iphone", "android", "pasta". The shell reads it
// from the page's JSON; the analysis job consumes it.
struct Escolha {
  // An iPhone backup folder and its password; none means no password (absent or null on the
  // page). An empty text is a password like any other and is passed on as sent.
  struct Iphone {
    std::string pasta;
    std::optional<std::string> senha;
    bool operator==(const Iphone&) const = default;
  };
  // An Android phone by its adb serial.
  struct Android {
    std::string serial;
    bool operator==(const Android&) const = default;
  };
  // A folder, memory card or pen drive on this computer. The text is used unchanged as a path.
  struct Pasta {
    std::string pasta;
    bool operator==(const Pasta&) const = default;
  };

  using Variante = std::variant<Iphone, Android, Pasta>;

  template <class V>
    requires std::is_constructible_v<Variante, V>
  Escolha(V v) : v(std::move(v)) {}

  bool operator==(const Escolha&) const = default;

  Variante v;
};

}  // namespace pelorin
