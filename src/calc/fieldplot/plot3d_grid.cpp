/*
 * Samples a field quantity on a rectangular grid for the surface plot, can write the samples as a
 * text table, and derives the drawing size and height scale. get_3values builds the coordinates,
 * finds the element at each point and lets grid_value evaluate the quantity there; the range from
 * plot3d_grid_minmax is the kind of input plot3d_auto_scale takes. The grid is stored with a fixed
 * row stride of kPlot3dGridMax, whatever the counts in use. get_3values temporarily changes the
 * field frequency in the shared control state.
 */
#include "calc/fieldplot/plot3d_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "calc/fe/ele_local_coords.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_nodes.h"
#include "calc/eval/ec_density.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/fieldplot/horizon_plot.h"
#include "io/units/fortran_io.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace {

constexpr std::array<std::string_view, kPlot3dQuantityCount> kQuantityTexts = {
    "Vector potential    ", "Flux density |B|    ", "Flux density B1     ",
    "Flux density B2     ", "Field strength |H|  ", "Field strength H1   ",
    "Field strength H2   ", "Magnetisation |M|   ", "Magnetisation M1    ",
    "Magnetisation M2    ", "Current density |J| ", "Current dens. J re  ",
    "Current dens. J im  ", "Edge jump of Ht     ", "Edge jump of Bt     "};

// A complex component as a signed amplitude: the sign of its larger part, 0 when neither part
// exceeds 0.01.
float signed_amplitude(float p, float q) {
  // The size is that of both parts together and the sign that of the larger: (3, -4) gives -5 and
  // (-4, 3) also gives -5. The threshold is applied to the larger part, so (0.009, 0.009) gives 0.
  const float m = std::sqrt(p * p + q * q);
  if (std::fabs(p) >= std::fabs(q) && std::fabs(p) > 0.01f) return std::copysign(m, p);
  if (std::fabs(p) < std::fabs(q) && std::fabs(q) > 0.01f) return std::copysign(m, q);
  return 0.0f;
}

// The quantity at the grid point (x, y) in element `key`.
float grid_value(int key, float x, float y, int quantity, bool ac) {
  // Evaluates potential, flux density, current density and magnetisation in the element's local
  // coordinates (u, v), then selects one. An element that cannot be gathered counts as 0.
  EleData e;
  if (!gather_element(key, e)) return 0.0f;
  const EleNodeData& d = e.nodes;
  float u = 0.0f, v = 0.0f;
  // A grid point the element's map cannot place takes the value at its first corner (the
  // local origin): a picture's grid value, not a result.
  (void)interp_ele_field(e.type, d.n, d.x.data(), d.y.data(), x, y, u, v);
  float are = 0.0f, aim = 0.0f;
  ele_interp_value(d.n, d.vp.data(), e.type, key, u, v, are);
  if (ac) ele_interp_value(d.n, d.vp_im.data(), e.type, key, u, v, aim);
  // From Vs/m to Vs/mm, the unit named in the file titles.
  are /= 1000.0f;
  aim /= 1000.0f;
  float b1 = 0.0f, b2 = 0.0f;
  if (ac) {
    float re[2] = {0.0f, 0.0f}, im[2] = {0.0f, 0.0f};
    ele_field_at_point(key, u, v, re, im);
    // From here on a harmonic field is treated as two real components. The magnitude below is thus
    // the root of the summed squares of the component amplitudes, not the peak of the vector over
    // a period.
    b1 = signed_amplitude(re[0], im[0]);
    b2 = signed_amplitude(re[1], im[1]);
  } else {
    ele_induc_at(key, u, v, b1, b2);
  }
  // The current density at the grid point itself, as the other grid quantities.
  float jre = 0.0f, jim = 0.0f;
  // The current density is worked out only for the quantities that show it.
  if (quantity >= 11) {
    int kind = 0;
    float xw = x, yw = y;
    calc_ec_density(key, kind, u, v, xw, yw, jre, jim);
  }
  float m1 = e.m1, m2 = e.m2;
  // In polar coordinates the element's stored magnetisation is replaced by its radial and
  // tangential parts. A second part below a thousandth of the first is rounding and is dropped: 1
  // and 0.0005 become 1 and 0.
  if (control().coord_system == kCoordPolar) {
    model::get_ele_radial_dir(key, 0, m1, m2);
    if (m1 != 0.0f && std::fabs(m2 / m1) < 0.001f) m2 = 0.0f;
  }
  // H = (B - M) nu / mu0, with nu1 relative and M in tesla like B. With nu1 = 1, B1 = 1.2 and M1 =
  // 1.0 this is 0.2 / mu0, about 159000 A/m. Only the size of nu1 counts, not its sign.
  const float g = std::fabs(e.nu1) / kMu0F;
  const float h1 = (b1 - m1) * g, h2 = (b2 - m2) * g;
  switch (quantity) {
    case 1: return ac ? std::sqrt(are * are + aim * aim) : are;
    case 2: return std::sqrt(b1 * b1 + b2 * b2);
    case 3: return b1;
    case 4: return b2;
    case 5: return std::sqrt(h1 * h1 + h2 * h2);
    case 6: return h1;
    case 7: return h2;
    case 8: return std::sqrt(m1 * m1 + m2 * m2);
    case 9: return m1;
    case 10: return m2;
    // From A/m2 to A/mm2, so 5e6 becomes 5.
    case 11: return std::sqrt(jre * jre + jim * jim) * 1.0e-6f;
    case 12: return jre * 1.0e-6f;
    case 13: return jim * 1.0e-6f;
    default: return 0.0f;
  }
}

