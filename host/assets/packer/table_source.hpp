#pragma once

#include <ostream>

#include "assets/packer/packed_table.hpp"

namespace vellix::assets::packer {

// Writes a C++ source file that defines vellix::assets::embedded_assets() over the table: the
// distinct contents as one byte array and the entries as a sorted array pointing into it.
void write_table_source(const PackedTable& table, std::ostream& out);

}  // namespace vellix::assets::packer
