/*
 * Evaluates the flux density of extruded magnet sheets in one z plane and writes the values to a
 * "3DR" file. Grid and path values both pass each point through `pm3d_eval_point` before calling
 * `magnet_field_3d`, so no field is taken exactly on a co-ordinate axis. The path routine collects
 * the magnet sheets itself, while the grid routine is handed them. Co-ordinates stay in metres
 * until the path abscissa is stored or the grid is written, where they become millimetres or
 * degrees. In the file, the head comes after opening and before the values.
 */
#include "calc/pmsim/pm_field_3d_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace pm_field_3d_values {
namespace {

constexpr std::string_view kFileType = "3DR";

}  // namespace
}  // namespace pm_field_3d_values

void pm3d_correct_params(model::TplPar& par) {
  // A count such as 0.3 passes the first test but rounds to 0, so the inner maximum lifts it to 1.
  for (std::size_t i : {std::size_t{9}, std::size_t{10}}) {
    float& n = par[i];
    if (n <= 1.0e-5f) n = 1.0f;
    else if (n > 100.0f) n = 100.0f;
    else n = static_cast<float>(std::max(std::lround(n), 1L));
  }
  if (par[3] < 1.0f && par[4] < 1.0f && par[5] < 1.0f) par[3] = 1.0f;
}

void pm3d_eval_point(float x, float y, float& ex, float& ey) {
  ex = x;
  ey = y;
  const double c = std::atan2(static_cast<double>(y), static_cast<double>(x));
  const double r = std::hypot(static_cast<double>(x), static_cast<double>(y));
  // A fixed angle is needed here because scaling an angle of 0 would leave the point on the axis.
  // Points just below the axis also move to +0.01 rad, and the origin stays put since its radius
  // is 0.
  if (std::fabs(c) < 0.01) {
    ex = static_cast<float>(r * std::cos(0.01));
    ey = static_cast<float>(r * std::sin(0.01));
  } else if (std::fabs(std::fabs(c) - kPiDouble / 2) < 0.01 ||
             std::fabs(std::fabs(c) - kPiDouble) < 0.01) {
    // The radius is kept and the sign of the angle survives: pi/2 (1.5708) becomes 1.5394, and
    // -pi/2 becomes -1.5394.
    ex = static_cast<float>(r * std::cos(0.98 * c));
    ey = static_cast<float>(r * std::sin(0.98 * c));
  }
}

Field3d pm3d_field_at(const MagnetSheets& sheets, float x, float y, double z, double h) {
  float ex = 0.0f, ey = 0.0f;
  pm3d_eval_point(x, y, ex, ey);
  return magnet_field_3d(sheets, ex, ey, z, h);
}

std::vector<float> pm3d_grid_axis(float v1, float v2, int n) {
  // From 10 to 10.5 gives the single value 10.25, whatever n is; from 0 to 10 in 5 points gives 0,
  // 2.5, 5, 7.5, 10. Returning early for n = 1 also keeps the step's divisor n - 1 from being 0.
  if (n <= 1 || !(v2 > 1.1f * v1)) return {0.5f * (v1 + v2)};
  std::vector<float> out(static_cast<std::size_t>(n));
  const float step = (v2 - v1) / static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = v1 + static_cast<float>(i) * step;
  return out;
}

Pm3dGrid pm3d_grid_values(const MagnetSheets& sheets, std::span<const float> xs,
                          std::span<const float> ys, double z, double h) {
  // One column exists per x from the start, so column i belongs to xs[i] even when all its points
  // are left out.
  Pm3dGrid grid(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    for (float y : ys) {
      const Field3d b = pm3d_field_at(sheets, xs[i], y, z, h);
      if (b.bx == 0.0 && b.by == 0.0 && b.bz == 0.0) continue;
      // The picked co-ordinates are stored, not the slightly turned ones at which the field was
      // taken.
      grid[i].push_back({xs[i], y, static_cast<float>(b.bx), static_cast<float>(b.by),
                         static_cast<float>(b.bz)});
    }
  }
  return grid;
}

