// The text kept in a message's archived rich-text blob (attributedBody) when its `text` column
// is empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// Looks only at the first "NSString" of the blob: within the 12 bytes after it the first "+",
// then a length marker (0x81: a 16-bit little-endian length follows; 0x82: a 32-bit one; any
// other byte is the length itself) and that many bytes of UTF-8. None when any part is
// missing or runs past the end, for a length of 0, and for bytes that are not UTF-8. Every
// length is checked against what remains before it is used; never reads outside `blob`.
std::optional<std::string> texto_do_attributed_body(std::string_view blob);

}  // namespace pelorin
