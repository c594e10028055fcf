// The results of the geometry stage's measurements repeated as one row in the text bar of the
// graphics window beside the drawing: a point's coordinates, a distance and the angle between
// two lines.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quelm::ui {

// The cells of the rows (labels and values alternating, each 255 characters): the angle in
// degrees, the distance in mm, the point as x, y, r (mm) and phi (degrees) shown by the
// coordinate system (0 x-y, 1 r-z, 2 r-phi from r and phi).
std::vector<std::string> angle_info_cells(float angle);
std::vector<std::string> distance_info_cells(float distance);
std::vector<std::string> point_info_cells(const std::array<float, 4>& point, int coord_system);

// Each draws its row (show > 0) or removes the bar (show <= 0); the segment "SCRATCH" is open
// afterwards, so that transient markers go into it.
void show_angle_info(float angle, int show);
void show_distance_info(float distance, int show);
void show_point_info(const std::array<float, 4>& point, int show);

// The names under which the geometry stage's measurements call them.
inline void show_angle_gr(float angle, int show) { show_angle_info(angle, show); }
inline void show_distance_gr(float distance, int show) { show_distance_info(distance, show); }
inline void show_point_coords_gr(const std::array<float, 4>& point, int show) {
  show_point_info(point, show);
}

}  // namespace quelm::ui
