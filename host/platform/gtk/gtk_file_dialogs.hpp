#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "platform/platform.hpp"

namespace vellix::platform::gtk {

// Modal open and save dialogs; `done` runs on the main thread when the dialog closes, with
// nothing when the user cancelled.
void show_open_dialog(GtkWindow* parent, const OpenDialogOptions& options,
                      std::function<void(std::optional<std::vector<std::string>>)> done);
void show_save_dialog(GtkWindow* parent, const SaveDialogOptions& options,
                      std::function<void(std::optional<SavePick>)> done);

}  // namespace vellix::platform::gtk
