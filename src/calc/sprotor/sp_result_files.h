// The two text result files of the salient-pole reactance macro (`result_sp_rotor`): the
// reactance file "<model>_X.erg" and the characteristic file "<model>_KL.erg", each with the
// common header and the echo of the input values, German and English lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/templates/sp_rotor_common.h"

namespace quelm::calc {

struct SpClock {
  std::int32_t hour = 0, minute = 0, second = 0;
};

// The records of the two files (without line ends); empty when the file is not written.
std::vector<std::string> sp_x_result_records(const model::SpRotorCommon& sp, SpClock start,
                                             SpClock end, int shaft, bool script_run);
std::vector<std::string> sp_kl_result_records(const model::SpRotorCommon& sp, SpClock start,
                                              SpClock end, int shaft, bool script_run);

// The file names in the working directory: "./" + model name + "_X.erg" or "_KL.erg".
std::string sp_x_result_file(const model::SpRotorCommon& sp);
std::string sp_kl_result_file(const model::SpRotorCommon& sp);

// `result_sp_rotor`: the last progress step ("20", "[100%]"), the end time and the files that
// the flags and counts ask for; a script run writes the progress file as well.
void result_sp_rotor(const model::SpRotorCommon& sp, SpClock start, int shaft, bool script_run);

}  // namespace quelm::calc
