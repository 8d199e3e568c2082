/*
 * Keeps idle statements in a list ordered by last return, with a hash index from SQL text to list
 * node. A lent statement is in neither, so taking it and putting it back moves it to the front.
 */
#include "storage/sqlite/statement_cache.hpp"

#include <utility>

namespace vellix::storage::sqlite {

std::unique_ptr<Statement> StatementCache::take(std::string_view sql) {
  const auto found = index_.find(sql);
  if (found == index_.end()) return nullptr;
  auto statement = std::move(found->second->statement);
  entries_.erase(found->second);
  index_.erase(found);
  return statement;
}

void StatementCache::put(std::string sql, std::unique_ptr<Statement> statement) {
  if (capacity_ == 0) return;
  if (index_.contains(sql)) return;  // an identical statement came back first; keep that one
  entries_.push_front(Entry{std::move(sql), std::move(statement)});
  index_.emplace(entries_.front().sql, entries_.begin());
  if (entries_.size() > capacity_) {
    // The index goes first, since its key is read from the entry about to be destroyed.
    index_.erase(entries_.back().sql);
    entries_.pop_back();
  }
}

void StatementCache::clear() noexcept {
  index_.clear();
  entries_.clear();
}

}  // namespace vellix::storage::sqlite
