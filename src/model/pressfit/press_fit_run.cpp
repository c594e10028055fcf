/*
 * Hands out the program state's run record and empties its open-node lists.
 */
#include "model/pressfit/press_fit_run.h"

#include "base/program_state.h"

namespace quelm::model {

void PressFitRun::clear_open_nodes() {
  for (auto& list : open_nodes) list.clear();
}

PressFitRun& press_fit_run() { return *state().model.press_fit; }

}  // namespace quelm::model
