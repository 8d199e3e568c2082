/*
 * Runs the key-value commands against JSON objects held in memory. handle checks the name and
 * arguments at once and queues a Request on commands_; the queued task takes stores_mutex_ and
 * calls run, which finds the store through store_for and branches on the command name. The disk is
 * read when a path is first used and on load, and written on save and on_exit. Paths in
 * kept_files_ are refused by save until a load succeeds.
 */
#include "storage/settings/settings_store.hpp"

#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "service/answer.hpp"
#include "service/args.hpp"
#include "storage/app_relative_path.hpp"
#include "storage/command_error.hpp"
#include "storage/settings/atomic_file.hpp"
#include "storage/settings/store_file.hpp"

namespace vellix::storage {

namespace {

// "save" has no branch of its own in run: it is what remains at the end, so a name added here
// without a branch there would save the store.
const std::set<std::string, std::less<>> kCommands = {"set",     "get",    "has",  "delete",
                                                      "clear",   "reset",  "keys", "values",
                                                      "entries", "length", "load", "save"};

bool takes_key(const std::string& command) {
  return command == "set" || command == "get" || command == "has" || command == "delete";
}

}  // namespace

// Owns copies of the arguments, because the queued task may run after handle has returned. The key
// stays empty and the value null for commands that take none.
struct SettingsStore::Request {
  std::string command;
  std::string path;
  std::string key;
  nlohmann::json value;
};

SettingsStore::SettingsStore(std::filesystem::path app_dir, service::EventSink& events)
    : app_dir_(std::move(app_dir)), events_(events) {
  // Before any command: a save under way in this process is never mistaken for a leftover.
  commands_.submit([this] { remove_leftover_temporaries(app_dir_); });
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::handle(const std::string& command, const nlohmann::json& message,
                           service::Reply reply) {
  // Refusals here skip the queue, so their reply can come before the answers to commands sent
  // earlier.
  if (!kCommands.contains(command)) {
    reply.fail("command " + command + " not found");
    return;
  }
  Request request{command, {}, {}, nullptr};
  try {
    request.path = service::required_arg<std::string>(message, command, "path");
    if (takes_key(command))
      request.key = service::required_arg<std::string>(message, command, "key");
    if (command == "set")
      request.value = service::required_arg<nlohmann::json>(message, command, "value");
  } catch (const service::ArgumentError& error) {
    reply.fail(error.what());
    return;
  }
  commands_.submit([this, request = std::move(request), reply] {
    service::answer(reply, [&] {
      std::lock_guard lock(stores_mutex_);
      return run(request);
    });
  });
}

void SettingsStore::on_exit() {
  // Drained before locking: the queued tasks need stores_mutex_ to finish, so waiting for them
  // while holding it would deadlock.
  commands_.drain();
  std::lock_guard lock(stores_mutex_);
  for (const auto& [path, store] : stores_) {
    // Caught per store, so that one failed save does not keep the others from being written.
    try {
      save(path, store);
    } catch (const std::exception& error) {
      std::cerr << "failed to save store " << path << " with error " << error.what() << std::endl;
    }
  }
}

std::filesystem::path SettingsStore::file_for(const std::string& path) const {
  auto file = app_relative_path(app_dir_, path);
  if (!file) throw CommandError("store path " + path + " is not a file inside the app directory");
  return *file;
}

// Caches the fallback too, so a file that fails to load is not tried again by each command. The
// returned reference stays valid when other stores are added, as std::map does not move its
// elements.
nlohmann::json& SettingsStore::store_for(const std::string& path) {
  if (const auto found = stores_.find(path); found != stores_.end()) return found->second;
  const auto file = file_for(path);  // refused paths never become stores
  auto store = nlohmann::json::object();
  try {
    store = read_store_file(file);
  } catch (const UnreadableStoreFile& error) {
    // Makes save refuse this path. A missing file goes to the handler below instead, so its store
    // can be saved and the file created.
    kept_files_[path] = error.what();
    std::cerr << "Failed to load store " << path << " from disk: " << error.what()
              << ". Falling back to default values; the file is kept as it is and not saved over."
              << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "Failed to load store " << path << " from disk: " << error.what()
              << ". Falling back to default values." << std::endl;
  }
  return stores_.emplace(path, std::move(store)).first->second;
}

void SettingsStore::announce(const std::string& path, const std::string& key,
                             const nlohmann::json& value) {
  try {
    events_.emit("store://change", std::nullopt, {{"path", path}, {"key", key}, {"value", value}});
  } catch (const std::invalid_argument& error) {
    throw CommandError(error.what());
  }
}

// The keys are copied first because emptying the store loses them. Clearing {"a":1,"b":2} sends
// two events, for a and b, each with a null value, once the store is already empty.
void SettingsStore::remove_all(const std::string& path, nlohmann::json& store) {
  std::vector<std::string> keys;
  for (const auto& entry : store.items()) keys.push_back(entry.key());
  store = nlohmann::json::object();
  for (const auto& key : keys) announce(path, key, nullptr);
}

nlohmann::json SettingsStore::run(const Request& request) {
  const std::string& command = request.command;
  const std::string& path = request.path;
  const std::string& key = request.key;
  nlohmann::json& store = store_for(path);

  if (command == "set") {
    // The store is always an object, from read_store_file or the empty fallback, so indexing by
    // key adds or overwrites an entry.
    store[key] = request.value;
    announce(path, key, request.value);
    return nullptr;
  }
  if (command == "get") {
    const auto found = store.find(key);
    // A missing key and a stored null both answer null; "has" tells them apart.
    return found != store.end() ? *found : nlohmann::json(nullptr);
  }
  if (command == "has") return store.contains(key);
  if (command == "delete") {
    if (store.erase(key) == 0) return false;
    announce(path, key, nullptr);
    return true;
  }
  if (command == "clear" || command == "reset") {
    // The stores have no defaults, so a reset empties the store just like a clear.
    remove_all(path, store);
    return nullptr;
  }
  if (command == "keys") {
    auto keys = nlohmann::json::array();
    for (const auto& entry : store.items()) keys.push_back(entry.key());
    return keys;
  }
  if (command == "values") {
    auto values = nlohmann::json::array();
    for (const auto& entry : store.items()) values.push_back(entry.value());
    return values;
  }
  if (command == "entries") {
    auto entries = nlohmann::json::array();
    for (const auto& entry : store.items())
      entries.push_back(nlohmann::json::array({entry.key(), entry.value()}));
    return entries;
  }
  if (command == "length") return store.size();
  if (command == "load") {
    // Merged: entries only in memory stay.
    const auto on_disk = read_store_file(file_for(path));
    // The file was read in full before this, so a failed load changes nothing. The file wins for
    // shared keys: {"a":1,"b":2} in memory and {"a":5} on disk give {"a":5,"b":2}.
    for (const auto& entry : on_disk.items()) store[entry.key()] = entry.value();
    kept_files_.erase(path);  // what it held is in memory now
    return nullptr;
  }
  save(path, store);
  return nullptr;
}

void SettingsStore::save(const std::string& path, const nlohmann::json& store) {
  if (const auto kept = kept_files_.find(path); kept != kept_files_.end())
    throw CommandError("the file could not be read (" + kept->second +
                       ") and is kept as it is, not saved over");
  write_store_file(file_for(path), store);
}

}  // namespace vellix::storage
