#pragma once
// Plain records saved as one JSON object per line. A record lists its saved fields, in
// declaration order, in a member template:
//   template <class V> void Fields(V& v) { v("id", id); v("name", name); }
// Writing gives the members in that order with no spaces; 3-vectors as {"x","y","z"},
// rotations as {"x","y","z","w"}. Reading starts from the record's defaults and takes every
// member present with a usable value; others are ignored. A number that does not fit its member
// makes the whole record unreadable.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace game {

using Json = nlohmann::ordered_json;

// The shortest text that reads back as the same float, kept as a double holding that value,
// so that 0.1f is written as 0.1 and not 0.10000000149011612.
inline double FloatForJson(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof(buf), f);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

// Writes a record straight into text, with no document in between: owners save often, and the
// rack file is compared after every change of a rack.
struct JsonWriter {
  std::string& out;
  bool first = true;

  template <class T>
  void operator()(const char* name, const T& value) {
    out += first ? "\"" : ",\"";
    first = false;
    out += name;
    out += "\":";
    Write(out, value);
  }

  // The length of the well-formed UTF-8 sequence at the start of `s`, or 0 (overlong forms,
  // surrogates and values past U+10FFFF are not well formed).
  static std::size_t Utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return 0;
    }
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
      if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
  }

  // Text the reader takes back: escapes for JSON, and every byte that is not part of valid
  // UTF-8 written as U+FFFD, since a line with invalid UTF-8 would not parse at all.
  static void WriteString(std::string& out, const std::string& s) {
    out += '"';
    std::string_view rest = s;
    while (!rest.empty()) {
      const unsigned char c = static_cast<unsigned char>(rest[0]);
      if (c >= 0x80) {
        const std::size_t n = Utf8Length(rest);
        if (n == 0) {
          out += "\xEF\xBF\xBD";
          rest.remove_prefix(1);
        } else {
          out.append(rest.substr(0, n));
          rest.remove_prefix(n);
        }
        continue;
      }
      rest.remove_prefix(1);
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        default:
          if (c < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
    }
    out += '"';
  }

  // The shortest text that reads back as the same float; whole values keep a ".0" so they
  // read as the floats they are. JSON has no NaN or infinity: those become null (the default).
  static void WriteFloat(std::string& out, float f) {
    if (!std::isfinite(f)) {
      out += "null";
      return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), f);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
  }

  template <class T>
  static void Write(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
      out += std::to_string(static_cast<int>(v));
    } else if constexpr (std::is_same_v<T, float>) {
      WriteFloat(out, v);
    } else if constexpr (std::is_same_v<T, double>) {
      out += Json(v).dump();
    } else if constexpr (std::is_integral_v<T>) {
      out += std::to_string(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
      WriteString(out, v);
    } else if constexpr (std::is_same_v<T, eng::Vec3>) {
      out += "{\"x\":";
      WriteFloat(out, v.x);
      out += ",\"y\":";
      WriteFloat(out, v.y);
      out += ",\"z\":";
      WriteFloat(out, v.z);
      out += '}';
    } else if constexpr (std::is_same_v<T, eng::Quat>) {
      out += "{\"x\":";
      WriteFloat(out, v.x);
      out += ",\"y\":";
      WriteFloat(out, v.y);
      out += ",\"z\":";
      WriteFloat(out, v.z);
      out += ",\"w\":";
      WriteFloat(out, v.w);
      out += '}';
    } else if constexpr (requires {
                           v.begin();
                           v.end();
                           typename T::value_type;
                         }) {
      out += '[';
      bool firstItem = true;
      for (const auto& e : v) {
        if (!firstItem) out += ',';
        firstItem = false;
        Write(out, e);
      }
      out += ']';
    } else {
      out += '{';
      JsonWriter w{out};
      const_cast<T&>(v).Fields(w);
      out += '}';
    }
  }
};

struct JsonReader {
  const Json& in;
  bool ok = true;  // false once a number does not fit its member

