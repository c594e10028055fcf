// The template mask front end: one macro confirmed in the template dialog (or handed over by
// the design macro MAKRO_AUTO) is stored in the macro tables, its data sheet, calculation,
// template, edit or fast-calculation routine runs, and the run is recorded in the template
// history (`cad_param_history`, slot `model_part_idx`).
#pragma once

#include <string>

#include "model/templates/param_texts.h"
#include "model/templates/template_args.h"

namespace quelm::ui {

using model::TplGpar;
using model::TplIpar;
using model::TplPar;

// Length of the file-name argument of the fast drivers.
inline constexpr int kDispatchFileLength = 1023;

// The texts that travel with a macro run.
struct MaskTexts {
  // The parameter text lines of the mask, one per par entry.
  model::ParamLines lines;
  // The text lines of the counts and angles; the front end fills them from the catalogue.
  model::CountLines count_lines;
  // Length of both kinds of lines: 53 from the template dialog, 40 from MAKRO_AUTO.
  int line_len = 53;
  std::string history_text;  // 40 characters, recorded as the slot's history text
  std::string script_name;   // 255 characters, the first 80 recorded as the run name
  std::string heading;       // 40 characters, recorded as the slot's heading
  // The current-shape file handed to the fast drivers (1023 characters) and its length; with a
  // positive length the front end replaces it by the name of the current-shape file found last.
  std::string file_name;
  int file_name_len = 0;
};

// `makro_dispatch`: runs the macro at (group, entry) of the macro name table (1..30 each; group
// 60 runs the 3D calculation) with the mask's values. The routine may change par, gpar, ipar,
// ierr, group and entry; ierr is returned as the routine left it. A group or entry outside 1..30
// (on entry or after the routine) names no table entry: nothing is stored or recorded for it.
void makro_dispatch(int& group, int& entry, TplPar& par, TplGpar& gpar, TplIpar& ipar,
                    int& ierr, MaskTexts& texts);

}  // namespace quelm::ui
