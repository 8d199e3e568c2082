#pragma once

#include "assets/asset_table.hpp"

namespace vellix::assets {

// The asset table compiled from the page build. Defined in the source that the asset packer
// generates (see vellix_add_asset_table); link exactly one such table library.
const AssetTable& embedded_assets();

}  // namespace vellix::assets
