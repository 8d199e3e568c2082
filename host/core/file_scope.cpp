#include "core/file_scope.hpp"

#include <algorithm>

namespace vellix::core {

namespace {

// Without a trailing separator, so "/a/b/" and "/a/b" compare equal.
std::filesystem::path tidy(std::filesystem::path p) {
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

std::filesystem::path resolve_or_throw(const std::filesystem::path& p) {
  return tidy(std::filesystem::weakly_canonical(std::filesystem::absolute(p)));
}

// True when `inner` lies strictly below `outer`, compared whole component by component so that
// "/a/bc" is not inside "/a/b".
bool strictly_inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end() && i != inner.end();
}

}  // namespace

void FileScope::allow_file(const std::filesystem::path& file) {
  Entry entry{resolve_or_throw(file), Reach::exact};
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
}

void FileScope::allow_folder(const std::filesystem::path& folder, bool recursive) {
  Entry entry{resolve_or_throw(folder), recursive ? Reach::whole_tree : Reach::direct_entries};
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
}

std::optional<std::filesystem::path> FileScope::resolve(
    const std::filesystem::path& requested) const {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(requested, ec);
  if (ec) return std::nullopt;
  const auto canonical = std::filesystem::weakly_canonical(absolute, ec);
  if (ec) return std::nullopt;
  const auto resolved = tidy(canonical);

  std::lock_guard lock(mutex_);
  const bool allowed = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const Entry& e) { return covers(e, resolved); });
  if (!allowed) return std::nullopt;
  return resolved;
}

bool FileScope::covers(const Entry& entry, const std::filesystem::path& resolved) const {
  if (resolved == entry.path) return true;
  switch (entry.reach) {
    case Reach::exact:
      return false;
    case Reach::direct_entries:
      return resolved.parent_path() == entry.path;
    case Reach::whole_tree:
      return strictly_inside(resolved, entry.path);
  }
  return false;
}

}  // namespace vellix::core
