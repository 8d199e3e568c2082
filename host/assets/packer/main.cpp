// vellix_asset_packer <page build folder> <output .cpp> [<dependency file>]
//
// Packs the page build into the C++ source of the asset table. Runs at build time; any problem
// ends it with a message and a non-zero status so that the build stops.

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

#include "assets/packer/depfile.hpp"
#include "assets/packer/packed_table.hpp"
#include "assets/packer/page_files.hpp"
#include "assets/packer/table_source.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vellix::assets::packer;

// Writes next to the target and renames, so a failed run never leaves a half-written file that
// a later build would take as up to date.
void write_file(const fs::path& target, const std::function<void(std::ostream&)>& write) {
  const fs::path temporary = fs::path(target) += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
    write(out);
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: vellix_asset_packer <page build folder> <output .cpp> [<depfile>]\n";
    return 2;
  }
  try {
    const fs::path output = fs::absolute(argv[2]);
    const PageBuild build = read_page_build(argv[1]);
    const PackedTable table = pack_assets(build.files);
    write_file(output, [&table](std::ostream& out) { write_table_source(table, out); });
    if (argc == 4) {
      std::vector<fs::path> inputs;
      for (const auto& source : build.sources) inputs.push_back(fs::absolute(source));
      write_file(fs::absolute(argv[3]),
                 [&](std::ostream& out) { write_depfile(output, inputs, out); });
    }
    std::cout << "vellix_asset_packer: " << table.assets.size() << " assets over "
              << table.distinct_count << " distinct contents, " << table.contents.size()
              << " compressed bytes\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vellix_asset_packer: error: " << e.what() << '\n';
    return 1;
  }
}
