/*
 * Builds the model of a rotor from its parameter arrays: it checks the dimensions, lays the node
 * chains of the requested poles, meshes them and gives the iron its subregion and material.
 * Refused dimensions end the run with a message and ierr 1 before a chain is laid. The layout
 * describes one pole in its own frame, and one turning angle per pole places both its chains and
 * its iron points, so the two agree. The whole run sits inside a wrapper that reads ierr
 * afterwards.
 */
#include "model/templates/magnets/pm_dm_template.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/point_search.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/window_extent.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/pm_dm_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"

namespace quelm::model {

namespace pm_dm_tpl_detail {
namespace {

constexpr double kPmtPi = 3.14159265358979;
constexpr int kPmtSubregionColour = 15;
constexpr int kPmtIronColour = 4;
constexpr float kPmtIronMu = 1000.0f;

// The pick distance scaled down while the poles are laid, given back on every return.
class PmtPick {
 public:
  PmtPick() : saved_(grf::view().max_dist) { grf::view().max_dist = saved_ * 0.005f; }
  ~PmtPick() { grf::view().max_dist = saved_; }
  // A copy would write the saved distance back a second time when its own life ended, so copying
  // is barred.
  PmtPick(const PmtPick&) = delete;
  PmtPick& operator=(const PmtPick&) = delete;

 private:
  float saved_;
};

void pmt_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplGeomState& tpl = ndchn_state().tpl;
  const int c = ipar[0];
  // Poles beyond the full circle would lie on the first ones again.
  const int u = std::min(ipar[1], c);
  tpl.tpl_counts[2] = c;
  tpl.tpl_counts[3] = u;
  const PmDmDims d = pm_dm_dims(par, c);
  if (c <= 0 || u <= 0) {
    write_mess(kPmDmCounts);
    ierr = 1;
    return;
  }
  if (d.ra < 1e-6f) {
    write_mess(kPmDmRadius);
    ierr = 1;
    return;
  }
  if (const std::string refusal = pm_dm_refusal(d); !refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return;
  }

  const PmtPick pick;
  set_window_extent(-d.ra, -0.2f * d.ra, d.ra, d.ra, 1);
  const PmDmLayout L = pm_dm_layout(d);
  tpl.airgap_mesh_width = L.ds;
  // The local pole starts at 90 degrees - g, so this turn brings its first edge to the reference
  // angle. With four poles g is 45 degrees; at reference 0 the turn is -45 degrees, the edge moves
  // from 45 to 0 and the axis from 90 to 45. Further poles follow in steps of 2 g.
  const double f = (gpar[2] - 90.0) * kPmtPi / 180.0 + L.g;
  if (control().coord_system != kCoordPolar) switch_coord_system(kCoordPolar);
  auto turn_of = [&](int i) { return f + 2.0 * i * static_cast<double>(L.g); };
  for (const bool left : {false, true}) {
    const std::vector<TplChain> half = L.half(left);
    for (int i = 0; i < u; ++i) {
      for (const TplChain& ch : half) lay_chain(ch, turn_of(i));
    }
  }

  // Without nodes the chains alone are the result, and ierr stays 0.
  if (control().ndchn_with_nodes != 0) {
    std::string message;
    const int status = mesh_all_regions(message);
    // The meshing leaves everything unmeshed when the model holds open chains; the poles then
    // have no iron to take.
    bool meshed = status == 0;
    // All iron points of all poles are looked up before the first material is set, so a gap in the
    // mesh ends the run with no pole half assigned.
    for (int i = 0; i < u && meshed; ++i) {
      for (const TplPoint& p : L.iron) {
        const FloatPoint q = turn_point(p, turn_of(i));
        int ele = 0, found = 0;
        find_ele_at_xy(q.x, q.y, ele, found);
        if (ele <= 0) meshed = false;
      }
    }
    if (!meshed) {
      write_mess(kPmDmMesh);
      ierr = 1;
      return;
    }
    int sr = 0;
    for (int i = 0; i < u; ++i) {
      for (const TplPoint& p : L.iron) {
        const FloatPoint q = turn_point(p, turn_of(i));
        sel_se_subregion(q.x, q.y, 0, sr, "    ", kPmtSubregionColour);
        def_mat_fm_full(q.x, q.y, kPmtIronColour, 0, kPmtIronMu);
      }
    }
  }
  set_window_ndchn(1);
  redraw_pictures();
  draw_model();
}

}  // namespace
}  // namespace pm_dm_tpl_detail

void nodechain_pm_dm(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  run_restoring_on_error([&] { pm_dm_tpl_detail::pmt_run(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
