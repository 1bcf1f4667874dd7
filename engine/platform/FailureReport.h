#pragma once
#include <string>

namespace eng {

// Says a recurring trouble (a file that cannot be written, the store on a full disk) once on
// standard error instead of at every attempt, and again when it comes back after having been
// over: each failure episode is news once. `what` names the trouble, e.g. the file's path.
// Thread-safe.

// Prints "sole-trader: <message>" unless `what` was reported and has not recovered since; true
// when it printed.
bool ReportFailure(const std::string& what, const std::string& message);
// `what` works again: its next failure starts a new episode and is reported.
void ReportRecovered(const std::string& what);

}  // namespace eng
