// The calculation menus of the turbogenerator part: SM_BERE2 (the calculation menu with its
// results area) and the masks it opens: SM_LASTA (load calculation), SM_SYNR (synchronous
// reactances), SM_TRAR (transient and subtransient reactances) and SM_DREH (the slot-step range
// of the runs over slot steps). The calculations themselves are calc/turbo's.
#pragma once

namespace quelm::ui {

// `sm_menu_berechnung`: `position` is the slot step of the present rotor position; a run over
// slot steps leaves it at the run's last step.
void sm_menu_berechnung(int& position);
// `sm_menu_last`: `page` the result page to show afterwards (20, 21 or 22).
void sm_menu_last(int& page, int position);
// `sm_menu_synrea`: page 23..26, or 20 for QUIT. Stepwise, the solutions build on each other
// and the model is neither saved nor restored.
void sm_menu_synrea(int& page, int stepwise);
// `sm_menu_trar`: page 20 after QUIT, 28 after a calculation.
void sm_menu_trar(int& page);
// `sm_menu_dreh`: the first and last slot step of the run of menu item `kind` (5, 6, 7).
void sm_menu_dreh(int kind, int& first, int& last);

}  // namespace quelm::ui
