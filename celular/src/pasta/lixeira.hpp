// The names Android gives files it moves to its trash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelorin {

// The name the file had before the phone moved it to its trash: a trash name is
// ".trashed-", then decimal digits (maybe none), "-", then the old name (not empty).
// ".trashed-1716-IMG_0001.jpg" gives "IMG_0001.jpg", ".trashed--a.jpg" gives "a.jpg";
// ".trashed-17a-x.jpg" and ".trashed-123-" are not trash names. Never fails.
std::optional<std::string> nome_original_lixeira(std::string_view nome);

}  // namespace pelorin
