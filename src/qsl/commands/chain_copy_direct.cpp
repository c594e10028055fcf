/*
 * Scales points given in script units to single-precision coordinates and hands them to the same
 * copy and mirror backends that the script commands use. Rotation and translation share one helper
 * and differ only in the kind passed on. No Lua state is involved, so a failure comes back as a
 * status instead of a script error.
 */
#include "qsl/commands/chain_copy_direct.h"

#include <array>

#include "model/windings/winding_data.h"
#include "qsl/backends/lua_copy_nodechains.h"
#include "qsl/backends/lua_mirror_nodechains.h"
#include "qsl/runtime/qsl_conventions.h"

namespace quelm::qsl {

namespace {

int copy_direct(NdchnCopyKind kind, TPoint p1, TPoint p2, TPoint p3, TPoint p4, int count) {
  const TPoint points[] = {p1, p2, p3, p4};
  std::array<float, 8> xy{};
  for (std::size_t k = 0; k < 4; ++k) {
    // Point k fills slots 2k and 2k + 1, so p3 (k = 2) lands in xy[4] and xy[5], the order in
    // which the script command reads its arguments.
    xy[2 * k] = static_cast<float>(qsl_length(points[k].x));
    xy[2 * k + 1] = static_cast<float>(qsl_length(points[k].y));
  }
  return lua_copy_nodechains(kind, xy, count);
}

}  // namespace

int rotate_copy_nodechains_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int count) {
  return copy_direct(NdchnCopyKind::Rotate, p1, p2, p3, p4, count);
}

int translate_copy_nodechains_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int count) {
  return copy_direct(NdchnCopyKind::Translate, p1, p2, p3, p4, count);
}

int mirror_nodechains_direct(TPoint p1, TPoint p2, std::string& message) {
  CallStatus call(kMirrorMessageLength);
  lua_mirror_nodechains(qsl_length(p1.x), qsl_length(p1.y), qsl_length(p2.x), qsl_length(p2.y),
                        call.message, call.status);
  return qsl_direct_status(call, message, false);
}

int del_all_coils_direct() {
  model::lua_del_all_coils();
  return 0;
}

}  // namespace quelm::qsl
