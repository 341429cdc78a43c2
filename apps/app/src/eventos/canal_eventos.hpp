// The event channel to the page: named events with a JSON payload.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// Delivers one named event with its JSON payload to every page of the application. A
// failed delivery is the channel's to drop: callers never learn of it.
class CanalEventos {
 public:
  virtual ~CanalEventos() = default;
  virtual void emitir(std::string_view evento, std::string json) = 0;
};

}  // namespace pelorin
