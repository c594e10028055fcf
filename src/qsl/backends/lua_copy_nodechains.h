// The computational side of the script commands that copy the meshed piece of the model round
// the origin or along a line: the undo copy taken before, the copy itself, and the texts with
// which the commands report a refused copy.
#pragma once

#include <array>
#include <string>

namespace quelm::qsl {

enum class NdchnCopyKind { Rotate, Translate };

// Takes the undo copy of the model that a failing copy is put back from. When it cannot be
// written (no model work file), the mark of an older copy is dropped as well, so that a failed
// copy never brings back an earlier model. Returns the status of the save (0 written).
int save_ndchn_copy_undo();

// n copies of the piece between the stretches P1..P2 and P3..P4 of its boundary loop (x1, y1,
// ... y4 in metres; each point is overwritten with the node it selects). The undo copy is taken
// first while meshing is on. Returns the status of the copy (0 success); the reason of a refusal
// stands on the message line.
int lua_copy_nodechains(NdchnCopyKind kind, std::array<float, 8>& xy, int n);

// The reason of a refused copy in words: the messages of the node selection and
// of the seam pairing, else the transformation's own text, else "status <code>".
std::string ndchn_copy_status_text(int status);

}  // namespace quelm::qsl