void write_file_head(int unit, int coord) {
  static constexpr std::array<std::string_view, 3> kCoordTexts = {
      "VALUES IN X-Y Co", "VALUES IN R-Z Co", "VALUES IN R-phi Co"};
  io::write_fmt(unit, "( A1)");
  io::write_fmt(unit, "( A20)", blank_pad(kCoordTexts[static_cast<std::size_t>(std::clamp(coord, 0, 2))], 20));
  io::write_fmt(unit, "( A1)");
  io::write_fmt(unit, "(A60 )", blank_pad("Number x-values: ni, y-values: nj", 60));
}

}  // namespace

std::string_view plot3d_quantity_text(int quantity) {
  if (quantity < 1 || quantity > kPlot3dQuantityCount) return "                    ";
  return kQuantityTexts[static_cast<std::size_t>(quantity - 1)];
}

void plot3d_grid_coords(std::vector<float>& xs, std::vector<float>& ys, int ni, int nj, float x1,
                        float y1, float x2, float y2) {
  const auto fill = [](std::vector<float>& c, int n, float a, float b) {
    // Filling with the first coordinate covers n = 1, where the loop does not run and the division
    // by n - 1 is never reached. Five points from 0 to 2 are 0, 0.5, 1, 1.5, 2.
    c.assign(static_cast<std::size_t>(std::max(n, 0)), a);
    for (int i = 1; i < n; ++i) c[static_cast<std::size_t>(i)] = a + static_cast<float>(i) * (b - a) / static_cast<float>(n - 1);
  };
  fill(xs, ni, x1, x2);
  fill(ys, nj, y1, y2);
}

// The span must reach index (nj - 1) * 300 + ni - 1, after the counts are cut to 300. Places of a
// row beyond ni are left as they were.
void get_3values(std::span<float> z, int ni, int nj, float x1, float y1, float x2, float y2,
                 int quantity, int& error, int unit) {
  error = 1;
  // A larger ni would run over into the next row, because the row stride is fixed at 300.
  ni = std::min(ni, kPlot3dGridMax);
  nj = std::min(nj, kPlot3dGridMax);
  ControlState& c = control();
  const float freq = c.field_freq;
  // The shared frequency is set to 0 for a magnetostatic problem while the grid is evaluated and
  // put back after the loops. An exit added in between must restore it as well.
  if (field_problem_type(c) == kProblemMagnetostatic) c.field_freq = 0.0f;
  const bool ac = c.field_freq > 0.0f;
  std::vector<float> xs, ys;
  plot3d_grid_coords(xs, ys, ni, nj, x1, y1, x2, y2);
  // One hundredth of the extent divided by the count: a width of 100 with 10 points gives a shift
  // of 0.1.
  const float ex = 0.01f * (x2 - x1) / static_cast<float>(std::max(ni, 1));
  const float ey = 0.01f * (y2 - y1) / static_cast<float>(std::max(nj, 1));
  int ios = 0;
  if (unit > 0) {
    write_file_head(unit, c.coord_system);
    io::write_fmt(unit, "( 2(I5))", ni, nj);
    io::write_fmt(unit, "( A1)");
    io::write_fmt(unit, "(A60 )", blank_pad("First line: x(i),i = 1,ni", 60));
    io::write_fmt(unit, "(A60 )", blank_pad("Next lines: y(j), f(x(i),y(j)) ,i = 1,ni", 60));
    ios = io::write_fmt(unit, "( A1)");
  }
  for (int j = 0; j < nj; ++j) {
    for (int i = 0; i < ni; ++i) {
      float& out = z[static_cast<std::size_t>(j * kPlot3dGridMax + i)];
      // Cleared before the search, so a point outside the mesh does not keep a value from an
      // earlier grid.
      out = 0.0f;
      const float x = xs[static_cast<std::size_t>(i)], y = ys[static_cast<std::size_t>(j)];
      // Points on the region's border or on element edges are moved slightly inwards for the
      // search, the last column and row backwards and the others forwards. Only the search uses
      // the moved point; the value is taken at (x, y) itself.
      const float sx = i == ni - 1 ? x - ex : x + ex, sy = j == nj - 1 ? y - ey : y + ey;
      int key = 0, status = 0;
      model::find_ele_at_xy(sx, sy, key, status);
      model::draw_symbol(x, y, 1, 2);
      if (status != 0 || key <= 0) continue;
      error = 0;
      out = grid_value(key, x, y, quantity, ac);
    }
  }
  c.field_freq = freq;
  // The samples are complete at this point, so a failed write loses only the table. Each later
  // write depends on the one before, and the first failure ends the output.
  if (unit <= 0 || ios != 0) return;
  ios = io::write_fmt(unit, "( A1)");
  if (ios == 0) ios = io::write_fmt(unit, "( A20)", plot3d_quantity_text(quantity));
  if (ios == 0) ios = io::write_fmt(unit, "( A1)");
  std::vector<float> mm(xs.size());
  // Coordinates are held in metres and written in millimetres.
  std::transform(xs.begin(), xs.end(), mm.begin(), [](float v) { return v * 1000.0f; });
  if (ios == 0) ios = io::write_fmt(unit, "(A11,100(G11.3))", " Y/X       ", std::span<const float>(mm));
  std::vector<float> row(static_cast<std::size_t>(ni));
  for (int j = 0; j < nj && ios == 0; ++j) {
    for (int i = 0; i < ni; ++i) row[static_cast<std::size_t>(i)] = z[static_cast<std::size_t>(j * kPlot3dGridMax + i)];
    ios = io::write_fmt(unit, "(G11.3,100(G11.3))", ys[static_cast<std::size_t>(j)] * 1000.0f,
                        std::span<const float>(row));
  }
}

