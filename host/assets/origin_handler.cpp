#include "assets/origin_handler.hpp"

#include <exception>

#include "assets/asset_lookup.hpp"
#include "assets/content_type.hpp"
#include "assets/own_origin.hpp"
#include "assets/request_path.hpp"

namespace vellix::assets {

AssetAnswer OriginHandler::handle(std::string_view url) const {
  const std::string path = request_path(url);
  try {
    auto body = find_asset(table_, path, diagnostics_);
    if (!body) return AssetFailure{"asset not found: " + path};
    AssetResponse response;
    response.headers = {
        {"Content-Type", std::string(content_type(path, *body))},
        {"Access-Control-Allow-Origin", std::string(kOwnOrigin)},
    };
    response.body = std::move(*body);
    return response;
  } catch (const std::exception& e) {
    // A damaged table entry: fail this request rather than serve something else in its place.
    return AssetFailure{e.what()};
  }
}

}  // namespace vellix::assets
