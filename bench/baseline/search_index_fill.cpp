// Vellix's own filling of the search index, timed outside the program: the storage library's
// catch-up, which the program runs when it opens notes.db, on a notes.db whose index is empty and
// whose notes are all queued (as the index's migration leaves a database with notes). Prints the
// milliseconds of the catch-up alone, the entries it made, and whether it had to make the index
// anew (it should not: that is a different path, told of on standard error).
//
//   search_index_fill <notes.db>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string_view>

#include "storage/search/search_index.hpp"
#include "storage/sql/database_connection.hpp"
#include "storage/sqlite/connection.hpp"

namespace {

std::int64_t single_number(vellix::storage::sqlite::Connection& connection, std::string_view sql) {
  auto query = connection.prepare(sql);
  query->step();
  return query->column_int64(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <notes.db>\n", argv[0]);
    return 2;
  }
  try {
    auto connection = vellix::storage::open_database_connection(argv[1]);
    std::ostringstream log;
    const auto start = std::chrono::steady_clock::now();
    vellix::storage::catch_up_search_index(*connection, log);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto told = log.str();
    if (!told.empty()) std::fprintf(stderr, "%s", told.c_str());
    const auto entries = single_number(*connection, "SELECT count(*) FROM notes_search");
    const auto queued = single_number(*connection, "SELECT count(*) FROM notes_search_pending");
    std::printf("{\"ms\":%.3f,\"entries\":%lld,\"queued\":%lld,\"told\":%s}\n", ms,
                static_cast<long long>(entries), static_cast<long long>(queued),
                told.empty() ? "false" : "true");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
