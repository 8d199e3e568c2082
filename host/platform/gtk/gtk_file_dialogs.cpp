/*
 * Shows GTK's native open and save dialogs without blocking and reports each result through a
 * callback. show_open and show_save set up the dialog and wrap the caller's callback; show() keeps
 * both in shown_ until on_response or cancel_all takes the entry out and runs its finish function.
 * That function gets the chooser when the user accepted and null otherwise, which reaches the
 * caller as an empty optional.
 */
#include "platform/gtk/gtk_file_dialogs.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/gtk/gtk_main_thread.hpp"

namespace vellix::platform::gtk {

namespace {

// "*.[vV][eE]..." so that a filter matches whatever case the file's extension has.
std::string case_insensitive_pattern(const std::string& extension) {
  std::string pattern = "*.";
  // Taken as unsigned char because isalpha, tolower and toupper are undefined for negative values.
  // An extension "ve2" gives "*.[vV][eE]2".
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

// Each filter carries its index in the options (plus one, so that no index reads as "none").
constexpr const char* kFilterIndex = "vellix-filter-index";

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (std::size_t index = 0; index < filters.size(); ++index) {
    const FileFilter& filter = filters[index];
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    // Filter 0 is stored as 1, because data that was not set reads back as null, which is 0.
    g_object_set_data(G_OBJECT(gtk_filter), kFilterIndex, GSIZE_TO_POINTER(index + 1));
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions)
      gtk_file_filter_add_pattern(gtk_filter, case_insensitive_pattern(extension).c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

// A default path names a folder to start in, or a file whose folder and name are preset.
void apply_default_path(GtkFileChooser* chooser, const std::optional<std::string>& default_path,
                        bool saving) {
  if (!default_path || default_path->empty()) return;
  std::error_code error;
  const std::filesystem::path path(*default_path);
  // With the error code, a path that does not exist counts as no folder instead of throwing.
  if (std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  // "/home/me/a.txt" starts in /home/me and, when saving, presets a.txt. A bare "a.txt" has no
  // parent, so only the name is preset.
  if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), error))
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  if (saving && path.has_filename())
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
}

// Gives the filter's index in the options, taking off the one that add_filters put on, or nothing
// when no filter is selected or it carries no mark.
std::optional<std::size_t> chosen_filter(GtkFileChooser* chooser) {
  GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
  if (filter == nullptr) return std::nullopt;
  const auto marked = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(filter), kFilterIndex));
  if (marked == 0) return std::nullopt;
  return marked - 1;
}

}  // namespace

// One dialog on screen with what to run when it ends. The signal handler holds this object's
// address, so it can be neither copied nor moved.
struct FileDialogs::Shown {
  FileDialogs* owner;
  GtkFileChooserNative* dialog;  // owned: unreferenced when this goes
  gulong response_handler = 0;
  std::function<void(GtkFileChooser*)> finish;

  Shown(FileDialogs* o, GtkFileChooserNative* d, std::function<void(GtkFileChooser*)> f)
      : owner(o), dialog(d), finish(std::move(f)) {}
  Shown(const Shown&) = delete;
  Shown& operator=(const Shown&) = delete;
  ~Shown() {
    // Must come before the reference is dropped: if something else still holds the dialog, a later
    // response would reach a destroyed entry. Zero means there is nothing to disconnect.
    if (response_handler != 0) g_signal_handler_disconnect(dialog, response_handler);
    g_object_unref(dialog);
  }
};

FileDialogs::FileDialogs() = default;
// Callbacks still waiting are run here with null, so what they use must still be alive at this
// point.
FileDialogs::~FileDialogs() {
  cancel_all();
}

void FileDialogs::show(GtkFileChooserNative* dialog, std::function<void(GtkFileChooser*)> finish) {
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The entry is allocated on its own, so its address stays good for the signal handler when the
  // list grows or shifts.
  auto& shown = *shown_.emplace_back(std::make_unique<Shown>(this, dialog, std::move(finish)));
  shown.response_handler = g_signal_connect(dialog, "response", G_CALLBACK(on_response), &shown);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void FileDialogs::on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* shown = static_cast<Shown*>(data);
  auto& list = shown->owner->shown_;
  const auto it = std::find_if(list.begin(), list.end(),
                               [shown](const auto& entry) { return entry.get() == shown; });
  if (it == list.end()) return;
  // Out of the list before the callback runs: it may show the next dialog.
  const std::unique_ptr<Shown> ending = std::move(*it);
  // Removes the emptied slot. The entry itself lives in `ending` until this function returns,
  // which keeps the dialog alive while finish reads the chooser.
  list.erase(it);
  // Any other response, such as cancelling or closing the dialog, counts as nothing chosen.
  auto* chooser = response == GTK_RESPONSE_ACCEPT ? GTK_FILE_CHOOSER(dialog) : nullptr;
  run_guarded([&] { ending->finish(chooser); });
}

void FileDialogs::cancel_all() noexcept {
  // Moved to a local list so that a callback that shows another dialog adds to shown_ and not to
  // the list being walked.
  auto ending = std::move(shown_);
  // A moved-from container has no specified content, so it is emptied explicitly.
  shown_.clear();
  for (const auto& shown : ending) {
    // Disconnected before the dialog is destroyed, so that on_response cannot run for an entry
    // that is finished here.
    g_signal_handler_disconnect(shown->dialog, shown->response_handler);
    // Keeps the entry's destructor from disconnecting the same handler again.
    shown->response_handler = 0;
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(shown->dialog));
    run_guarded([&] { shown->finish(nullptr); });
  }
}

void FileDialogs::show_open(GtkWindow* parent, const OpenDialogOptions& options, OpenDone done) {
  const GtkFileChooserAction action =
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      options.title ? options.title->c_str() : (options.directory ? "Open Folder" : "Open File"),
      parent, action, "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  // Filters match file names, so choosing a folder goes without them.
  if (!options.directory) add_filters(chooser, options.filters);
  apply_default_path(chooser, options.default_path, false);
  show(dialog, [done = std::move(done)](GtkFileChooser* accepted) {
    // Stays empty when cancelled, which the caller can tell from an accepted list.
    std::optional<std::vector<std::string>> chosen;
    if (accepted) {
      chosen.emplace();
      // The list and its strings belong to the caller: each string is freed once copied, then the
      // list's nodes.
      GSList* files = gtk_file_chooser_get_filenames(accepted);
      for (GSList* item = files; item; item = item->next) {
        chosen->emplace_back(static_cast<char*>(item->data));
        g_free(item->data);
      }
      g_slist_free(files);
    }
    done(std::move(chosen));
  });
}

void FileDialogs::show_save(GtkWindow* parent, const SaveDialogOptions& options, SaveDone done) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(options.title ? options.title->c_str() : "Save File", parent,
                                  GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  // GTK then asks the user before an existing file's name is accepted.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, options.filters);
  apply_default_path(chooser, options.default_path, true);
  show(dialog, [done = std::move(done)](GtkFileChooser* accepted) {
    std::optional<SavePick> chosen;
    if (accepted) {
      // GTK gives null when the choice has no local file name; that is reported like a cancelled
      // dialog.
      if (gchar* name = gtk_file_chooser_get_filename(accepted)) {
        chosen = SavePick{name, chosen_filter(accepted)};
        g_free(name);
      }
    }
    done(std::move(chosen));
  });
}

}  // namespace vellix::platform::gtk
