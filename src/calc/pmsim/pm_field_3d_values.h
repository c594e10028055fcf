// The values and the result file of the macro "3D-Ber": the flux density of the model's magnets
// extruded to a finite axial length (`magnet_field_3d`) in an observer plane z = const, on the
// points of a grid or along a path, and the "3DR" file that holds them. The menu's part (the
// picks, the diagrams, the vectors and the questions) is ui/pmmotor/pm_field_3d_macro.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "calc/pmsim/calc_pm_field_3d.h"
#include "model/templates/template_args.h"

namespace quelm::calc {

inline constexpr int kPm3dMaxPoints = 1000;

// The mask's counts par(10), par(11): at or below 1e-5 one, above 100 a hundred, else rounded
// (written back); no mode chosen (par(4..6) below 1) chooses the grid.
void pm3d_correct_params(model::TplPar& par);

// The point at which a picked (x, y) is evaluated: within 0.01 rad of the x axis the point at
// 0.01 rad of its radius, within 0.01 rad of the y axis or the negative x axis the point at
// 0.98 of its angle (off the symmetry lines of the charge sheets).
void pm3d_eval_point(float x, float y, float& ex, float& ey);

// The field at a picked (x, y) in the plane z of magnets of half length h (metres), evaluated
// at `pm3d_eval_point`.
Field3d pm3d_field_at(const MagnetSheets& sheets, float x, float y, double z, double h);

// The values of one grid axis from v1 to v2 in n points; when v2 <= 1.1 v1, or n is 1, the
// single value in the middle.
std::vector<float> pm3d_grid_axis(float v1, float v2, int n);

// The grid of the grid mode: for every x of `xs` (a column) the points of `ys` that have a
// field (a point without any field is left out; Bx alone is 0 on a symmetry line).
struct Pm3dGridPoint {
  float x = 0.0f, y = 0.0f;  // metres
  float bx = 0.0f, by = 0.0f, bz = 0.0f;
};
using Pm3dGrid = std::vector<std::vector<Pm3dGridPoint>>;
Pm3dGrid pm3d_grid_values(const MagnetSheets& sheets, std::span<const float> xs,
                          std::span<const float> ys, double z, double h);

// The path of the path mode: the picked polyline xs, ys (metres) from `picks` picks. A
// straight path (fewer points than twice the picks and a count above 1) is sampled by segment,
// min(count, 1000 / (points - 1)) points each from its start to its end (a degenerate segment
// adds none), the abscissa the length walked in mm; otherwise (an arc) every third point and
// the last one, with the radial, tangential and axial components and the angle in degrees.
struct Pm3dPath {
  bool arc = false;
  std::vector<float> first, second, bz, coord;
  float radius_mm = 0.0f;  // of the last point, for the arc's title
  bool cut = false;        // more than 1000 points were asked for
};
Pm3dPath pm3d_path_values(std::span<const float> xs, std::span<const float> ys, int picks,
                          int count, double z, double h);

// The "3DR" result file opened through `open_file_data` with the title of its values; 0 when
// none was opened.
[[nodiscard]] int open_pm3d_file(std::string_view title);

// The lines of the "3DR" file after its header: the counts, magnet length and plane, and the
// values (grid lines: Bx, By, Bz, x, y, z in mm, a blank line after every column; path lines:
// two components, Bz, abscissa).
void write_pm3d_head(int unit, int nx, int ny, float length_mm, float z_mm, bool path);
void write_pm3d_grid_point(int unit, float bx, float by, float bz, float x_mm, float y_mm,
                           float z_mm);
void write_pm3d_grid(int unit, const Pm3dGrid& grid, float z_mm);
void write_pm3d_path(int unit, const Pm3dPath& path);

}  // namespace quelm::calc
