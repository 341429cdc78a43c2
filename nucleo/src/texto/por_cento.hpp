// Percent-encoding of a path for a URI (an href of a saved page, a SQLite file name).
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// Every byte other than A-Z a-z 0-9 - . / _ ~ becomes "%" and two upper-case hexadecimal
// digits ("foto 1.jpg" gives "foto%201.jpg"; "?" "#" "%" are encoded). Never fails.
std::string codificar_por_cento(std::string_view caminho);

}  // namespace pelorin
