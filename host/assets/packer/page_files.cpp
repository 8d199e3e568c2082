/*
 * Loads a page build into memory as a map from key to bytes, with the list of files read beside
 * it. The aliases are added last, once the shell is known to be present, and do not appear in that
 * list.
 */
#include "assets/packer/page_files.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace vellix::assets::packer {

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(fs::file_size(file));
  const auto size = static_cast<std::streamsize>(bytes.size());
  // The buffer was sized from the file system beforehand, so a file that has since become shorter
  // fails here instead of leaving zeros at its end.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), size) || in.gcount() != size) {
    throw std::runtime_error("cannot read " + file.string());
  }
  return bytes;
}

}  // namespace

void add_shell_aliases(PageFiles& files) {
  const auto shell = files.find("/index.html");
  if (shell == files.end()) throw std::runtime_error("the page build has no index.html");
  for (const std::string_view alias : kShellAliases) {
    // The shell's bytes are copied only if the key is free. Inserting into a std::map leaves
    // `shell` valid, so it can be read throughout the loop.
    const auto [it, inserted] = files.try_emplace(std::string(alias), shell->second);
    // A file already under the alias is accepted when its bytes equal the shell's, so running this
    // twice on the same map does no harm.
    if (!inserted && it->second != shell->second) {
      throw std::runtime_error("the page build has its own " + std::string(alias.substr(1)) +
                               ", which would hide the page shell served under that name");
    }
  }
}

PageBuild read_page_build(const fs::path& root) {
  if (!fs::is_directory(root)) {
    throw std::runtime_error("the page build folder " + root.string() + " does not exist");
  }
  PageBuild build;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // With root "build", the file "build/_app/a.js" gets the key "/_app/a.js".
    const std::string key = "/" + entry.path().lexically_relative(root).generic_string();
    build.files.emplace(key, read_bytes(entry.path()));
    build.sources.push_back(entry.path());
  }
  std::sort(build.sources.begin(), build.sources.end());  // the walk's order is not defined
  // Checked ahead of add_shell_aliases, which would also throw, so that the message can name the
  // folder.
  if (!build.files.contains("/index.html")) {
    throw std::runtime_error("the page build in " + root.string() + " has no index.html");
  }
  add_shell_aliases(build.files);
  return build;
}

}  // namespace vellix::assets::packer
