/*
 * Checks that painting falls to the CPU unless the device folder holds a render node, using a
 * temporary folder in place of /dev/dri.
 */
#include "platform/cpu_painting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

namespace vellix::platform {
namespace {

namespace fs = std::filesystem;

TEST(CpuPainting, OnlyAMachineWithARenderNodePaintsThroughGl) {
  struct Case {
    const char* name;
    bool folder_exists;
    std::initializer_list<const char*> nodes;
    bool on_cpu;
  };
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("vellix-dri-" + std::to_string(::getpid()));
  for (const auto& [name, folder_exists, nodes, on_cpu] : {
           Case{"no /dev/dri at all (a virtual machine, a container)", false, {}, true},
           Case{"an empty folder", true, {}, true},
           Case{"a display card without a render node", true, {"card0"}, true},
           Case{"a GPU's render node", true, {"card0", "renderD128"}, false},
           Case{"a render node alone", true, {"renderD129"}, false},
       }) {
    // Cleared for each case, or card0 and renderD128 would still be there when renderD129 is tried
    // alone.
    fs::remove_all(root);
    if (folder_exists) fs::create_directories(root);
    // Ordinary one-byte files are enough here, no real device is needed.
    for (const char* node : nodes) std::ofstream(root / node).put('\n');
    EXPECT_EQ(paints_on_cpu(root), on_cpu) << name;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace vellix::platform
