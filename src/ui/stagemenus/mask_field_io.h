// The integer and choice fields of the stage menus: shown, edited (shown highlighted, read,
// shown again) or blanked in the mask on the screen. The real fields have theirs in
// ui/stagemenus/menu_undo.h.
#pragma once

#include <string_view>

namespace quelm::ui {

void show_int_field(std::string_view name, int value);
void edit_int_field(std::string_view name, int& value);
void blank_int_field(std::string_view name);

// Choice fields over `texts`, consecutive alternatives of `width` characters numbered from 1.
void show_choice_field(std::string_view name, int entry, std::string_view texts, int width);
// Edits from `entry` on and returns the entry chosen.
int edit_choice_field(std::string_view name, int entry, std::string_view texts, int width);
void blank_choice_field(std::string_view name);

}  // namespace quelm::ui