Pm3dPath pm3d_path_values(std::span<const float> xs, std::span<const float> ys, int picks,
                          int count, double z, double h) {
  Pm3dPath p;
  const int n = static_cast<int>(std::min(xs.size(), ys.size()));
  if (n < 2) return p;
  const MagnetSheets sheets = collect_magnet_sheets();
  // Appends to the four vectors together, so they keep equal length. At the limit it sets `cut`
  // and returns false, on which both callers stop and hand back the points gathered so far.
  auto store = [&](float first, float second, float bz, float coord) {
    if (static_cast<int>(p.coord.size()) >= kPm3dMaxPoints) {
      p.cut = true;
      return false;
    }
    p.first.push_back(first);
    p.second.push_back(second);
    p.bz.push_back(bz);
    p.coord.push_back(coord);
    return true;
  };
  // With 3 picks, 3 points and a count of 20 the path is straight (3 < 6); with 40 points, or a
  // count of 1, it is treated as an arc.
  p.arc = !(n < 2 * picks && count > 1);
  if (!p.arc) {
    // For 3 points and a count of 800 this gives 500 per segment. The lower bound of 2 keeps the
    // divisor k - 1 below from becoming 0.
    const int k = std::max(std::min(count, static_cast<int>(std::lround(1000.0 / (n - 1)))), 2);
    double walked = 0.0;
    bool first_point = true;
    for (int s = 0; s + 1 < n; ++s) {
      const auto a = static_cast<std::size_t>(s), b = a + 1;
      const double dx = static_cast<double>(xs[b]) - xs[a], dy = static_cast<double>(ys[b]) - ys[a];
      const double len = std::hypot(dx, dy);
      if (len <= 1.0e-9) continue;
      // Later segments skip their start, which is the end point already stored by the one before:
      // two segments with k = 3 give 3 + 2 = 5 points. A degenerate segment leaves the flag as it
      // was.
      for (int i = first_point ? 0 : 1; i < k; ++i) {
        const double t = static_cast<double>(i) / (k - 1);
        const auto x = static_cast<float>(xs[a] + t * dx), y = static_cast<float>(ys[a] + t * dy);
        float ex = 0.0f, ey = 0.0f;
        pm3d_eval_point(x, y, ex, ey);
        const Field3d f = magnet_field_3d(sheets, ex, ey, z, h);
        if (!store(static_cast<float>(f.bx), static_cast<float>(f.by), static_cast<float>(f.bz),
                   static_cast<float>(1000.0 * (walked + t * len))))
          return p;
      }
      first_point = false;
      walked += len;
    }
    return p;
  }
  for (int i = 0; i < n; i += 3) {
    const bool last = i + 3 >= n;
    // For n = 8 the points taken are 0, 3, 6 and 7; for n = 7 they are 0, 3 and 6, the -1 marking
    // an unused slot so that the last point is not stored twice.
    for (int j : last && i != n - 1 ? std::array<int, 2>{i, n - 1} : std::array<int, 2>{i, -1}) {
      if (j < 0) continue;
      const auto at = static_cast<std::size_t>(j);
      float ex = 0.0f, ey = 0.0f;
      pm3d_eval_point(xs[at], ys[at], ex, ey);
      const Field3d f = magnet_field_3d(sheets, ex, ey, z, h);
      // The angle comes from the turned point, so the components and the abscissa belong to the
      // place where the field was evaluated. At 90 degrees br is By and bphi is -Bx.
      const double phi = std::atan2(static_cast<double>(ey), static_cast<double>(ex));
      const double br = std::cos(phi) * f.bx + std::sin(phi) * f.by;
      const double bphi = std::cos(phi) * f.by - std::sin(phi) * f.bx;
      if (!store(static_cast<float>(br), static_cast<float>(bphi), static_cast<float>(f.bz),
                 static_cast<float>(phi * kRadToDeg)))
        return p;
    }
  }
  p.radius_mm = static_cast<float>(
      1000.0 * std::hypot(static_cast<double>(xs[static_cast<std::size_t>(n - 1)]),
                          static_cast<double>(ys[static_cast<std::size_t>(n - 1)])));
  return p;
}

int open_pm3d_file(std::string_view title) {
  int unit = 0, flag = 1;
  std::string comment;
  open_file_data(unit, flag, comment, 0,
                 blank_pad(std::string(pm_field_3d_values::kFileType), 14),
                 blank_pad(std::string(title), 80));
  // The unit counts only if the call brought the flag, preset to 1, back as 0.
  return flag == 0 ? unit : 0;
}

void write_pm3d_head(int unit, int nx, int ny, float length_mm, float z_mm, bool path) {
  io::write_fmt(unit, "(A80)", "Number of values in x-dir and in in y-dir");
  io::write_fmt(unit, "(2(I5))", nx, ny);
  io::write_fmt(unit, "(A80)", "3-D Field: Magnet length [mm]:");
  io::write_fmt(unit, "(6(G11.4,3X))", length_mm);
  io::write_fmt(unit, "(A80)", "Z-Plane [mm]:");
  // The two layouts differ in the format of z and in the blank lines before the values: two for a
  // path, one for a grid.
  if (path) {
    io::write_fmt(unit, "(6(G11.4,3X))", z_mm);
    io::write_fmt(unit, "(A1)", " ");
    io::write_fmt(unit, "(A1)", " ");
  } else {
    io::write_fmt(unit, "(F7.1)", z_mm);
    io::write_fmt(unit, "(A1)", " ");
  }
}

void write_pm3d_grid_point(int unit, float bx, float by, float bz, float x_mm, float y_mm,
                           float z_mm) {
  io::write_fmt(unit, "(6(G11.4,3X))", bx, by, bz, x_mm, y_mm, z_mm);
}

void write_pm3d_grid(int unit, const Pm3dGrid& grid, float z_mm) {
  for (const std::vector<Pm3dGridPoint>& column : grid) {
    for (const Pm3dGridPoint& p : column)
      write_pm3d_grid_point(unit, p.bx, p.by, p.bz, 1000.0f * p.x, 1000.0f * p.y, z_mm);
    // Written for an empty column too, so the number of column separators still matches the number
    // of x values.
    io::write_fmt(unit, "(A1)", " ");
  }
}

void write_pm3d_path(int unit, const Pm3dPath& path) {
  for (std::size_t i = 0; i < path.coord.size(); ++i)
    io::write_fmt(unit, "(4(G11.4,3X))", path.first[i], path.second[i], path.bz[i], path.coord[i]);
}

}  // namespace quelm::calc
