#pragma once

#include <string_view>

namespace vellix::app {

// Who the program is; fixed when it is built.
struct Identity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;  // names the per-user folders
  std::string_view author;
  std::string_view description;
};

inline constexpr Identity kIdentity{"Vellix", "0.1.0", "Vellix", "The Vellix developers",
                                    "A desktop app for notes and outlines"};

}  // namespace vellix::app
