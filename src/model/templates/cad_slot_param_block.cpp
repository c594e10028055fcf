// The parameter block of the result files: the template parameter tables come with their own
// work; until then the block of a history slot is left out of the listing.
#include "model/templates/cad_slot_param_block.h"

namespace quelm::model {

void write_cad_slot_param_data(int, int) {}

}  // namespace quelm::model
