// File commands: only picked paths, whole-file reads and writes, exact error texts.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_io.hpp"
#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

namespace fs = std::filesystem;

nlohmann::json bytes_json(const std::string& s) {
  auto a = nlohmann::json::array();
  for (const char c : s) a.push_back(static_cast<unsigned char>(c));
  return a;
}

class FsModule : public CoreHarness {
 protected:
  static nlohmann::json read_text(const fs::path& p) {
    return {{"cmd", "readTextFile"}, {"path", p.string()}};
  }
  static nlohmann::json write(const fs::path& p, nlohmann::json contents) {
    return {{"cmd", "writeFile"}, {"path", p.string()}, {"contents", std::move(contents)}};
  }
  TempDir tmp;
};

TEST_F(FsModule, WriteThenReadRoundTripsEveryByte) {
  const auto file = tmp / "export.vellix";
  scope.allow_file(file);
  const std::string text = "{\"name\":\"Sprache ✓ 日本\"}\n\tend";
  EXPECT_TRUE(value_of("Fs", write(file, bytes_json(text))).is_null());
  EXPECT_EQ(read_bytes(file), text);
  EXPECT_EQ(value_of("Fs", read_text(file)), text);

  std::string binary;
  for (int b = 0; b < 256; ++b) binary.push_back(static_cast<char>(b));
  value_of("Fs", write(file, bytes_json(binary)));
  EXPECT_EQ(value_of("Fs", {{"cmd", "readFile"}, {"path", file.string()}}), bytes_json(binary));
}

TEST_F(FsModule, WriteTruncatesALongerFile) {
  const auto file = tmp / "export.txt";
  write_bytes(file, std::string(1000, 'x'));
  scope.allow_file(file);
  value_of("Fs", write(file, bytes_json("short")));
  EXPECT_EQ(read_bytes(file), "short");
}

TEST_F(FsModule, EmptyOptionsAreAccepted) {
  const auto file = tmp / "a.txt";
  write_bytes(file, "hello");
  scope.allow_file(file);
  auto message = read_text(file);
  message["options"] = nlohmann::json::object();
  EXPECT_EQ(value_of("Fs", message), "hello");
  message["options"] = nullptr;
  EXPECT_EQ(value_of("Fs", message), "hello");
}

TEST_F(FsModule, FileWorkIsAnsweredFromAWorkerThread) {
  const auto file = tmp / "a.txt";
  write_bytes(file, "x");
  scope.allow_file(file);
  ReplyProbe probe;
  dispatch_core("Fs", read_text(file), "main", ctx, probe.reply());
  const auto answer = probe.wait();
  EXPECT_TRUE(answer.outcome.ok);
  EXPECT_NE(answer.thread, std::this_thread::get_id());
}

TEST_F(FsModule, NeverPickedPathsAreRefusedEvenWhenTheyExist) {
  const auto file = tmp / "notes.db";
  write_bytes(file, "precious");
  const std::string scope_error = "path not allowed on the configured scope: " + file.string();
  EXPECT_EQ(error_of("Fs", write(file, bytes_json("gone"))), scope_error);
  EXPECT_EQ(error_of("Fs", read_text(file)), scope_error);
  EXPECT_EQ(read_bytes(file), "precious");
  EXPECT_EQ(error_of("Fs", write(tmp / "new.txt", bytes_json("x"))),
            "path not allowed on the configured scope: " + (tmp / "new.txt").string());
  EXPECT_FALSE(fs::exists(tmp / "new.txt"));
}

