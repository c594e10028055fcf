/*
 * Puts a given current into one region of the model by writing current densities into its
 * superelements, and holds the inductance matrix with the sub-winding table. A winding is broken
 * down into its subregions and these into superelements, while the other kinds reach the density
 * step directly. Densities are overwritten, not added, and other regions keep theirs, so exciting
 * one region alone needs clear_se_currents first.
 */
#include "calc/eval/smx_matrix.h"

#include <cstdlib>

#include "base/zeroed_column.h"
#include "base/program_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace {

// The superelements carry `re`, `im` (A) spread over their joint area as one
// current density.
void spread_current(const std::vector<std::int32_t>& superelements, float re, float im) {
  if (superelements.empty()) return;
  const float area = model::calc_se_list_area(superelements);
  // With 100 A over an area of 50, each superelement gets a density of 2, whatever its own size.
  const float d_re = area > 0.0f ? re / area : 0.0f;
  const float d_im = area > 0.0f ? im / area : 0.0f;
  for (std::int32_t se : superelements) {
    model::change_se(std::abs(se), [&](model::SeFields& f) {
      f.curd_re = d_re;
      f.curd_im = d_im;
    });
  }
}

}  // namespace

// The last cell, at(500, 500), is index 499 * 500 + 499 = 249999, the end of the 250000 floats
// reserved here.
SmxState::SmxState()
    : matrix(zeroed_column<float>(static_cast<std::size_t>(kMaxSubWindings) * kMaxSubWindings)) {}

SmxState& smx() {
  auto& records = state().calc.smx;
  if (!records) records = std::make_unique<SmxState>();
  return *records;
}

void clear_se_currents() {
  const model::SeTable& t = model::db().se_table;
  for (int se = 1; se <= t.hwm; ++se) {
    if (!t.in_use(se)) continue;
    model::change_se(se, [](model::SeFields& f) { f.curd_re = f.curd_im = 0.0f; });
  }
}

void set_region_current(float cur_re, float cur_im, int kind, int key, float factor) {
  std::vector<std::int32_t> superelements;
  if (kind == 7) {
    std::vector<std::int32_t> subregions;
    if (model::get_wb_sr(key, subregions) <= 0) return;
    // The sign in the list only has to be stripped for the lookup; the current direction comes
    // from the subregion's curdir.
    for (std::int32_t signed_sr : subregions) {
      int sr = std::abs(signed_sr);
      model::SrFields s;
      model::read_sr(model::kByKey, sr, s);
      const float d = static_cast<float>(s.curdir);
      sr = std::abs(signed_sr);
      model::get_sr_se(model::kByKey, sr, superelements);
      // A winding of individual turns (a factor below 0.001) carries it with each coil side's own.
      const float n = model::coil_side_turns(factor, s.nturns);
      // With 2 A, 10 turns and direction -1, this coil side carries -20 A over its own area.
      spread_current(superelements, cur_re * n * d, cur_im * n * d);
    }
  } else if (kind == 6) {
    int sr = key;
    model::get_sr_se(model::kByKey, sr, superelements);
    spread_current(superelements, cur_re * factor, cur_im * factor);
  } else if (kind == 5) {
    if (!model::db().se_table.in_use(key)) return;
    spread_current({key}, cur_re * factor, cur_im * factor);
  }
}

}  // namespace quelm::calc
