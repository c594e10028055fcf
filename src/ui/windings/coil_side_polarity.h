// The current direction of coil sides, asked coil side by coil side on the drawing: each coil
// side is highlighted, its direction mark drawn, and the user answers OUT, IN or Correct (the
// last goes back to the coil side before).
#pragma once

#include <string>

namespace quelm::ui {

// Answers of the direction question.
inline constexpr int kAnswerOut = 1;      // shown direction -1
inline constexpr int kAnswerIn = 2;       // shown direction +1
inline constexpr int kAnswerCorrect = 3;  // the direction stays

// `wdg_polarity_prompt`: "Current direction in white region ?" with " OUT ", " IN " and
// " Correct " proposing `answer`; OUT and IN set the stored direction of the shown one
// (conv_wdg_dir), Correct leaves it, an answer of 0 or below sets no direction (0). `answer`
// returns the choice; without a screen the proposal is taken.
void wdg_polarity_prompt(int& stored_dir, int& answer);

// `def_wdg_polarity`: the direction of every coil side of winding `key` in list order; the
// proposal alternates OUT/IN from coil side to coil side, from the first one's present
// direction (with `flag` 1 also after a coil side whose direction differs from the one before).
// Key 0 does nothing.
void def_wdg_polarity(int key, int flag);
// `def_wdg_polarity_all`: the same walk without the flag.
void def_wdg_polarity_all(int key);
// `check_wdg_dirs`: the review of the directions of winding `key`'s coil sides in ascending
// key order, each highlighted (colour 7, or 3 in a winding of colour 7) and asked with its
// present direction proposed; Correct goes back to the coil side before (at the first one it
// keeps the direction and moves on). Key 0 does nothing; a key that names no winding is
// refused with status 1 and "Winding key not exist".
void check_wdg_dirs(int key, int& status, std::string& message);
// `def_coil_side_polarity`: the direction of one coil side `sr` of winding `key`; sr 0 does
// nothing.
void def_coil_side_polarity(int key, int sr);
// The two changes of the menu item "Change Polarity-Def": a coil side or a whole winding asked
// again, then the current densities set and the direction marks drawn.
void change_coil_side_polarity(int key, int sr);
void change_wdg_polarity(int key);

}  // namespace quelm::ui