TEST_F(FsModule, ParentComponentsAreRefusedBeforeTheScope) {
  scope.allow_folder(tmp.path(), true);
  write_bytes(tmp / "a.txt", "x");
  for (const std::string& path :
       {(tmp / "sub/../a.txt").string(), std::string("../a.txt"), (tmp / "..").string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(error_of("Fs", {{"cmd", "readTextFile"}, {"path", path}}),
              "cannot traverse directory, rewrite the path without the use of `../`");
    EXPECT_EQ(error_of("Fs", write(path, bytes_json("y"))),
              "cannot traverse directory, rewrite the path without the use of `../`");
  }
  EXPECT_EQ(read_bytes(tmp / "a.txt"), "x");
}

TEST_F(FsModule, SymlinkEscapingAPickedFolderIsRefused) {
  TempDir outside;
  write_bytes(outside / "secret.txt", "secret");
  fs::create_directory(tmp / "picked");
  fs::create_symlink(outside / "secret.txt", tmp / "picked/link.txt");
  fs::create_symlink(outside / "created.txt", tmp / "picked/dangling.txt");
  scope.allow_folder(tmp / "picked", true);

  EXPECT_EQ(error_of("Fs", read_text(tmp / "picked/link.txt")),
            "path not allowed on the configured scope: " + (tmp / "picked/link.txt").string());
  EXPECT_FALSE(call("Fs", write(tmp / "picked/link.txt", bytes_json("x"))).outcome.ok);
  EXPECT_EQ(read_bytes(outside / "secret.txt"), "secret");
  // A link whose target does not exist yet must not let a write create a file outside.
  EXPECT_FALSE(call("Fs", write(tmp / "picked/dangling.txt", bytes_json("x"))).outcome.ok);
  EXPECT_FALSE(fs::exists(outside / "created.txt"));
}

TEST_F(FsModule, InvalidUtf8IsRefusedAsTextButReadableAsBytes) {
  const auto file = tmp / "latin1.vellix";
  write_bytes(file, "caf\xE9");
  scope.allow_file(file);
  const auto text = error_of("Fs", read_text(file));
  EXPECT_NE(text.find("stream did not contain valid UTF-8"), std::string::npos) << text;
  EXPECT_EQ(value_of("Fs", {{"cmd", "readFile"}, {"path", file.string()}}), bytes_json("caf\xE9"));
}

TEST_F(FsModule, MissingOrUnreadableFilesNameThePath) {
  const auto missing = tmp / "missing.vellix";
  scope.allow_file(missing);
  scope.allow_folder(tmp / "folder", false);
  fs::create_directory(tmp / "folder");
  for (const auto& p : {missing, tmp / "folder"}) {
    SCOPED_TRACE(p);
    const auto text = error_of("Fs", read_text(p));
    EXPECT_EQ(text.rfind("path: " + p.string() + ": ", 0), 0u) << text;
  }
  EXPECT_EQ(error_of("Fs", read_text(missing)),
            "path: " + missing.string() + ": No such file or directory");
}

TEST_F(FsModule, FileThatCannotBeCreatedNamesThePath) {
  const auto file = tmp / "no-such-folder/x.txt";
  scope.allow_file(file);
  EXPECT_EQ(error_of("Fs", write(file, bytes_json("x"))),
            "path: " + file.string() + ": No such file or directory");
}

TEST_F(FsModule, FailedWriteIsReportedWithTheSystemText) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
  scope.allow_file("/dev/full");
  EXPECT_EQ(error_of("Fs", write("/dev/full", bytes_json("lost"))), "No space left on device");
}

TEST_F(FsModule, BadContentsAreRefusedAndNothingIsWritten) {
  const auto file = tmp / "export.vellix";
  write_bytes(file, "previous export");
  scope.allow_file(file);
  const std::string prefix = "invalid args `contents` for command `writeFile`: ";
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {{104, 256}, prefix + "invalid value: integer `256`, expected u8"},
      {{104, -1}, prefix + "invalid value: integer `-1`, expected u8"},
      {{104, 1.5}, prefix + "invalid type: floating point `1.5`, expected u8"},
      {{104, "i"}, prefix + "invalid type: string \"i\", expected u8"},
      {{104, nullptr}, prefix + "invalid type: null, expected u8"},
      {"hi", prefix + "invalid type: string \"hi\", expected a sequence"},
  };
  for (const auto& [contents, error] : cases) {
    SCOPED_TRACE(contents.dump());
    EXPECT_EQ(error_of("Fs", write(file, contents)), error);
  }
  EXPECT_EQ(error_of("Fs", {{"cmd", "writeFile"}, {"path", file.string()}}),
            "command writeFile missing required key contents");
  EXPECT_EQ(read_bytes(file), "previous export");
}

