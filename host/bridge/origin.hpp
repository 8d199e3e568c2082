#pragma once

#include <string>
#include <string_view>

#include "assets/own_origin.hpp"

namespace vellix::bridge {

// "scheme://host[:port]" of a URL, or the empty text when the URL has no authority part.
std::string origin_of(std::string_view url);

}  // namespace vellix::bridge
