/*
 * Formats a measured angle, distance or point as a row of label and value cells and draws or
 * clears that row in the text bar. The cell builders only make text; the show functions pass their
 * cells to show_row, which does the drawing and leaves the scratch segment open.
 */
#include "ui/geometry_measure_rows.h"

#include <string_view>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"

namespace quelm::ui {

namespace {

constexpr int kFillColour = 7;
constexpr int kDrawMode = 1;
constexpr int kClearMode = 0;

std::string label(std::string_view text) { return blank_pad(text, model::kNumberTextLength); }

void show_row(const std::vector<std::string>& cells, int show) {
  // Labels take colour 1 and values colour 8. The five entries fit the longest row, that of a
  // point; a longer row would need more entries.
  static constexpr int kColours[] = {1, 8, 1, 8, 1};
  const int n = static_cast<int>(cells.size());
  // The open segment is closed first, so that the text row does not become part of it.
  grf::g_close_segment();
  if (show > 0) {
    model::text_table(cells, n, kFillColour, kColours, kDrawMode);
    grf::g_flush();
  } else {
    model::text_table(cells, n, kFillColour, kColours, kClearMode);
  }
  grf::scratch_segment(1);
}

}  // namespace

std::vector<std::string> angle_info_cells(float angle) {
  return {label(" Angle L1/L2 ="), model::print_zahl(angle), label(" [Degree];")};
}

std::vector<std::string> distance_info_cells(float distance) {
  return {label(" Distance ="), model::print_zahl(distance), label("[mm];")};
}

std::vector<std::string> point_info_cells(const std::array<float, 4>& point, int coord_system) {
  // Polar models read elements 2 and 3 of the point, the others 0 and 1; a system that is neither
  // polar nor r-z is labelled X and Y.
  if (coord_system == kCoordPolar)
    return {label(" R ="), model::print_zahl(point[2]), label("[mm];  phi ="),
            model::print_zahl(point[3]), label("[degr]")};
  const bool rz = coord_system == kCoordRz;
  return {label(rz ? " R =" : " X ="), model::print_zahl(point[0]),
          label(rz ? "[mm];  Z =" : "[mm];  Y ="), model::print_zahl(point[1]), label("[mm]")};
}

void show_angle_info(float angle, int show) { show_row(angle_info_cells(angle), show); }

void show_distance_info(float distance, int show) {
  show_row(distance_info_cells(distance), show);
}

void show_point_info(const std::array<float, 4>& point, int show) {
  show_row(point_info_cells(point, control().coord_system), show);
}

}  // namespace quelm::ui
