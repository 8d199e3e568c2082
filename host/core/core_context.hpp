#pragma once

#include <functional>
#include <string>

#include "core/file_scope.hpp"
#include "core/import_offer.hpp"
#include "platform/platform.hpp"
#include "service/executor.hpp"

namespace vellix::core {

// Everything the core modules act on. The referenced objects must outlive every command in
// flight: dialogs and worker tasks keep references to them after dispatch_core returns.
struct CoreContext {
  platform::Windows& windows;
  platform::MainThread& main_thread;
  service::Executor& workers;
  FileScope& scope;
  ImportOffer& import_offer;
  platform::OpenWithSystem open_with_system;
  std::function<void(int)> exit_process;  // ends the process at once with that status
  std::string app_name;                   // also the identifier that names per-app folders
  std::string app_version;
  std::string framework_version;
};

}  // namespace vellix::core
