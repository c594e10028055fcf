// The main menu of the turbogenerator part (SM_MAIN): the key file chosen or created, the
// finite-element model built or shown, the data menus, and the calculation menus. Entered by
// the script command `turbo_start`; a model a script opened gets the start-up steps only.
#pragma once

namespace quelm::ui {

// `sm_main_menu`: start-up, then the menu until RETURN; the protocol is ended on leaving.
// A run without a screen does the start-up only.
void sm_main_menu();

// The screen of the runs' field solutions while the menus are visited: before each solution the
// field-calculation options on the static field mask, then the field mask for its passes. The
// runs outside the visit show nothing.
class SmRunScreen {
 public:
  SmRunScreen();
  ~SmRunScreen();
  SmRunScreen(const SmRunScreen&) = delete;
  SmRunScreen& operator=(const SmRunScreen&) = delete;
};

// `sm_select_dat_file`: selected 0 when the choice was cancelled, else 1; kind 2 an existing
// key file read without error, 1 a new key file written, 0 otherwise.
void sm_select_dat_file(int& selected, int& kind);

// `sm_show_model`: the model drawn in a window of the outer stator radius.
void sm_show_model();

}  // namespace quelm::ui
