/*
 * Writes force densities, force curves and element field values as tab-separated tables on units
 * passed in by the caller. write_nforce_dens adds one block per call, so the positions of a run
 * come from successive calls, with the head written near position zero. write_force_dens_poly
 * prints a force over all positions in a single call and appends a Fourier analysis of both
 * components. write_hxhy lists the magnetised elements at one position. The coordinate system in
 * the control state selects columns and unit factors.
 */
#include "calc/eval/force_density_files.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/coord_scope.h"
#include "model/mesh/element_geometry.h"
#include "calc/fe/element_flux.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_cut.h"
#include "calc/multirun/fourier_sections.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"

namespace quelm::calc {

namespace {

constexpr const char* kDensTab = "\t";
constexpr float kDegPerRad = 57.295776f;
constexpr std::size_t kDensTitleLength = 40;

// The index field of row k: I1,3X / I2,2X / I3 (1X outside polar rows) / I5.
std::string index_field(int k, bool polar) {
  // The padding holds the index at four characters up to 999, apart from polar rows from 100 on,
  // which take three. The trailing comma lets the caller append the remaining descriptors
  // directly.
  if (k < 10) return "I1,3X,";
  if (k < 100) return "I2,2X,";
  if (k < 1000) return polar ? "I3," : "I3,1X,";
  return "I5,";
}

// k counts from 1. An index outside the span gives 0, so a series shorter than the row count
// prints zeros instead of being read past its end.
float sample_at(std::span<const float> v, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= v.size() ? v[static_cast<std::size_t>(k - 1)]
                                                           : 0.0f;
}

}  // namespace

void write_nforce_dens(float position, int unit, std::span<const float> x,
                       std::span<const float> fn, std::span<const float> ft,
                       std::span<const float> radius, std::span<const float> bn,
                       std::span<const float> bt, float current, float beta, int n,
                       std::string_view title) {
  if (unit <= 0) return;
  const int coord = control().coord_system;
  const bool polar = coord == kCoordPolar;
  // Cartesian lengths go from metres to millimetres, so 0.012 prints as 12. The polar position is
  // converted from radians below, while polar x values are printed as delivered.
  const float s = coord == kCoordCartesian ? 1000.0f : 1.0f;
  // Later positions add only their own block, so the call for position 0 has to come first if the
  // head is to lead the table.
  if (position < 1e-6f) {
    const MachineParam& mp = *state().base.machine;
    io::write_fmt(unit, "(A)", "    ");
    io::write_fmt(unit, "(A)", blank_pad(title, kDensTitleLength));
    io::write_fmt(unit, "(A)", " ");
    io::write_fmt(unit, "(A1,G12.4, A4,A1,G12.4, A7)", kDensTab, current, " [A]", kDensTab, beta,
                  " [Degr]");
    io::write_fmt(unit, "(A)", " ");
    if (mp.skew_angle < 1e-6f) {
      io::write_fmt(unit, "(A12)", " No Skewing ");
    } else {
      io::write_fmt(unit, "( A28, A1, F10.2 )", " Skew Angle [Degr]:          ", kDensTab,
                    mp.skew_angle);
      io::write_fmt(unit, "( A28, A1, 7X, I3)", " Number of Skew steps:       ", kDensTab, mp.nskew);
    }
    io::write_fmt(unit, "(A)", " ");
  }
  if (polar) {
    io::write_fmt(unit, "(A, G15.7)", " POSITION [DEGR]", position * kDegPerRad);
    io::write_fmt(unit, "(A)", "    ");
    io::write_fmt(unit, "( 11X,A8,4X,A1,A11,4X,A1,A11,4X,A1,A11,A1,A7,A1,5X,A10)", "X [DEGR]",
                  kDensTab, "  FN [N/m2]", kDensTab, "  FT [N/m2]", kDensTab, "Radius [mm]", kDensTab,
                  "B_N [T]", kDensTab, "   B_T [T]");
  } else {
    io::write_fmt(unit, "(A, F11.2)", "POSITION [mm]", s * position);
    io::write_fmt(unit, "(A)", "    ");
    io::write_fmt(unit, "(11X,A6,2X,A1,A9,2X,A1,A9,2X,A1,A9,2X,A1,A9)", "X [mm]", kDensTab,
                  "FX [N/m2]", kDensTab, "FY [N/m2]", kDensTab, "B_X [T]", kDensTab, "B_Y [T]");
  }
  io::write_fmt(unit, "(A)", "    ");
  for (int k = 1; k <= n; ++k) {
    std::string head = "(";
    head.append(index_field(k, polar));
    if (polar) {
      io::write_fmt(unit, head + "A1,F10.4,A1,F11.2,A1,F11.2,A1,F11.2,A1,F8.4,A1,F8.4)", k, kDensTab,
                    sample_at(x, k), kDensTab, sample_at(fn, k), kDensTab, sample_at(ft, k), kDensTab, 1000.0f * sample_at(radius, k),
                    kDensTab, sample_at(bn, k), kDensTab, sample_at(bt, k));
    } else {
      io::write_fmt(unit, head + "A1,F10.4,A1,F11.2,A1,F11.2,A1,F8.4,A1,F8.4)", k, kDensTab,
                    s * sample_at(x, k), kDensTab, sample_at(fn, k), kDensTab, sample_at(ft, k), kDensTab, sample_at(bn, k), kDensTab,
                    sample_at(bt, k));
    }
  }
  io::write_fmt(unit, "(A)", "    ");
}

void write_force_dens_poly(int unit, std::span<const float> positions, int column, int counter,
                           std::span<const float> fn, std::span<const float> ft,
                           std::span<const float> current, int npos, std::string_view title,
                           float max_current, int skew_in_steps, float period) {
  // Nothing is written until counter has reached the requested npos, so earlier calls in a run
  // have no effect. The comparison uses npos before it is limited.
  if (npos > counter || unit <= 0) return;
  // Each column of the force tables spans kForceColumnPositions entries; a larger npos would run
  // into the next column.
  npos = std::min<int>(npos, kForceColumnPositions);
  const int coord = control().coord_system;
  const bool polar = coord == kCoordPolar;
  const float f = coord == kCoordCartesian ? 1000.0f : 1.0f;
  const MachineParam& mp = *state().base.machine;
  auto force = [&](std::span<const float> t, int p) {
    // Columns lie one after another: position 1 of column 2 is entry kForceColumnPositions + 1. A
    // column below 1 gives zero force.
    return column >= 1 ? sample_at(t, p + kForceColumnPositions * (column - 1)) : 0.0f;
  };
  io::write_fmt(unit, "(A)", "    ");
  io::write_fmt(unit, "(A)", blank_pad(title, kDensTitleLength));
  io::write_fmt(unit, "(A)", "    ");
  io::write_fmt(unit, "( A28, A1, F10.2 )", "Max. Current [A]         :  ", kDensTab, max_current);
  if (mp.skew_angle > 0.0f)
    io::write_fmt(unit, "( A28, A1, F10.2 )",
                  skew_in_steps != 0 ? " Skewing in steps, Angle :  " : " Infinite Skewing, Angle :  ",
                  kDensTab, mp.skew_angle);
  io::write_fmt(unit, "(A)", "    ");
  io::write_fmt(unit, "(A)", "    ");
  if (polar) {
    io::write_fmt(unit, "( 11X,A8,4X,A1,A11,4X,A1,A11,4X,A1,A11,A1,A7,A1,5X,A10)", "X [DEGR]",
                  kDensTab, "  FN [N]", kDensTab, "  FT [N]", kDensTab, "Current[A]", kDensTab);
  } else {
    io::write_fmt(unit, "(11X,A6,2X,A1,A9,2X,A1,A9,2X,A1,A11,A1)", "X [mm]", kDensTab,
                  "FX [N/m2]", kDensTab, "FY [N/m2]", kDensTab, "Current[A]", kDensTab);
  }
  io::write_fmt(unit, "(A)", "    ");
  for (int p = 1; p <= npos; ++p) {
    std::string head = "(";
    head.append(index_field(p, polar));
    io::write_fmt(unit, head + "A1,F10.4,A1,G15.7,A1,G15.7,A1,F10.2,A1)", p, kDensTab,
                  f * sample_at(positions, p), kDensTab, force(fn, p), kDensTab, force(ft, p),
                  kDensTab, sample_at(current, p), kDensTab);
  }
  // The Fourier analysis of each force over the positions, cut at the period.
  const int order_factor =
      polar && period > 0.0f ? static_cast<int>(std::lround(360.0f / period)) : 1;
  // x and y are built anew for each force, so cutting one series cannot affect the other. A polar
  // period of 60 degrees gives an order factor of 6.
  for (const bool normal : {true, false}) {
    io::write_fmt(unit, "(A)", "    ");
    std::vector<float> x(static_cast<std::size_t>(npos)), y(x.size());
    for (int p = 1; p <= npos; ++p) {
      x[static_cast<std::size_t>(p - 1)] = sample_at(positions, p);
      y[static_cast<std::size_t>(p - 1)] = force(normal ? fn : ft, p);
    }
    int orders = static_cast<int>(std::lround(static_cast<float>(npos) / 2.0f));
    // Positions ending before 80 percent of the period are analysed as antiperiodic: with a period
    // of 60, a last position of 30 lies below 48, while 60 selects the whole period. The test on
    // npos keeps back() off an empty vector.
    const int mode = npos > 0 && x.back() < 0.8f * period ? kFourAntiperiodic : kFourWholePeriod;
    int n = npos, cut = npos;
    calc_multi_search(x, y, n, cut, period);
    float mean = 0.0f;
    std::array<float, kFourCoeffOrders> a{}, b{};
    std::array<float, kFourCoeffOrders + 1> amp{};
    four_coeff(n, orders, mode, x, y, mean, a, b, amp);
    std::array<float, kFourCoeffOrders + 1> second{};
    file_multi_four_max2(unit, amp, second, orders, std::string(80, ' '), 0.0f, mp.arm_length,
                         normal ? " FN;FY [N]" : " FT;FX [N]", a, b, order_factor);
  }
}

void write_hxhy(float position, int unit, std::string_view title) {
  const ControlState& c = control();
  if (c.ctrl_word_block.integer(model::kWordMagnets) <= 0 || unit < 1 || unit > 100) return;
  const bool polar = c.coord_system == kCoordPolar;
  if (position == 0.0f) {
    io::write_fmt(unit, "(A)", "    ");
    io::write_fmt(unit, "(A)", blank_pad(title, kDensTitleLength));
    io::write_fmt(unit, "(A)", " ");
    io::write_fmt(unit, "(A)", " X, Y   : Element-Center");
    io::write_fmt(unit, "(A)", " HX, HY : Element Field strength");
  }
  io::write_fmt(unit, "(A)", " ");
  if (polar) {
    io::write_fmt(unit, "(A, G15.7)", " MOVE POSITION [DEGR]", position * kDegPerRad);
  } else {
    io::write_fmt(unit, "(A, G15.7)", " MOVE POSITION [mm]", position * 1000.0f);
  }
  io::write_fmt(unit, "(A)", "    ");
  std::string titles = "    ";
  for (const char* t : {"X [mm]", "Y [mm]", " HX [kA/m]", " HY [kA/m]", "BX [T]", "BY [T]",
                        " MX [T]", " MY [T]", " MUER"}) {
    std::string f(t);
    // Labels are right-aligned to 11 characters, so X [mm] gets five leading blanks. The min keeps
    // the unsigned subtraction from wrapping for a longer label.
    titles += std::string(11 - std::min<std::size_t>(11, f.size()), ' ') + f + kDensTab;
  }
  io::write_fmt(unit, "(A)", titles);
  io::write_fmt(unit, "(A)", "    ");
  // The object must live until the loop ends, because ele_center and ele_induc are called under
  // it; polar was read before it was created.
  const CoordSystemScope cartesian(kCoordCartesian);
  const model::ModelDb& d = model::db();
  for (int key = 1; key <= d.ele_table.hwm; ++key) {
    if (!d.ele_table.in_use(key)) continue;
    const auto e = static_cast<std::size_t>(key);
    const float m1 = d.ele_table.mag_1[e], m2 = d.ele_table.mag_2[e];
    // One nonzero component is enough for an element to be listed.
    if (m1 == 0.0f && m2 == 0.0f) continue;
    float cx = 0.0f, cy = 0.0f;
    model::ele_center(key, cx, cy);
    float b1 = 0.0f, b2 = 0.0f;
    ele_induc(key, b1, b2);
    // The absolute value drops any sign of the stored reluctivity. H is (B - M) times nu times
    // kNu0, divided by 1000 for kA/m: with nu = 1, B = 0.8 T, M = 1.2 T and 1/mu0 of about 795775,
    // HX is -318.3 kA/m.
    const float nu = std::fabs(d.ele_table.reluc_1[e]);
    const float h = nu * kNu0 / 1000.0f;
    // A reluctivity of 0 prints 0 in the last column instead of dividing by zero.
    io::write_fmt(unit, "( 2(F10.3,A1), 7(F10.3,A1))", 1000.0f * cx, kDensTab,
                  1000.0f * cy, kDensTab, (b1 - m1) * h, kDensTab, (b2 - m2) * h,
                  kDensTab, b1, kDensTab, b2, kDensTab, m1, kDensTab, m2, kDensTab, nu > 0.0f ? 1.0f / nu : 0.0f,
                  kDensTab);
  }
}

}  // namespace quelm::calc
