#pragma once

#include <string_view>

#include "vellix/version.hpp"

namespace vellix::app {

// Who the program is; fixed when it is built.
struct Identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;  // names the per-user folders
};

inline constexpr Identity kIdentity{"Vellix", kVersion, "Vellix"};

}  // namespace vellix::app
