// The hardcopy dialog on the mask MFHDCPY, and the hardcopy question of the calculations and
// result drawings, with the automatic hardcopy of a script run.
#pragma once

#include <cstdint>
#include <string_view>

namespace quelm::ui {

// The hardcopy device a type text names by its first three letters in any case: "svg" SVG,
// "eps" and every type beginning with "ps" PostScript in colour; 0 for any other text.
std::int32_t hardcopy_device_of_type(std::string_view type);

// `hardcopy_menu`: the hardcopy dialog over the mask on the screen. OPTION edits the form and
// stores the settings, then the menu comes again; SAVEP writes the pictures under the next free
// numbered name of the device (nothing when there is none); GETP shows the pictures of a chosen
// picture file (".PIC") until a key is pressed; EXIT returns. At the end the model's pictures,
// window and viewport are back as the dialog found them, and so is the mask before.
void hardcopy_menu();

// `ask_hardcopy`: nothing while `hardcopy_request` is 0. While a script runs (`batch_mode`) a
// blank `hardcopy_type` (taken from the script variable m.hardcopy_type when the script sets
// it) returns at once; a known type writes the pictures to the next free numbered file of its
// device (the device setting is kept as it was), an unknown one is a script error naming it.
// Then " Hardcopy ( Yes/No ) ? " is asked (No proposed; a run without a console answers No)
// and Yes runs the hardcopy dialog (`hardcopy_menu`).
void ask_hardcopy();

// The automatic hardcopy of `ask_hardcopy` alone, in a batch run: the script's m.hardcopy_type
// taken over, a known type written to the next free numbered file of its device (the device
// setting kept), an unknown one a script error naming it; nothing for a blank type or outside
// a batch run.
void write_script_hardcopy();

}  // namespace quelm::ui
