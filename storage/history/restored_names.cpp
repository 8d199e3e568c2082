/*
 * Finds the rows a changeset would insert under a name that another row holds, and inserts them
 * ahead of it under a free name. The work goes in two passes: scan gathers the whole changeset
 * into one RuledTable per table, then insert_renamed_rows checks the gathered inserts against the
 * live table through Lookup. The passes must stay apart, since a change late in the changeset may
 * give up the name an earlier insert needs, or write the very name a candidate would use.
 */
#include "storage/history/restored_names.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <sqlite3.h>

#include "storage/history/change_reader.hpp"
#include "storage/sqlite/error.hpp"

namespace vellix::storage {

namespace {

// Identifiers cannot be bound as parameters, so they are quoted into the SQL text. An embedded
// quote is doubled: a"b becomes "a""b" and still reads as one identifier.
std::string quoted_identifier(std::string_view identifier) {
  std::string out = "\"";
  for (const char c : identifier) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::vector<std::string> table_columns(sqlite::Connection& connection, const std::string& table) {
  auto info =
      connection.prepare_uncached("SELECT name FROM pragma_table_info(?1, 'main') ORDER BY cid");
  info->bind_text(1, table);
  std::vector<std::string> columns;
  while (info->step()) columns.emplace_back(info->column_text(0));
  return columns;
}

struct RowToInsert {
  RowKey key;
  // One value per changeset column; position i belongs to RuledTable::columns[i].
  std::vector<RowValue> values;
};

// What a changeset does to one table of a rule.
struct RuledTable {
  // Points into the caller's span of rules, which must outlive this struct.
  const RestoredNameRule* rule = nullptr;
  std::vector<std::string> columns;      // the table's, in its order
  std::vector<std::size_t> key_columns;  // its primary key, in the table's order
  std::size_t name_column = 0;
  bool applicable = false;  // the changeset holds the name column
  std::vector<RowToInsert> inserts;
  std::vector<RowKey> leaving;          // rows it deletes or renames
  std::set<std::string> names_written;  // by its inserts and renames
};

const RestoredNameRule* rule_for(std::span<const RestoredNameRule> rules,
                                 const std::string& table) {
  // Table names are matched as SQLite matches them, ignoring ASCII case. The first matching rule
  // wins.
  const auto found = std::ranges::find_if(rules, [&](const auto& rule) {
    return sqlite3_stricmp(rule.table.c_str(), table.c_str()) == 0;
  });
  return found != rules.end() ? &*found : nullptr;
}

// The table may have more columns than the changeset, as when some were added after the recording.
// With 3 changeset columns and 5 table columns, a name column at index 1 is applicable, while one
// at index 4 is not, because the changeset holds no value for it.
RuledTable describe(sqlite::Connection& connection, const RestoredNameRule& rule,
                    const Change& change) {
  const auto changeset_columns = change.in_primary_key.size();
  RuledTable ruled;
  ruled.rule = &rule;
  ruled.columns = table_columns(connection, change.table);
  for (std::size_t column = 0; column < changeset_columns; ++column)
    if (change.in_primary_key[column]) ruled.key_columns.push_back(column);
  const auto name = std::ranges::find_if(ruled.columns, [&](const std::string& column) {
    return sqlite3_stricmp(column.c_str(), rule.column.c_str()) == 0;
  });
  // Without a match this equals columns.size(), one past the end, so it may be used as an index
  // only once applicable is true.
  ruled.name_column = static_cast<std::size_t>(name - ruled.columns.begin());
  ruled.applicable = name != ruled.columns.end() && ruled.name_column < changeset_columns &&
                     changeset_columns <= ruled.columns.size() && !ruled.key_columns.empty();
  return ruled;
}

// Notes what one change does to the names of its table: a row inserted, a name taken or given up.
void note_change(sqlite3_changeset_iter* at, const Change& change, RuledTable& ruled) {
  const int name_column = static_cast<int>(ruled.name_column);
  auto key = change_key(at, change);
  if (change.kind == ChangeKind::Insert) {
    RowToInsert row{std::move(key), {}};
    for (std::size_t column = 0; column < change.in_primary_key.size(); ++column)
      row.values.push_back(new_value(at, static_cast<int>(column)).value_or(RowValue{}));
    // In range because applicable requires name_column to be below the changeset's column count. A
    // name that is not text is not noted, and insert_renamed_rows passes over such a row too.
    if (const auto* name = std::get_if<std::string>(&row.values[ruled.name_column]))
      ruled.names_written.insert(*name);
    ruled.inserts.push_back(std::move(row));
  } else if (change.kind == ChangeKind::Update) {
    const auto renamed = new_value(at, name_column);
    // An update carries new values only for the columns it changed. No new name means the row
    // keeps its name, so it must not be listed as leaving.
    if (!renamed) return;
    if (const auto* name = std::get_if<std::string>(&*renamed)) ruled.names_written.insert(*name);
    ruled.leaving.push_back(std::move(key));
  } else {
    ruled.leaving.push_back(std::move(key));
  }
}

// Table name (as the changeset spells it) to what the changeset does to it.
std::map<std::string, RuledTable> scan(sqlite::Connection& connection, const Changeset& changes,
                                       std::span<const RestoredNameRule> rules) {
  std::map<std::string, RuledTable> tables;
  ChangesetReader reader(changes);
  while (reader.next()) {
    const auto change = read_change(reader.current());
    const auto* rule = rule_for(rules, change.table);
    if (rule == nullptr) continue;
    auto found = tables.find(change.table);
    // The entry is stored even when it is not applicable, so that each table is described once, at
    // its first change.
    if (found == tables.end()) {
      found = tables.emplace(change.table, describe(connection, *rule, change)).first;
    }
    if (found->second.applicable) note_change(reader.current(), change, found->second);
  }
  return tables;
}

// Reads the rows of one table by one column's value.
class Lookup {
 public:
  // Needs an applicable table, since it indexes columns by name_column and an empty key list would
  // give invalid SQL. For table t with key columns a and b and name column n, by_name_ is SELECT
  // "a", "b" FROM "t" WHERE "n" = ?1, and by_key_ is SELECT 1 FROM "t" WHERE ("a", "b") = (?1,
  // ?2).
  Lookup(sqlite::Connection& connection, const std::string& table, const RuledTable& ruled)
      : connection_(connection) {
    std::string key_list;
    for (const auto column : ruled.key_columns) {
      if (!key_list.empty()) key_list += ", ";
      key_list += quoted_identifier(ruled.columns[column]);
    }
    by_name_ = "SELECT " + key_list + " FROM " + quoted_identifier(table) + " WHERE " +
               quoted_identifier(ruled.columns[ruled.name_column]) + " = ?1";
    by_key_ = "SELECT 1 FROM " + quoted_identifier(table) + " WHERE (" + key_list + ") = (";
    for (std::size_t index = 1; index <= ruled.key_columns.size(); ++index)
      by_key_ += (index > 1 ? ", ?" : "?") + std::to_string(index);
    by_key_ += ")";
  }

  // The keys of the rows holding `name`.
  std::vector<RowKey> holders(const std::string& name) {
    // The comparison follows the collation declared for the column, so a NOCASE column finds
    // "work" when asked for "Work".
    auto query = connection_.prepare_uncached(by_name_);
    query->bind_text(1, name);
    std::vector<RowKey> keys;
    while (query->step()) {
      RowKey key;
      for (int column = 0; column < query->column_count(); ++column)
        key.push_back(column_value(*query, column));
      keys.push_back(std::move(key));
    }
    return keys;
  }

  // The key must hold one value per key column, in the order of key_columns; value 0 goes to
  // parameter ?1.
  bool exists(const RowKey& key) {
    auto query = connection_.prepare_uncached(by_key_);
    for (std::size_t index = 0; index < key.size(); ++index)
      bind_value(*query, static_cast<int>(index) + 1, key[index]);
    return query->step();
  }

 private:
  sqlite::Connection& connection_;
  std::string by_name_;
  std::string by_key_;
};

// Names only as many columns as there are values, so table columns the changeset does not know get
// their defaults.
bool insert_row(sqlite::Connection& connection, const std::string& table, const RuledTable& ruled,
                const std::vector<RowValue>& values) {
  std::string sql = "INSERT INTO " + quoted_identifier(table) + " (";
  std::string parameters;
  for (std::size_t column = 0; column < values.size(); ++column) {
    if (column > 0) {
      sql += ", ";
      parameters += ", ";
    }
    sql += quoted_identifier(ruled.columns[column]);
    parameters += "?" + std::to_string(column + 1);
  }
  sql += ") VALUES (" + parameters + ")";
  auto insert = connection.prepare_uncached(sql);
  for (std::size_t column = 0; column < values.size(); ++column)
    bind_value(*insert, static_cast<int>(column) + 1, values[column]);
  try {
    insert->step();
  } catch (const sqlite::Error& error) {
    // The low byte of an extended result code is its primary code: SQLITE_CONSTRAINT_UNIQUE is
    // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    if ((error.code() & 0xff) == SQLITE_CONSTRAINT) return false;
    throw;
  }
  return true;
}

// The name tried at the `attempt`th time (from 1) for a row named `name`.
std::string restored_name(std::string_view name, std::string_view marker, int attempt) {
  std::string restored(name);
  restored += " (";
  restored += marker;
  if (attempt > 1) restored += " " + std::to_string(attempt);
  restored += ")";
  return restored;
}

// Inserts the rows of `ruled` whose names are taken under free ones, adding them to `restored`.
// False when one of them broke a constraint.
bool insert_renamed_rows(sqlite::Connection& connection, const std::string& table,
                         RuledTable& ruled, std::vector<RestoredRow>& restored) {
  // This also guards Lookup: a table that is not applicable has no inserts noted, and its
  // name_column may lie past the end of columns.
  if (ruled.inserts.empty()) return true;
  Lookup lookup(connection, table, ruled);
  // A holder that the changeset deletes or renames gives the name up, so it does not stand in the
  // way.
  const auto keeps_its_name = [&ruled](const RowKey& holder) {
    return std::ranges::find(ruled.leaving, holder) == ruled.leaving.end();
  };
  for (auto& row : ruled.inserts) {
    const auto* was = std::get_if<std::string>(&row.values[ruled.name_column]);
    // A row whose key is taken meets a conflict the changeset cannot resolve: left to refuse.
    if (was == nullptr || lookup.exists(row.key)) continue;
    // When no holder stays, the row is left to the changeset's own insert and keeps its name.
    if (!std::ranges::any_of(lookup.holders(*was), keeps_its_name)) continue;

    std::string name;
    // Ends because each attempt gives a different name and only finitely many are taken. Names the
    // changeset writes later are not in the table yet, so both places are checked.
    for (int attempt = 1;; ++attempt) {
      name = restored_name(*was, ruled.rule->marker, attempt);
      if (!ruled.names_written.contains(name) && lookup.holders(name).empty()) break;
    }
    ruled.names_written.insert(name);
    // Must come before the assignment below: `was` points into row.values, and the assignment
    // overwrites the string it points to.
    RestoredRow renamed{table, row.key, name, *was};
    row.values[ruled.name_column] = name;
    if (!insert_row(connection, table, ruled, row.values)) return false;
    restored.push_back(std::move(renamed));
  }
  return true;
}

}  // namespace

std::optional<std::vector<RestoredRow>> insert_under_free_names(
    sqlite::Connection& connection, const Changeset& changes,
    std::span<const RestoredNameRule> rules) {
  std::vector<RestoredRow> restored;
  if (rules.empty() || changes.empty()) return restored;
  // Rows go into the table as the loop runs, so the lookups for later rows already see the names
  // given to earlier ones. An empty result means nothing had to be renamed, unlike nullopt.
  for (auto& [table, ruled] : scan(connection, changes, rules)) {
    if (!insert_renamed_rows(connection, table, ruled, restored)) return std::nullopt;
  }
  return restored;
}

}  // namespace vellix::storage
