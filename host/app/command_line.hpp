#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellix::app {

// What the command line asks for. It is read before GTK starts, and GTK is never given it: the
// toolkit's own options (--display and the like) are not taken; its environment variables are.
struct CommandLine {
  enum class Action {
    kRun,         // start (or hand `file` to the program already running)
    kHelp,        // print the usage on stdout, exit 0
    kVersion,     // print the version on stdout, exit 0
    kUsageError,  // print `problem` and the usage on stderr, exit 2
  };
  Action action = Action::kRun;
  std::optional<std::string> file;  // a collection file to import, as given
  std::string problem;
};

// Reads the arguments after the program's name: at most one FILE, --help, --version, and "--"
// ending the options so that a FILE may start with "-".
CommandLine parse_command_line(std::span<const std::string_view> args);

// The usage text, naming the program as `program`.
std::string usage_text(std::string_view program);

// The exit status of a command line the program does not take.
inline constexpr int kUsageExitStatus = 2;

}  // namespace vellix::app
