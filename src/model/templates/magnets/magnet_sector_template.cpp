#include "model/templates/magnets/magnet_sector_template.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_def_at_point.h"
#include "model/mesh/mesh_settings.h"
#include "model/regions/subregions.h"
#include "model/templates/magnets/magnet_sector_layout.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_frame.h"
#include "model/templates/template_frame_chains.h"
#include "model/templates/template_history.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace magnet_sector_tpl {
namespace {

constexpr double kSectorIronMuR = 1000.0;
constexpr int kSectorIronColour = 4;
constexpr int kSectorShaftColour = 6;
constexpr int kSectorMaxSections = 50;
constexpr int kSectorRetries = 3;

int nint_s(double v) { return static_cast<int>(std::lround(v)); }
double par_m(const TplPar& par, int i) {
  return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * 0.001;
}
// A length in mm for a message, to a thousandth of a millimetre.
std::string mm_text(double metres) { return number_text(std::round(1e6 * metres) / 1000.0); }

// What one call settles, shared by the hooks of the frame (each attempt starts afresh from the
// intake).
struct SectorRun {
  int numel0 = 0;
  float remanence = 0.0f;
  double ra = 0.0, ri = 0.0, g0 = 0.0;
  bool stator = false;
  bool ra_cut = false;  // the rotor was shrunk into the other part's bore
  int sections = 1;
  double d = 1.0;
  MagnetSectorDims dims;
  MagnetSectorLayout layout;
  long previous = -1;
  int retries = 0;
  double model_step = 0.0;  // the model's air-gap step at the call
};

// The air-gap band height this part works with (unsigned, m), and the radius after the fit
// into the bore of a part built before.
void settle_radii(const TplPar& par, SectorRun& run) {
  const TplGeomState& tpl = ndchn_state().tpl;
  const TplParamRec& rec = *state().model.tpl_params;
  run.ra = par_m(par, 1);
  run.ri = par_m(par, 2);
  run.stator = run.ra < run.ri;
  run.ra_cut = false;
  const bool none = tpl.stator_rotor_present[0] == 0 && tpl.stator_rotor_present[1] == 0;
  const double p5 = par_m(par, 5);
  if (tpl.airgap_height_ref != 0.0f) {
    run.g0 = none ? std::fabs(p5) : static_cast<double>(tpl.airgap_height_ref);
  } else {
    run.g0 = p5 > 0.0 ? p5 : 0.0;
  }
  if (rec.inside_diam > 0.0f && par[4] != 0.0f) {
    const double rb = rec.inside_diam / 2.0, g15 = 1.5 * run.g0;
    if (run.stator && tpl.stator_rotor_present[1] > 0 && run.ra < rb + g15) {
      run.ra = rb + g15;
    } else if (!run.stator && tpl.stator_rotor_present[0] > 0 && run.ra > rb - g15) {
      run.ra = rb - g15;
      run.ra_cut = true;
    }
  }
}

void record_params(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar, double d) {
  TplParamRec& rec = *state().model.tpl_params;
  rec.magn_rad = par[0], rec.yoke_rad = par[1], rec.magn_height = par[2];
  rec.magn_width = par[3], rec.magn_l = par[9];
  rec.magn_type = std::fabs(par[11]);
  rec.magn_num = par[7], rec.magn_ori = par[10], rec.magn_shape = par[12];
  rec.nodedist = static_cast<float>(d);
  rec.condshaft_r = par[6], rec.br_height = par[13], rec.br_width = par[14];
  rec.cond_shaft = par[15];
  rec.zeroangl = gpar[2];
  rec.num_poles = static_cast<float>(ipar[0]);
  rec.npols_gen = static_cast<float>(ipar[1]);
}

// Checks and corrections: false refuses (message written). Fills run.dims but for the air-gap
// words, which the layout hook adds.
bool check_and_prepare(TplPar& par, TplGpar& gpar, TplIpar& ipar, const TplFrameContext& ctx,
                       SectorRun& run) {
  TplParamRec& rec = *state().model.tpl_params;
  if (par[3] == 0.0f) {
    write_mess(" Magnet width is zero ");
    return false;
  }
  run.sections = std::clamp(nint_s(par[7]), 1, kSectorMaxSections);
  run.d = std::max(0.5, static_cast<double>(par[5]));
  if (par[9] / 100.0f > 1.5f) {
    write_mess(" Length of Magnet too large ");
    return false;
  }
  record_params(par, gpar, ipar, run.d);
  gpar[0] = gpar[1] = 0.0f;
  ipar[2] = 0;
  const int poles = ctx.total;
  if (poles < 2) {
    write_mess(" Number of poles should be 2 or more ");
    return false;
  }
  if (poles % 2 != 0) {
    write_mess("Total number of poles should be even number");
    return false;
  }

  MagnetSectorDims& m = run.dims;
  m = MagnetSectorDims{};
  m.stator = run.stator;
  m.poles = poles;
  m.theta = kPiDouble / poles;
  const double ra = ctx.airgap_radius;
  m.ra = ra;
  m.ri = run.ri;
  int type = std::abs(nint_s(par[11]));
  if (type > 5 || type < 1) type = 1;
  double ha = par_m(par, 13);
  // A negative surface radius asks for the inverse-cosine surface, laid over one magnet
  // section; the single section stays when the cross-section keeps its own top instead (a
  // block, the constant thickness) or two poles keep the circle.
  if (ha < 0.0) run.sections = 1;
  if (ha >= 0.0 && (ha >= ra || ha == 0.0)) ha = ra;
  if (type == 5) ha = ra;
  if (run.ra_cut) {
    par[0] = static_cast<float>(1000.0 * ra);
    if (ha > 0.0) ha = std::min(ha, ra);
  }
  if (rec.inside_diam <= 0.0f) rec.inside_diam = static_cast<float>(2.0 * ra);
  if (poles == 2) type = 1;
  const double hm = par_m(par, 3);
  // The magnet lies between the air gap and the part's other radius, with a yoke left behind it.
  if (const double room = std::fabs(ra - run.ri); hm >= room) {
    write_mess(" m.magn_height = " + mm_text(hm) + " mm: not below " +
               (run.stator ? "RI - RA = " : "RA - RI = ") + mm_text(room) + " mm ");
    return false;
  }
  if (run.stator) {
    if (type == 4) type = 3;
    if (type == 5) type = 1;
    if (ha >= 0.0) ha = ra;
  }
  // A block keeps its flat top.
  if (ha < 0.0 && type == 3) ha = ra;
  // Two poles leave no room for an air gap that widens towards the pole boundaries.
  m.lg = poles == 2 ? 0.0 : 1.5 * run.g0;
  m.type = static_cast<MagnetSectorType>(type);
  m.ha = ha;
  const double s = run.stator ? -1.0 : 1.0;
  m.h = s * hm;
  m.bh = s * std::fabs(par_m(par, 14));
  m.bw = std::fabs(par_m(par, 15));
  // Iron between the magnets.
  double rfe = par_m(par, 9);
  if (!run.stator) {
    const double lo = ra - 0.9 * hm, hi = ra - 0.1 * hm;
    if (rfe > lo && rfe < hi) {
      m.iron = MagnetSectorIron::up_to_rfe;
    } else if (rfe >= hi) {
      m.iron = MagnetSectorIron::up_to_surface;
      rfe = ra;
    } else {
      m.iron = MagnetSectorIron::none;
    }
  } else {
    m.iron = MagnetSectorIron::none;
    if (rfe < run.ri || rfe > run.ri - hm) rfe = run.ri - hm;
  }
  m.rfe = rfe;
  par[8] = static_cast<float>(1000.0 * rfe);
  // The magnet's half angle and chord width.
  const double th = m.theta;
  m.percent = par[3] > 0.0f;
  // A magnet wider than its pole is cut to the pole, and the run says so.
  const std::string asked = " m.magn_width = " + number_text(std::fabs(par[3])) +
                            (m.percent ? " %" : " mm");
  bool cut = false;
  double alpha = 0.0, w = 0.0;
  if (m.percent) {
    alpha = par[3] / 100.0 * th;
    if (alpha > th) {
      alpha = th;
      par[3] = 100.0f;
      cut = true;
    }
    w = 2.0 * ra * std::sin(alpha);
  } else {
    w = std::fabs(par_m(par, 4));
    if (w <= 2.0 * (ra - m.h) * std::sin(th)) {
      alpha = std::min(std::asin(std::min(1.0, w / (2.0 * ra))), th);
      if (alpha >= th) {
        w = 2.0 * ra * std::sin(th);
        cut = true;
      }
    } else {
      par[3] = 100.0f;
      alpha = th;
      w = 2.0 * ra * std::sin(alpha);
      cut = true;
    }
  }
  if (!run.stator && m.type == MagnetSectorType::shell) {
    const MagnetShellWidth sw = magnet_shell_width(ra - m.h, m.h, alpha, w, m.percent, th);
    if (sw.cut) par[3] = m.percent ? 100.0f : static_cast<float>(-2000.0 * sw.v);
    cut = cut || sw.cut;
  }
  if (cut) write_mess(asked + " wider than the pole: cut to the pole pitch ");
  if (alpha >= 0.99 * th) {
    alpha = th;
    m.iron = MagnetSectorIron::none;
  }
  m.alpha = alpha;
  m.w = w;
  m.sections = run.sections;
  state().model.magnet->seg_width = static_cast<float>(w / run.sections);
  const double rs = par_m(par, 7);
  m.shaft = !run.stator && rs < 0.98 * run.ri;
  m.rs = std::max(0.0, rs);
  ndchn_state().tpl.yoke_arc_nodes[run.stator ? 1 : 0] = 0;
  save_cad_param_history(3, 1, par, gpar, ipar);
  return true;
}

// The region distance of the iron away from the air gap.
double region_distance(double sg, double d) {
  if (d > 1.0) return 5.8 * sg * std::pow(d, 0.6);
  if (ndchn_state().tpl.airgap_height_ref < 1e-6f) return 4.8 * sg / std::sqrt(d);
  return 5.8 * sg * d;
}

TplSector sector_of(const TplPar& par, const TplFrameContext& ctx, SectorRun& run) {
  TplGeomState& tpl = ndchn_state().tpl;
  MagnetSectorDims& m = run.dims;
  m.step = ctx.airgap_step;
  m.sg = ctx.airgap_node_dist;
  m.d = run.d;
  m.dr = region_distance(m.sg, m.d);
  const double band_edge = m.ra + (run.stator ? -run.g0 : run.g0);
  const bool band = ctx.nodes && par[4] >= 0.0f && tpl.airgap_band_flags[0] == 0 &&
                    run.g0 > 1e-6 && airgap_band_fits_model(m.ra, band_edge, run.model_step);
  m.g = band ? (run.stator ? -run.g0 : run.g0) : 0.0;
  if (band) {
    tpl.airgap_height_ref = static_cast<float>(run.g0);
    tpl.airgap_band_flags[0] = 1;
    tpl.airgap_band_flags[1] = 1;
    state().base.machine->fc_radius = static_cast<float>(std::fabs(m.ra + m.g / 2.0));
  }
  run.layout = magnet_sector_layout(m);
  const MagnetSectorLayout& l = run.layout;
  mesh_settings().gleich_seit_dreieck = 0.0f;

  TplSector t;
  t.mirror = false;
  t.chains = l.chains;
  t.window = {l.corners[0],
              l.corners[1],
              l.corners[2],
              l.corners[3],
              l.p[magnet_sector_point::kOuterCorner],
              l.p[magnet_sector_point::kBandOuterAxis]};
  const int curve_key = state().model.tpl_params->mcvkey_yoke;
  const TplMaterial iron{true, kSectorIronColour, std::max(0, curve_key), kSectorIronMuR};
  // The conducting shaft: the curve the script gave it (m.mcvkey_mshaft), the shaft material's
  // relative permeability, and its conductivity unless m.cond_shaft gives one.
  const MagnetDefaults& shaft_material = *state().model.magnet;
  const int shaft_key = std::max(0, state().model.tpl_params->mcvkey_mshaft);
  const float shaft_mu_r = shaft_material.conrelperm;
  const float conductivity = par[15] > 0.0f ? par[15] : shaft_material.conduct;
  const int kind_band = l.n_radial == l.n_side ? 2 : 1;
  for (const MagnetSectorRegion& r : l.regions) {
    TplArea a;
    a.ref = r.ref;
    switch (r.role) {
      case MagnetSectorRole::magnet:
      case MagnetSectorRole::air:
        break;
      case MagnetSectorRole::shaft:
        a.name = "Shaf";
        a.colour = kSectorShaftColour;
        a.mesh_with = [shaft_key, shaft_mu_r, conductivity](float x, float y) {
          int status = 0;
          status = mesh_se_at_point(x, y).code;
          if (status == 0) {
            set_se_mat_at(x, y, kSectorShaftColour, shaft_key, shaft_mu_r, conductivity);
          }
          return status;
        };
        break;
      case MagnetSectorRole::yoke:
      case MagnetSectorRole::gap_iron:
        a.name = "Iron";
        a.colour = kSectorIronColour;
        a.group = "Iron";
        a.new_subregion = false;
        a.material = iron;
        break;
      case MagnetSectorRole::band_inner:
        a.mesh_with = [kind_band](float x, float y) {
          int flag = 0, kind = kind_band, se = 0, status = 0;
          std::string text;
          status = def_mesh_se_xy(x, y, 1, flag, kind, 0, se, 2.0f, text).code;
          mesh_settings().gleich_seit_dreieck = 0.0f;
          return status;
        };
        break;
      case MagnetSectorRole::band_outer:
        a.mesh_with = [](float x, float y) {
          int status = 0;
          status = mesh_se_at_point(x, y).code;
          control().mesh_order_setting = 1;
          control().elem_order_flag = 1;
          return status;
        };
        break;
    }
    t.areas.push_back(std::move(a));
  }
  t.bcond_line = l.bcond_line;
  t.bcond = l.r_in > 1e-6;
  t.corners = l.corners;
  return t;
}

// Magnetisation of the two pole groups, the reference words and the yoke arc count.
void magnetise(const TplPar& par, const TplFrameContext& ctx, const SectorRun& run) {
  const MagnetSectorLayout& l = run.layout;
  const int n = ctx.generated;
  const int first = tpl_first_group_count(n);
  const double kind = par[10];
  double rel_length = par[9] / 100.0;
  if (rel_length <= 0.0) rel_length = 1.0;
  const float mu_r = control().ctrl_word_block.real(static_cast<std::size_t>(kWordMagnetPerm));
  double mean_offset = 0.0;
  for (const TplPoint& c : l.centres) mean_offset += std::atan2(c.y, c.x);
  if (!l.centres.empty()) mean_offset /= static_cast<double>(l.centres.size());
  std::array<int, 2> group_sr{};
  for (int group = 1; group <= 2; ++group) {
    const int count = group == 1 ? first : n - first;
    float br = run.remanence;
    if (group == 2 && kind <= 2.0) br = -br;
    int sr = 0;
    for (int j = 0; j < count; ++j) {
      const double axis =
          ctx.start_angle + (group == 1 ? 0.0 : ctx.pitch) + 2.0 * j * ctx.pitch;
      for (const TplPoint& c : l.centres) {
        const FloatPoint p = turn_point(c, axis);
        sel_se_subregion(p.x, p.y, 0, sr, "PMag", group);
        // Halbach (+-3) passes the pole pairs, signed by the turning sense; a parallel magnet
        // points along its pole axis (negative kinds) or along its own centre (1); a radial
        // one needs no angle.
        double angle = 0.0;
        if (std::abs(nint_s(kind)) == 3) {
          angle = kind * (ctx.total / 2.0) / 3.0;
          if (run.stator) angle = -angle;
        } else if (kind < 0.0) {
          angle = (axis + mean_offset) * kRadToDeg;
        } else if (nint_s(kind) == 1) {
          angle = std::atan2(static_cast<double>(p.y), static_cast<double>(p.x)) * kRadToDeg;
        }
        def_magnet_at(p.x, p.y, group, br, mu_r, static_cast<float>(angle),
                      static_cast<float>(rel_length), static_cast<float>(kind));
      }
    }
    group_sr[static_cast<std::size_t>(group - 1)] = sr;
  }
  TplGeomState& tpl = ndchn_state().tpl;
  SrRefTable& table = tpl.sr_ref_table;
  table.entry(5) = {group_sr[0], 0.0f, 0.0f, 6, 1, 0};
  table.entry(6) = {group_sr[1], 0.0f, 0.0f, 6, 1, 0};
  for (const MagnetSectorRegion& r : l.regions) {
    if (r.role != MagnetSectorRole::yoke) continue;
    const FloatPoint p = turn_point(r.ref, ctx.start_angle);
    int se = 0, status = 1;
    find_se_at_xy(p.x, p.y, se, status);
    const int sr = se > 0 ? db().se_table.srkey[static_cast<std::size_t>(se)] : 0;
    table.entry(run.stator ? 1 : 3) = {sr, p.x, p.y, 6, 4, 0};
  }
  table.counts = {6, 6};
  // Every magnet given leaves its remanence as the model's: the model keeps the one it had.
  state().model.magnet->remanence = run.remanence;
  tpl.yoke_arc_nodes[run.stator ? 1 : 0] = n * l.limit_segments + 1;
}

}  // namespace
}  // namespace magnet_sector_tpl

