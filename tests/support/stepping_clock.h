// A calculation clock for the tests of runs whose result files hold the elapsed-time block: it
// moves on by two seconds at every reading, so that a run written in under a second of the
// machine's time still gets its block.
#pragma once

#include <cstdint>

#include "calc/magstat/calc_timer.h"

namespace quelm::test {

class SteppingClock : public calc::CalcClock {
 public:
  std::int32_t monotonic_seconds() const override { return seconds_ += 2; }

 private:
  mutable std::int32_t seconds_ = 90000;  // as the program's clock starts
};

}  // namespace quelm::test
