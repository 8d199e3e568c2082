#pragma once

#include <string>
#include <vector>

#include "bridge/event_hub.hpp"

namespace vellix::bridge {

// The three scripts injected at the start of every document, in the order they must run:
// the channel wrapper, the window metadata global, the bridge script.
std::vector<std::string> page_scripts(const EventNames& names,
                                      const std::vector<std::string>& window_labels,
                                      const std::string& current_label);

}  // namespace vellix::bridge
