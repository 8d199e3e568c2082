#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <malloc.h>

#include "app/command_line.hpp"
#include "app/host_app.hpp"
#include "instance/instance_message.hpp"
#include "vellix/version.hpp"

namespace {

int usage_error(std::string_view program, const std::string& problem) {
  std::cerr << program << ": " << problem << "\n" << vellix::app::usage_text(program);
  return vellix::app::kUsageExitStatus;
}

// The file as an absolute path, resolved here: a running program handed it has another current
// folder. Gives nothing (after saying why) when it cannot travel to the page as a path.
std::optional<std::string> absolute_file(std::string_view program, const std::string& given) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(given, error);
  if (error) {
    std::cerr << program << ": " << given << ": " << error.message() << "\n";
    return std::nullopt;
  }
  // Not normalised: "link/.." is where the link leads, and only the system knows.
  std::string path = absolute.string();
  if (const auto problem = vellix::instance::open_file_problem(path)) {
    std::cerr << program << ": " << problem.value() << "\n";
    return std::nullopt;
  }
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  // Read before GTK starts, which never sees the arguments.
  const std::string_view program = "vellix";
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto command_line = vellix::app::parse_command_line(args);
  using Action = vellix::app::CommandLine::Action;
  switch (command_line.action) {
    case Action::kHelp:
      std::cout << vellix::app::usage_text(program);
      return 0;
    case Action::kVersion:
      std::cout << "Vellix " << vellix::kVersion << "\n";
      return 0;
    case Action::kUsageError:
      return usage_error(program, command_line.problem);
    case Action::kRun:
      break;
  }
  std::optional<std::string> file;
  if (command_line.file) {
    file = absolute_file(program, *command_line.file);
    if (!file) return vellix::app::kUsageExitStatus;
  }

  // Large answers (a collection's rows) are written into buffers of several megabytes. By
  // default such buffers are mapped fresh and handed back to the system after every answer, so
  // each answer pays a page fault per 4 KiB again; keeping them in the heap makes the next answer
  // reuse the same memory.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  try {
    return vellix::app::run_host(file);
  } catch (const std::exception& error) {
    std::cerr << "error while running the Vellix application: failed to run: " << error.what()
              << '\n';
    return 1;
  }
}
