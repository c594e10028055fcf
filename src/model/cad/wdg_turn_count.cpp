#include "model/cad/wdg_turn_count.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/draw_primitives.h"
#include "model/windings/coil_centres.h"

namespace quelm::model {

namespace turn_count_detail {

constexpr int kMarkColour = 1;
constexpr int kMarkSymbol = 3;
constexpr float kSameRadius = 0.01f;  // coil sides within 1 % of the outermost share a radius
constexpr float kBelowInner = 0.99f;  // the divide just inside coil sides on one radius

// The coil sides of every winding that hold superelements: a coil side without one has no
// position.
std::vector<ModelCoilSide> placed_coil_sides() {
  std::vector<ModelCoilSide> sides = model_coil_sides();
  std::vector<ModelCoilSide> placed;
  placed.reserve(sides.size());
  for (const ModelCoilSide& c : sides) {
    std::vector<std::int32_t> superelements;
    int sr = c.srkey;
    if (get_sr_se(kByKey, sr, superelements) > 0) placed.push_back(c);
  }
  return placed;
}

}  // namespace turn_count_detail

void count_wdg_turns(int polar, float& radius, int& turns, int& error) {
  namespace d = turn_count_detail;
  turns = 0;
  error = 0;
  if (get_numwb() <= 0) {
    error = kTurnCountNoWindings;
    return;
  }
  const std::vector<ModelCoilSide> sides = d::placed_coil_sides();
  if (sides.empty()) return;
  float smallest = 1e20f;
  float largest = 0.0f;
  double sum = 0.0;
  for (const ModelCoilSide& c : sides) {
    if (c.r < smallest) smallest = c.r;
    if (c.r > largest) largest = c.r;
    sum += c.r;
  }
  bool outer = radius > 0.0f;
  if (smallest < radius || radius == 0.0f) {
    // Coil sides on one radius (a stator alone) lie on their mean, where rounding would decide
    // which are beyond it: the divide goes just inside them, so that all are taken.
    const bool one_radius = largest - smallest <= d::kSameRadius * largest;
    radius = one_radius ? d::kBelowInner * smallest
                        : static_cast<float>(sum / static_cast<double>(sides.size()));
    outer = true;
  }
  if (polar == 0) return;

  // Selected coil sides, and per selected winding (in the order found) its column.
  struct Cell {
    std::size_t column;
    float turns;
  };
  std::vector<Cell> rows;
  std::vector<std::int32_t> columns;
  const float divide = std::fabs(radius);
  for (std::size_t i = 0; i < sides.size();) {
    const std::int32_t wb = sides[i].wbkey;
    bool any = false;
    for (; i < sides.size() && sides[i].wbkey == wb; ++i) {
      const ModelCoilSide& c = sides[i];
      if (!(outer ? c.r > divide : c.r < divide)) continue;
      draw_symbol(c.x, c.y, d::kMarkColour, d::kMarkSymbol);
      rows.push_back({columns.size(), c.turns});
      any = true;
    }
    if (any) columns.push_back(wb);
  }
  if (rows.size() > static_cast<std::size_t>(kTurnCountMaxSides) ||
      columns.size() > static_cast<std::size_t>(kTurnCountMaxWindings)) {
    error = kTurnCountTooMany;
    return;
  }
  for (const Cell& c : rows) {
    if (c.column != 0 || c.turns <= 0.0f) continue;
    const int whole = static_cast<int>(c.turns);
    if (whole == 0) continue;
    turns = whole;
    break;
  }
  if (columns.size() < 2) return;
  for (const Cell& c : rows) {
    if (c.column == 0 || c.turns <= 0.0f) continue;
    if (c.turns != static_cast<float>(turns)) {
      error = kTurnCountUnequal;
      return;
    }
  }
}

}  // namespace quelm::model
