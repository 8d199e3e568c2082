#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "storage/sqlite/statement.hpp"

namespace vellix::storage::sqlite {

// Prepared statements kept for reuse, keyed by the SQL text they were made from; the least
// recently used one is finalised when more than `capacity` are kept.
//
// Not thread-safe: it belongs to one connection and is used with it.
class StatementCache {
 public:
  explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

  // Takes the statement for `sql` out of the cache, or nullptr when none is kept.
  std::unique_ptr<Statement> take(std::string_view sql);
  // Keeps `statement` (already rewound) as the most recently used one for `sql`.
  void put(std::string sql, std::unique_ptr<Statement> statement);
  void clear() noexcept;

  std::size_t size() const noexcept { return entries_.size(); }
  std::size_t capacity() const noexcept { return capacity_; }

 private:
  struct Entry {
    std::string sql;
    std::unique_ptr<Statement> statement;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };

  std::size_t capacity_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator, Hash, std::equal_to<>> index_;
};

}  // namespace vellix::storage::sqlite
