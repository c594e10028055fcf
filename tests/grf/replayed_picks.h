// Pointer picks replayed as the input log does: one "GLOCAT: x y key" record per location,
// handed to the graphics kernel's locator in order.
#pragma once

#include <string>
#include <vector>

#include "grf/view_hooks.h"

namespace quelm::grf::test {

class ReplayedPicks : public ViewHooks {
 public:
  std::vector<std::string> pending;
  bool logged_locator(std::string& record) override {
    if (pending.empty()) return false;
    record = pending.front();
    pending.erase(pending.begin());
    return true;
  }
  // A location and the key that ended its input (46, the full stop, ends a picking).
  void pick(float x, float y, int key = -1) {
    pending.push_back("GLOCAT: " + std::to_string(x) + " " + std::to_string(y) + " " +
                      std::to_string(key));
  }
};

}  // namespace quelm::grf::test
