// Flush of the current picture.
#pragma once

namespace quelm::grf {

// While a segment is open a flush record is written; on the screen nothing further happens.
// This build has no open segments yet.
void g_flush();

}  // namespace quelm::grf
