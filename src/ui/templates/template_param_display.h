// The values of one macro in its mask (`show_slot_param`): title, parameter texts, values and
// count fields, for display only. One routine serves the whole family of template masks; the
// layout follows the macro's name.
#pragma once

#include <string>
#include <string_view>

#include "model/templates/param_texts.h"
#include "model/templates/template_args.h"

namespace quelm::ui {

// `show_slot_param`: fills the mask on the screen (loaded by the caller) for the macro at
// (group, entry). `nlines` is the number of parameter lines; the fixed layouts overwrite it.
// Fields the mask lacks are passed over.
void show_slot_param(int group, int entry, const model::TplPar& par, const model::TplGpar& gpar,
                     const model::TplIpar& ipar, const model::ParamLines& lines,
                     const std::string& title, int& nlines);

// The parameter lines a layout shows for the macro `name` (blank-padded name, 15 characters)
// with `nlines` lines: the text fields shown and the value fields. Used by the editor too.
struct SlotParamLayout {
  int texts = 15;        // TEXT1 .. TEXTtexts
  int values = 0;        // VAL_1 .. VAL_values
  int extra_from = 0;    // VAL_extra_from .. VAL_extra_to as well (0: none)
  int extra_to = 0;
  bool value_bold = false;
  bool rzv = false;      // SPEED, TOTNUT, GENNUT from ipar(1..3)
  bool pm_syn = false;   // minsp, maxsp, ALPHA, ALPHA1 from gpar(1..4)
  bool full_counts = false;
  bool step_counts = false;
};
SlotParamLayout slot_param_layout(int group, int entry, int& nlines);

// The macro's own mask; one not built yet shows the macro on the general template mask MFCAD,
// whose value fields hold every macro's parameters.
std::string macro_mask_name(int group, int entry);

// True when the mask on the screen holds a field of that name (text, integer or real).
bool mask_has_field(std::string_view name);

// True when the macro's short count form (TOTNUT, ALPHA = gpar(2)) is in force.
bool short_count_form(int group, int entry);

}  // namespace quelm::ui
