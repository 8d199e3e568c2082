#pragma once

#include <string>
#include <string_view>

namespace vellix::bridge {

// The program's own origin: a custom scheme the web view treats as secure and routes to the
// asset handler, never to the network.
inline constexpr std::string_view kOwnScheme = "vellix";
inline constexpr std::string_view kOwnOrigin = "vellix://localhost";

// "scheme://host[:port]" of a URL, or the empty text when the URL has no authority part.
std::string origin_of(std::string_view url);

}  // namespace vellix::bridge