void nodechain_magnet_sector(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  using magnet_sector_tpl::SectorRun;
  SectorRun run;
  TplSpec spec;
  spec.group = 3;
  spec.entry = 1;
  spec.history_slot = 2;
  spec.counts = TplCountWords::pole;
  spec.pick_distance = 1e-4;
  spec.step_format = "( F6.4 )";
  spec.bore_fit = false;
  TplHooks hooks;
  hooks.start_up = [&run] {
    run.numel0 = tpl_start_up_reset();
    run.remanence = state().model.magnet->remanence;
    return run.numel0;
  };
  hooks.intake = [&run](const TplPar& p) {
    magnet_sector_tpl::settle_radii(p, run);
    return TplIntake{run.ri, run.ra, run.g0, run.stator ? 0 : 1};
  };
  hooks.start_angle = [](const TplGpar& g, const TplFrameContext& ctx) {
    return ctx.half_pitch + kPiDouble * g[2] / 180.0;
  };
  hooks.check = [&](TplPar& p, const TplFrameContext& ctx) {
    return magnet_sector_tpl::check_and_prepare(p, gpar, ipar, ctx, run);
  };
  hooks.airgap_step = [&run](const TplPar&, const TplFrameContext& ctx, double model_step) {
    run.model_step = model_step;
    double step = model_step;
    if (step == 0.0) {
      float width = static_cast<float>((run.sections > 2 ? 0.8 : 1.0) * run.g0);
      float s = 0.0f;
      calc_airgap_mesh_step(width, static_cast<float>(ctx.airgap_radius), s);
      step = s;
    }
    // The first part of a machine makes the step divide its half pole exactly.
    if (run.numel0 == 0 && step > 0.0) {
      step = ctx.half_pitch / std::max(1, magnet_sector_tpl::nint_s(ctx.half_pitch / step));
    }
    return step;
  };
  hooks.layout = [&run](const TplPar& p, const TplFrameContext& ctx) {
    return magnet_sector_tpl::sector_of(p, ctx, run);
  };
  hooks.result_words = [&](const TplMagnetResult&, const TplFrameContext& ctx) {
    magnet_sector_tpl::magnetise(par, ctx, run);
  };
  hooks.element_limit = [](int numel0) -> long { return numel0 <= 9 ? 24500 : 52500; };
  hooks.coarsen_for = [&run](TplPar& p, long elements) {
    run.d += 0.25;
    p[5] = static_cast<float>(run.d);
    // An attempt that did not lower the count is a retry that led nowhere (a finer band of
    // sections can even grow with the node distance).
    if (run.previous >= 0 && elements >= run.previous) ++run.retries;
    run.previous = elements;
    return run.retries < magnet_sector_tpl::kSectorRetries;
  };
  run_template_frame(spec, hooks, par, gpar, ipar, ierr);
}

}  // namespace quelm::model
