/*
 * Builds a rotor yoke and shaft as node chains from one half pitch: its regions are meshed, the
 * half is mirrored, the regions the mirror closes are meshed, and the full pitch is then rotated
 * into the remaining copies. Key points and region reference points come from the layout and are
 * all turned by the layout's angle before use. A failing step reports through a small record bound
 * to the caller's message and error code, and the run returns at once. The public entry wraps the
 * run so that an error puts the model back.
 */
#include "model/templates/joch_welle_template.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_node_chains.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/joch_welle_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/transform/ndchn_copies.h"

namespace quelm::model {

namespace joch_welle_tpl_detail {
namespace {

// Refers to the caller's msg and ierr, so it must not outlive the call. fail only records the
// error; the code calling it has to return itself.
struct JwRun {
  std::string& msg;
  int& ierr;

  void fail(const char* text) {
    write_mess(text);
    msg = blank_pad(text, kJwMessageLength);
    ierr = 1;
  }
};

// Meshes the regions at their reference points (turned) and gives the yoke and the shaft
// their iron; false when a region could not be meshed.
bool jw_mesh_areas(const JwLayout& lay, const std::vector<JwArea>& areas) {
  const JwDims& d = lay.d;
  for (const JwArea& area : areas) {
    const FloatPoint q = turn_point(area.at, lay.turn);
    int status = 0;
    status = mesh_se_at_point(q.x, q.y).code;
    if (status != 0) return false;
    if (area.role == JwRole::yoke) {
      lua_def_mat_fm(q.x, q.y, kJwYokeColour, d.curve_key, static_cast<float>(kJwIronMu),
                     static_cast<float>(d.rlength));
    } else if (area.role == JwRole::shaft && d.shaft_mu > 0.0) {
      // With shaft_mu 0 the shaft is still meshed but gets no material here. It passes 0 where the
      // yoke passes its curve key.
      lua_def_mat_fm(q.x, q.y, kJwShaftColour, 0, static_cast<float>(d.shaft_mu),
                     static_cast<float>(d.rlength));
    }
  }
  return true;
}

void jw_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, JwRun& run) {
  const std::string refused = jw_argument_refusal(par, gpar, ipar);
  if (!refused.empty()) {
    run.fail(refused.c_str());
    return;
  }
  const JwDims d = jw_dims(par, gpar, ipar);
  // Hands the generated count back to the caller. If 12 was asked for and 8 are generated, the
  // entry becomes 8; an entry of -8 already matches in size and keeps its sign.
  if (std::abs(ipar[1]) != d.generated) ipar[1] = d.generated;
  ControlState& ctrl = control();
  if (ctrl.coord_system != kCoordPolar) switch_coord_system(kCoordPolar);

  redraw_pictures();
  if (get_numnc() > 0) draw_model();
  const double c = std::cos(3.14159265358979 / d.total);
  set_window_extent(static_cast<float>(0.9 * d.raj2 * c), 0.0f, static_cast<float>(d.raj2 * c),
                    static_cast<float>(0.1 * d.raj2), 1);

  const JwLayout lay = jw_layout(d);
  if (!lay.refusal.empty()) {
    run.fail(lay.refusal.c_str());
    return;
  }
  // When this is false both meshing steps are skipped, while the chains, the mirror and the copies
  // still run.
  const bool nodes = ctrl.ndchn_with_nodes != 0;

  // The half pitch: chains, the regions, the mirror about the channel axis and what the
  // mirror closes.
  for (const TplChain& ch : lay.chains) lay_chain(ch, lay.turn);
  if (nodes && !jw_mesh_areas(lay, lay.areas)) {
    run.fail(kJwMeshFailed);
    return;
  }
  FloatPoint a1 = turn_point(lay.p[1], lay.turn), a2 = turn_point(lay.p[27], lay.turn);
  int status = 0;
  mirror_ndchn(a1.x, a1.y, a2.x, a2.y, status);
  if (status != 0) {
    run.fail(kJwCopyFailed);
    return;
  }
  if (nodes && !jw_mesh_areas(lay, lay.areas_after)) {
    run.fail(kJwMeshFailed);
    return;
  }

  // The copies of the pitch round the machine.
  const double pitch = 2.0 * lay.v;
  const FloatPoint in0 = turn_point(lay.p[28], lay.turn), out0 = turn_point(lay.p[2], lay.turn);
  // The first pitch already exists, so 4 generated pitches need 3 copies, and a single one needs
  // none.
  if (d.generated > 1) {
    FloatPoint k1 = in0, k2 = out0;
    // The corners run round the pitch: inner start, outer start, outer end, inner end.
    FloatPoint k3 = turn_point(lay.p[2], lay.turn + pitch);
    FloatPoint k4 = turn_point(lay.p[28], lay.turn + pitch);
    rotate_copy_ndchn(k1.x, k1.y, k2.x, k2.y, k3.x, k3.y, k4.x, k4.y, d.generated - 1, status);
    if (status != 0) {
      run.fail(kJwCopyFailed);
      return;
    }
  }
  redraw_pictures();
  grf::Window old_window;
  chk_ndchn_extent(old_window);
  draw_model();

  // The corners: the outer ones for the model connection, the inner ones (radius 0.4 RIJ2) as
  // the rotor part's far corners; the end of the generated part snapped onto its chains.
  const double span = static_cast<double>(d.generated) * pitch;
  FloatPoint out_end = turn_point(lay.p[2], lay.turn + span);
  FloatPoint in_end = turn_point(lay.p[28], lay.turn + span);
  // Looping over pointers lets the search move the corners themselves. Its hit result is not read,
  // so finding nothing is no error.
  for (FloatPoint* q : {&out_end, &in_end}) {
    int hit = 0, node = 0, chain = 0;
    find_ndchn_point(q->x, q->y, hit, 1, node, chain);
  }
  TplGeomState& tpl = ndchn_state().tpl;
  AirgapCorners& ag = tpl.airgap_corners;
  // In both pairs the lower index takes the end of the generated part and the higher one its
  // start.
  ag.yoke_outer.set(1, out_end.x, out_end.y);
  ag.yoke_outer.set(2, out0.x, out0.y);
  ag.set_far(2, in_end.x, in_end.y);
  ag.set_far(3, in0.x, in0.y);
  tpl.join_region_colour = kJwYokeColour;
}

}  // namespace
}  // namespace joch_welle_tpl_detail

void nodechain_joch_welle(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr, std::string& msg) {
  ierr = 0;
  // Blanked first, so a run without failure returns 60 spaces.
  msg.assign(static_cast<std::size_t>(kJwMessageLength), ' ');
  joch_welle_tpl_detail::JwRun run{msg, ierr};
  run_restoring_on_error([&] { joch_welle_tpl_detail::jw_run(par, gpar, ipar, run); }, ierr,
                         KeptParts::checked, &msg);
}

void nodechain_joch_welle(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  std::string msg;
  nodechain_joch_welle(par, gpar, ipar, ierr, msg);
}

}  // namespace quelm::model
