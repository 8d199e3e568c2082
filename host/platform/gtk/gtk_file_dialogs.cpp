#include "platform/gtk/gtk_file_dialogs.hpp"

#include <cctype>
#include <filesystem>

namespace vellix::platform::gtk {

namespace {

// "*.[vV][eE]..." so that a filter matches whatever case the file's extension has.
std::string case_insensitive_pattern(const std::string& extension) {
  std::string pattern = "*.";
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
  if (std::filesystem::is_directory(path, error)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), error))
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  if (saving && path.has_filename())
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
}

template <class Done>
struct Pending {
  GtkFileChooserNative* dialog;
  Done done;
};

using OpenDone = std::function<void(std::optional<std::vector<std::string>>)>;
using SaveDone = std::function<void(std::optional<SavePick>)>;

std::optional<std::size_t> chosen_filter(GtkFileChooser* chooser) {
  GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
  if (filter == nullptr) return std::nullopt;
  const auto marked = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(filter), kFilterIndex));
  if (marked == 0) return std::nullopt;
  return marked - 1;
}

void on_open_response(GtkNativeDialog* native, gint response, gpointer data) {
  auto* state = static_cast<Pending<OpenDone>*>(data);
  std::optional<std::vector<std::string>> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    chosen.emplace();
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
    for (GSList* item = files; item; item = item->next) {
      chosen->emplace_back(static_cast<char*>(item->data));
      g_free(item->data);
    }
    g_slist_free(files);
  }
  auto done = std::move(state->done);
  g_object_unref(state->dialog);
  delete state;
  done(std::move(chosen));
}

void on_save_response(GtkNativeDialog* native, gint response, gpointer data) {
  auto* state = static_cast<Pending<SaveDone>*>(data);
  std::optional<SavePick> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native))) {
      chosen = SavePick{name, chosen_filter(GTK_FILE_CHOOSER(native))};
      g_free(name);
    }
  }
  auto done = std::move(state->done);
  g_object_unref(state->dialog);
  delete state;
  done(std::move(chosen));
}

}  // namespace

void show_open_dialog(GtkWindow* parent, const OpenDialogOptions& options,
                      std::function<void(std::optional<std::vector<std::string>>)> done) {
  const GtkFileChooserAction action =
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      options.title ? options.title->c_str() : (options.directory ? "Open Folder" : "Open File"),
      parent, action, "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  if (!options.directory) add_filters(chooser, options.filters);
  apply_default_path(chooser, options.default_path, false);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

  g_signal_connect(dialog, "response", G_CALLBACK(on_open_response),
                   (new Pending<OpenDone>{dialog, std::move(done)}));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void show_save_dialog(GtkWindow* parent, const SaveDialogOptions& options,
                      std::function<void(std::optional<SavePick>)> done) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(options.title ? options.title->c_str() : "Save File", parent,
                                  GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, options.filters);
  apply_default_path(chooser, options.default_path, true);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

  g_signal_connect(dialog, "response", G_CALLBACK(on_save_response),
                   (new Pending<SaveDone>{dialog, std::move(done)}));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace vellix::platform::gtk
