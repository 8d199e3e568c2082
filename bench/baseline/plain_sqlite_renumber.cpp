// The SQLite baseline of the drag: moves the top note of a positional to its bottom the way a
// plain C++ program would store it (one prepared UPDATE per placement, all in one transaction)
// and prints the median time in milliseconds of `runs` moves. The order is read before each
// move and is not timed: the page knows it already.
//
//   plain_sqlite_renumber <notes.db> <positional id> [runs=5]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Placement {
  long long note_id;
  long long indents;
};

bool run(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
  return false;
}

std::vector<Placement> read_order(sqlite3* db, long long positional) {
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT note_id, indents FROM positioned_notes WHERE positional_id = ?1 "
                     "ORDER BY position",
                     -1, &query, nullptr);
  sqlite3_bind_int64(query, 1, positional);
  std::vector<Placement> order;
  while (sqlite3_step(query) == SQLITE_ROW)
    order.push_back({sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1)});
  sqlite3_finalize(query);
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <notes.db> <positional id> [runs]\n", argv[0]);
    return 2;
  }
  const long long positional = std::atoll(argv[2]);
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  sqlite3_busy_timeout(db, 5000);
  if (!run(db, "PRAGMA foreign_keys = ON")) return 1;

  std::vector<double> times;
  std::size_t moved = 0;
  for (int i = 0; i < runs; ++i) {
    auto order = read_order(db, positional);
    if (order.empty()) {
      std::fprintf(stderr, "positional %lld holds no notes\n", positional);
      return 1;
    }
    std::rotate(order.begin(), order.begin() + 1, order.end());  // the top note to the bottom

    const auto start = std::chrono::steady_clock::now();
    if (!run(db, "BEGIN IMMEDIATE")) return 1;
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE positioned_notes SET position = ?1, indents = ?2 "
                       "WHERE positional_id = ?3 AND note_id = ?4",
                       -1, &update, nullptr);
    for (std::size_t position = 0; position < order.size(); ++position) {
      sqlite3_bind_int64(update, 1, static_cast<long long>(position));
      sqlite3_bind_int64(update, 2, order[position].indents);
      sqlite3_bind_int64(update, 3, positional);
      sqlite3_bind_int64(update, 4, order[position].note_id);
      if (sqlite3_step(update) != SQLITE_DONE) {
        std::fprintf(stderr, "update: %s\n", sqlite3_errmsg(db));
        return 1;
      }
      sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    if (!run(db, "COMMIT")) return 1;
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    moved = order.size();
  }
  sqlite3_close(db);
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("{\"rows\":%zu,\"median_ms\":%.3f,\"runs\":[", moved, sorted[sorted.size() / 2]);
  for (std::size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? "," : "", times[i]);
  std::printf("]}\n");
  return 0;
}
