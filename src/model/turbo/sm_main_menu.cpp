/*
 * Resets the record, opens the protocol and then takes up a model the database already holds. The
 * stored key list is read before the key file, and boundary conditions and winding are set again
 * only when both reads succeed. The outcome goes back as flags and a message.
 */
#include "model/turbo/sm_main_menu.h"

#include "base/text_helpers.h"
#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_model_key_list.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_record_reset.h"
#include "model/turbo/sm_stator_winding.h"

namespace quelm::model {

namespace {
constexpr int kItemReturn = 11;
}  // namespace

SmStartup sm_main_menu_startup(bool script_model) {
  SmStartup s;
  sm_init_record();
  sm_prot_open(script_model);
  const auto& c = state().model.db->db_counters;
  // One non-zero counter of the five is enough, so a partly built model also goes through the
  // take-up.
  const bool empty = c[NUMNC] == 0 && c[NUMND] == 0 && c[NUMEL] == 0 && c[NUMSE] == 0 && c[NUMWB] == 0;
  if (empty) return s;
  s.message = blank_pad(" A model of the machine exists already !", 75);
  int status = 0;
  std::string message;
  sm_get_modell(status, message);
  if (status != 0) {
    s.message = blank_pad(first_chars(message, 75), 75);
    s.rebuild_needed = true;
    s.start_item = kItemReturn;
    return s;
  }
  int ok = 0;
  inputf(ok);
  // The flags after this branch are set here too: the model counts as present and still needs a
  // rebuild.
  if (ok == 0) {
    s.rebuild_needed = true;
    s.start_item = kItemReturn;
  } else {
    // A stored model whose boundary does not close says so on the message line (written there).
    (void)sm_boundary_conditions();
    int winding = 0;
    sm_stator_winding(0, winding);
    if (winding == kSmWindingMarkerOutside)
      s.message = blank_pad(" Location of the conductors has been changed -> delete, generate new model", 75);
    if (winding == kSmWindingMarkerTwice)
      s.message = blank_pad(" The file .TU7 does not correspond with present FE-Modell -> delete, genera", 75);
    s.data_ready = true;
  }
  s.model_present = true;
  s.key_selected = true;
  return s;
}

}  // namespace quelm::model
