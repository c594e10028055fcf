// Script commands that complete a model from one meshed piece: mirrored about an axis, copied
// round the origin or along a line, with the node chains, the mesh and the subregions. The
// points are script lengths that select nodes of the piece's boundary loop; a refused copy
// stops the script with the command's name and the reason (a script may catch it with pcall).
#pragma once

struct lua_State;

namespace quelm::qsl {

// mirror_nodechains(x1, y1, x2, y2): 0; a failure raises the mirror's message alone.
int qsl_mirror_nodechains(lua_State* L);
// rotate_copy_nodechains(x1, y1, ..., x4, y4, n), translate_copy_nodechains(...): P1, P2 the
// first stretch of the loop, P3, P4 the second, the copy of P1 falling onto P4; n copies (the
// number truncated). 0; a failure raises "name(), reason".
int qsl_rotate_copy_nodechains(lua_State* L);
int qsl_translate_copy_nodechains(lua_State* L);

}  // namespace quelm::qsl
