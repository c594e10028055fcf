/*
 * Gives the elements of superelements with a magnetic curve their starting reluctivity, and
 * answers reluctivity and saturation queries. The two update functions walk the superelements
 * through a shared database cursor and change the elements in place, telling magnet from iron by
 * the magnetisation components. The queries read the curve store directly or pass on to the curve
 * calculation, and report through reference arguments.
 */
#include "model/materials/mc_reluct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/messages.h"
#include "model/materials/mc_spline.h"
#include "grf/grf_primitives.h"
#include "model/db/db_curves.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/draw/se_drawing.h"

namespace quelm::model {

namespace {

// Reluctivities are relative, the reciprocal of µr: 1.05 is a µr of about 0.95.
constexpr float kMagnetReluct = 1.05f;
constexpr float kIronStartReluct = 0.0005f;  // µr 2000
constexpr float kMagnetMark = 0.01f;         // |M| above this marks a magnet element

bool magnet_element(float m1, float m2) {
  return std::fabs(m1) > kMagnetMark || std::fabs(m2) > kMagnetMark;
}

// Nearest integer, halves away from zero, of a quotient that may be very large.
long nearest_index(double q) {
  // The clamp keeps the result inside even a 32-bit long, since lround has no defined value beyond
  // its range.
  q = std::clamp(q, -1e9, 1e9);
  return std::lround(q);
}

// The magnet tables of one member: table size n, table step, offset and the interval lines
// nu = nua + nub * (B - offset).
struct MagnetTable {
  int n = 0;
  float step = 0.0f;
  float offset = 0.0f;
  const float* nua = nullptr;
  const float* nub = nullptr;
  // Entries count from 1, so i must lie in 1..n.
  float C(long i) const { return nua[i - 1]; }
  float A(long i) const { return nub[i - 1]; }
};

}  // namespace

void upd_ele_reluct(int draw_mode, float& result) {
  result = 0.0f;
  if (get_nummc() == 0) return;
  std::vector<std::int32_t> keys;
  get_mc_keys(keys);
  for (std::int32_t key : keys) {
    float ur = 1.0f, br = 0.0f;
    int kind = 0, status = 0;
    lin_par_mc(std::abs(key), ur, kind, br, status);
  }
  const int count = get_numse();
  int se = 0;
  SeFields f;
  for (int i = 0; i < count; ++i) {
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (f.mcv_typ == 0) continue;
    change_se_elements(se, [](int, EleFields& e) {
      if (magnet_element(e.mag_1, e.mag_2)) {
        // A magnet element keeps its reluc_2; an iron element gets both components.
        e.reluc_1 = kMagnetReluct;
      } else {
        e.reluc_1 = e.reluc_2 = kIronStartReluct;
      }
    });
    if (draw_mode == 1) {
      model::draw_se_hatch(se);
      grf::g_flush();
    }
    // Puts the cursor back on this superelement, so that the next kNextRecord read goes on from
    // here.
    int again = se;
    set_septr(kByKey, again);  // the cursor of the superelement loop
  }
}

void upd_ele_reluct_fast(int draw_mode, float iron_reluct) {
  const int count = get_numse();
  int se = 0;
  SeFields f;
  for (int i = 0; i < count; ++i) {
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (f.mcv_typ == 0) continue;
    set_mc_loaded_flag(1);
    change_se_elements(se, [iron_reluct](int, EleFields& e) {
      // Only reluc_1 is written here, for magnet and iron alike.
      e.reluc_1 = magnet_element(e.mag_1, e.mag_2) ? kMagnetReluct : iron_reluct;
    });
    if (draw_mode == 1) {
      model::draw_se_hatch(se);
      grf::g_flush();
    }
    int again = se;
    set_septr(kByKey, again);
  }
}

void reluc_one_pm(int& curve, float b, float& nu, float& dnu, int& status) {
  const McCurveData& d = mc_curve_data();
  status = 0;
  if (curve < 1) curve = 1;
  const auto probe = static_cast<std::size_t>(std::min(curve, kMcFileCurves) - 1);
  if (d.mc_ntab[probe] == 0 || d.mc_npts[probe] == 0) {
    std::printf(" Magnetic curve does not exist in \"RELUC_ONE_PM\" !\n");
    std::fflush(stdout);
    status = 1;
  }
  // The first curve's step is tested whichever curve is asked for. On this return and the next one
  // nu and dnu keep the caller's values.
  if (d.mc_dtab[0] < 1e-6f) return;
  const int ncurv = std::clamp(d.mc_ncurv, 1, kMcFileCurves);
  if (curve > ncurv) curve = ncurv;
  const auto k = static_cast<std::size_t>(curve - 1);
  MagnetTable t;
  t.n = std::clamp(d.mc_ntab[k], 0, kMcPoints);
  t.step = d.mc_dtab[k];
  t.offset = d.mc_par[k];
  t.nua = d.mc_nua[k].data();
  t.nub = d.mc_nub[k].data();
  if (t.n == 0 || t.step == 0.0f) return;
  const float h = b - t.offset;
  // Entry n sits at the offset and lower entries lie below it: with n 20, step 0.05, offset 1.0
  // and b 0.5, h is -0.5 and i = -10 + 20 = 10.
  const long i = nearest_index(static_cast<double>(h) / t.step) + t.n;
  if (i <= 0) {
    // Below the table the last entry's pair serves as a hyperbola in h. No division by zero
    // arises, as i <= 0 needs a quotient near -n or beyond.
    nu = std::fabs(t.A(t.n) / h + t.C(t.n));
  } else if (i < t.n) {
    nu = std::fabs(h * t.A(i) + t.C(i));
  } else {
    // At the offset and above, nu is the constant of entry n - 1; a value outside 0.1 to 1.0, such
    // as 1.3, becomes 0.98.
    nu = t.C(std::max(t.n - 1, 1));
    nu = (nu > 1.0f || nu < 0.1f) ? 0.98f : std::fabs(nu);
  }
  // The slope is reported as zero even where nu varies with b.
  dnu = 0.0f;
}

void mc_nu_1(int curve, float b2, float& nu, float& dnu, int& status) {
  status = 0;
  float spare = 0.0f;
  model::mc_nu(0, curve, b2, nu, dnu, spare);
}

void get_se_bsat(std::span<const std::int32_t> superelements, float& bsat, float& mursat,
                 int& status) {
  // All regions share the same three outputs, so a later one can overwrite an earlier result; an
  // empty list leaves them untouched.
  for (std::int32_t key : superelements) {
    int se = key;
    SeFields f;
    read_se(kByKey, se, f);
    b_saturation(std::abs(f.mcv_typ), bsat, mursat, status);
    if (status == kMcNoKey) write_mess(" Region can not be magnetized: No magnetic curve !!");
    if (status == kMcSatNotFound)
      write_mess(" No magnetic curve !! Attach magnetic curves first!!");
  }
}

}  // namespace quelm::model
