/*
 * Applies one set of magnet data to the whole model in two passes over the superelements. The
 * first pass only reads the element table to find the largest magnetisation magnitude; the second
 * writes the new values and redraws each magnet it treats. The passes cannot be merged, because
 * the scale factor needs the maximum of the unchanged magnetisations. Both reach the elements
 * through the linked list in the superelement pool, and the stored results are dropped once at the
 * end.
 */
#include "calc/eval/pm_properties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/magstat/result_reset.h"
#include "model/materials/magnet_defaults.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"

namespace quelm::calc {

namespace {

// The elements of a superelement in list order.
std::vector<std::int32_t> se_elements(int se) {
  std::vector<std::int32_t> elements;
  const model::ModelDb& d = model::db();
  int steps = 0;
  // The walk ends at a link outside 1 to the pool capacity, and after as many steps as the pool
  // has cells, so a list linked into a ring cannot loop forever.
  for (int cell = d.se_table.elpntr[static_cast<std::size_t>(se)];
       cell > 0 && cell <= d.se_el_pool.capacity && ++steps <= d.se_el_pool.capacity;
       cell = d.se_el_pool.link[static_cast<std::size_t>(cell)])
    elements.push_back(d.se_el_pool.value[static_cast<std::size_t>(cell)]);
  return elements;
}

bool magnetised(int element) {
  const model::EleTable& t = model::db().ele_table;
  // An element not in use counts as not magnetised, whatever its old table values are.
  if (!t.in_use(element)) return false;
  const auto u = static_cast<std::size_t>(element);
  return t.mag_1[u] != 0.0f || t.mag_2[u] != 0.0f;
}

}  // namespace

void set_pm_properties(float remanence, float rel_perm, int /*direction_mode*/, float /*angle*/,
                       float conductivity, float rel_length, int& status) {
  status = 0;
  model::ModelDb& d = model::db();
  model::EleTable& ele = d.ele_table;
  model::SeTable& se_table = d.se_table;

  // The largest magnetisation magnitude of the model, superelements with a curve included.
  double m_max = 0.0;
  for (int se = 1; se <= se_table.hwm; ++se) {
    if (!se_table.in_use(se)) continue;
    for (int e : se_elements(se)) {
      if (!magnetised(e)) continue;
      const auto u = static_cast<std::size_t>(e);
      m_max = std::max(m_max, std::hypot(static_cast<double>(ele.mag_1[u]),
                                         static_cast<double>(ele.mag_2[u])));
    }
  }

  CtrlWordBlock& words = control().ctrl_word_block;
  model::MagnetDefaults& defaults = *state().model.magnet;
  for (int se = 1; se <= se_table.hwm; ++se) {
    if (!se_table.in_use(se)) continue;
    const auto s = static_cast<std::size_t>(se);
    if (se_table.mcv_typ[s] != 0) continue;
    const std::vector<std::int32_t> elements = se_elements(se);
    // One magnetised element is enough to make the superelement a magnet; the steps below then
    // treat all its elements in use.
    if (std::none_of(elements.begin(), elements.end(), magnetised)) continue;
    if (conductivity > 0.0f) {
      se_table.conduc[s] = conductivity;
      words.set_real(kWordMagnCond, -conductivity);
    }
    if (rel_length > 0.0f) se_table.rlength[s] = rel_length;
    if (remanence >= 0.0f) {
      defaults.remanence = remanence;
      // With a largest magnitude of 1.0 and a remanence of 1.2 the factor is 1.2, so an element
      // with (0, 0.5) gets (0, 0.6). A remanence of 0 clears the magnetisation, and a later call
      // no longer finds this superelement as a magnet.
      if (m_max > 0.0) {
        // The scaled components are rounded once into the element table.
        const double factor = remanence / m_max;
        for (int e : elements) {
          if (!ele.in_use(e)) continue;
          const auto u = static_cast<std::size_t>(e);
          ele.mag_1[u] = static_cast<float>(ele.mag_1[u] * factor);
          ele.mag_2[u] = static_cast<float>(ele.mag_2[u] * factor);
        }
      }
    }
    if (rel_perm > 0.0f) {
      words.set_real(model::kWordMagnetPerm, rel_perm);
      words.set_real(model::kWordMinMagnetReluc, 1.0f / rel_perm);
      for (int e : elements) {
        if (!ele.in_use(e)) continue;
        const auto u = static_cast<std::size_t>(e);
        ele.reluc_1[u] = 1.0f / rel_perm;
        ele.reluc_2[u] = 1.0f / rel_perm;
      }
    }
    model::draw_se_hatch(se);
    model::draw_ele_vectors(se);
  }
  // Depends on the arguments alone, so the results are also reset when no superelement qualified
  // as a magnet.
  if (remanence >= 0.0f || rel_perm > 0.0f || rel_length > 0.0f) lua_clear_fe_results();
}

}  // namespace quelm::calc
