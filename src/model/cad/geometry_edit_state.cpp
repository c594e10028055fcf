/*
 * Returns a reference into the program state, so callers' changes persist.
 */
#include "model/cad/geometry_edit_state.h"

#include "base/program_state.h"

namespace quelm::model {

GeometryEditState& geometry_edit() { return *state().model.geometry_edit; }

}  // namespace quelm::model
