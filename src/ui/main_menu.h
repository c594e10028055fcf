// The main menu of the interactive program.
#pragma once

#include <string>

namespace quelm::ui {

// Main-menu items, in menu order.
inline constexpr int kItemSelectInput = 1;
inline constexpr int kItemGraphics = 2;
inline constexpr int kItemGeometry = 3;
inline constexpr int kItemNodeChains = 4;
inline constexpr int kItemMesh = 5;
inline constexpr int kItemNodes = 6;
inline constexpr int kItemElements = 7;
inline constexpr int kItemSubregions = 8;
inline constexpr int kItemMaterials = 9;
inline constexpr int kItemTransform = 10;
inline constexpr int kItemWindings = 11;
inline constexpr int kItemCurves = 12;
inline constexpr int kItemBoundary = 13;
inline constexpr int kItemField = 14;
inline constexpr int kItemAnalysis = 15;
inline constexpr int kItemQuit = 16;
inline constexpr int kItemExit = 17;
inline constexpr int kMainMenuItems = 17;

// The mask of the main menu for a problem type: "MFMENU" (0 and 1), "C_MFMENU" (2),
// "T_MFMENU" (3), "ME_MFMENU" (4), "TH_MFMENU" (5).
std::string main_menu_mask(int problem_type);

// Shows the main menu and returns the chosen item (1..17) in `item`, which on entry is the item
// the menu starts on. `load` 1 loads the mask of the problem type first and then, when
// `show_name` is non-zero, shows the model file name in the field FILNAM. Runs without a
// console (options -b, -g) return at once with `item` unchanged.
void fem_menu(int& item, int show_name, int load);

// Clears the Ctrl-C flag (once at start-up).
void clear_break_flag();

}  // namespace quelm::ui
