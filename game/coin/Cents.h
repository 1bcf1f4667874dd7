#pragma once
// Money compared and added as whole cents: 0.10 + 0.20 is exactly 0.30, and two amounts that
// show the same two decimals are equal. The wallet keeps storing a float; amounts become cents
// where they are added or compared and go back to a float only to be shown or stored.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

using Cents = std::int64_t;

// The nearest whole cent (halves away from zero); NaN and infinities give 0.
inline Cents ToCents(double amount) {
  if (!std::isfinite(amount)) return 0;
  return static_cast<Cents>(std::llround(amount * 100.0));
}

inline float CentsToFloat(Cents c) { return static_cast<float>(static_cast<double>(c) / 100.0); }

// "12.50", "-0.40": two decimals with '.', as the game writes every amount.
inline std::string FormatCents(Cents c) {
  const Cents a = c < 0 ? -c : c;
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%s%lld.%02lld", c < 0 ? "-" : "",
                static_cast<long long>(a / 100), static_cast<long long>(a % 100));
  return buf;
}

}  // namespace game
