/*
 * Decodes the named values of a JSON command message into C++ types, or throws ArgumentError with
 * text that names the command and key. required_arg() and optional_arg() settle whether the key is
 * there, then both hand the value to convert(), which checks its JSON type before reading it. A
 * wrong type or an integer out of range goes through mismatch(), which gets its wording from
 * describe_mismatch().
 */
#include "service/args.hpp"

#include <cstdint>
#include <limits>

namespace vellix::service {

namespace {

std::string kind_of(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "integer";
    case nlohmann::json::value_t::number_float:
      return "floating point";
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

[[noreturn]] void mismatch(const nlohmann::json& v, std::string_view command, std::string_view key,
                           std::string_view expected) {
  throw ArgumentError("invalid args `" + std::string(key) + "` for command `" +
                      std::string(command) + "`: " + describe_mismatch(v, expected));
}

// Checks the type first because get() alone would coerce between number kinds. Only double is
// lenient: it takes integers too, so 5 becomes 5.0.
template <class T>
T convert(const nlohmann::json& v, std::string_view command, std::string_view key) {
  if constexpr (std::is_same_v<T, nlohmann::json>) {
    return v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) mismatch(v, command, key, "a string");
    return v.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) mismatch(v, command, key, "a boolean");
    return v.get<bool>();
  } else if constexpr (std::is_same_v<T, double>) {
    if (!v.is_number()) mismatch(v, command, key, "f64");
    return v.get<double>();
  } else if constexpr (std::is_same_v<T, nlohmann::json::array_t>) {
    if (!v.is_array()) mismatch(v, command, key, "a sequence");
    return v.get<nlohmann::json::array_t>();
  } else {
    static_assert(std::is_integral_v<T>);
    constexpr std::string_view kName = std::is_same_v<T, std::uint32_t>  ? "u32"
                                       : std::is_same_v<T, std::int32_t> ? "i32"
                                                                         : "i64";
    // The parser stores non-negative integers as unsigned, so 5 lands here. Comparing as 64-bit
    // unsigned keeps huge values from wrapping negative: 3000000000 fits u32 but is refused for
    // i32.
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        mismatch(v, command, key, kName);
      return static_cast<T>(u);
    }
    // Signed storage holds parsed negatives, and also positives built from C++ ints, hence both
    // bounds. Without `i > 0`, -1 would cast to a huge unsigned value and be refused for i32.
    if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (i > 0 && static_cast<std::uint64_t>(i) >
                        static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
        mismatch(v, command, key, kName);
      return static_cast<T>(i);
    }
    // Floats end here even when whole: 5.0 gives "invalid type: floating point `5.0`, expected
    // i64".
    mismatch(v, command, key, kName);
  }
}

}  // namespace

std::string describe_mismatch(const nlohmann::json& value, std::string_view expected) {
  std::string shown;
  // dump() brings a string's own quotes, so only other scalars get backticks; null, arrays and
  // objects show just their kind.
  if (value.is_string()) {
    shown = " " + value.dump();
  } else if (value.is_primitive() && !value.is_null()) {
    shown = " `" + value.dump() + "`";
  }
  return "invalid type: " + kind_of(value) + shown + ", expected " + std::string(expected);
}

template <class T>
T required_arg(const nlohmann::json& message, std::string_view command, std::string_view key) {
  // A null value counts as present here and reaches convert(), which refuses it for every T but
  // nlohmann::json.
  if (!message.is_object() || !message.contains(key))
    throw ArgumentError("command " + std::string(command) + " missing required key " +
                        std::string(key));
  return convert<T>(message.at(key), command, key);
}

template <class T>
std::optional<T> optional_arg(const nlohmann::json& message, std::string_view command,
                              std::string_view key) {
  if (!message.is_object()) return std::nullopt;
  auto it = message.find(key);
  if (it == message.end() || it->is_null()) return std::nullopt;
  return convert<T>(*it, command, key);
}

// The template bodies are visible only in this file, so a new T must be listed here or its callers
// fail to link.
#define VELLIX_ARG_TYPE(T)                                                               \
  template T required_arg<T>(const nlohmann::json&, std::string_view, std::string_view); \
  template std::optional<T> optional_arg<T>(const nlohmann::json&, std::string_view,     \
                                            std::string_view);
VELLIX_ARG_TYPE(std::string)
VELLIX_ARG_TYPE(bool)
VELLIX_ARG_TYPE(std::int64_t)
VELLIX_ARG_TYPE(std::uint32_t)
VELLIX_ARG_TYPE(std::int32_t)
VELLIX_ARG_TYPE(double)
VELLIX_ARG_TYPE(nlohmann::json)
VELLIX_ARG_TYPE(nlohmann::json::array_t)
#undef VELLIX_ARG_TYPE

}  // namespace vellix::service
