#include "assets/packer/depfile.hpp"

#include <string>

namespace vellix::assets::packer {

namespace {

// Both make and Ninja read "\ " as a space inside a name, "\#" as "#" and "$$" as "$".
std::string escaped(const std::filesystem::path& path) {
  std::string out;
  for (const char c : path.generic_string()) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

void write_depfile(const std::filesystem::path& output,
                   const std::vector<std::filesystem::path>& inputs, std::ostream& out) {
  out << escaped(output) << ':';
  for (const auto& input : inputs) out << " \\\n  " << escaped(input);
  out << '\n';
}

}  // namespace vellix::assets::packer