  template <class T>
  void operator()(const char* name, T& value) {
    auto it = in.find(name);
    if (it != in.end() && !FromJson(*it, value)) ok = false;
  }

  // Leaves `v` as it was when `j` does not hold a value of the right kind. False when `j` is a
  // number its member cannot hold (a fraction or a value out of range for an integer, a float
  // beyond the float range): the record would not read back as it was written.
  template <class T>
  static bool FromJson(const Json& j, T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      int n = static_cast<int>(v);
      if (!Integer(j, n)) return false;
      v = static_cast<T>(n);
    } else if constexpr (std::is_integral_v<T>) {
      return Integer(j, v);
    } else if constexpr (std::is_same_v<T, float>) {
      return Float(j, v);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (j.is_number()) v = j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) v = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, eng::Vec3>) {
      if (!j.is_object()) return true;
      return Axis(j, "x", v.x) && Axis(j, "y", v.y) && Axis(j, "z", v.z);
    } else if constexpr (std::is_same_v<T, eng::Quat>) {
      if (!j.is_object()) return true;
      return Axis(j, "x", v.x) && Axis(j, "y", v.y) && Axis(j, "z", v.z) && Axis(j, "w", v.w);
    } else if constexpr (requires { v.push_back(typename T::value_type{}); }) {
      if (!j.is_array()) return true;
      v.clear();
      for (const auto& e : j) {
        typename T::value_type item{};
        if (!FromJson(e, item)) return false;
        v.push_back(std::move(item));
      }
    } else {
      if (!j.is_object()) return true;
      JsonReader r{j};
      v.Fields(r);
      return r.ok;
    }
    return true;
  }

 private:
  // A whole number written with a fraction part (1.0) reads as that number.
  template <class T>
  static bool Integer(const Json& j, T& v) {
    if (j.is_number_unsigned()) {
      const auto n = j.get<std::uint64_t>();
      if (!std::in_range<T>(n)) return false;
      v = static_cast<T>(n);
    } else if (j.is_number_integer()) {
      const auto n = j.get<std::int64_t>();
      if (!std::in_range<T>(n)) return false;
      v = static_cast<T>(n);
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      // Both bounds are powers of two, so exact as doubles.
      const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
      const double bottom = std::is_signed_v<T> ? -top : 0.0;
      if (!(d >= bottom && d < top) || std::trunc(d) != d) return false;
      v = static_cast<T>(d);
    }
    return true;
  }
  static bool Float(const Json& j, float& f) {
    if (!j.is_number()) return true;
    const double d = j.get<double>();
    // Up to the largest double that still rounds to a finite float.
    if (!(std::fabs(d) < std::ldexp(1.0, 128) - std::ldexp(1.0, 103))) return false;
    f = static_cast<float>(d);
    return true;
  }
  static bool Axis(const Json& j, const char* k, float& f) {
    auto it = j.find(k);
    return it == j.end() || Float(*it, f);
  }
};

template <class T>
void AppendJsonLine(std::string& out, const T& record) {
  JsonWriter::Write(out, record);
}

template <class T>
std::string ToJsonLine(const T& record) {
  std::string out;
  AppendJsonLine(out, record);
  return out;
}

// Records nest a few levels deep (a rack, its shelves, their products, a position).
inline constexpr int kMaxJsonDepth = 32;

// True when brackets outside strings nest deeper than `limit`: refused before the parser builds
// them, since a line of 16 MiB of "[" would take it seconds and a gigabyte.
inline bool NestsDeeperThan(std::string_view line, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : line) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Parses one line into a record made with its defaults. Empty when the line is not a JSON object,
// nests deeper than any record or holds a number that does not fit its member.
template <class T>
std::optional<T> FromJsonLine(const std::string& line) {
  if (NestsDeeperThan(line, kMaxJsonDepth)) return std::nullopt;
  Json j = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  T record{};
  JsonReader r{j};
  record.Fields(r);
  if (!r.ok) return std::nullopt;
  return record;
}

}  // namespace game
