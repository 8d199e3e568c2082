// The SQLite baseline of a search: runs one SELECT (the page's full-text query, or a LIKE scan of
// the notes) on a notes.db in plain C++, prepared afresh each run with every column of every row
// read into memory as any caller would, and prints the median time in milliseconds of `runs`
// runs, with the first column of the rows (the note ids, to check that both sides found the same).
// Values that are whole numbers are bound as integers (LIMIT needs one), the others as text.
//
//   plain_sqlite_search <notes.db> <runs> <sql> [value...]
#include <sqlite3.h>

#include "row_cells.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

bool whole_number(std::string_view text) {
  return !text.empty() && text.size() < 18 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <notes.db> <runs> <sql> [value...]\n", argv[0]);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[2]));
  const char* query = argv[3];
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<double> times;
  std::vector<std::vector<Cell>> rows;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return 1;
    }
    for (int v = 4; v < argc; ++v) {
      if (whole_number(argv[v]))
        sqlite3_bind_int64(statement, v - 3, std::atoll(argv[v]));
      else
        sqlite3_bind_text(statement, v - 3, argv[v], -1, SQLITE_STATIC);
    }
    rows.clear();
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
      rows.push_back(read_row(statement));
    }
    if (status != SQLITE_DONE) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return 1;
    }
    sqlite3_finalize(statement);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  sqlite3_close(db);
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("{\"rows\":%zu,\"median_ms\":%.3f,\"runs\":[", rows.size(),
              sorted[sorted.size() / 2]);
  for (std::size_t i = 0; i < times.size(); ++i) std::printf("%s%.3f", i ? "," : "", times[i]);
  std::printf("],\"ids\":[");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto* id = rows[i].empty() ? nullptr : std::get_if<long long>(&rows[i][0]);
    std::printf("%s%lld", i ? "," : "", id ? *id : -1LL);
  }
  std::printf("]}\n");
  return 0;
}
