// Plain-value companions for copying node chains (rotated, mirrored, translated) and for
// deleting all coils, as the command line calls them. Points are script units; they are scaled
// by the unit of length as the script commands scale them. No trace, no script error.
#pragma once

#include <string>

#include "qsl/commands/chain_commands.h"

namespace quelm::qsl {

// `count` copies between the stretches p1..p2 and p3..p4 of the boundary loop; the status of
// the copy (0 success).
int rotate_copy_nodechains_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int count);
int translate_copy_nodechains_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int count);
// The mirror about the axis through p1 and p2: its status; `message` receives the trimmed
// message of a non-zero status (no newline) and is emptied on success.
int mirror_nodechains_direct(TPoint p1, TPoint p2, std::string& message);
// Deletes every coil of the model; returns 0.
int del_all_coils_direct();

}  // namespace quelm::qsl
