/*
 * Puts the model into the states the identification needs and reads flux linkages from it:
 * currents at a given d-q angle, magnets off, on or scaled, reluctivities kept and put back,
 * air-gap harmonics imposed on a ring of nodes and released. Most of it changes the model tables
 * in place, so a temporary state lasts until the matching restore is called with the same save
 * object. A model that cannot give a result is reported by a return code and a message, while
 * arguments that do not fit together throw.
 */
#include "calc/ident/template/ident_model_setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "base/errors.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_helpers.h"
#include "calc/eval/flux_linkage.h"
#include "calc/ident/template/freeze_airgap_field_vp.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/regions/subregions.h"
#include "model/windings/coil_centres.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace ident_model_setup_detail {

// A magnetisation (T) above this makes a superelement a magnet.
constexpr float kMagnetThreshold = 1e-5f;
// Below this share of the windings the sum of squared projections counts as 0.
constexpr double kVanishingProjection = 1e-6;

// The superelements whose first element carries a magnetisation, in cursor order.
std::vector<std::int32_t> magnet_superelements() {
  const model::EleTable& t = model::db().ele_table;
  std::vector<std::int32_t> magnets;
  const int count = model::get_numse();
  for (int i = 0; i < count; ++i) {
    int se = 0;
    model::set_septr(i == 0 ? model::kFirstRecord : model::kNextRecord, se);
    if (se <= 0) break;
    const std::vector<std::int32_t> elements = model::se_element_keys(se);
    if (elements.empty()) continue;
    // The first element decides for the whole superelement. A magnet whose magnetisation has been
    // set to 0 is no longer found.
    const auto u = static_cast<std::size_t>(elements.front());
    if (std::hypot(t.mag_1[u], t.mag_2[u]) > kMagnetThreshold) magnets.push_back(se);
  }
  return magnets;
}

std::string key_list(std::span<const std::int32_t> keys) {
  std::string s;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) s += ", ";
    s += std::to_string(keys[i]);
  }
  return s;
}

}  // namespace ident_model_setup_detail

namespace ims = ident_model_setup_detail;

// Each winding gets the current phasor at its own axis angle less `gamma`, in radians. Axes at 0,
// 120 and 240 degrees with `gamma` 0 give real parts of 1, -0.5 and -0.5 times the amplitude. An
// empty key list is filled with all windings and stays filled for the caller's next call.
int set_wdg_currents_dq(float amplitude, float gamma, std::vector<std::int32_t>& wdg_keys) {
  if (wdg_keys.empty()) all_wdg_keys(wdg_keys);
  for (const std::int32_t wb : wdg_keys) {
    float axis = 0.0f;
    calc_wdg_axis(wb, axis);
    const double angle = static_cast<double>(axis) - gamma;
    model::change_wb(wb, [&](model::WbFields& w) {
      w.cur_re = static_cast<float>(amplitude * std::cos(angle));
      w.cur_im = static_cast<float>(amplitude * std::sin(angle));
    });
    model::set_wdg_curdens(wb, 0);
  }
  return static_cast<int>(wdg_keys.size());
}

// The kept values are flat lists without element keys: restoring walks the same superelements and
// elements in the same order and takes the values by position. The elements of the magnets must
// therefore not change between the two calls.
void switch_magnets(int mode, MagnetSave& save) {
  // The search finds magnets only while they are magnetised, so the restoring call depends on the
  // keys left here by the switching-off.
  if (save.se_keys.empty()) save.se_keys = ims::magnet_superelements();
  if (save.se_keys.empty()) return;
  model::EleTable& t = model::db().ele_table;
  // The lists start anew at each switching-off. Restore before switching off again with the same
  // save, since a second pass in a row would keep the zeros.
  if (mode == kMagnetsOff) {
    save.save_1.clear();
    save.save_2.clear();
  }
  std::size_t i = 0;
  for (const std::int32_t se : save.se_keys) {
    for (const std::int32_t ele : model::se_element_keys(se)) {
      const auto u = static_cast<std::size_t>(ele);
      if (mode == kMagnetsOff) {
        save.save_1.push_back(t.mag_1[u]);
        save.save_2.push_back(t.mag_2[u]);
        t.mag_1[u] = 0.0f;
        t.mag_2[u] = 0.0f;
      } else {
        if (i >= save.save_1.size() || i >= save.save_2.size()) {
          QUELM_THROW(IllegalArgumentException,
                      " switch_magnets: no kept magnetisation for the magnet elements");
        }
        t.mag_1[u] = save.save_1[i];
        t.mag_2[u] = save.save_2[i];
      }
      ++i;
    }
  }
}

// Scales in place and keeps nothing, so the way back is a call with the reciprocal factor, exact
// up to rounding. A factor that brings the magnets to the threshold or below hides them from later
// calls.
void change_mag(float factor) {
  model::EleTable& t = model::db().ele_table;
  for (const std::int32_t se : ims::magnet_superelements()) {
    for (const std::int32_t ele : model::se_element_keys(se)) {
      const auto u = static_cast<std::size_t>(ele);
      t.mag_1[u] *= factor;
      t.mag_2[u] *= factor;
    }
  }
}

