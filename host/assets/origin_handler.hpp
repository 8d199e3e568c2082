#pragma once

#include <cstdint>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "assets/asset_table.hpp"

namespace vellix::assets {

struct AssetResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in sending order
  std::vector<std::uint8_t> body;
};

// Why a request got no content; `message` is what the web view is told.
struct AssetFailure {
  std::string message;
};

using AssetAnswer = std::variant<AssetResponse, AssetFailure>;

// Answers the web view's requests to the program's own origin from an asset table. Request
// method and headers play no part. No content-security-policy or caching headers are sent.
// handle() only reads the table, but the diagnostics stream is shared: call it from one thread
// (the web view calls it on the main thread).
class OriginHandler {
 public:
  explicit OriginHandler(const AssetTable& table, std::ostream& diagnostics = std::cerr)
      : table_(table), diagnostics_(diagnostics) {}

  AssetAnswer handle(std::string_view url) const;

 private:
  const AssetTable& table_;
  std::ostream& diagnostics_;
};

}  // namespace vellix::assets
