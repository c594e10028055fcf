// The number of positions of a multi-position run from the request of its caller: the
// request by magnitude, raised to whole tenths of the slot-pole period where the run may use
// the periodicity, and to the minimum of 13 positions of a run that is not a single position;
// the line that says which count a run took when it is not the one asked for.
#pragma once

#include <string>

#include "calc/multirun/position_rule.h"

namespace quelm::calc {

struct PositionRequest {
  int request = 0;        // requested move steps, signed
  int slots = 0;          // slots on the full circle
  int pole_pairs = 1;
  int phases = 0;
  float range = 0.0f;     // move range, rad
  bool move_flag = true;  // the moving part moves
  int periodicity = 1;    // argument 1 of the run: 0 forbids the periodicity
  int table_flag = 0;     // argument 5: bit 0 forbids it as well
  int keep_positions = 0; // the run keeps the requested number
};

// The positions of the run (1 to 799) and the request word as the run leaves it (set to the
// positions when the periodicity decided them, else as it was); `rule` (when given) the rule
// that decided them.
[[nodiscard]] int run_positions(const PositionRequest& r, int& request_word, PositionRule* rule = nullptr);

// The line a run writes when it takes another number of positions than the one asked for
// (`asked` by magnitude): the count taken, the count asked and the rule, with the cogging
// period or the slot pitch (`pitch`, degrees) it used. Empty when the counts agree.
std::string position_count_note(int asked, int taken, PositionRule rule, double pitch);

}  // namespace quelm::calc
