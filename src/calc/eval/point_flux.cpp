/*
 * Evaluates the solved field in two ways: at a point, and as flux linkage of regions. A point
 * query finds the element, turns the position into local coordinates and reads the flux density
 * there; a flux query takes the region flux, scales it and divides it by a current. Both ways
 * branch on whether the field is time-harmonic, which decides what the two output components mean.
 * Results go into a structure that is reset at the start of each evaluation, so nothing of an
 * earlier one remains.
 */
#include "calc/eval/point_flux.h"

#include <algorithm>
#include <cmath>

#include "msk/mask_front.h"
#include "base/control_state.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/eval/flux_linkage.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "calc/fe/ele_local_coords.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {
constexpr int kEndOfDialog = 46;
constexpr char kTab[] = "\t";
}  // namespace

namespace {

// The local coordinates of (x, y) in the element whose data `e` holds.
void local_point(const EleData& e, float x, float y, float& xi, float& eta) {
  const EleNodeData& d = e.nodes;
  xi = eta = 0.0f;
  // A point the element's map cannot place is read at the local origin, the first corner: the
  // picked element is the one under the cursor, and its values are shown there.
  (void)calc::interp_ele_field(e.type, std::min(d.n, 9), d.x.data(), d.y.data(), x, y, xi, eta);
}

}  // namespace

// The scan stops at the first potential other than 0, so only a model without a field costs a pass
// over all nodes. The upper end is held to the table capacity to keep the index inside the arrays.
bool field_solution_held() {
  const model::NodTable& t = model::db().nod_table;
  const int last = std::min(model::reach_of(t), t.capacity);
  for (int k = 1; k <= last; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    if (t.vp_re[u] != 0.0f || t.vp_im[u] != 0.0f) return true;
  }
  return false;
}

void ele_induc_at_xy(int key, float x, float y, float& b1, float& b2) {
  b1 = b2 = 0.0f;
  EleData e;
  // When the element data cannot be gathered the result stays (0, 0), which the caller cannot tell
  // from a field of 0.
  if (!gather_element(key, e)) return;
  float xi = 0.0f, eta = 0.0f;
  local_point(e, x, y, xi, eta);
  ele_induc_at(key, xi, eta, b1, b2);
}

void eval_induc_muer_n(int& counter, int unit, float x, float y, int terminator,
                       PointInduction& out) {
  out = PointInduction{};
  int key = 0, status = 1;
  model::find_ele_at_xy(x, y, key, status);
  out.not_found = status == 0 ? 0 : 1;
  // By now `not_found` is set, so the caller learns whether the point lies in an element even when
  // the terminator stops the evaluation; the other fields keep their defaults.
  if (out.not_found != 0 || terminator == kEndOfDialog) return;
  out.element = key;
  EleData e;
  gather_element(key, e);
  out.remanence = std::hypot(e.m1, e.m2);
  out.rel_len = e.len;
  float xi = 0.0f, eta = 0.0f;
  local_point(e, x, y, xi, eta);
  // Only the first reluctivity enters the permeability, and without its sign: 0.0005 gives 2000,
  // and 0 gives 1 instead of a division by zero.
  const float nu = std::fabs(e.nu1);
  out.mu_r = nu > 0.0f ? 1.0f / nu : 1.0f;
  if (time_harmonic_field(control())) {
    // Each array holds the two space components of one part. With br = (0.3, 0.4) and bi = (0,
    // 1.2), b1 is 0.5, b2 is 1.2 and b_abs is 1.3.
    float br[2], bi[2];
    ele_field_at_point(key, xi, eta, br, bi);
    out.b1 = std::hypot(br[0], br[1]);
    out.b2 = std::hypot(bi[0], bi[1]);
    out.b_abs = std::hypot(out.b1, out.b2);
  } else {
    ele_induc_at(key, xi, eta, out.b1, out.b2);
    out.b_abs = std::hypot(out.b1, out.b2);
  }
  // Runs after `b_abs` is formed, so the total keeps the small part. With b2 = 1.0 a b1 of
  // 0.000005 becomes 0, while 0.00002 stays.
  if (std::fabs(out.b1) < 1e-5f * std::fabs(out.b2)) {
    out.b1 = 0.0f;
  } else if (std::fabs(out.b2) < 1e-5f * std::fabs(out.b1)) {
    out.b2 = 0.0f;
  }
  // A negative counter asks for the values only: nothing is written and the counter stays as it
  // is.
  if (counter < 0) return;
  if (counter == 0) {
    io::file_rewind(unit);
    io::write_fmt(unit, "(A)", "Induction B in [T]:");
    io::write_fmt(unit, "(A)", "-------------------");
    const bool rz = control().coord_system == kCoordRz;
    io::write_fmt(unit, "(A,7X,A,11X,A,11X,A,6X,A)",
                  rz ? "Pos. r [mm]    z [mm]" : "Pos. x [mm]    y [mm]", rz ? "Br" : "Bx",
                  rz ? "Bz" : "By", "Btotal", "mue-rel");
  }
  ++counter;
  io::write_fmt(unit, "( G12.4,A1, G12.4,A1, G13.4,A1, G13.4,A1, G13.4,A1, G12.4)", 1000.0f * x,
                kTab, 1000.0f * y, kTab, out.b1, kTab, out.b2, kTab, out.b_abs, kTab, out.mu_r);
  if (terminator == kEndOfDialog) io::file_endfile(unit);
}

