// The main result file of a multi-position run (`file_multi`): the run's tables written on the
// result unit whose header the caller wrote.
#pragma once

namespace quelm::calc {

// Writes the position table of the run: per position its value in the unit of the position
// axis and the torque (or force) of each current step, the last current-angle pass. `flag` and
// the skew steps are kept for the full writer; with `table_flag` set the lines are tab
// separated only. Nothing is written on a unit that is not open.
void file_multi(int unit, int flag, int skew_steps, int table_flag);

}  // namespace quelm::calc
