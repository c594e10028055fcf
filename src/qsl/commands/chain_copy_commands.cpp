#include "qsl/commands/chain_copy_commands.h"

#include <array>
#include <lua.hpp>

#include "qsl/backends/lua_copy_nodechains.h"
#include "qsl/backends/lua_mirror_nodechains.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

// A refused copy is no script error: its status is the result, for the script to test, and its
// reason stands on the message line.
int copy_command(lua_State* L, NdchnCopyKind kind, const char* trace) {
  std::array<float, 8> xy{};
  for (int i = 0; i < 8; ++i) xy[static_cast<std::size_t>(i)] = qsl_length_arg(L, i + 1);
  const int n = qsl_positive_count_arg(L, 9);
  if (qsl_trace_on(L)) qsl_print(trace);
  lua_pushinteger(L, lua_copy_nodechains(kind, xy, n));
  return 1;
}

}  // namespace

int qsl_mirror_nodechains(lua_State* L) {
  const float x1 = qsl_length_arg(L, 1), y1 = qsl_length_arg(L, 2);
  const float x2 = qsl_length_arg(L, 3), y2 = qsl_length_arg(L, 4);
  if (qsl_trace_on(L)) qsl_print("Mirror node chains\n");
  CallStatus call(kMirrorMessageLength);
  lua_mirror_nodechains(x1, y1, x2, y2, call.message, call.status);
  if (call.status != 0) qsl_raise_status(L, "mirror_nodechains", call, ErrorForm::C);
  lua_pushinteger(L, call.status);
  return 1;
}

int qsl_rotate_copy_nodechains(lua_State* L) {
  return copy_command(L, NdchnCopyKind::Rotate, "Rotate and copy node chains\n");
}

int qsl_translate_copy_nodechains(lua_State* L) {
  return copy_command(L, NdchnCopyKind::Translate, "Translate and copy node chains\n");
}

}  // namespace quelm::qsl
