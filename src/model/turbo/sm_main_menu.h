// The entry of the turbogenerator part: the record prepared, the protocol started, a model that
// is already in the model database taken up through its key list and the key file, and then
// the main menu SM_MAIN. A model a script opened gets the start-up steps only.
#pragma once

#include <string>

namespace quelm::model {

// What the start-up found: whether a model was taken up, whether its data agree with it, and
// the message for the message line (75 characters, blank when none).
struct SmStartup {
  bool model_present = false;
  bool data_ready = false;
  bool rebuild_needed = false;
  bool key_selected = false;
  // The menu item the cursor starts on: RETURN (11) when the model in the database could not
  // be taken up (its key list or its key file failed to read), else the key-file item (1).
  int start_item = 1;
  std::string message = std::string(75, ' ');
};

// `sm_main_menu_startup`: steps 1..4 of the main menu (record, protocol, model take-up).
SmStartup sm_main_menu_startup(bool script_model);

}  // namespace quelm::model
