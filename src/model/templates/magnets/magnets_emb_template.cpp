/*
 * Builds the outline of one half pole in two stages: the layout computes or refuses the whole
 * geometry, then its chains are laid in order into the node-chain model. Shared template state is
 * written before either stage can fail, so the work runs inside a wrapper that restores the model
 * when ierr is set.
 */
#include "model/templates/magnets/magnets_emb_template.h"

#include "base/control_state.h"
#include "base/messages.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/picture_management.h"
#include "model/geometry/window_extent.h"
#include "model/templates/magnets/magnets_emb_layout.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"

namespace quelm::model {

namespace magnets_emb_template_detail {

constexpr int kMembGroup = 3;
constexpr int kMembEntry = 7;

void memb_run(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  TplGeomState& tpl = ndchn_state().tpl;
  // Outer radius first, in metres: RI 20 and RA 50 in par are stored as 0.05, 0.02.
  tpl.tpl_radii = {0.001f * par[1], 0.001f * par[0]};
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = 1;

  const MagnetsEmbLayout L = magnets_emb_layout(par, ipar[0], gpar[2]);
  if (!L.refusal.empty()) {
    write_mess(L.refusal);
    ierr = 1;
    return;
  }

  control().model_part_idx = L.ry > L.ra ? 1 : 2;
  save_cad_param_history(kMembGroup, kMembEntry, par, gpar, ipar);
  set_window_extent(L.window[0], L.window[1], L.window[2], L.window[3], 1);
  tpl.airgap_mesh_width = static_cast<float>(L.d0);
  switch_coord_system(kCoordPolar);
  // Slot 1 still holds RI as given; it must match the yoke circle the outline really closes on.
  if (L.ry_used != L.ry) tpl.tpl_radii[1] = static_cast<float>(L.ry_used);

  for (const TplChain& c : L.chains) {
    // Chains arrive in the local frame and are turned here; a failure midway leaves earlier ones
    // for the wrapper to undo.
    if (!lay_chain(c, L.start_angle)) {
      write_mess(" Magnets_EMB: the pole surface could not be laid ");
      ierr = 1;
      return;
    }
  }

  if (control().ndchn_with_nodes != 0) {
    redraw_pictures();
    set_window_ndchn(1);
    draw_ndchn(1);
  } else {
    set_window_ndchn(1);
  }
}

}  // namespace magnets_emb_template_detail

void nodechain_magnets_emb(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  ierr = 0;
  run_restoring_on_error(
      [&] { magnets_emb_template_detail::memb_run(par, gpar, ipar, ierr); }, ierr);
}

}  // namespace quelm::model
