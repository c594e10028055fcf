// The primitives of one DXF import (`cad_primitive_table`) and its marker points
// (`dxf_marker_points`): what the readers found, in metres and radians, in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

inline constexpr std::size_t kMaxCadLines = 10000;  // per sub-table
inline constexpr std::size_t kMaxCadCircles = 10000;
inline constexpr std::size_t kMaxCadArcs = 10000;
inline constexpr std::size_t kMaxDxfMarkers = 50;
inline constexpr std::size_t kMaxPolyVertices = 20000;  // vertices of one polyline
inline constexpr std::size_t kMaxCadPoints = 20000;     // points of one import

struct CadLine {
  bool operator==(const CadLine&) const = default;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct CadCircle {
  bool operator==(const CadCircle&) const = default;
  float x = 0, y = 0, r = 0;  // r 0: a removed near-duplicate; negative: converted already
};

struct CadArc {
  bool operator==(const CadArc&) const = default;
  float x = 0, y = 0, r = 0;
  float start = 0, end = 0;  // the drawing's angles in radians, as read
};

struct DxfMarker {
  bool operator==(const DxfMarker&) const = default;
  float x = 0, y = 0;
  std::int32_t code = 0;  // the point's z rounded, halves away from zero
};

// The count of the markers lives in word 34 of `ctrl_word_block` (kWordCadMarkers); the list
// here holds exactly that many.
struct CadPrimitiveTable {
  bool operator==(const CadPrimitiveTable&) const = default;
  std::vector<CadLine> lines;
  std::vector<CadCircle> circles;
  std::vector<CadArc> arcs;
  std::vector<DxfMarker> markers;
  // The message of a refused drawing (a table full), empty otherwise.
  std::string refusal;
  void reset() {
    refusal.clear();
    lines.clear();
    circles.clear();
    arcs.clear();
  }
};

// Word of `ctrl_word_block` (from 0) that holds `num_markers`.
inline constexpr std::size_t kWordCadMarkers = 33;

}  // namespace quelm::model
