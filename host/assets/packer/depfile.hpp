#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

namespace vellix::assets::packer {

// Writes a Makefile-style dependency file ("output: input input ...") so the build packs the
// table again whenever one of the page files changes.
void write_depfile(const std::filesystem::path& output,
                   const std::vector<std::filesystem::path>& inputs, std::ostream& out);

}  // namespace vellix::assets::packer
