// Unicode case, as ICU's root locale has it: contact names sorted and compared without case,
// a phone maker's name matched against its model.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// The UTF-8 text in Unicode lower case (full mappings, no language's special rules). Never
// fails; bytes that are not UTF-8 become U+FFFD.
std::string minusculas_unicode(std::string_view texto);

// The text with its first character in Unicode upper case (full mapping), the rest as it was.
std::string primeira_maiuscula(std::string_view texto);

}  // namespace pelorin
