// The two passes of a DXF import over one drawing: `read_dxf` (units from the header, then
// LINE, POLYLINE, CIRCLE, ARC and POINT of the chosen layers) and `read_dxf_poly` (the light
// polylines, known by their subclass marker). Both append to `cad_primitive_table` in metres
// and radians and widen the statistics the import driver needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/cad/dxf_groups.h"

namespace quelm::model {

// A drawing's table is full: the import is refused (the message names the table).
inline constexpr int kCadTableFull = 8010;

// Unit flags of a drawing.
inline constexpr int kCadInch = 1;
inline constexpr int kCadMillimetre = 2;
inline constexpr int kCadMetre = 3;
inline constexpr int kCadCentimetre = 4;

// The layer list of one import: names as read (cleaned, underscores kept) and their flags
// (non-zero = chosen). An empty list reads every layer.
struct DxfLayerList {
  std::vector<std::string> names;
  std::vector<int> flags;
};

// Accumulators of the readers, never reset by them: the callers start the minima at 1e20 and
// the maxima at -1e20.
struct DxfStats {
  float rmin = 1e20f, rmax = -1e20f;    // smallest positive and largest circle or arc radius
  float cx = 0, cy = 0;                 // centre of the largest circle
  float smin = 1e20f, smax = -1e20f;    // shortest and longest segment
  float xmax = -1e20f, xmin = 1e20f, ymax = -1e20f, ymin = 1e20f;
  void widen(float x, float y);
};

// A length of the drawing in metres for the unit flag (an inch is 2.54005 cm; flag 3 and
// unknown flags leave the number as it is).
float cad_unit_length(float value, int unit_flag);

// 1 when the layer is chosen: no list, or a name of the list with a non-zero flag that equals
// the layer (trailing blanks aside).
int dxf_layer_selected(std::string_view layer, const DxfLayerList& layers);

// The first pass. Status 0, 1 when the file ended inside an entity, 8002 with the line shown
// in `error_line` and its number in `counter`, 8010 when a table is full (its message shown).
// `unit_flag` takes the header's $LUNITS when there is one.
void read_dxf(DxfFile& file, int& counter, std::string& error_line, const DxfLayerList& layers,
              int& status, int& unit_flag, DxfStats& stats);

// The second pass: every LWPOLYLINE (subclass marker "AcDbPoly...") of a chosen layer from the
// first ENTITIES or BLOCKS section on, its segments straight, a closing side when group 70 has
// bit 1. Statuses as read_dxf.
void read_dxf_poly(DxfFile& file, int& counter, std::string& error_line,
                   const DxfLayerList& layers, int& status, int unit_flag, DxfStats& stats);

}  // namespace quelm::model