// No turns is a failure with or without coil sides; the subregions are fetched only to word the
// message.
int get_wdg_turns(int key, float& turns, std::string& message) {
  turns = model::winding_turns_per_side(key);
  if (turns != 0.0f) return 0;
  std::vector<std::int32_t> subregions;
  model::get_wb_sr(key, subregions);
  if (subregions.empty()) {
    message = "Winding " + std::to_string(key) + " has no turns and no coil sides";
    return kIdentUndefined;
  }
  message = "Winding " + std::to_string(key) + " has no turns";
  return kIdentUndefined;
}

void calc_wdg_factor(int key, float& factor, float& turns_per_pole) {
  const MachineParam& mp = *state().base.machine;
  const auto p = static_cast<float>(mp.num_pol_pair);
  const float w0 = model::read_wb_fields(key).nturns;
  float theta = 0.0f;
  calc_wdg_axis(key, theta);
  std::vector<std::int32_t> subregions;
  model::get_wb_sr(key, subregions);
  double s = 0.0, k = 0.0;
  for (const std::int32_t sr : subregions) {
    const float w = model::coil_side_turns(w0, model::read_sr_fields(sr).nturns);
    float x = 0.0f, y = 0.0f, r, phi;
    model::get_sr_centre(sr, x, y);
    model::cart_to_pol(x, y, r, phi);
    float e = p * phi - theta;
    model::norm_angle_from(e, -kPi);
    model::SrAttributes a;
    std::vector<std::int32_t> elements;
    model::sr_attributes(1, sr, a, elements);
    s += w;
    k += -static_cast<double>(a.dir - 7) * w * std::sin(static_cast<double>(e));
  }
  // Without coil sides, or with turns that sum to 0, the factor is 0 instead of a division by
  // zero.
  factor = s != 0.0 ? static_cast<float>(k / s) : 0.0f;
  turns_per_pole = mp.npols_gen != 0 ? static_cast<float>(s / mp.npols_gen) : 0.0f;
}

// Fits d and q to the winding fluxes: the sum of flux times cosine over the sum of squared
// cosines, and likewise with sines. Fluxes 1, -0.5, -0.5 on axes 0, 120 and 240 degrees from the d
// axis give d = 1.5 / 1.5 = 1 and q = 0. Dividing by the actual sums, not by a fixed 3/2, lets the
// same code serve other sets of windings. Both outputs are 0 after a failure.
int calc_psi_dq(float& psi_d, float& psi_q, std::span<const std::int32_t> wdg_keys,
                std::span<const float> wdg_axes, float d_axis, float rotor_angle,
                std::string& message) {
  psi_d = 0.0f;
  psi_q = 0.0f;
  if (wdg_axes.size() < wdg_keys.size()) {
    QUELM_THROW(IllegalArgumentException, " calc_psi_dq: fewer winding axes than windings");
  }
  double pc = 0.0, ps = 0.0, cc = 0.0, ss = 0.0;
  for (std::size_t i = 0; i < wdg_keys.size(); ++i) {
    int kind = kRegionWinding;
    float flux = 0.0f, flux_im, cur_re, cur_im, turns;
    calc_flux_wdg(kind, wdg_keys[i], flux, flux_im, cur_re, cur_im, turns);
    const double delta = static_cast<double>(wdg_axes[i]) - d_axis;
    const double c = std::cos(delta), s = std::sin(delta);
    pc += flux * c;
    ps += flux * s;
    cc += c * c;
    ss += s * s;
  }
  // The limit grows with the number of windings as the sums do. A single winding lying on the d
  // axis has a sine sum of 0 and is refused for q, since the division below would have no meaning.
  const double floor = ims::kVanishingProjection * static_cast<double>(wdg_keys.size());
  // Tested before the sums, because with no windings these are 0 as well and would lead to the
  // message about the axes.
  if (wdg_keys.empty()) {
    message = "No windings to project on the d and q axes";
    return kIdentUndefined;
  }
  if (cc <= floor || ss <= floor) {
    message = (wdg_keys.size() == 1 ? "Winding " : "Windings ") + ims::key_list(wdg_keys) +
              ": the winding axes give no " + (cc <= floor ? "d" : "q") + "-axis flux linkage";
    return kIdentUndefined;
  }
  const double d = pc / cc, q = ps / ss;
  // Turns the pair by the rotor angle: at 90 degrees `psi_d` takes the value of q and `psi_q` that
  // of -d.
  const double cr = std::cos(static_cast<double>(rotor_angle));
  const double sr = std::sin(static_cast<double>(rotor_angle));
  psi_d = static_cast<float>(cr * d + sr * q);
  psi_q = static_cast<float>(cr * q - sr * d);
  return 0;
}

