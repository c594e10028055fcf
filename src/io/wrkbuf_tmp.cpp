// The undo copy is written with the model file, which is not built yet: no copy exists, and
// the restore finds nothing to restore.
#include "io/wrkbuf_tmp.h"

namespace quelm::io {

void rest_wrkbuf_tmp() {}

}  // namespace quelm::io
