#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace vellix::platform::gtk {

// The modal open and save dialogs shown for one window. Each ends exactly once, its callback run
// on the main thread: with what the user chose, or with nothing when the user cancelled or the
// window went first. Its state is freed either way.
class FileDialogs {
 public:
  using OpenDone = std::function<void(std::optional<std::vector<std::string>>)>;
  using SaveDone = std::function<void(std::optional<SavePick>)>;

  FileDialogs();
  FileDialogs(const FileDialogs&) = delete;
  FileDialogs& operator=(const FileDialogs&) = delete;
  ~FileDialogs();

  void show_open(GtkWindow* parent, const OpenDialogOptions& options, OpenDone done);
  void show_save(GtkWindow* parent, const SaveDialogOptions& options, SaveDone done);

  // Closes every dialog still open and ends each as cancelled: its window is going.
  void cancel_all() noexcept;

 private:
  struct Shown;
  // `finish` is given the chooser when the user accepted, nullptr otherwise.
  void show(GtkFileChooserNative* dialog, std::function<void(GtkFileChooser*)> finish);
  static void on_response(GtkNativeDialog* dialog, gint response, gpointer data);

  std::list<std::unique_ptr<Shown>> shown_;
};

}  // namespace vellix::platform::gtk
