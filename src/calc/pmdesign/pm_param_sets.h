// The template parameter sets of the pre-dimensioning: the slotted lamination ("STATOR_3",
// outside or inside the air gap) and the magnet templates of the chosen arrangement, each
// written to a parameter-set file through the save dialog, stored in the macro tables, added
// to the model script and (some) read back for the design file. The slotted laminations are
// evaluated as the slot generator would build them.
#pragma once

#include <string>
#include <string_view>

#include "calc/pmdesign/pm_design_data.h"
#include "calc/pmdesign/pm_design_file.h"
#include "calc/pmdesign/pm_design_services.h"

namespace quelm::calc {

// One parameter set as it goes to the file and the tables.
struct PmParamSet {
  std::string proposed;  // proposed file name
  int group = 0, entry = 0;
  std::string title;
  std::array<std::string, 15> labels;
  std::array<float, 15> values{};
  int count1 = 0, count2 = 0;
};

// The slotted lamination: `outside` true for the stator outside the air gap (S1), false for
// the slotted inner lamination (S2).
PmParamSet pm_lamination_set(const PmDesign& d, bool outside);
// The magnet set of arrangement IM on the inner (rotor) or outer (stator) side; an empty
// proposed name when the arrangement has no set on that side.
PmParamSet pm_magnet_set(const PmDesign& d, bool outer);

// What the sets leave for the design file.
struct PmSetResult {
  PmSetLines lamination;  // the slotted-lamination set read back
  PmSetLines magnet;      // the magnet set read back (see pm_write_param_sets)
  std::string last_file;  // the file written last
};

// Writes every set of the design in its order, with the model script blocks between them
// (`services`: the save dialog and the script export). `model_name` is the current model name
// (1023 characters). 0, or 1 when a set was not read back for the design file (it does not
// open, or a line of it is longer than the bound of every text read; the refusal is on the
// message line): the sets and the script are written all the same.
[[nodiscard]] int pm_write_param_sets(const PmDesign& d, std::string_view model_name,
                                      PmSetResult& result, const PmDesignServices& services);

// The 23 lines of a parameter-set file; a line that cannot be read (the file ends before it)
// keeps its text. 0, or 1 when the file does not open or holds a line longer than the bound of
// every text read: then every line keeps its text, and the refusal is on the message line
// ("Error in File-data (line 4 of ./pm_dimens_iron.EM1 is longer than 1048576 characters)").
[[nodiscard]] int pm_read_set_lines(const std::string& path, PmSetLines& lines);

}  // namespace quelm::calc
