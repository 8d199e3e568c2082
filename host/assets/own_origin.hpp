#pragma once

#include <string_view>

namespace vellix::assets {

// The program's own origin: a custom URI scheme the web view treats as secure and CORS-enabled
// and routes to the asset handler instead of the network.
inline constexpr std::string_view kOwnScheme = "vellix";
inline constexpr std::string_view kOwnOrigin = "vellix://localhost";

}  // namespace vellix::assets
