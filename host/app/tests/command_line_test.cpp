/*
 * Pins down what parse_command_line makes of its arguments: the action, the file, and whether a
 * problem is given. An argument it does not take outranks --help, and --help outranks a --version
 * before it.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellix::app {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, TakesAtMostOneFileAndTheTwoInformativeOptions) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    std::optional<std::string> file;
  };
  // In {"a.vellix", "--", "--"} the first "--" ends the options, so the second counts as a FILE
  // and makes two. An empty FILE is refused with or without "--" before it.
  const std::vector<Case> cases = {
      {{}, Action::kRun, std::nullopt},
      {{"--help"}, Action::kHelp, std::nullopt},
      {{"-h"}, Action::kHelp, std::nullopt},
      {{"--version"}, Action::kVersion, std::nullopt},
      {{"--version", "--help"}, Action::kHelp, std::nullopt},
      {{"notes.vellix"}, Action::kRun, "notes.vellix"},
      {{"/tmp/my notes.vellix"}, Action::kRun, "/tmp/my notes.vellix"},
      {{"Résumé 日本.vellix"}, Action::kRun, "Résumé 日本.vellix"},
      {{"--", "--help"}, Action::kRun, "--help"},
      {{"--", "-x.vellix"}, Action::kRun, "-x.vellix"},
      {{"--"}, Action::kRun, std::nullopt},
      {{"-"}, Action::kRun, "-"},  // a file named "-": no input is read from stdin
      {{"a.vellix", "b.vellix"}, Action::kUsageError, std::nullopt},
      {{"a.vellix", "--", "b.vellix"}, Action::kUsageError, std::nullopt},
      {{"--bogus"}, Action::kUsageError, std::nullopt},
      {{"-x"}, Action::kUsageError, std::nullopt},
      // GTK's own options are not taken: GTK never sees the command line.
      {{"--display=:1"}, Action::kUsageError, std::nullopt},
      {{"--help", "--bogus"}, Action::kUsageError, std::nullopt},
      {{"a.vellix", "--", "--"}, Action::kUsageError, std::nullopt},
      {{""}, Action::kUsageError, std::nullopt},
      {{"--", ""}, Action::kUsageError, std::nullopt},
  };
  for (const auto& [args, action, file] : cases) {
    std::string shown;
    // Brackets keep an empty argument visible in the trace, as "[] ".
    for (const auto arg : args) shown += "[" + std::string(arg) + "] ";
    SCOPED_TRACE(shown);
    const auto parsed = parse_command_line(args);
    EXPECT_EQ(parsed.action, action);
    // A refused command line gives no file, even when its first argument alone would be taken.
    EXPECT_EQ(parsed.file, file);
    // The problem is filled for usage errors and empty otherwise, so main can print it as it
    // stands.
    EXPECT_EQ(parsed.problem.empty(), action != Action::kUsageError);
  }
}

TEST(CommandLine, AProblemNamesTheArgumentItIsAbout) {
  const std::vector<std::string_view> unknown = {"--frobnicate"};
  // Looks for the argument alone, leaving the wording around it free to change.
  EXPECT_NE(parse_command_line(unknown).problem.find("--frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace vellix::app