// The starting values are far outside any expected range, so the first sample replaces both.
void plot3d_grid_minmax(int ni, int nj, std::span<const float> z, float& zmin, float& zmax) {
  zmin = 1.0e30f;
  zmax = -1.0e30f;
  for (int j = 0; j < nj; ++j) {
    for (int i = 0; i < ni; ++i) {
      const float v = z[static_cast<std::size_t>(j * kPlot3dGridMax + i)];
      zmin = std::min(zmin, v);
      zmax = std::max(zmax, v);
    }
  }
}

void plot3d_extent(float x1, float y1, float x2, float y2, float window_width,
                   float window_height, float& w, float& h) {
  // The ratio of drawn height to drawn width. A region 2 wide and 1 high in a square window gives
  // r = 0.5, hence w = 447.2 and h = 223.6, whose diagonal is 500. The region's width and both
  // window sizes must not be 0.
  const float r = ((y2 - y1) / window_height) / ((x2 - x1) / window_width);
  w = 500.0f / std::sqrt(r * r + 1.0f);
  h = r * w;
}

void plot3d_auto_scale(float zmin, float zmax, float& s0, float& offset) {
  const float l = zmin, m = zmax;
  // First guess: the whole range fills 350 plot units, and an all-zero surface gets scale 0. The
  // branches below replace it for values of one sign, so a constant 5 ends with 350 / 5 = 70.
  if (std::fabs(l - m) > 1.0e-14f) {
    s0 = 350.0f / (m - l);
  } else if (std::fabs(m) < 1.0e-14f) {
    s0 = 0.0f;
  }
  offset = 0.0f;
  if (m > 0.0f) {
    // With no negative values the height is measured from 0 and not from the minimum. For mixed
    // signs the offset follows the middle of the range: -2 to 6 gives a scale of 43.75 and an
    // offset of 4 / 16 = 0.25.
    if (l >= 0.0f) {
      offset = 0.25f;
      s0 = 350.0f / m;
    } else {
      offset = (l + m) / (2.0f * (m - l));
    }
    // A minimum under a tenth of the maximum in size is treated like 0. For -0.5 to 10 the scale
    // 33.3 is reduced to 27.8, and the offset 0.45 is replaced by 0.25.
    if (std::fabs(l / m) < 0.1f) {
      s0 /= 1.2f;
      offset = 0.25f;
    }
  } else if (m < 0.0f && l <= 0.0f) {
    // The mirror case below zero: -7 to -1 gives 350 / 7 / 1.2 = 41.7, measured from 0 by the
    // minimum.
    offset = -0.25f;
    s0 = 350.0f / std::fabs(l) / 1.2f;
  }
}

std::string_view plot3d_file_title(int coord_system, bool ac) {
  static constexpr std::array<std::array<std::string_view, 2>, 3> kTitles = {{
      {"*FIELD VALUES: X,Y(mm),VP(Vs/mm),BX,BY(T),MUE_R,M1,M2(T),J(A/mm2)*",
       "*FIELD VALUES: X,Y(mm),VP_R,VP_I(Vs/mm),BX,BY(T),MUE_R, J_R,J_I(A/mm2)*"},
      {"*FIELD VALUES: R,Z(mm),VP(Vs/mm),BR,BZ(T),MUE_R,MR,MZ(T),J(A/mm2)*",
       "*FIELD VALUES: R,Z(mm),VP_R,VP_I(Vs/mm),BR,BZ(T),MUE_R,J_R,J_I(A/mm2)*"},
      {"*FIELD VALUES:X,Y(mm),VP(Vs/mm),BR,BPHI(T),MUE_R,MR,MPHI(T),J(A/mm2)*",
       "*FIELD VALUES:X,Y(mm),VP_R,VP_I(Vs/mm),BR,BPHI(T),MUE_R, J_R,J_I(A/mm2)*"},
  }};
  // The row is the co-system, clamped to the table, and the column is the harmonic flag.
  return kTitles[static_cast<std::size_t>(std::clamp(coord_system, 0, 2))][ac ? 1 : 0];
}

}  // namespace quelm::calc
