// The dialog of one macro (`fem_slot_param`): a geometry template, a data sheet or a
// calculation macro shown in its own mask with its values and preview, taken as it stands
// (LOCAL), loaded from or saved to a parameter data file (FILDAT, SAVEAS), its contour
// exported as DXF (EXPORT), corrected on request and run through the template dispatcher.
// Under the design macro MAKRO_AUTO the MAKRO_AUTO values are forced onto the first 15
// parameters and the template chosen is written back into the MAKRO_AUTO input file.
#pragma once

#include <string>

#include "model/templates/template_args.h"

namespace quelm::ui {

// Modes of the dialog (in/out).
inline constexpr int kSlotParamLocal = 1;     // set by LOCAL
inline constexpr int kSlotParamPrepare = 3;   // the dialog set is assembled before the display
inline constexpr int kSlotParamMakroAuto = 4; // called from the MAKRO_AUTO selection
// Status of a refused macro (blank name and the macros the dialog does not serve).
inline constexpr int kSlotParamRefused = 99;

// `fem_slot_param`: the dialog of the macro at (group, entry) (1..30 each). Runs until RETURN,
// or at once in batch mode. status: 99 refused; otherwise the status of the last file dialog
// (0 after a LOCAL), and where that is 0 the macro's status of the last make when it refused to
// build (the model is then without what the make was to give). par, gpar and ipar come back
// as edited, loaded or forced.
void fem_slot_param(int& group, int& entry, int& status, int& mode, model::TplPar& par,
                    model::TplGpar& gpar, model::TplIpar& ipar);

// The dialog of the short-circuit calculation (shortcircuit, 16/10): its stored set fetched,
// then the dialog; status as the dialog's.
void preset_shortcircuit(int& status);

// The MAKRO_AUTO input file rewritten with the template at (group, entry) whose parameter
// data file is `data_file`: the stator block (selector 0) or rotor block (any other) of 23
// lines, the type and number lines of the part. A data file under 23 lines or an input file
// under 285 is refused with a message naming the file and the count; the new file is written
// beside and renamed over, so a failed update leaves the input file whole. Returns false
// with `message` set when nothing was changed.
bool update_makro_auto_file(const std::string& input_file, const std::string& data_file,
                            int group, int entry, int selector, std::string& message);

}  // namespace quelm::ui
