// The SQLite baseline of the outline's reorderings, stored the way a plain C++ program would
// (one prepared UPDATE per placement written, all in one transaction); prints the median time in
// milliseconds of `runs` of them. The order is read before each run and is not timed: the page
// knows it already. Modes:
//   move  the top note to the bottom: every placement gets its new position (the drag);
//   swap  the first two placements exchange their positions (Ctrl+Down on the first note).
//
//   plain_sqlite_renumber <notes.db> <positional id> [runs=5] [move|swap]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct Placement {
  long long note_id;
  long long position;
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
                     "SELECT note_id, position, indents FROM positioned_notes "
                     "WHERE positional_id = ?1 "
                     "ORDER BY position",
                     -1, &query, nullptr);
  sqlite3_bind_int64(query, 1, positional);
  std::vector<Placement> order;
  while (sqlite3_step(query) == SQLITE_ROW)
    order.push_back({sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1),
                     sqlite3_column_int64(query, 2)});
  sqlite3_finalize(query);
  return order;
}

// The placements a run writes, with their new positions.
std::vector<Placement> reordered(std::vector<Placement> order, bool swap) {
  if (swap) {
    std::swap(order[0].position, order[1].position);
    order.resize(2);
    return order;
  }
  std::rotate(order.begin(), order.begin() + 1, order.end());  // the top note to the bottom
  for (std::size_t position = 0; position < order.size(); ++position)
    order[position].position = static_cast<long long>(position);
  return order;
}

bool write(sqlite3* db, long long positional, const std::vector<Placement>& placements) {
  if (!run(db, "BEGIN IMMEDIATE")) return false;
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db,
                     "UPDATE positioned_notes SET position = ?1, indents = ?2 "
                     "WHERE positional_id = ?3 AND note_id = ?4",
                     -1, &update, nullptr);
  for (const Placement& placement : placements) {
    sqlite3_bind_int64(update, 1, placement.position);
    sqlite3_bind_int64(update, 2, placement.indents);
    sqlite3_bind_int64(update, 3, positional);
    sqlite3_bind_int64(update, 4, placement.note_id);
    if (sqlite3_step(update) != SQLITE_DONE) {
      std::fprintf(stderr, "update: %s\n", sqlite3_errmsg(db));
      sqlite3_finalize(update);
      return false;
    }
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  return run(db, "COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <notes.db> <positional id> [runs] [move|swap]\n", argv[0]);
    return 2;
  }
  const long long positional = std::atoll(argv[2]);
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  const char* mode = argc > 4 ? argv[4] : "move";
  const bool swap = std::strcmp(mode, "swap") == 0;
  if (runs < 1 || (!swap && std::strcmp(mode, "move") != 0)) {
    std::fprintf(stderr, "runs must be at least 1 and the mode move or swap\n");
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  sqlite3_busy_timeout(db, 5000);
  if (!run(db, "PRAGMA foreign_keys = ON")) return 1;

  std::vector<double> times;
  std::size_t written = 0;
  for (int i = 0; i < runs; ++i) {
    const auto order = read_order(db, positional);
    if (order.size() < 2) {
      std::fprintf(stderr, "positional %lld holds fewer than two notes\n", positional);
      return 1;
    }
    const auto placements = reordered(order, swap);

    const auto start = std::chrono::steady_clock::now();
    if (!write(db, positional, placements)) return 1;
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    written = placements.size();
  }
  sqlite3_close(db);
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("{\"rows\":%zu,\"median_ms\":%.3f,\"runs\":[", written, sorted[sorted.size() / 2]);
  for (std::size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? "," : "", times[i]);
  std::printf("]}\n");
  return 0;
}
