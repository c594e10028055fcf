// The characteristics of the turbogenerator on their masks: SM_BELE (`sm_menu_llks`, the
// no-load and short-circuit curves with the table of the last run), SM_LEERL (no-load curve,
// with its plot) and SM_KURZS (short-circuit curve); and SM_AUSW (`sm_menu_ausw`), the
// evaluation menu with the flux lines and the result pages.
#pragma once

#include <span>
#include <string_view>

namespace quelm::ui {

// `position`: the slot step of the present rotor position, handed to the runs.
void sm_menu_llks(int position);
void sm_menu_leerlauf(int& item, int position);
void sm_menu_kurzschluss(int& item, int position);
// The no-load curve over the magnetizing current, then the hardcopy question.
void sm_plot_noload(int n, std::span<const float> y, std::span<const float> x);
// `ask_hardcopy_views`: the views frozen, the question (No by default; No without a screen),
// on Yes the hardcopy menu; the views released.
void ask_hardcopy_views(std::string_view question);
// `sm_menu_ausw`: `position` handed to `sm_eval_terminal`.
void sm_menu_ausw(int position);

}  // namespace quelm::ui
