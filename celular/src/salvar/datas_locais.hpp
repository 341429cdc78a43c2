// Dates of the save as people read them: in the computer's local time zone.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "celular/src/comum/registros.hpp"

namespace pelorin {

// An instant written with a strftime pattern in local time; the empty text when the
// calendar cannot hold it (years beyond 262,000 either way) or the pattern gives nothing.
std::string formatar_local(std::int64_t segundos, std::string_view padrao);

// The current local date and time, "%Y-%m-%d %H:%M:%S" (2025-03-01 14:05:09).
std::string agora_local();

// A date of a page or sheet: the translation of "formato-data-hora" (looked up at every
// call) applied to the local time of `data`; the empty text when there is no date.
std::string formatar_data_hora(const Data& data);

}  // namespace pelorin