TEST_F(FsModule, BaseFolderResolvesRelativePathsWithinTheScope) {
  // 5 is the temporary folder; a relative path under it still needs a pick.
  const auto base = fs::temp_directory_path();
  const auto relative = fs::relative(tmp / "in-temp.txt", base);
  write_bytes(tmp / "in-temp.txt", "from temp");
  nlohmann::json message = {
      {"cmd", "readTextFile"}, {"path", relative.string()}, {"options", {{"dir", 5}}}};
  EXPECT_EQ(error_of("Fs", message),
            "path not allowed on the configured scope: " + (base / relative).string());
  scope.allow_file(tmp / "in-temp.txt");
  EXPECT_EQ(value_of("Fs", message), "from temp");
}

TEST_F(FsModule, UnknownBaseFolderAndBadOptionsAreRefused) {
  EXPECT_EQ(error_of("Fs", {{"cmd", "readTextFile"}, {"path", "a"}, {"options", {{"dir", 99}}}}),
            "unknown base folder 99: expected a number from 1 to 8");
  EXPECT_EQ(error_of("Fs", {{"cmd", "readTextFile"}, {"path", "a"}, {"options", {{"dir", "x"}}}}),
            "invalid args `dir` for command `readTextFile`: invalid type: string \"x\", "
            "expected i64");
  EXPECT_EQ(error_of("Fs", {{"cmd", "readTextFile"}, {"path", "a"}, {"options", 3}}),
            "invalid args `options` for command `readTextFile`: invalid type: integer `3`, "
            "expected a map");
}

TEST_F(FsModule, NulInPathIsRefused) {
  const auto file = tmp / "a.txt";
  write_bytes(file, "x");
  scope.allow_file(file);
  const auto text =
      error_of("Fs", {{"cmd", "readTextFile"}, {"path", file.string() + std::string(1, '\0')}});
  EXPECT_NE(text.find("NUL"), std::string::npos) << text;
}

TEST_F(FsModule, AFifoIsRefusedAtOnceWhoeverIsAtItsOtherEnd) {
  // Opening a FIFO waits for the other end; a worker held there would also hold the exit.
  const auto fifo = tmp / "picked.vellix";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  scope.allow_file(fifo);
  const std::string refusal = "path: " + fifo.string() + ": not a regular file";
  for (const bool reading : {true, false}) {
    SCOPED_TRACE(reading ? "read" : "write");
    ReplyProbe probe;
    dispatch_core("Fs", reading ? read_text(fifo) : write(fifo, bytes_json("x")), "main", ctx,
                  probe.reply());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!probe.answered() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool in_time = probe.answered();
    // Lets a worker stuck in open() go, so that the test fails instead of hanging. A stuck
    // reader then reads the end of the file; a stuck writer needs a reader until it is done.
    int other_end = -1;
    if (!in_time) other_end = ::open(fifo.c_str(), (reading ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
    if (reading && other_end >= 0) {
      ::close(other_end);
      other_end = -1;
    }
    const auto answer = probe.wait();
    if (other_end >= 0) ::close(other_end);
    EXPECT_TRUE(in_time);
    EXPECT_EQ(answer.outcome.value, refusal);
  }
}

TEST_F(FsModule, OnlyRegularFilesAreRead) {
  scope.allow_file("/dev/null");
  EXPECT_EQ(error_of("Fs", read_text("/dev/null")), "path: /dev/null: not a regular file");
}

TEST_F(FsModule, AFileAboveTheReadLimitIsRefusedUnread) {
  const auto file = tmp / "huge.vellix";
  write_bytes(file, "");
  // Sparse: the size without the disk space.
  std::filesystem::resize_file(file, kMaxReadBytes + 1);
  scope.allow_file(file);
  for (const char* cmd : {"readTextFile", "readFile"}) {
    SCOPED_TRACE(cmd);
    EXPECT_EQ(
        error_of("Fs", {{"cmd", cmd}, {"path", file.string()}}),
        "path: " + file.string() + ": the file is larger than 128 MiB, the most a read takes");
  }
}

TEST(FileReading, TakesAFileUpToTheLimitExactly) {
  TempDir tmp;
  const auto file = tmp / "a.txt";
  write_bytes(file, "0123456789");
  EXPECT_EQ(read_whole_file(file, "a.txt", 10), "0123456789");
  EXPECT_THROW(
      {
        try {
          read_whole_file(file, "a.txt", 9);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(),
                       "path: a.txt: the file is larger than 9 bytes, the most a read takes");
          throw;
        }
      },
      std::runtime_error);
}

}  // namespace
}  // namespace vellix::core::testing
