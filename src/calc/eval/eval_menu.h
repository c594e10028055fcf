// Small routines of the field-evaluation menu: its list file and its kept region selection.
#pragma once

#include <string>

namespace quelm::calc {

// The last region selection of the evaluation menu: two region choice values and a constant.
struct EvalMenuState {
  int region_choice_1 = 0;
  int region_choice_2 = 1;
  float region_const = 1.0f;
};

// Mode 1 returns the kept selection in the three arguments; any other mode stores them.
void keep_region_selection(int mode, int& choice_1, int& choice_2, float& constant);

// Opens the evaluation list file, the default directory + model name + ".LPT", as a new text
// file (an existing one is deleted first). `name` receives the file name; `unit` the unit, or
// -1 when the file could not be opened (the reason is on the message line).
void open_file_lpt(int& unit, std::string& name);

}  // namespace quelm::calc
