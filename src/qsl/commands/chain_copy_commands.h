// Script commands that complete a model from one meshed piece: mirrored about an axis, copied
// round the origin or along a line, with the node chains, the mesh and the subregions. The
// points are script lengths that select nodes of the piece's boundary loop; a refused mirror
// stops the script with the reason, a refused copy returns its status and the script goes on.
#pragma once

struct lua_State;

namespace quelm::qsl {

// mirror_nodechains(x1, y1, x2, y2): 0; a failure raises the mirror's message alone.
int qsl_mirror_nodechains(lua_State* L);
// rotate_copy_nodechains(x1, y1, ..., x4, y4, n), translate_copy_nodechains(...): P1, P2 the
// first stretch of the loop, P3, P4 the second, the copy of P1 falling onto P4; n copies (the
// number truncated). The status of the copy, 0 or not: a refused copy raises no error (its reason
// stands on the message line) and the script tests the status.
int qsl_rotate_copy_nodechains(lua_State* L);
int qsl_translate_copy_nodechains(lua_State* L);

}  // namespace quelm::qsl
