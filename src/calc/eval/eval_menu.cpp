/*
 * Keeps the evaluation menu's last region selection in the program state, so that it outlives one
 * visit to the dialog, and opens the menu's list file for text output.
 */
#include "calc/eval/eval_menu.h"

#include "base/program_state.h"
#include "base/file_names.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "base/paths.h"

namespace quelm::calc {

void keep_region_selection(int mode, int& choice_1, int& choice_2, float& constant) {
  EvalMenuState& s = *state().calc.eval_menu;
  if (mode == 1) {
    // Before anything has been stored this gives 0, 1 and 1.0.
    choice_1 = s.region_choice_1;
    choice_2 = s.region_choice_2;
    constant = s.region_const;
  } else {
    s.region_choice_1 = choice_1;
    s.region_choice_2 = choice_2;
    s.region_const = constant;
  }
}

void open_file_lpt(int& unit, std::string& name) {
  name = file_make_name(kCurrentDir, io::output_stem(), "LPT", 0);
  io::file_open(name, io::kFormText, io::kModeNew, unit);
}

}  // namespace quelm::calc
