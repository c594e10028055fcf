// The main menu of the interactive program.
#pragma once

namespace quelm::ui {

// Main-menu items, in menu order.
inline constexpr int kItemSelectInput = 1;
inline constexpr int kItemQuit = 16;
inline constexpr int kItemExit = 17;
inline constexpr int kMainMenuItems = 17;

// Shows the main menu and returns the chosen item (1..17) in `item`, which on entry is the item
// the menu starts on. `load` 1 loads the mask of the problem type first. Runs without a console
// (options -b, -g) return at once with `item` unchanged.
void fem_menu(int& item, int show_name, int load);

}  // namespace quelm::ui