// Element numbers run from 1 and may have gaps, so the key is kept beside each pair of
// reluctivities.
void save_ele_reluct(EleReluctSave& save) {
  const model::EleTable& t = model::db().ele_table;
  save.keys.clear();
  save.nu_1.clear();
  save.nu_2.clear();
  for (int ele = 1; ele <= t.hwm; ++ele) {
    if (!t.in_use(ele)) continue;
    const auto u = static_cast<std::size_t>(ele);
    save.keys.push_back(ele);
    save.nu_1.push_back(t.reluc_1[u]);
    save.nu_2.push_back(t.reluc_2[u]);
  }
}

// Elements added since the save are left as they are. An element that has gone throws, and the
// ones before it have then already been restored.
void rest_ele_reluct(const EleReluctSave& save) {
  model::EleTable& t = model::db().ele_table;
  for (std::size_t i = 0; i < save.keys.size(); ++i) {
    const int ele = save.keys[i];
    if (!t.in_use(ele)) {
      QUELM_THROW(IllegalArgumentException,
                  " rest_ele_reluct: element " + std::to_string(ele) + " is not in the model");
    }
    const auto u = static_cast<std::size_t>(ele);
    t.reluc_1[u] = save.nu_1[i];
    t.reluc_2[u] = save.nu_2[i];
  }
}

int freeze_airgap_harmonics(std::span<const std::int32_t> ring, int n_h,
                            std::span<const float> b_amplitudes, std::span<const float> b_phases,
                            std::span<const float> angles, RingAngles kind,
                            std::vector<std::int32_t>& saved, int unit,
                            std::string_view report_text) {
  // An empty ring leaves `saved` untouched; the caller sees the same 0 as for no harmonics.
  if (ring.empty()) return 0;
  // Over electrical angles harmonic k has k * p periods per turn; otherwise k already counts the
  // periods of a full turn and p stays 1.
  const int p =
      kind == RingAngles::Electrical ? std::max(state().base.machine->num_pol_pair, 1) : 1;
  // The radius the analyses took the flux densities at: the inverse needs the same one.
  const double r0 = airgap_ring_radius(ring);
  const int given = static_cast<int>(std::min(b_amplitudes.size(), b_phases.size()));
  // The count is cut to what was asked for, to the shorter of the two arrays and to the fixed
  // maximum, and a negative request becomes 0. The return value tells the caller how many were
  // imposed.
  const int n = std::clamp(std::min(n_h, given), 0, kMaxFrozenHarmonics);
  std::vector<float> amplitudes(static_cast<std::size_t>(n)), phases(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const auto u = static_cast<std::size_t>(k - 1);
    // The radial flux density is the derivative of the vector potential along the circle, so the
    // amplitude is divided by k * p / r0 and the phase moves by a quarter period. With 0.9 T, r0 =
    // 0.05 m, k = 1 and p = 2 the potential is 0.9 * 0.05 / 2 = 0.0225 Vs/m.
    amplitudes[u] = static_cast<float>(b_amplitudes[u] * r0 / (k * p));
    phases[u] = b_phases[u] + kHalfPi;
  }
  freeze_airgap_field_vp(ring, n, amplitudes, phases, angles, saved, unit, report_text);
  return n;
}

// `saved` is indexed by node number, not by place on the ring, so it must reach the highest number
// among the ring nodes and their periodic partners; a shorter one throws.
void rest_node_constraints(std::span<const std::int32_t> ring,
                           const std::vector<std::int32_t>& saved) {
  model::NodTable& t = model::db().nod_table;
  auto saved_code = [&](int node) {
    if (node < 0 || static_cast<std::size_t>(node) >= saved.size()) {
      QUELM_THROW(IllegalArgumentException, " rest_node_constraints: no kept code of the node");
    }
    // The low 16 bits: the width of the node table's code.
    return static_cast<std::int16_t>(saved[static_cast<std::size_t>(node)] & 0xFFFF);
  };
  if (ring.size() < 2) return;
  const int first = ring.front(), last = ring.back();
  // When the last node is the periodic partner of the first, it is left out of the loop, because
  // it is restored together with the first. The sign of the partner entry plays no part here.
  const bool closes = t.in_use(first) && std::abs(t.per_nd[static_cast<std::size_t>(first)]) == last;
  const std::size_t visited = closes ? ring.size() - 1 : ring.size();
  for (std::size_t i = 0; i < visited; ++i) {
    const int node = ring[i];
    if (!t.in_use(node)) continue;
    const auto u = static_cast<std::size_t>(node);
    t.bc[u] = saved_code(node);
    // The partner may lie off the ring, so it is restored here too, with its own kept code and not
    // with that of the ring node.
    const int q = std::abs(t.per_nd[u]);
    if (q != 0 && t.in_use(q)) t.bc[static_cast<std::size_t>(q)] = saved_code(q);
  }
}

}  // namespace quelm::calc
