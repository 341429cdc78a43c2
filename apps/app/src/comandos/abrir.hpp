// What `abrir` hands to the desktop: a web address as it stands, or a local path as a file
// URI. Nothing goes through a shell or a command line, so a text starting with "-" can never
// become an option of another program.
#pragma once

#include <optional>
#include <string>
#include <string_view>


namespace pelorin {

// The text of a refused address.
inline constexpr std::string_view TEXTO_ENDERECO_RECUSADO =
    "only web addresses (http, https) and paths on this computer can be opened";

// What to do for one `abrir`.
struct AlvoAbrir {
  enum class Tipo { Nada, Endereco, Falha };
  Tipo tipo = Tipo::Nada;
  std::string texto;  // the URI to open (Endereco) or the failure text (Falha)
  bool operator==(const AlvoAbrir&) const = default;
};

// The URI to open for `caminho`:
//  - a text that begins with a URI scheme ("name:"): http and https (any case) come back
//    unchanged; any other scheme fails with TEXTO_ENDERECO_RECUSADO;
//  - anything else is a local path: none when nothing exists there (nothing is opened),
//    else the file URI of its absolute path (relative to the working folder).
// Fails with the system's text when the path cannot be made into a URI.
AlvoAbrir endereco_para_abrir(std::string_view caminho);

// The scheme of `texto` ("https" of "https://x"), or none when it does not begin with one.
std::optional<std::string> esquema_de(std::string_view texto);

}  // namespace pelorin
