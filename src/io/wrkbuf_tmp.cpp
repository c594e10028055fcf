// Stand-in: the undo copy is written with the work buffers, which are not built yet: no copy is
// taken, and the restore finds nothing to restore.
#include "io/wrkbuf_tmp.h"

namespace quelm::io {

void save_wrkbuf_tmp() {}

void rest_wrkbuf_tmp() {}

}  // namespace quelm::io
