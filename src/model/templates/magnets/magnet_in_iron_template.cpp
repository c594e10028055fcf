/*
 * Sets up one pole of an embedded-magnet machine by filling a spec and a set of hooks, then
 * handing both to the template frame, which does the actual building. The check hook vets and
 * adjusts the arguments, and the layout hook computes the pole geometry and stores it in a record
 * shared by the hooks. The hooks that define magnets and finish the results read that stored
 * layout, so they depend on the layout hook having run first.
 */
#include "model/templates/magnets/magnet_in_iron_template.h"

#include <cmath>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/magnets/magnet_in_iron_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace magnet_in_iron_template_detail {

// What the hooks of one call share.
struct MiiRun {
  int numel0 = 0;
  bool band_done = false;
  MagnetInIronLayout layout;
};

}  // namespace magnet_in_iron_template_detail

void nodechain_magnet_eb1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_in_iron_template_detail::MiiRun;
  // Each lambda below captures this pointer by value, so they all work on one record, which lives
  // as long as any hook still holds it.
  auto run = std::make_shared<MiiRun>();
  // Equal radii count as a rotor, because the comparison is strict.
  const bool stator = par[0] < par[1];

  TplSpec spec;
  spec.group = 3;
  spec.entry = 2;
  spec.history_slot = stator ? 1 : 2;
  spec.pick_distance = 1e-5;
  spec.bore_fit = false;

  TplHooks hooks;
  attach_embedded_start_hooks(hooks, run->numel0, run->band_done, -1);
  hooks.check = [run](TplPar& p, const TplFrameContext& ctx) {
    // This changes the argument record itself, so a layer of 0.005 mm is 0 for every later reader
    // of the record.
    if (p[4] < 0.01f) p[4] = 0.0f;
    if (ctx.yoke_radius < 1e-6) {
      write_mess(" Radius RI too small ");
      return false;
    }
    if (ctx.total < 2) {
      write_mess(" Number of poles < 2 ");
      return false;
    }
    return embedded_check_passed(ctx.total, run->band_done, p[14]);
  };
  hooks.layout = [run](const TplPar& p, const TplFrameContext& ctx) {
    MagnetInIronInput in;
    in.par = p;
    in.poles = ctx.total;
    in.poles_total = ndchn_state().tpl.tpl_counts[2];
    in.airgap_step = ctx.airgap_step;
    in.model_airgap = ctx.model_airgap;
    in.band_done = run->band_done;
    in.nodes = ctx.nodes;
    in.iron_curve_key = state().model.tpl_params->mcvkey_yoke;
    in.shaft_curve_key = shaft_curve_key();
    run->layout = magnet_in_iron_layout(in);
    if (run->layout.narrowed) {
      // Metres become millimetres with two decimals: 0.0123456 gives 1234.56, rounds to 1235 and
      // prints as 12.35.
      const auto mm = [](double m) { return number_text(std::round(1e5 * m) / 100.0); };
      write_mess(" m.magn_width = " + mm(run->layout.bm) +
                 " mm wider than the pole: narrowed to its chord " + mm(2.0 * run->layout.a5) +
                 " mm ");
    }
    return run->layout.sector;
  };
  // The argument record is captured by reference, so this hook must not outlive the call.
  hooks.define_magnets = [run, &par](const TplSector&, const TplFrameContext& ctx) {
    const MagnetInIronLayout& L = run->layout;
    const int key = state().model.tpl_params->mcvkey_yoke;
    // The iron reference: the pole shoe of the first pole.
    const FloatPoint shoe = turn_point(L.shoe_ref, ctx.start_angle);
    SrRefTable& table = ndchn_state().tpl.sr_ref_table;
    const std::size_t entry = L.stator ? 1 : 3;
    table.entry(entry) = {embedded_subregion_at(shoe.x, shoe.y), shoe.x,
                          shoe.y, 6, 4, key};
    table.counts = {static_cast<std::int32_t>(entry), static_cast<std::int32_t>(entry)};
    EmbeddedMagnets m;
    m.points = {L.magnet_ref};
    // Rounding to the nearest integer keeps the sign, so -3 stays distinct from 3, and a float
    // such as 2.9999 still selects 3.
    m.kind = static_cast<int>(std::lround(par[9]));
    m.br = par[7];
    m.mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
    m.stator = L.stator;
    m.poles_total = ndchn_state().tpl.tpl_counts[2];
    m.ref_word = key;
    return define_embedded_magnets(m, ctx);
  };
  hooks.result_words = [run](const TplMagnetResult&, const TplFrameContext& ctx) {
    const MagnetInIronLayout& L = run->layout;
    if (L.band) finish_embedded_band(L.ra, L.gap);
    if (!L.stator) {
      // The yoke corner at the end of the first pitch, for the coil-side definition.
      const FloatPoint q4 = turn_point(L.sector.corners[3], ctx.start_angle);
      CoilRefPoints& refs = windings().coil_ref_points;
      refs.x[3] = q4.x;
      refs.y[3] = q4.y;
    }
  };
  attach_embedded_budget(hooks);
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
