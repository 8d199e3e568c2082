#pragma once

#include <string>

namespace vellix::core {

// Whether shell "open" may hand `path` to the system: the whole text must match
// ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+ (so it cannot carry a line break either).
bool may_open_with_system(const std::string& path);

}  // namespace vellix::core
