// The commands whose work lies with iPhone backups and Android phones, which this version
// cannot read yet: they answer with a clear text after reading their arguments exactly.
#pragma once

#include <string>

namespace pelorin {

// The texts of "app-sem-iphone" and "app-sem-android" in the current language.
std::string texto_sem_iphone();
std::string texto_sem_android();

}  // namespace pelorin
