#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vellix::assets::packer {

// The files of a page build as the asset table will hold them: key ("/" + the path relative to
// the build's root, "/" separators) to raw bytes, ascending by key.
using PageFiles = std::map<std::string, std::vector<std::uint8_t>>;

// The other keys that serve the page shell "/index.html", so that reloading the document on
// one of the page routes finds it through the ".html" fallback.
inline constexpr std::array<std::string_view, 4> kShellAliases = {
    "/collection.html", "/quicknote.html", "/settings.html", "/themeeditor.html"};

struct PageBuild {
  PageFiles files;
  std::vector<std::filesystem::path> sources;  // every file read, for rebuild tracking
};

// Reads every regular file under `root` and adds the shell aliases. Throws std::runtime_error
// when the folder is missing, holds no index.html, a file cannot be read, or an alias key is
// already taken by a file other than the shell.
PageBuild read_page_build(const std::filesystem::path& root);

// Adds the shell aliases to `files`, which must hold "/index.html". Throws std::runtime_error
// when it does not, or when an alias key holds different bytes.
void add_shell_aliases(PageFiles& files);

}  // namespace vellix::assets::packer
