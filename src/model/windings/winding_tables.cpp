#include "model/windings/winding_tables.h"

#include "base/program_state.h"

namespace quelm::model {

WindingState& windings() { return *state().model.windings; }

}  // namespace quelm::model
