#pragma once
// Plain records saved as one JSON object per line. A record lists its saved fields, in
// declaration order, in a member template:
//   template <class V> void Fields(V& v) { v("id", id); v("name", name); }
// Writing gives the members in that order with no spaces; 3-vectors as {"x","y","z"},
// rotations as {"x","y","z","w"}. Reading starts from the record's defaults and takes every
// member present with a usable value; others are ignored.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

  static void WriteString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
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

  template <class T>
  void operator()(const char* name, T& value) {
    auto it = in.find(name);
    if (it != in.end()) FromJson(*it, value);
  }

  // Leaves `v` as it was when `j` does not hold a value of the right kind.
  template <class T>
  static void FromJson(const Json& j, T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      if (j.is_number_integer()) v = static_cast<T>(j.get<int>());
    } else if constexpr (std::is_integral_v<T>) {
      if (j.is_number_integer()) v = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
      if (j.is_number()) v = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) v = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, eng::Vec3>) {
      if (!j.is_object()) return;
      Axis(j, "x", v.x);
      Axis(j, "y", v.y);
      Axis(j, "z", v.z);
    } else if constexpr (std::is_same_v<T, eng::Quat>) {
      if (!j.is_object()) return;
      Axis(j, "x", v.x);
      Axis(j, "y", v.y);
      Axis(j, "z", v.z);
      Axis(j, "w", v.w);
    } else if constexpr (requires { v.push_back(typename T::value_type{}); }) {
      if (!j.is_array()) return;
      v.clear();
      for (const auto& e : j) {
        typename T::value_type item{};
        FromJson(e, item);
        v.push_back(std::move(item));
      }
    } else {
      if (!j.is_object()) return;
      JsonReader r{j};
      v.Fields(r);
    }
  }

 private:
  static void Axis(const Json& j, const char* k, float& f) {
    auto it = j.find(k);
    if (it != j.end() && it->is_number()) f = static_cast<float>(it->get<double>());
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

// Parses one line into a record made with its defaults. Empty when the line is not a JSON object.
template <class T>
std::optional<T> FromJsonLine(const std::string& line) {
  Json j = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  T record{};
  JsonReader r{j};
  record.Fields(r);
  return record;
}

}  // namespace game
