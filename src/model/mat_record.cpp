/*
 * Hands out the material record held in the program state by reference, so changes reach the
 * shared record.
 */
#include "model/mat_record.h"

#include "app/program_state.h"

namespace quelm::model {

MatRecord& mat_record() { return *state().mat_record; }

}  // namespace quelm::model
