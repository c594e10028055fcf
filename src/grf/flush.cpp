#include "grf/flush.h"

namespace quelm::grf {

void g_flush() {}

}  // namespace quelm::grf
