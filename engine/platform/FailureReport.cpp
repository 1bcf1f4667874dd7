/*
 * Prints a named trouble once per episode: ReportFailure adds the name to a process-wide set and
 * prints only if it was new, ReportRecovered erases it, and one mutex guards both.
 */
#include "engine/platform/FailureReport.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace eng {
namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

std::set<std::string>& Reported() {
  static std::set<std::string> s;
  return s;
}

}  // namespace

bool ReportFailure(const std::string& what, const std::string& message) {
  std::lock_guard<std::mutex> lock(Lock());
  if (!Reported().insert(what).second) return false;
  std::fprintf(stderr, "sole-trader: %s\n", message.c_str());
  return true;
}

void ReportRecovered(const std::string& what) {
  std::lock_guard<std::mutex> lock(Lock());
  Reported().erase(what);
}

}  // namespace eng
