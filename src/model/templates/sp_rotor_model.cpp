#include "model/templates/sp_rotor_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/last_message.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/checked_file.h"
#include "io/units/fortran_format.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/stator_asyn_template.h"
#include "model/templates/stator_slot_templates.h"
#include "model/templates/template_bounds.h"
#include "model/transform/ndchn_copies.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_generation.h"

namespace quelm::model {

namespace sp_model {

constexpr float kPiF = 3.1415927f;

// The file name as the record holds it (".\" + name ...), opened in the working directory.
std::string local_file(std::string_view name) {
  if (name.starts_with(".\\")) return "./" + std::string(name.substr(2));
  return std::string(name);
}

SpPoint polar(float r, float phi) {
  SpPoint p{0.0f, 0.0f, r, phi};
  pol_to_cart(r, phi, p.x, p.y);
  return p;
}

// A seed of pole 1 turned by `turn` about the origin (the model angle ALPHAX included).
SpPoint turned(const SpPoint& seed, float turn) { return polar(seed.r, seed.phi + turn); }

void mesh_at(const SpPoint& p) {
  // A region the mesher refuses stays unmeshed, and the mesher has said why on the message
  // line; the build goes on with its other regions (the solutions find no elements there).
  (void)mesh_se_at_point(p.x, p.y);
}

void progress(const SpRotorCommon& sp, const SpBuildServices& s, std::string_view step,
              std::string_view mark) {
  sp_write_progress(sp, s.script_run, step);
  write_mess_at(24, 75, 4, mark);
}

void define_winding(int key, float turns, float current) {
  WdgData d;
  manage_wdg_data(1, key, d);
  d.mask_int(kMaskWdgKind) = 1;
  d.mask_text(kMaskWdgName) = std::string(17, ' ');
  d.mask_real(kMaskTurns) = turns;
  d.mask_real(kMaskValue1) = current;
  manage_wdg_data(2, key, d);
}

// One coil side at the point: its own subregion, the direction by the model's convention, and
// the region added to winding `wb` (0 opens a new one).
void coil_side_at(const SpPoint& p, int sr_colour, int wdg_colour, int dir, int& wb, int& sr) {
  sr = 0;
  sel_se_subregion(p.x, p.y, 0, sr, "", sr_colour);
  int stored = 0;
  conv_wdg_dir(2, dir, stored);
  def_wdg_at_xy(p.x, p.y, wb, wdg_colour, 1.0f, 0.0f, stored);
}

struct Ctx {
  SpRotorCommon& sp;
  const SpPitchPoints& g;
  bool shaft;
  const SpBuildServices& s;
  float turn;  // ALPHAX
  float phi(int k) const { return g.kp[static_cast<std::size_t>(k)].phi + turn; }
  float r(int k) const { return g.kp[static_cast<std::size_t>(k)].r; }
  SpPoint key(int k, float extra = 0.0f) const { return polar(r(k), phi(k) + extra); }
};

void mesh_rotor(Ctx& c) {
  const SpRotorCommon& sp = c.sp;
  const SpWorkValues& v = sp.v;
  auto region = [&](int i) {
    const SpPoint& seed = sp.sp_region_seeds[static_cast<std::size_t>(i - 1)];
    if (seed.r != 0.0f) mesh_at(turned(seed, c.turn));
  };
  const bool gap4 = v.DELTA != 0.0 && (v.AUFH == 0.0 || v.AUFH == 1.0);
  for (int i = 1; i <= 7; ++i)
    if (i != 4 || gap4) region(i);
  if (sp.sp_damper_slots == 0) {
    for (const SpPoint& seed : sp.sp_layer_seeds)
      if (seed.r != 0.0f) mesh_at(turned(seed, c.turn));
  } else {
    const int m = 2 * sp.sp_damper_slots;
    for (int j = 1; j <= m; ++j) {
      if (v.BS3 == 0.0 && j % 2 == 1) continue;  // a closed slot has no opening region
      mesh_at(turned(sp.sp_damper_slot_seeds[static_cast<std::size_t>(j - 1)], c.turn));
    }
  }
  region(10);
  for (const SpPoint& seed : sp.sp_interpolar_seeds)
    if (seed.r != 0.0f) mesh_at(turned(seed, c.turn));
  if (v.DELTA_R != 0.0 && v.DELTA != 0.0) {
    region(11);
    region(12);
    if (v.AUFH == 1.0) {
      if (v.ANZ_HAM >= 2.0) region(13);
      if (v.ANZ_HAM >= 3.0) region(14);
      if (v.ANZ_HAM >= 4.0) region(15);
      if (v.ANZ_HAM == 5.0) region(16);
    }
  }
  if (c.shaft)
    for (const SpPoint& seed : sp.sp_inner_seeds) mesh_at(turned(seed, c.turn));
  std::string message;
  // A failure has been shown on the graphics message line; the rotor's build goes on as the
  // regions refused at their points do (see mesh_at).
  (void)mesh_all_regions(message);
}

void rotor_iron(Ctx& c) {
  SpRotorCommon& sp = c.sp;
  SpWorkValues& v = sp.v;
  if (v.LSCH == 0.0) v.LSCH = v.LA1;
  if (v.LPK == 0.0) v.LPK = v.LA1;
  if (v.LJL == 0.0) v.LJL = v.LA1;
  auto iron = [&](const SpPoint& seed, int colour, std::size_t curve, double part) {
    const SpPoint p = turned(seed, c.turn);
    int sr = 0;
    sel_se_subregion(p.x, p.y, 0, sr, "", colour);
    const float fraction = v.LA1 == 0.0 ? 1.0f : static_cast<float>(part / v.LA1);
    lua_def_mat_fm(p.x, p.y, colour, sp.sp_curve_keys[curve], sp.sp_curve_mu[curve], fraction);
  };
  iron(sp.sp_region_seeds[1], 4, 2, v.LSCH);
  iron(sp.sp_region_seeds[2], 6, 3, v.LPK);
  iron(sp.sp_region_seeds[4], 9, 4, v.LJL);
  if (c.shaft)
    for (const SpPoint& seed : sp.sp_inner_seeds) iron(seed, 10, 5, v.LJL);
}

int slots_in_model(const SpRotorCommon& sp) {
  const double n1 = sp.sp_ein_values[4], p = sp.sp_ein_values[3];
  return static_cast<int>(std::trunc(n1 / (2.0 * p) * sp.sp_poles_modelled));
}

// The stator of the modelled sector, built as every template is (`run_template`): "" when it
// stands, else the refusal it wrote (the model is then as it was before the stator).
std::string stator(Ctx& c) {
  const SpRotorCommon& sp = c.sp;
  const SpWorkValues& v = sp.v;
  TplPar par{};
  const std::array<double, 12> dims = {v.DA1, v.DI1,  v.HS1, v.bs1,  v.HK1,  v.BN1,
                                       v.BN1S, v.HKR1, v.HO1, v.HCUO1, v.HZW1, v.HCUU1};
  for (std::size_t i = 0; i < dims.size(); ++i) par[i] = static_cast<float>(dims[i] * 1000.0);
  par[12] = v.HCUO1 != 0.0 ? 2.0f : 1.0f;
  par[13] = static_cast<float>(v.COEFF_S);
  par[14] = 0.0f;
  // The stator stays where it is: ALPHAX places the rotor against it.
  const float start = -sp.TAUP / 2.0f * 180.0f / kPiF;
  TplGpar gpar = {static_cast<float>(v.N1), 0.0f, start};
  TplIpar ipar = {v.N1, slots_in_model(sp)};
  const std::array<float, 4> iron = {static_cast<float>(sp.sp_curve_keys[0]), sp.sp_curve_mu[0],
                                     static_cast<float>(sp.sp_curve_keys[1]), sp.sp_curve_mu[1]};
  int ierr = 0;
  const LastMessageScope said;
  run_template(
      kStatorAsynName,
      [&iron](TplPar& p, TplGpar& g, TplIpar& i, int& e) {
        int yoke_nodes = 1;
        nodechain_stator_asyn_main(p, g, i, e, 1, yoke_nodes, iron);
      },
      par, gpar, ipar, ierr, nodechain_stator_asyn);
  if (ierr == 0) return {};
  return said.last().empty() ? std::string(" STATOR_ASYN: the stator was not built ") : said.last();
}

void outer_ring(Ctx& c) {
  const SpRotorCommon& sp = c.sp;
  const SpWorkValues& v = sp.v;
  if (!(v.R_AUS > 0.0)) return;
  const float pa = c.phi(11);
  const float pb = c.phi(24) + static_cast<float>(sp.sp_poles_modelled - 1) * sp.TAUP;
  const float ra = static_cast<float>(sp.RSA + v.R_AUS);
  const double hs = (sp.RSA - sp.RSI) * v.COEFF_S / 10.0;
  const int n_radial = static_cast<int>(std::lround(v.R_AUS * 0.5 / hs)) + 1;
  const int n_arc = static_cast<int>(std::lround((pb - pa) * static_cast<double>(ra) * 0.5 / hs)) + 1;
  const SpPoint a_out = polar(ra, pa), b_out = polar(ra, pb);
  const SpPoint a_in = polar(sp.RSA, pa), b_in = polar(sp.RSA, pb);
  float x2 = a_out.x, y2 = a_out.y;
  ndchn_line(a_in.x, a_in.y, x2, y2, n_radial, 0.0f);
  x2 = b_out.x;
  y2 = b_out.y;
  ndchn_line(b_in.x, b_in.y, x2, y2, n_radial, 0.0f);
  float r1 = ra, p1 = pa, r2 = ra, p2 = pb;
  ndchn_arc_center(r1, p1, r2, p2, n_arc, 0.0f);
  mesh_at(polar(static_cast<float>(sp.RSA + 0.5 * v.R_AUS), (pa + pb) / 2.0f));
}

// The chains of the outer ring: every chain with an end beyond the stator's outer circle (the
// ring's radial chains start on it, its arc lies at RSA + R_AUS); no other chain of the model
// reaches past RSA. Deleting them takes the ring's mesh and superelement with them.
void delete_outer_ring(const SpRotorCommon& sp) {
  const double limit = static_cast<double>(sp.RSA) * 1.0001;
  std::vector<int> ring;
  const int count = get_numnc();
  for (int i = 0; i < count; ++i) {
    int key = 0;
    set_ncptr(i == 0 ? kFirstRecord : kNextRecord, key);
    if (key <= 0) break;
    int start = 0, end = 0, middle = 0;
    if (read_ndchn_chk(kByKey, key, start, end, middle) != 0) continue;
    for (const int node : {start, end}) {
      float x = 0.0f, y = 0.0f;
      node_xy(std::abs(node), x, y);
      if (std::hypot(static_cast<double>(x), static_cast<double>(y)) > limit) {
        ring.push_back(key);
        break;
      }
    }
  }
  for (const int key : ring) del_ndchn(key);
}

void rotor_copies(Ctx& c) {
  const SpRotorCommon& sp = c.sp;
  if (sp.sp_poles_modelled <= 1) return;
  SpPoint p1, p2, p3, p4;
  if (c.shaft) {
    p1 = polar(0.0f, 0.0f);
    p2 = c.key(11);
    p3 = c.key(24);
    p4 = polar(0.0f, 0.0f);
  } else {
    p1 = c.key(13);
    p2 = c.key(11);
    p3 = c.key(24);
    p4 = c.key(26);
  }
  int status = 0;
  rotate_copy_ndchn(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, sp.sp_poles_modelled - 1,
                    status);
  redraw_pictures();
  draw_model();
}

// The join of stator and rotor; "" when they are joined, else why not. The machine words say
// how many of the poles the model holds, by which the join tells a full ring from a sector.
// The rotor's air-gap line runs from key point 11 of pole 1 to key point 24 of the last pole:
// the join gets these two as the rotor's corners (the far end first), so that the chains
// across the gap start where the rotor was drawn rather than where a search of its outline
// would put them. They are taken as the pitch gives them, before the turn ALPHAX: only the
// whole machine is built turned (a turned sector is refused), and its one cut through the
// ring then runs straight across the gap from the stator's corner to the rotor node facing it.
std::string airgap_join(const Ctx& c) {
  const SpRotorCommon& sp = c.sp;
  MachineParam& machine = *state().base.machine;
  machine.num_pol_pair = sp.v.P;
  machine.npols_gen = sp.sp_poles_modelled;
  AirgapCorners& corners = ndchn_state().tpl.airgap_corners;
  const auto& kp = c.g.kp;
  const SpPoint far_end =
      polar(kp[24].r, kp[24].phi + static_cast<float>(sp.sp_poles_modelled - 1) * sp.TAUP);
  const SpPoint near_end = polar(kp[11].r, kp[11].phi);
  corners.ag_pair_rotor.set(1, far_end.x, far_end.y);
  corners.ag_pair_rotor.set(2, near_end.x, near_end.y);
  std::string message;
  int status = 0;
  join_airgap_models(message, status, 60);
  if (status == 0) return {};
  std::string reason(trimmed(message));
  if (reason.empty()) reason = "status " + std::to_string(status);
  return " Stator and rotor not joined: " + reason;
}

void stator_winding(Ctx& c) {
  const SpRotorCommon& sp = c.sp;
  const SpWorkValues& v = sp.v;
  const bool two = v.HCUO1 != 0.0;
  GenWindingArgs a{};
  a[kTotNumSlot] = static_cast<float>(v.N1);
  a[kNumPoles] = 2.0f * static_cast<float>(v.P);
  a[kNumPhases] = 3.0f;
  a[kNumLayers] = two ? 2.0f : 1.0f;
  a[kNumWires] = two ? static_cast<float>(v.ZN1R) / (2.0f * static_cast<float>(v.AZWEIG))
                     : static_cast<float>(v.ZN1R) / static_cast<float>(v.AZWEIG);
  a[kCurrent] = 0.0f;
  a[kCoilSpan] = static_cast<float>(v.WEITE1);
  a[kNumSlots] = static_cast<float>(sp.sp_poles_modelled) * static_cast<float>(v.N1) /
                 (2.0f * static_cast<float>(v.P));
  a[kMatType] = 1.0f;
  a[kWindType] = 1.0f;
  a[kWinAsym] = 1.0f;
  a[kWdgLocation] = 0.0f;
  a[kCurrInp] = 1.0f;
  int err = 1;  // quiet: the run does not wait
  std::string message;
  windings_generation(a, err, message);
}

std::string stator_sequence(Ctx& c) {
  if (std::string refused = stator(c); !refused.empty()) return refused;
  redraw_pictures();
  outer_ring(c);
  rotor_copies(c);
  if (std::string refused = airgap_join(c); !refused.empty()) return refused;
  stator_winding(c);
  return {};
}

void rotor_windings(Ctx& c) {
  SpRotorCommon& sp = c.sp;
  const SpWorkValues& v = sp.v;
  const int poles = sp.sp_poles_modelled;
  const bool damper = sp.sp_damper_slots > 0;
  sp.sp_bar_seeds.assign(static_cast<std::size_t>(damper ? sp.sp_damper_slots * poles : 0),
                         SpPoint{});
  sp.sp_sector_seeds.assign(static_cast<std::size_t>(damper ? 0 : kSpLayerSeeds * poles),
                            SpPoint{});
  sp.sp_field_coil_subregions.assign(static_cast<std::size_t>(2 * poles), 0);
  sp.sp_winding_keys.assign(static_cast<std::size_t>(std::max(kSpWindingKeys, 4 + 10 * poles + sp.sp_damper_slots * poles)), 0);
  for (int k = 0; k < 3; ++k) sp.sp_winding_keys[static_cast<std::size_t>(k)] = k + 1;
  std::vector<SpPoint> coil_a, coil_b;
  for (int k = 1; k <= poles; ++k) {
    const float t = c.turn + static_cast<float>(k - 1) * sp.TAUP;
    coil_a.push_back(turned(sp.sp_region_seeds[6], t));
    coil_b.push_back(turned(sp.sp_region_seeds[5], t));
    if (damper) {
      for (int j = 1; j <= sp.sp_damper_slots; ++j)
        sp.sp_bar_seeds[static_cast<std::size_t>((j - 1) * poles + k - 1)] =
            turned(sp.sp_damper_slot_seeds[static_cast<std::size_t>(2 * j - 1)], t);
    } else {
      for (int j = 1; j <= kSpLayerSeeds; ++j)
        sp.sp_sector_seeds[static_cast<std::size_t>((k - 1) * kSpLayerSeeds + j - 1)] =
            turned(sp.sp_layer_seeds[static_cast<std::size_t>(j - 1)], t);
    }
  }
  // The field winding: every coil side in one winding.
  sp.sp_field_current = static_cast<float>(v.DELTA != 0.0 ? v.IE0 * 0.85 : v.IE0);
  int wb = 0, sr = 0;
  for (int k = 1; k <= poles; ++k) {
    const bool odd = k % 2 == 1;
    coil_side_at(coil_a[static_cast<std::size_t>(k - 1)], 10, 1, odd ? -1 : 1, wb, sr);
    sp.sp_field_coil_subregions[static_cast<std::size_t>(2 * k - 2)] = sr;
    coil_side_at(coil_b[static_cast<std::size_t>(k - 1)], 10, 1, odd ? 1 : -1, wb, sr);
    sp.sp_field_coil_subregions[static_cast<std::size_t>(2 * k - 1)] = sr;
  }
  if (wb > 0) define_winding(wb, static_cast<float>(v.WE2P), sp.sp_field_current);
  sp.sp_winding_keys[3] = wb;

  auto pair_winding = [&](const SpPoint& first, const SpPoint* mirror) {
    int key = 0, side = 0;
    coil_side_at(first, 11, 12, 1, key, side);
    if (mirror != nullptr) coil_side_at(*mirror, 11, 12, -1, key, side);
    if (key > 0) define_winding(key, 1.0f, 0.0f);
    return key;
  };
  if (damper) {
    const int n = sp.sp_damper_slots;
    int even = 0;
    const int pairs = sp_damper_pairs(n, even);
    sp.sp_damper_pairs_even = even;
    for (int j = 1; j <= pairs; ++j)
      for (int k = 1; k <= poles; ++k) {
        auto bar = [&](int slot) {
          return sp.sp_bar_seeds[static_cast<std::size_t>((slot - 1) * poles + k - 1)];
        };
        const SpPoint a = bar(j), b = bar(n + 1 - j);
        const bool middle = j == pairs && even == 0;
        sp.sp_winding_keys[static_cast<std::size_t>(4 + (j - 1) * poles + k - 1)] =
            pair_winding(a, middle ? nullptr : &b);
      }
  } else {
    for (int k = 1; k <= poles; ++k)
      for (int j = 1; j <= kSpLayerSeeds / 2; ++j) {
        auto sector = [&](int i) {
          return sp.sp_sector_seeds[static_cast<std::size_t>((k - 1) * kSpLayerSeeds + i - 1)];
        };
        const SpPoint a = sector(j), b = sector(kSpLayerSeeds + 1 - j);
        sp.sp_winding_keys[static_cast<std::size_t>(4 + (k - 1) * 10 + j - 1)] =
            pair_winding(a, &b);
      }
  }
}

// The conditions of the sector: "" when set, else the refusal (" Boundary condition not set: "
// and the words of the request refused).
std::string boundary(Ctx& c) {
  del_all_bcond();
  const BcondRefusalWatch refused;
  SpBoundary b = sp_boundary_points(c.sp, c.g, c.shaft);
  bool set = true;
  if (b.kind == 1) {
    set = def_bcond_vpo_line(b.x[0], b.y[0], b.x[3], b.y[3], 0) == 0 &&
          def_bcond_vpo_line(b.x[3], b.y[3], b.x[0], b.y[0], 0) == 0;
    if (set && b.inner_circle) {
      set = def_bcond_vpo_line(b.x[2], b.y[2], b.x[1], b.y[1], 0) == 0 &&
            def_bcond_vpo_line(b.x[1], b.y[1], b.x[2], b.y[2], 0) == 0;
    }
  } else {
    set = def_bcond_segments(b.x, b.y, b.kind) == 0;
  }
  if (set) return {};
  return std::string(kBcondNotSet) + ": " + refused.text();
}

}  // namespace sp_model

bool sp_rebuild_outer_ring(SpRotorCommon& sp, const SpPitchPoints& g, bool shaft, double r_aus) {
  r_aus = std::fabs(r_aus);
  const double current = std::fabs(sp.v.R_AUS);
  if (r_aus == current) return false;
  if (current != 0.0) sp_model::delete_outer_ring(sp);
  sp.v.R_AUS = r_aus;
  const SpBuildServices none;
  sp_model::Ctx c{sp, g, shaft, none, static_cast<float>(sp.v.ALPHAX)};
  sp_model::outer_ring(c);
  if (const std::string refused = sp_model::boundary(c); !refused.empty()) write_mess(refused);
  redraw_pictures();
  draw_model();
  return true;
}

void sp_write_progress(const SpRotorCommon& sp, bool script_run, std::string_view step) {
  if (!script_run) return;
  std::vector<std::string> lines;
  for (std::string_view text : {std::string_view("20"), step}) {
    const io::OutValue items[] = {text};
    for (const std::string& r : io::list_write(items).records) lines.push_back(r);
  }
  io::write_text_file(sp_model::local_file(sp.sp_progress_file), lines);
}

float sp_reduced_axis(float axis) { return axis >= 3.14159f ? axis - 3.14159f : axis; }

int sp_damper_pairs(int n, int& even) {
  even = n % 2 == 0 ? 1 : 0;
  if (n < 1) return 0;
  return n / 2 + (even != 0 ? 0 : 1);
}

int sp_model_winding_count(const SpRotorCommon& sp) {
  const SpWorkValues& v = sp.v;
  const int poles = sp.sp_poles_modelled;
  if (sp.sp_no_damper != 0 || v.N3 == 0) return 10 * poles + 4;
  const int q = v.N3 / (4 * v.P);
  return sp.sp_damper_pairs_even != 0 ? poles * q + 4 : poles * (q + 1) + 4;
}

SpBoundary sp_boundary_points(const SpRotorCommon& sp, const SpPitchPoints& g, bool shaft) {
  const float turn = static_cast<float>(sp.v.ALPHAX);
  auto phi = [&](int k) { return g.kp[static_cast<std::size_t>(k)].phi + turn; };
  auto r = [&](int k) { return g.kp[static_cast<std::size_t>(k)].r; };
  const float poles = static_cast<float>(sp.sp_poles_modelled);
  const float ro = static_cast<float>(sp.RSA + sp.v.R_AUS);
  const float re1 = shaft ? 0.001f : r(26);
  const float re2 = shaft ? 0.001f : r(13);
  SpBoundary b;
  SpPoint q1 = sp_model::polar(ro, phi(11) + poles * sp.TAUP);
  SpPoint q2 = sp_model::polar(re2, phi(13) + poles * sp.TAUP);
  SpPoint q3 = sp_model::polar(re1, phi(13));
  SpPoint q4 = sp_model::polar(ro, phi(11));
  if (2 * sp.v.P == sp.sp_poles_modelled) {
    q3 = sp_model::polar(q3.r, q3.phi - 0.31415927f);
    q4 = sp_model::polar(q4.r, q4.phi - 0.31415927f);
    b.kind = 1;
    b.inner_circle = !shaft;
  } else {
    b.kind = sp.sp_poles_modelled % 2 == 0 ? 4 : 3;
  }
  const std::array<SpPoint, 4> q = {q1, q2, q3, q4};
  for (std::size_t i = 0; i < 4; ++i) {
    b.x[i] = q[i].x;
    b.y[i] = q[i].y;
  }
  return b;
}

std::string sp_complete_model(SpRotorCommon& sp, const SpPitchPoints& g, bool shaft,
                              const SpBuildServices& services) {
  sp_model::Ctx c{sp, g, shaft, services, static_cast<float>(sp.v.ALPHAX)};
  sp_model::progress(sp, services, "01", "[  5%]");
  sp_model::mesh_rotor(c);
  sp_model::progress(sp, services, "02", "[ 10%]");
  sp_model::rotor_iron(c);
  if (services.save_tmp) services.save_tmp();
  if (std::string refused = sp_model::stator_sequence(c); !refused.empty()) return refused;
  const float axis = sp_reduced_axis(services.winding_axis ? services.winding_axis(1) : 0.0f);
  sp.sp_stator_axis = axis;
  if ((axis >= 3.14f || axis <= 0.001f) && sp.sp_poles_modelled == 1) {
    // One pole cannot carry the reactance runs with this winding: two poles.
    sp.sp_poles_modelled = 2;
    sp.sp_poles_modelled_real = 2.0f;
    if (services.restore_tmp) services.restore_tmp();
    if (std::string refused = sp_model::stator_sequence(c); !refused.empty()) return refused;
  }
  sp_model::rotor_windings(c);
  return sp_model::boundary(c);
}

}  // namespace quelm::model
