// Plain-value companions for copying node chains (rotated, mirrored, translated) and for
// deleting all coils, as the command line calls them. The copies are not in this version:
// they report that and change nothing.
#pragma once

#include "qsl/commands/chain_commands.h"

namespace quelm::qsl {

// Status 1 and the line "<name> is not available in this version" on the runtime's output.
int rotate_copy_nodechains_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int count);
int mirror_nodechains_direct(TPoint p1, TPoint p2);
int translate_copy_nodechains_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int count);
// Deletes every coil of the model; returns 0.
int del_all_coils_direct();

}  // namespace quelm::qsl
