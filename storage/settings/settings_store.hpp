#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "service/event_sink.hpp"
#include "service/executor.hpp"
#include "service/service.hpp"

namespace vellix::storage {

// The "store" service: key-value stores of JSON values, each kept in memory under the path the
// pages name it by and persisted as a compact JSON object in that file of the application
// directory. Every change is announced as "store://change" {path, key, value} to all windows.
//
// Commands (all take `path`): set {key, value}, get {key}, has {key}, delete {key}, clear,
// reset, keys, values, entries, length, load, save. They run one at a time, whole, in arrival
// order. Thread-safe.
//
// A store whose file is there but could not be read starts empty and is never saved over that
// file (it may hold the user's settings) until a load reads it. Temporary files that a save
// killed halfway left in the application directory are removed at start.
class SettingsStore : public service::Service {
 public:
  SettingsStore(std::filesystem::path app_dir, service::EventSink& events);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore() override;

  std::string name() const override { return "store"; }
  void handle(const std::string& command, const nlohmann::json& message,
              service::Reply reply) override;
  // Finishes the queued commands, then saves every store; failures go to stderr.
  void on_exit() override;

 private:
  struct Request;
  nlohmann::json run(const Request& request);
  nlohmann::json& store_for(const std::string& path);
  std::filesystem::path file_for(const std::string& path) const;
  void announce(const std::string& path, const std::string& key, const nlohmann::json& value);
  void remove_all(const std::string& path, nlohmann::json& store);
  void save(const std::string& path, const nlohmann::json& store);

  const std::filesystem::path app_dir_;
  service::EventSink& events_;

  std::mutex stores_mutex_;                        // held for each whole command
  std::map<std::string, nlohmann::json> stores_;   // path -> JSON object
  std::map<std::string, std::string> kept_files_;  // path -> why its file could not be read

  service::Executor commands_{1};  // last: drains before the stores go away
};

}  // namespace vellix::storage
