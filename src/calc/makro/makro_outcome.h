// How a run of a design macro ended: status 0 when the model of the design file stands (built,
// or unchanged since the run before), else the failed step's status with the reason the user
// was shown.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

struct MakroOutcome {
  int status = 0;
  std::string message;
  bool failed() const { return status != 0; }
  // The first failure of a run is the one it ends with.
  void fail(std::string_view reason, int code = 1) {
    if (failed()) return;
    status = code;
    message = std::string(reason);
  }
};

// The reason of a part that was not built: " <macro>: the <part> was not built! ", or with the
// part's own words (the last text its template wrote) " <macro>: the <part> was not built:
// <reason> ".
inline std::string makro_not_built(std::string_view head, std::string_view reason) {
  while (!reason.empty() && reason.front() == ' ') reason.remove_prefix(1);
  while (!reason.empty() && reason.back() == ' ') reason.remove_suffix(1);
  if (reason.empty()) return std::string(head) + " was not built! ";
  return std::string(head) + " was not built: " + std::string(reason) + " ";
}

}  // namespace quelm::calc
