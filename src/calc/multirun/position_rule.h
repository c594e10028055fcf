// The rules by which a multi-position run takes its number of positions (`run_positions`,
// `position_count_note` of multi_setup), for the run that says which one decided.
#pragma once

namespace quelm::calc {

enum class PositionRule {
  Asked,         // the request by magnitude
  Capped,        // a request above 800: 799
  Periodic,      // 10 positions a cogging period (360 / lcm(Q, 2p)) over the range, and 1
  Minimum,       // a request of 2 to 12 without a move path: 13
  WindingShift,  // the windings moved on slot by slot: one position a slot pitch, and 1
};

}  // namespace quelm::calc
