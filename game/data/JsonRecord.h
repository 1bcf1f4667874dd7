#pragma once
// Plain records saved as one JSON object per line. A record lists its saved fields, in
// declaration order, in a member template:
//   template <class V> void Fields(V& v) { v("id", id); v("name", name); }
// Writing gives the members in that order with no spaces; 3-vectors as {"x","y","z"},
// rotations as {"x","y","z","w"}. Reading starts from the record's defaults and takes every
// member present with a usable value; others are ignored.
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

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

struct JsonWriter {
  Json out = Json::object();

  template <class T>
  void operator()(const char* name, const T& value) {
    out[name] = ToJson(value);
  }

  template <class T>
  static Json ToJson(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return v;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<int>(v);
    } else if constexpr (std::is_same_v<T, float>) {
      return FloatForJson(v);
    } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, double> ||
                         std::is_same_v<T, std::string>) {
      return v;
    } else if constexpr (std::is_same_v<T, eng::Vec3>) {
      Json j = Json::object();
      j["x"] = FloatForJson(v.x);
      j["y"] = FloatForJson(v.y);
      j["z"] = FloatForJson(v.z);
      return j;
    } else if constexpr (std::is_same_v<T, eng::Quat>) {
      Json j = Json::object();
      j["x"] = FloatForJson(v.x);
      j["y"] = FloatForJson(v.y);
      j["z"] = FloatForJson(v.z);
      j["w"] = FloatForJson(v.w);
      return j;
    } else if constexpr (requires { v.begin(); v.end(); typename T::value_type; }) {
      Json a = Json::array();
      for (const auto& e : v) a.push_back(ToJson(e));
      return a;
    } else {
      JsonWriter w;
      const_cast<T&>(v).Fields(w);
      return std::move(w.out);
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
std::string ToJsonLine(const T& record) {
  return JsonWriter::ToJson(record).dump();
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
