// The "Output data" menu of the CAD model menu (MFCADPAS2): the results of the last machine
// calculation and the field evaluated at points and along paths picked in the picture. Every
// item records its quantity as macro (18, item) of the macro tables; while a script is
// recorded the block of the item handled last (a `post_models` call that repeats it) is
// appended before the next item is shown and when the menu is left.
#pragma once

#include <string_view>

namespace quelm::ui {

inline constexpr int kOutputGroup = 18;
inline constexpr int kOutputItems = 20;
inline constexpr int kOutputReturn = 20;
// "Flux: x1, x2" is recorded as entry 20, the macro flux(x1,x2).
inline constexpr int kOutputFluxTwoPoints = 19;
inline constexpr int kOutputFluxTwoPointsEntry = 20;

// The menu loop until RETURN. `entry` starts the item recorded last (0: none); `group` := 18.
void cad_output_menu(int& entry, int& group);

// True when the results are per millimetre of iron length (the iron length is exactly 1): the
// units shown then carry "/mm".
bool output_per_mm();

// Slot k (1-based) of macro (18, entry): the label in the first 38 characters of the text
// line, the script name from character 39, and the value.
void record_output_slot(int entry, int k, std::string_view label, std::string_view name,
                        float value);
// The text lines of slots from..30 blanked (their values kept).
void blank_output_slots(int entry, int from);

}  // namespace quelm::ui