namespace {

// The flux of region 1 (less that of region 2 for nodes and elements), scaled, and the
// inductance against the current (exc_re, exc_im), or against region 1's own current.
float flux_and_inductance(int kind1, int kind2, int key1, int key2, bool own_current,
                          float exc_re, float& exc_im, MutualInductance& out) {
  // The steps depend on their order: difference, scale, inductance, then conversion to voltage and
  // impedance. The inductance has to come from the flux before the conversion overwrites it.
  out = MutualInductance{};
  int k1 = kind1;
  calc_flux_wdg(k1, key1, out.flux_re, out.flux_im, out.cur_re, out.cur_im, out.turns);
  if (own_current) {
    exc_re = out.cur_re;
    exc_im = out.cur_im;
  }
  // The test reads the kind as it stands after the call above. For other kinds region 2 is
  // ignored; current and turns are those of region 1 in either case.
  if (k1 == kRegionNode || k1 == kRegionElement) {
    int k2 = kind2;
    float f_re, f_im, c_re, c_im, turns;
    calc_flux_wdg(k2, key2, f_re, f_im, c_re, c_im, turns);
    out.flux_re -= f_re;
    out.flux_im -= f_im;
  }
  const float scale = control().coord_system == kCoordRz ? kTwoPi : 0.001f;
  out.flux_re *= scale;
  out.flux_im *= scale;
  const float f = control().field_freq;
  if (time_harmonic_field(control())) {
    // Without an exciting current the inductance keeps the 0 of the reset.
    if (exc_re != 0.0f || exc_im != 0.0f) {
      // Must come before the denominator, so that the cleared imaginary current no longer enters
      // the division.
      if (f == 0.0f && std::fabs(out.flux_im) < 1e-10f) {
        exc_im = 0.0f;
        out.flux_im = 0.0f;
      }
      // Complex division of flux by current, as flux times conjugate current over the squared
      // magnitude. Flux 2 + 1i and current 1 + 1i give den = 2 and an inductance of 1.5 - 0.5i.
      const float den = exc_re * exc_re + exc_im * exc_im;
      out.ind_re = (out.flux_re * exc_re + out.flux_im * exc_im) / den;
      out.ind_im = (out.flux_im * exc_re - exc_im * out.flux_re) / den;
    }
    if (f != 0.0f) {
      // The real parts are saved because the next lines overwrite them while the imaginary parts
      // still need them. At f = 50 a flux of (0.02, 0.01) becomes (-0.5, 1.0).
      const float psi_re = out.flux_re, l_re = out.ind_re;
      out.flux_re = -f * out.flux_im;
      out.flux_im = f * psi_re;
      out.ind_re = -f * out.ind_im;
      out.ind_im = f * l_re;
    }
  } else {
    out.ind_re = exc_re != 0.0f ? out.flux_re / exc_re : 0.0f;
  }
  // Reports the current the division used, including an imaginary part cleared above.
  if (own_current) out.cur_im = exc_im;
  // At a frequency other than 0 this is already the converted value, -f times the imaginary flux.
  return out.flux_re;
}

}  // namespace

// `exc_im` is both input and output: the caller's variable is set to 0 when the imaginary flux is
// cleared.
float calc_mutual_ind(int kind1, int kind2, int key1, int key2, float exc_re, float& exc_im,
                      MutualInductance& out) {
  return flux_and_inductance(kind1, kind2, key1, key2, false, exc_re, exc_im, out);
}

float calc_flux_inductance(int kind1, int kind2, int key1, int key2, MutualInductance& out) {
  // Only a place for the imaginary current: both exciting values are replaced by region 1's own
  // current before use.
  float im = 0.0f;
  return flux_and_inductance(kind1, kind2, key1, key2, true, 0.0f, im, out);
}

std::string_view flux_mask_name() {
  const ControlState& c = control();
  const int problem = field_problem_type(c);
  if (problem == kProblemMagnetostatic || problem == kProblemTransient) {
    return "MFFLUX";
  }
  return c.field_freq != 0.0f ? "C_MFFLAC" : "C_MFFLUX";
}

void select_flux_mask() { msk::open_mask(flux_mask_name(), 0); }

}  // namespace quelm::calc
