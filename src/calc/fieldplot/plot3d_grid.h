// The values of the 3-D surface plot: a field quantity of the solved model on a regular grid
// over a rectangle, optionally written as a text table (the grid file, extension "3DR"), and
// the scaling of the surface from the values' range.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::calc {

inline constexpr int kPlot3dQuantityCount = 15;
inline constexpr int kPlot3dGridQuantities = 13;  // 1 .. 13 on the grid; 14, 15 on the edges
inline constexpr int kPlot3dQuantityTextLength = 20;
inline constexpr std::string_view kPlot3dGridExtension = "3DR";

// The 20-character text of quantity 1 .. 15 (the mask's choice list and the grid file's line).
std::string_view plot3d_quantity_text(int quantity);

// `plot3d_grid_coords`: x(i) = x1 + (i - 1) (x2 - x1) / (ni - 1), y(j) likewise; a count of 1
// gives the first coordinate only, a count below 1 none.
void plot3d_grid_coords(std::vector<float>& xs, std::vector<float>& ys, int ni, int nj, float x1,
                        float y1, float x2, float y2);

// `get_3values`: z(i, j) (at (j - 1) * 300 + i - 1) of the quantity (1 .. 13) at the grid points
// of the region, 0 outside the mesh; each point is given to the element found slightly inside
// the region from it. `error` is 1 when no grid point lay in an element, else 0. With
// `unit` > 0 the grid file is written there (the result-file header already written), with
// the quantity's text. Counts are taken at most 300.
void get_3values(std::span<float> z, int ni, int nj, float x1, float y1, float x2, float y2,
                 int quantity, int& error, int unit);

// `plot3d_grid_minmax`: the smallest and largest of the ni x nj values (1e30 and -1e30 when
// there are none).
void plot3d_grid_minmax(int ni, int nj, std::span<const float> z, float& zmin, float& zmax);

// `plot3d_extent`: width and height (plot units, diagonal 500) of the region as it is drawn in
// a window of the given width and height.
void plot3d_extent(float x1, float y1, float x2, float y2, float window_width,
                   float window_height, float& w, float& h);

// The automatic height scale s0 and offset o of a surface with values zmin .. zmax; s0 keeps
// its value when the range is flat but not 0.
void plot3d_auto_scale(float zmin, float zmax, float& s0, float& offset);

// The header line of the grid file by co-system and whether the field is time-harmonic.
std::string_view plot3d_file_title(int coord_system, bool ac);

}  // namespace quelm::calc
