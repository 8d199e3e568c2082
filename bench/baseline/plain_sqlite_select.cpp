// The SQLite baseline: runs the collection-notes SELECT on a notes.db in plain C++ (prepared
// once per run, every column of every row read into memory, as any caller would) and prints the
// median time in milliseconds of `runs` runs.
//
//   plain_sqlite_select <notes.db> <collection id> [runs=15]
#include <sqlite3.h>

#include "row_cells.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <notes.db> <collection id> [runs]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  const char* query =
      "SELECT *, 0 as isPositioned FROM notes WHERE collection_id = $1 ORDER BY created_at ASC";
  std::vector<double> times;
  std::size_t rows_read = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, std::atoll(argv[2]));
    std::vector<std::vector<Cell>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      rows.push_back(read_row(statement));
    }
    sqlite3_finalize(statement);
    rows_read = rows.size();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  sqlite3_close(db);
  std::sort(times.begin(), times.end());
  std::printf("{\"rows\":%zu,\"median_ms\":%.3f,\"runs\":[", rows_read, times[times.size() / 2]);
  for (std::size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? "," : "", times[i]);
  std::printf("]}\n");
  return 0;
}
