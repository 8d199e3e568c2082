/*
 * Sorts the program's arguments into one CommandLine: an action, an optional file and a problem
 * text. One pass from left to right gathers flags and the file, returning at the first bad
 * argument, so "--help --bad" is a usage error.
 */
#include "app/command_line.hpp"

#include <utility>

namespace vellix::app {

namespace {

CommandLine usage_error(std::string problem) {
  return {CommandLine::Action::kUsageError, std::nullopt, std::move(problem)};
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> args) {
  bool help = false;
  bool version = false;
  bool options_ended = false;
  std::optional<std::string> file;
  for (const auto arg : args) {
    // Only the first "--" is a separator: with "-- --" the second becomes the file name.
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && (arg == "--help" || arg == "-h")) {
      help = true;
    } else if (!options_ended && arg == "--version") {
      version = true;
    } else if (!options_ended && arg.size() > 1 && arg.front() == '-') {
      // A lone "-" is too short to land here and is taken as a file name.
      return usage_error("unknown option: " + std::string(arg));
    } else if (arg.empty()) {
      return usage_error("the file name is empty");
    } else if (file) {
      return usage_error("only one file can be given");
    } else {
      file = std::string(arg);
    }
  }
  // Help outranks version, and both drop the file: "a.vellix --version -h" gives kHelp.
  if (help) return {CommandLine::Action::kHelp, std::nullopt, {}};
  if (version) return {CommandLine::Action::kVersion, std::nullopt, {}};
  // Without a file argument this holds nullopt, never an empty string.
  return {CommandLine::Action::kRun, std::move(file), {}};
}

std::string usage_text(std::string_view program) {
  const std::string name(program);
  return "Usage: " + name + " [FILE]\n" +
         "Notes and outlines in named collections.\n"
         "\n"
         "  FILE        a collection file (.vellix) to import: the Import dialog opens with it\n"
         "              chosen, in the program already running on this data folder if there is\n"
         "              one\n"
         "  -h, --help  show this text and exit\n"
         "  --version   show the version and exit\n"
         "  --          take what follows as FILE, even when it starts with \"-\"\n";
}

}  // namespace vellix::app
