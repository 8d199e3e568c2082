#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/command_decoding.hpp"
#include "core/file_io.hpp"
#include "core/fs_request_path.hpp"
#include "core/modules.hpp"
#include "core/refusal.hpp"
#include "service/answer.hpp"
#include "service/args.hpp"
#include "service/utf8.hpp"

namespace vellix::core {

namespace {

constexpr std::array<std::string_view, 10> kCommands = {
    "readTextFile", "readFile",  "writeFile",  "readDir",    "copyFile",
    "createDir",    "removeDir", "removeFile", "renameFile", "exists"};

constexpr std::array<std::string_view, 7> kRefused = {
    "readDir", "copyFile", "createDir", "removeDir", "removeFile", "renameFile", "exists"};

// "contents" as raw bytes; anything but integers 0..255 is refused before the file is touched.
std::string decode_bytes(const nlohmann::json& message, std::string_view command) {
  const auto values = service::required_arg<nlohmann::json::array_t>(message, command, "contents");
  std::string bytes;
  bytes.reserve(values.size());
  for (const auto& value : values) {
    const bool integral = value.is_number_integer() || value.is_number_unsigned();
    if (!integral)
      throw service::ArgumentError("invalid args `contents` for command `" + std::string(command) +
                                   "`: " + service::describe_mismatch(value, "u8"));
    if (value.is_number_unsigned()
            ? value.get<std::uint64_t>() > 255
            : (value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 255))
      throw service::ArgumentError("invalid args `contents` for command `" + std::string(command) +
                                   "`: invalid value: integer `" + value.dump() + "`, expected u8");
    bytes.push_back(static_cast<char>(value.get<int>()));
  }
  return bytes;
}

nlohmann::json byte_array(const std::string& bytes) {
  auto array = nlohmann::json::array();
  array.get_ref<nlohmann::json::array_t&>().reserve(bytes.size());
  for (const char c : bytes) array.push_back(static_cast<unsigned char>(c));
  return array;
}

}  // namespace

void run_fs(const nlohmann::json& message, CoreContext& ctx, const service::Reply& reply) {
  const auto cmd = command_name(message);
  FileScope& scope = ctx.scope;

  if (cmd == "readTextFile" || cmd == "readFile") {
    const auto requested = requested_path(message, cmd, ctx.app_name);
    const bool as_text = cmd == "readTextFile";
    ctx.workers.submit([&scope, requested, as_text, reply] {
      service::answer(reply, [&]() -> nlohmann::json {
        const auto shown = requested.string();
        auto content = read_whole_file(scoped_path(scope, requested), shown);
        if (!as_text) return byte_array(content);
        if (!service::is_valid_utf8(content))
          throw std::runtime_error("path: " + shown + ": stream did not contain valid UTF-8");
        return content;
      });
    });
    return;
  }

  if (cmd == "writeFile") {
    const auto requested = requested_path(message, cmd, ctx.app_name);
    auto bytes = decode_bytes(message, cmd);
    ctx.workers.submit([&scope, requested, bytes = std::move(bytes), reply] {
      service::answer(reply, [&]() -> nlohmann::json {
        write_whole_file(scoped_path(scope, requested), requested.string(), bytes);
        return nullptr;
      });
    });
    return;
  }

  for (const auto refused : kRefused)
    if (cmd == refused) return reply.fail(not_in_allowlist("fs > " + cmd));
  throw service::ArgumentError(unknown_variant(cmd, kCommands));
}

}  // namespace vellix::core
