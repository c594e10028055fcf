// The pop-up menu "Windings Functions" (mask MF_WDGPA) over the windings mask: winding files,
// the two generators, the excitation files, the voltage drawing, the winding factors and the
// shift of the windings.
#pragma once

#include <span>

namespace quelm::ui {

// Items of the menu, in menu order.
inline constexpr int kWdgMenuWrite = 1;
inline constexpr int kWdgMenuRead = 2;
inline constexpr int kWdgMenuGenerate = 3;
inline constexpr int kWdgMenuPoc = 4;
inline constexpr int kWdgMenuCmm = 5;
inline constexpr int kWdgMenuVoltages = 6;
inline constexpr int kWdgMenuFactors = 7;
inline constexpr int kWdgMenuCommutator = 8;
inline constexpr int kWdgMenuShift = 9;
inline constexpr int kWdgMenuReturn = 10;

// The caller's side of `wdg_functions_menu`.
struct WdgMenuArgs {
  std::span<const float> par;  // handed to the winding file routine
  int exchange_mode = 0;       // the mode the winding file routine was called with last
  int num_windings = 0;        // out
  int field_index = 0;         // out: 3 on every cycle
  int last_generation = 0;     // out: 3 or 4 after a generation
  int machine_type = 0;        // handed to the winding file routine
};

// `wdg_functions_menu`: runs the menu until RETURN, or until the file of the winding factors
// cannot be opened.
void wdg_functions_menu(WdgMenuArgs& args);

}  // namespace quelm::ui
