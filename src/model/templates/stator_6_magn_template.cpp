/*
 * Builds the stator as node chains: the shape is checked first, the density is asked once it
 * passes, and the half lists of the layout are then stored with their mirror images. The arc
 * tolerance and the pick distance belong to the shared view state, so they are changed while
 * storing and put back afterwards. The done flag is set last, after the chains have succeeded.
 */
#include "model/templates/stator_6_magn_template.h"

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"
#include "msk/message_mask.h"

namespace quelm::model {

namespace stator_6_magn_template {

constexpr int kS6mHistoryGroup = 3;
constexpr int kS6mHistoryEntry = 4;
constexpr int kS6mPartIdx = 2;

// Stores one half list and its mirror image; the arc tolerance is widened for the gap arc and
// narrowed for the housing while they are stored.
void s6m_store(S6mList& list, float mirror) {
  // A reference into the shared view state, so the scaled value holds while the list is stored:
  // 0.02 becomes 0.2 for kind 3 and 0.002 for kind 4.
  float& tol = grf::view().draw_param.arc_tolerance;
  const float saved = tol;
  if (list.kind == 3) tol = 10.0f * saved;
  if (list.kind == 4) tol = 0.1f * saved;
  def_nc_points_mirror(static_cast<int>(list.r.size()), list.r, list.phi, 0.0f, mirror);
  tol = saved;
}

}  // namespace stator_6_magn_template

void nodechain_stator_6_magn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using namespace stator_6_magn_template;
  tpl_start_up_reset();
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  if (ipar[0] == ipar[1]) tpl.tpl_full_circle = 1;

  const bool with_nodes = control().ndchn_with_nodes != 0;
  // The geometry alone is enough to refuse a shape, so this exit comes before the question and the
  // history entry.
  const S6mLayout geometry = stator_6_magn_geometry(par, gpar, ipar, with_nodes);
  for (const std::string_view m : geometry.messages) write_mess(m);
  if (geometry.refused) {
    ierr = 1;
    return;
  }

  int density = 2;
  msk::mess_mask(kS6mDensityQuestion, 2, kS6mDensityLabels, density);
  S6mLayout lay = stator_6_magn_layout(par, gpar, ipar, with_nodes, density);

  set_window_sector(lay.total, lay.generated, lay.rho, 0.0f, 2.5f * lay.rp);
  control().model_part_idx = kS6mPartIdx;
  const float saved_pick = grf::view().max_dist;
  save_cad_param_history(kS6mHistoryGroup, kS6mHistoryEntry, par, gpar, ipar);
  tpl.tpl_radii[1] = lay.r1 - lay.e1;
  tpl.airgap_mesh_width = lay.airgap_node_dist;

  int chain_err = 0;
  run_restoring_on_error(
      [&] {
        const int per_pole = static_cast<int>(lay.lists.size()) / lay.generated;
        for (int k = 0; k < lay.generated; ++k) {
          // Centre line of pole k: with rho 0 and a pitch of 60 degrees the angles are 30, 90 and
          // 150 degrees.
          const float mirror = lay.rho + 0.5f * lay.pitch + static_cast<float>(k) * lay.pitch;
          for (int i = 0; i < per_pole; ++i) {
            S6mList& list = lay.lists[static_cast<std::size_t>(k * per_pole + i)];
            s6m_store(list, mirror);
            // Stays reduced for the later lists, following poles included, until it is restored
            // after the run.
            if (list.kind == 2) grf::view().max_dist = 0.001f * saved_pick;
          }
        }
        redraw_pictures();
        draw_ndchn(1);
      },
      chain_err);
  grf::view().max_dist = saved_pick;
  if (chain_err != 0) {
    ierr = 1;
    return;
  }
  tpl.tpl_done_flag = 1;
}

}  // namespace quelm::model
