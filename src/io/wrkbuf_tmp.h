// The temporary (undo) copy of the model that an operation takes before it changes the model.
#pragma once

namespace quelm::io {

// Restores the whole model from the undo copy saved last; nothing when there is none.
void rest_wrkbuf_tmp();

}  // namespace quelm::io
