#pragma once

// The narrow interface between the portable host and the windowing system. Only the files under
// host/platform/<system>/ include GTK or WebKit headers; everything else talks to these types.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vellix::platform {

struct Position {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

struct Monitor {
  std::optional<std::string> name;
  Position position;  // physical pixels
  Size size;          // physical pixels
  double scale_factor = 1.0;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dots
};

struct OpenDialogOptions {
  std::optional<std::string> title;
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool directory = false;
  std::optional<std::string> default_path;
};

struct SaveDialogOptions {
  std::optional<std::string> title;
  std::vector<FileFilter> filters;
  std::optional<std::string> default_path;
};

// What the user confirmed in a save dialog: the path as typed, and the index in the options'
// filters of the file type chosen at that moment (none when the dialog cannot tell).
struct SavePick {
  std::string path;
  std::optional<std::size_t> filter;
};

// One native window with its web view. Every method must be called on the main thread.
class Window {
 public:
  virtual ~Window() = default;

  virtual std::string label() const = 0;

  // Actions.
  virtual void minimize() = 0;
  virtual void unminimize() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void toggle_maximize() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void close() = 0;  // destroys the window at once
  virtual void set_focus() = 0;
  virtual void center() = 0;
  virtual void start_dragging() = 0;  // the window follows the pointer until release
  virtual void print() = 0;

  // Queries (physical pixels).
  virtual double scale_factor() const = 0;
  virtual Position inner_position() const = 0;
  virtual Position outer_position() const = 0;
  virtual Size inner_size() const = 0;
  virtual Size outer_size() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_resizable() const = 0;
  virtual bool is_visible() const = 0;
  virtual std::optional<Monitor> current_monitor() const = 0;
  virtual std::optional<Monitor> primary_monitor() const = 0;
  virtual std::vector<Monitor> available_monitors() const = 0;
  virtual std::string theme() const = 0;  // "light" or "dark"

  // Modal file dialogs. The callback runs on the main thread once the dialog closes;
  // std::nullopt means the user cancelled.
  virtual void open_dialog(const OpenDialogOptions& options,
                           std::function<void(std::optional<std::vector<std::string>>)> done) = 0;
  virtual void save_dialog(const SaveDialogOptions& options,
                           std::function<void(std::optional<SavePick>)> done) = 0;

  // Runs a script in the window's page.
  virtual void evaluate_script(const std::string& script) = 0;
};

// Looks up open windows by label. Main thread only.
class Windows {
 public:
  virtual ~Windows() = default;
  virtual Window* find(const std::string& label) = 0;
  virtual std::vector<std::string> labels() const = 0;
};

// Queues work onto the main thread. Callable from any thread.
class MainThread {
 public:
  virtual ~MainThread() = default;
  virtual void post(std::function<void()> task) = 0;
  // Whether the calling thread is the main thread (the one that runs the posted tasks).
  virtual bool is_current() const = 0;
};

// Hands a URL to the system's default handler. Returns false when none could be started.
using OpenWithSystem =
    std::function<bool(const std::string& uri, const std::optional<std::string>& with)>;

}  // namespace vellix::platform
