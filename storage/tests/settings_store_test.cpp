/*
 * Drives a key-value store that keeps one JSON object per file, sending commands by name and
 * checking the answers, the change events, the warnings on stderr and the bytes on disk. Each test
 * starts with its own temporary folder, an event sink that records what is sent, and a store built
 * over both. The helpers add the store path to the arguments and, except for the non-waiting one,
 * block until the answer is there. Replacing the store object stands for a restart of the program:
 * memory is lost and the file is what remains.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/settings/settings_store.hpp"
#include "storage/tests/fake_event_sink.hpp"
#include "storage/tests/file_permissions_obeyed.hpp"
#include "storage/tests/file_size_limit.hpp"
#include "storage/tests/service_call.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::storage {
namespace {

using nlohmann::json;
using service::Outcome;
using test_support::read_bytes;
using test_support::TempDir;
using test_support::write_bytes;
using testing::FakeEventSink;

// Relative to the app folder. The same text comes back in event payloads and in the expected
// warnings, so changing it means changing those literals too.
constexpr const char* kSettings = ".settings.dat";

// Compares the outcome's raw value, unlike the shared helper of the same name, which goes through
// parsed_value(). The expectation is not fatal, so after a failure the error text is returned as
// the value.
json value_of(const Outcome& outcome) {
  EXPECT_TRUE(outcome.ok) << "failed: " << outcome.value.dump();
  return outcome.value;
}

// A failure value that is not a string is dumped as JSON, so the comparison with the expected text
// fails readably instead of get throwing.
std::string failure_of(const Outcome& outcome) {
  EXPECT_FALSE(outcome.ok) << "answered " << outcome.value.dump();
  return outcome.value.is_string() ? outcome.value.get<std::string>() : outcome.value.dump();
}

// The json type orders values of different types too, so a mixed array such as a boolean and an
// object can be sorted.
json sorted(json array) {
  std::sort(array.begin(), array.end());
  return array;
}

// The expected payload of one change event. A removed key is announced with a null value, so
// removals are written as change(key, nullptr).
json change(const std::string& key, const json& value, const std::string& path = kSettings) {
  return {{"path", path}, {"key", key}, {"value", value}};
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SettingsStore> make_store() {
    return std::make_unique<SettingsStore>(app_dir, events);
  }

  // Overwrites a path already among the arguments. Tests of a missing or wrong path therefore have
  // to call testing::call themselves.
  json message(json arguments, const std::string& path) {
    arguments["path"] = path;
    return arguments;
  }
  // Waits for the answer, so the effect of one run is complete before the next command is sent.
  Outcome run(const std::string& command, json arguments = json::object(),
              const std::string& path = kSettings) {
    return testing::call(*store, command, message(std::move(arguments), path));
  }
  // The future comes from a promise, so dropping it without get() does not block.
  std::future<Outcome> send(const std::string& command, json arguments = json::object()) {
    return testing::send(*store, command, message(std::move(arguments), kSettings));
  }
  json saved() { return json::parse(read_bytes(app_dir / kSettings)); }

  // The payloads of the events sent since the last look; every one goes to all windows.
  std::vector<json> changes() {
    // Some tests call this and ignore the result, just to drop the events of their preparations;
    // the name and window checks still run then.
    std::vector<json> payloads;
    for (auto& event : events.take()) {
      EXPECT_EQ(event.name, "store://change");
      EXPECT_EQ(event.window_label, std::nullopt);
      payloads.push_back(event.payload);
    }
    return payloads;
  }

  // The order of these members matters: the store is built from app_dir and events, so it comes
  // after both, and it is destroyed before them.
  TempDir dir;
  std::filesystem::path app_dir = dir / "data" / "Vellix";  // missing until the first save
  FakeEventSink events;
  std::unique_ptr<SettingsStore> store = make_store();
};

TEST_F(SettingsStoreTest, WithoutAFileStartsEmptyAndWritesNothingUntilSaved) {
  ::testing::internal::CaptureStderr();
  // The capture began after the fixture had built the store, so the warning belongs to the first
  // command that uses the path, not to construction.
  EXPECT_EQ(value_of(run("get", {{"key", "color-mode"}})), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to load store .settings.dat from disk: No such file or directory. Falling "
            "back to default values.\n");
  EXPECT_EQ(value_of(run("length")), 0);
  EXPECT_FALSE(std::filesystem::exists(app_dir));

  ASSERT_EQ(value_of(run("set", {{"key", "page-width"}, {"value", 900}})), nullptr);
  EXPECT_FALSE(std::filesystem::exists(app_dir)) << "set alone writes nothing";
  ASSERT_EQ(value_of(run("save")), nullptr);
  EXPECT_EQ(read_bytes(app_dir / kSettings), R"({"page-width":900})");
}

TEST_F(SettingsStoreTest, EveryCommandAnswersAndAnnouncesChangesAsDescribed) {
  const json theme = json::parse(R"({"id":4,"name":"Mine","noteThemes":[{"level":1}]})");
  EXPECT_EQ(value_of(run("set", {{"key", "color-mode"}, {"value", true}})), nullptr);
  EXPECT_EQ(value_of(run("set", {{"key", "theme"}, {"value", theme}})), nullptr);
  // Each set sends one event with the complete new value, nested objects included, in the order of
  // the sets.
  EXPECT_EQ(changes(), (std::vector<json>{change("color-mode", true), change("theme", theme)}));

  struct Query {
    const char* command;
    json arguments;
    json answer;
  };
  // A get of an absent key answers null and not a failure; has is the command that tells absent
  // from present.
  const Query queries[] = {
      {"get", {{"key", "theme"}}, theme},     {"get", {{"key", "absent"}}, nullptr},
      {"has", {{"key", "color-mode"}}, true}, {"has", {{"key", "absent"}}, false},
      {"length", json::object(), 2},
  };
  for (const auto& q : queries) {
    SCOPED_TRACE(q.command);
    EXPECT_EQ(value_of(run(q.command, q.arguments)), q.answer);
  }
  // Listing order is the map's own; only the content counts.
  EXPECT_EQ(sorted(value_of(run("keys"))), json::parse(R"(["color-mode","theme"])"));
  // Both sides are sorted the same way, so the comparison does not depend on how true and an
  // object rank against each other.
  EXPECT_EQ(sorted(value_of(run("values"))), sorted(json::array({true, theme})));
  EXPECT_EQ(
      sorted(value_of(run("entries"))),
      sorted(json::array({json::array({"color-mode", true}), json::array({"theme", theme})})));
  EXPECT_EQ(changes(), std::vector<json>{}) << "reading announces nothing";

  EXPECT_EQ(value_of(run("delete", {{"key", "theme"}})), true);
  EXPECT_EQ(changes(), std::vector<json>{change("theme", nullptr)});
  EXPECT_EQ(value_of(run("delete", {{"key", "theme"}})), false);
  EXPECT_EQ(changes(), std::vector<json>{}) << "deleting an absent key announces nothing";

  // Removes the last key and drops its event. Otherwise the first round below would also announce
  // the removal of color-mode.
  ASSERT_TRUE(run("delete", {{"key", "color-mode"}}).ok);
  changes();
  for (const char* command : {"clear", "reset"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(run("set", {{"key", "a"}, {"value", 1}}).ok);
    ASSERT_TRUE(run("set", {{"key", "b"}, {"value", 2}}).ok);
    changes();
    EXPECT_EQ(value_of(run(command)), nullptr);
    EXPECT_EQ(value_of(run("length")), 0);
    auto removed = changes();
    // Removal events come in no promised order. Payloads compare by their first differing member,
    // here "key", so a sorts before b.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<json>{change("a", nullptr), change("b", nullptr)}));
  }
}

TEST_F(SettingsStoreTest, SavesOneCompactJsonObjectThatReadsBackExactly) {
  // The space in "Two words" belongs to the data, so compactness cannot be tested by looking for
  // spaces in the file; the text is compared with a fresh dump instead.
  const json theme = json::parse(R"({"id":4,"name":"Two words","noteThemes":[{"bold":true}],
                                     "ratio":0.5,"none":null})");
  ASSERT_TRUE(run("set", {{"key", "page-width"}, {"value", 900}}).ok);
  ASSERT_TRUE(run("set", {{"key", "theme-list"}, {"value", json::array({theme})}}).ok);
  ASSERT_TRUE(run("save").ok);

  const std::string text = read_bytes(app_dir / kSettings);
  EXPECT_NE(text.find(R"("page-width":900)"), std::string::npos) << text;
  // A dump lists object keys in sorted order, so this equality also requires the file to have its
  // keys sorted: page-width before theme-list.
  EXPECT_EQ(text, json::parse(text).dump()) << "no spaces or line breaks outside strings";
  EXPECT_EQ(saved(), (json{{"page-width", 900}, {"theme-list", json::array({theme})}}));

  store = make_store();  // the next run of the program
  EXPECT_EQ(value_of(run("get", {{"key", "theme-list"}})), json::array({theme}));
}

TEST_F(SettingsStoreTest, ADamagedFileGivesAnEmptyStoreThatTheNextSaveReplaces) {
  std::filesystem::create_directories(app_dir);
  // The text breaks off after the 9. A store that kept what it had parsed so far would answer 9
  // below instead of null.
  write_bytes(app_dir / kSettings, "{\"page-width\": 9");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(value_of(run("get", {{"key", "page-width"}})), nullptr);
  const std::string warning = ::testing::internal::GetCapturedStderr();
  // The middle of the warning is the JSON parser's own wording, so just the fixed start and end
  // are compared.
  EXPECT_TRUE(
      warning.starts_with("Failed to load store .settings.dat from disk: Failed to "
                          "deserialize store. "))
      << warning;
  EXPECT_TRUE(warning.ends_with(". Falling back to default values.\n")) << warning;

  ASSERT_TRUE(run("set", {{"key", "color-mode"}, {"value", false}}).ok);
  ASSERT_TRUE(run("save").ok);
  // The damaged text is replaced as a whole, with nothing of page-width carried over. A file that
  // cannot be opened for reading is treated differently, see the test of the unreadable file.
  EXPECT_EQ(read_bytes(app_dir / kSettings), R"({"color-mode":false})");
}

TEST_F(SettingsStoreTest, LoadMergesTheFileIntoMemory) {
  std::filesystem::create_directories(app_dir);
  write_bytes(app_dir / kSettings, R"({"a":1,"b":2})");
  ASSERT_TRUE(run("set", {{"key", "b"}, {"value", 3}}).ok);  // first use read a and b
  ASSERT_TRUE(run("set", {{"key", "c"}, {"value", 4}}).ok);
  write_bytes(app_dir / kSettings, R"({"a":10,"b":20})");
  EXPECT_EQ(value_of(run("get", {{"key", "a"}})), 1)
      << "changes on disk are not seen by themselves";

  // Before this load memory holds a=1, b=3, c=4 and the file a=10, b=20. The file wins for the
  // keys it has, even over the unsaved b=3, and c stays because the file lacks it.
  EXPECT_EQ(value_of(run("load")), nullptr);
  const json expected = {{"a", 10}, {"b", 20}, {"c", 4}};
  for (const auto& [key, value] : expected.items()) {
    EXPECT_EQ(value_of(run("get", {{"key", key}})), value) << key;
  }
  // The load replaced a and b in memory and still sent no event, so a listener does not learn of
  // values that arrive this way.
  EXPECT_EQ(changes().size(), 2u) << "only the two sets announced anything";
}

TEST_F(SettingsStoreTest, LoadReportsWhyTheFileCouldNotBeRead) {
  ASSERT_TRUE(run("set", {{"key", "kept"}, {"value", 1}}).ok);
  // An explicit load answers the failure to its caller, whereas the implicit load at first use
  // prints a warning and carries on with an empty map.
  EXPECT_EQ(failure_of(run("load")), "No such file or directory");
  std::filesystem::create_directories(app_dir);
  write_bytes(app_dir / kSettings, "[1,2]");
  // This text is valid JSON, but a store has to be an object at the top level.
  EXPECT_EQ(failure_of(run("load")),
            "Failed to deserialize store. invalid type: sequence, expected a map");
  write_bytes(app_dir / kSettings, "{\"a\":");
  EXPECT_TRUE(failure_of(run("load")).starts_with("Failed to deserialize store. "));
  // Nesting this deep would overflow the stack when the store is next written.
  write_bytes(app_dir / kSettings,
              "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  // The text nests 200000 arrays, far over the limit of 1000 levels, although its brackets are
  // balanced and it is well-formed JSON.
  EXPECT_EQ(failure_of(run("load")),
            "Failed to deserialize store. JSON nested deeper than 1000 levels");
  EXPECT_EQ(value_of(run("get", {{"key", "kept"}})), 1) << "a failed load loses nothing";
}

TEST_F(SettingsStoreTest, SaveCreatesMissingFoldersForNestedPaths) {
  ASSERT_TRUE(run("set", {{"key", "k"}, {"value", "v"}}, "nested/deeper/store.json").ok);
  ASSERT_TRUE(run("save", json::object(), "nested/deeper/store.json").ok);
  EXPECT_EQ(read_bytes(app_dir / "nested" / "deeper" / "store.json"), R"({"k":"v"})");
  // The event repeats the path as it was sent, not the full path of the file.
  EXPECT_EQ(changes(), std::vector<json>{change("k", "v", "nested/deeper/store.json")});
}

TEST_F(SettingsStoreTest, AFailedSaveReportsTheSystemTextAndKeepsTheMap) {
  std::filesystem::create_directories(app_dir);
  write_bytes(app_dir / "blocker", "a file where a folder should be");
  // The set succeeds although no file can ever exist under this path, since it changes memory
  // alone; the trouble surfaces at the save.
  ASSERT_TRUE(run("set", {{"key", "k"}, {"value", 1}}, "blocker/store.json").ok);
  EXPECT_EQ(failure_of(run("save", json::object(), "blocker/store.json")), "Not a directory");
  EXPECT_EQ(value_of(run("get", {{"key", "k"}}, "blocker/store.json")), 1);
}

TEST_F(SettingsStoreTest, ASaveCutOffHalfwayLeavesThePreviousFileIntact) {
  ASSERT_TRUE(run("set", {{"key", "page-width"}, {"value", 900}}).ok);
  ASSERT_TRUE(run("save").ok);
  const std::string before = read_bytes(app_dir / kSettings);
  ASSERT_TRUE(run("set", {{"key", "theme-list"}, {"value", std::string(200, 'x')}}).ok);
  Outcome outcome;
  {
    // The saved text is 18 bytes, so the limit is 28, and the new text with its 200-character
    // value runs into it. The block ends the limit before the files are inspected and the save is
    // repeated.
    const testing::FileSizeLimit limit(before.size() + 10);
    outcome = run("save");
  }
  EXPECT_EQ(failure_of(outcome), "File too large");
  EXPECT_EQ(read_bytes(app_dir / kSettings), before);
  // The single entry is the settings file itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app_dir),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file is left behind";
  ASSERT_TRUE(run("save").ok);
  // Both keys reach the file, so the failed save had not dropped theme-list from memory.
  EXPECT_EQ(saved().size(), 2u);
}

TEST_F(SettingsStoreTest, AFileThatIsThereButUnreadableIsKeptAsItIs) {
  std::filesystem::create_directories(app_dir);
  const auto file = app_dir / kSettings;
  const std::string precious = R"({"theme-list":[{"name":"Mine"}],"page-width":900})";
  write_bytes(file, precious);
  ::chmod(file.c_str(), 0);
  // Has to exist before the store is made again below, because the fixture built its store without
  // it.
  const testing::FilePermissionsObeyed obeyed;
  // Mode 0 does not stop a privileged process from opening a file. If the open succeeds, the test
  // would prove nothing and is skipped.
  if (const int fd = ::open(file.c_str(), O_RDONLY); fd >= 0) {
    ::close(fd);
    GTEST_SKIP() << "file permissions cannot be made to hold here";
  }
  store = make_store();  // its commands run on a thread that obeys them too

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(value_of(run("get", {{"key", "page-width"}})), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to load store .settings.dat from disk: Permission denied. Falling back to "
            "default values; the file is kept as it is and not saved over.\n");
  // The answer of save and the message at exit must carry the same reason, so both checks share
  // this text.
  const std::string kept =
      "the file could not be read (Permission denied) and is kept as it is, not saved over";
  ASSERT_TRUE(run("set", {{"key", "color-mode"}, {"value", true}}).ok);
  EXPECT_EQ(failure_of(run("save")), kept);
  ::testing::internal::CaptureStderr();
  // Saving at exit must hold back as well, or closing the program would destroy the file that the
  // save command spared.
  store->on_exit();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "failed to save store .settings.dat with error " + kept + "\n");

  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // Reading the mode needs no permission on the file itself. Still 0 means the file was neither
  // replaced nor opened up; the mask strips the file type bits.
  EXPECT_EQ(status.st_mode & 07777, 0u);
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(read_bytes(file), precious);

  // Once a load has read it, what it held is in memory and saves go to it again.
  ASSERT_TRUE(run("load").ok);
  ASSERT_TRUE(run("save").ok);
  // Loading merged the two keys of the file with color-mode, which was set while the file was
  // unreadable, so all three are saved.
  EXPECT_EQ(saved(), json::parse(R"({"theme-list":[{"name":"Mine"}],"page-width":900,)"
                                 R"("color-mode":true})"));
}

TEST_F(SettingsStoreTest, ASaveKeepsThePermissionsTheUserGaveTheFile) {
  std::filesystem::create_directories(app_dir);
  write_bytes(app_dir / kSettings, "{}");
  ::chmod((app_dir / kSettings).c_str(), 0640);
  ASSERT_TRUE(run("set", {{"key", "page-width"}, {"value", 900}}).ok);
  ASSERT_TRUE(run("save").ok);
  struct stat status {};
  ASSERT_EQ(::stat((app_dir / kSettings).c_str(), &status), 0);
  // A save through a temporary file puts a new file in place of the old one, and its mode would
  // differ unless it were carried over.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(saved(), (json{{"page-width", 900}}));
}

TEST_F(SettingsStoreTest, TemporaryFilesOfASaveKilledHalfwayAreRemovedAtStart) {
  std::filesystem::create_directories(app_dir);
  // The names that are removed consist of a store name, a dot, eight lowercase hex digits and
  // ".tmp". The store name may be any, as x.json shows.
  const std::vector<std::string> leftovers = {".settings.dat.0badf00d.tmp",
                                              ".settings.dat.12345678.tmp", "x.json.abcdef01.tmp"};
  // Near misses that must survive: uppercase digits, four digits instead of eight, no name before
  // the digits, no digits at all, and ordinary data files.
  const std::vector<std::string> others = {
      ".settings.dat",          "notes.db",      "notes.db-wal", ".settings.dat.0BADF00D.tmp",
      ".settings.dat.1234.tmp", ".0badf00d.tmp", "mine.tmp"};
  for (const auto& name : leftovers) write_bytes(app_dir / name, "{\"half\":");
  for (const auto& name : others) write_bytes(app_dir / name, "{}");
  // A folder whose name fits the pattern is kept; the cleaning is for files.
  std::filesystem::create_directory(app_dir / "folder.0badf00d.tmp");

  // The fixture's store started before these files existed, so a new start is needed to have them
  // cleaned up.
  store = make_store();
  // The listing below relies on the cleaning being over once a command has been answered.
  ASSERT_TRUE(run("length").ok);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(app_dir))
    left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  auto expected = others;
  expected.emplace_back("folder.0badf00d.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

TEST_F(SettingsStoreTest, CommandsSentWithoutWaitingAllRunWhole) {
  auto first = send("set", {{"key", "a"}, {"value", 1}});
  auto second = send("set", {{"key", "b"}, {"value", 2}});
  // The save has to run after both sets; overtaking either one would leave a key out of the file.
  auto saving = send("save");
  EXPECT_TRUE(first.get().ok);
  EXPECT_TRUE(second.get().ok);
  EXPECT_TRUE(saving.get().ok);
  EXPECT_EQ(saved(), (json{{"a", 1}, {"b", 2}}));
}

TEST_F(SettingsStoreTest, ExitSavesEveryStoreAndReportsFailures) {
  std::filesystem::create_directories(app_dir);
  write_bytes(app_dir / "blocker", "a file where a folder should be");
  // The warning for this path is printed here, before the capture starts, which is why the
  // expected text below lacks it.
  ASSERT_TRUE(run("set", {{"key", "lost"}, {"value", 1}}, "blocker/store.json").ok);
  ::testing::internal::CaptureStderr();
  send("set", {{"key", "color-mode"}, {"value", true}});  // not waited for, never saved by hand
  // Exit has to let the queued set finish before it saves, and a store that fails must not keep
  // the other from being written.
  store->on_exit();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Failed to load store .settings.dat from disk: No such file or directory. Falling "
            "back to default values.\n"
            "failed to save store blocker/store.json with error Not a directory\n");
  EXPECT_EQ(saved(), (json{{"color-mode", true}}));
}

TEST_F(SettingsStoreTest, AFailedAnnouncementFailsTheSetButKeepsTheValue) {
  events.refuse(true);
  EXPECT_EQ(failure_of(run("set", {{"key", "k"}, {"value", 1}})), "event refused");
  events.refuse(false);
  // A failed set does not mean an unchanged map: the caller gets the sink's error while the new
  // value stays.
  EXPECT_EQ(value_of(run("get", {{"key", "k"}})), 1);
}

TEST_F(SettingsStoreTest, RefusesBadArgumentsPathsAndUnknownCommands) {
  struct Case {
    const char* command;
    json message;
    const char* error;
  };
  // Arguments are checked one after another: with nothing given, the complaint is about path, and
  // key is named once path is there.
  const Case cases[] = {
      {"get", json::object(), "command get missing required key path"},
      {"get", {{"path", kSettings}}, "command get missing required key key"},
      {"set", {{"path", kSettings}, {"key", "k"}}, "command set missing required key value"},
      {"has",
       {{"path", 1}, {"key", "k"}},
       "invalid args `path` for command `has`: invalid type: integer `1`, expected a string"},
      {"delete",
       {{"path", kSettings}, {"key", nullptr}},
       "invalid args `key` for command `delete`: invalid type: null, expected a string"},
      {"frobnicate", {{"path", kSettings}}, "command frobnicate not found"},
      {"save",
       {{"path", "../outside.json"}},
       "store path ../outside.json is not a file inside the app directory"},
      {"save",
       {{"path", "/tmp/absolute.json"}},
       "store path /tmp/absolute.json is not a file inside the app directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.dump());
    // Sent directly, because run would fill in a path and hide the cases about it.
    EXPECT_EQ(failure_of(testing::call(*store, c.command, c.message)), c.error);
  }
  // This is where "../outside.json" would have landed.
  EXPECT_FALSE(std::filesystem::exists(app_dir.parent_path() / "outside.json"));
  // A null value is a value like any other.
  EXPECT_EQ(value_of(run("set", {{"key", "k"}, {"value", nullptr}})), nullptr);
  // A get answers null for a stored null and for an absent key alike, so it takes has to show that
  // the key exists.
  EXPECT_EQ(value_of(run("has", {{"key", "k"}})), true);
}

}  // namespace
}  // namespace vellix::storage
