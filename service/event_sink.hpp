#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vellix::service {

// Delivers host events to the pages. Callable from any thread; delivery happens on the main
// thread in the order emitted. Throws std::invalid_argument with the bridge's text when the
// event name or window label holds characters outside [A-Za-z0-9-/:_].
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(const std::string& event, const std::optional<std::string>& window_label,
                    const nlohmann::json& payload) = 0;
};

}  // namespace vellix::service
