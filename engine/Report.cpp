/*
 * Builds "where: problem" messages, logs them as errors or warnings, and returns the same text as
 * an error value.
 */
#include "engine/Report.h"

#include <string>

#include "engine/Log.h"

namespace engine {

base::Error Reported(std::string_view where, std::string_view problem) {
  std::string message = std::string(where) + ": " + std::string(problem);
  LogError(message);
  return base::Error{std::move(message)};
}

base::Error Refused(std::string_view where, std::string_view why) {
  std::string message = std::string(where) + ": " + std::string(why);
  LogWarning(message);
  return base::Error{std::move(message)};
}

base::Error Reported(std::string_view where, const base::Error& error) {
  return Reported(where, std::string_view(error.message));
}

// A successful status logs nothing; for a failed one the returned error is dropped, as the log
// entry is all that is wanted.
void ReportIfFailed(std::string_view where, const base::Status& status) {
  if (!status) (void)Reported(where, status.error());
}

}  // namespace engine
