/*
 * Changes one group of material attributes on the superelements under a point. The setters keep
 * their inputs in a `change` callback and pass it to one shared loop, which reads each record by
 * key, applies the change, writes it back and redraws it. Work outside the record, such as element
 * reluctivities or the fill factor, goes into the `after` callback, which runs once the record is
 * written. `colour` is both input and output, and ends as the colour of the last superelement
 * handled.
 */
#include "model/materials/material_setters.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/materials/material_assignment.h"
#include "model/materials/se_material.h"

namespace quelm::model {

namespace {

constexpr float kMinLength = 1e-6f;

int fail(std::string_view text, std::string& message, std::size_t length) {
  message = std::string(text.substr(0, std::min(text.size(), length)));
  return 1;
}

// The common frame: the superelements under the point, each read, changed by `change`,
// rewritten and redrawn; `after` runs on each rewritten superelement.
int set_at_point(float x, float y, int& colour, std::string& message, std::size_t length,
                 const std::function<void(SeFields&)>& change,
                 const std::function<void(int)>& after = {}) {
  message.clear();
  std::vector<std::int32_t> keys;
  int mode = kPickSubregion, status = 0;
  get_se_at_pos(x, y, 0, mode, keys, status);
  if (keys.empty()) return fail(kNoSeAtPointerMsg, message, length);
  for (std::int32_t k : keys) {
    int se = k;
    SeFields f;
    read_se(kByKey, se, f);
    // A key that reads back as 0 ends the loop at once; superelements handled before it stay
    // changed.
    if (se == 0) return fail(kNoValidSeKey, message, length);
    change(f);
    rewr_se(se, f);
    if (after) after(se);
    colour = f.col;
    redraw_se_material(se, f.col);
  }
  return 0;
}

}  // namespace

int lua_set_mat_perm(float x, float y, int& colour, float muer1, float muer2, std::string& message,
                     std::size_t length) {
  // The negated comparisons also refuse NaN, which a test for `<= 0` would let through.
  if (!(muer1 > 0.0f) || !(muer2 > 0.0f)) {
    return fail(kBadPermeabilityMsg, message, length);
  }
  // The loop assigns `colour` after each superelement, so the input is copied first. With 0 passed
  // in and superelements of colours 3 and 5, testing the reference itself would find 3 at the
  // second one and recolour it.
  const int new_colour = colour;
  return set_at_point(
      x, y, colour, message, length,
      [&](SeFields& f) {
        if (new_colour != 0) f.col = new_colour;
      },
      [&](int se) { set_se_reluctivity(se, 1.0f / muer1, 1.0f / muer2); });
}

int lua_set_mat_velo(float x, float y, int& colour, int vel_sys, float velo_1, float velo_2,
                     std::string& message, std::size_t length) {
  const int new_colour = colour;
  const int system = vel_sys < 0 ? control().coord_system : vel_sys;
  return set_at_point(x, y, colour, message, length, [&](SeFields& f) {
    if (new_colour != 0) f.col = new_colour;
    f.vel_sys = system;
    f.velo_1 = velo_1;
    f.velo_2 = velo_2;
  });
}

int lua_set_mat_cond(float x, float y, int& colour, float conductivity, float rlength,
                     std::string& message, std::size_t length) {
  const int new_colour = colour;
  return set_at_point(
      x, y, colour, message, length,
      [&](SeFields& f) {
        if (new_colour >= 0) f.col = new_colour;
        f.conduc = conductivity;
        if (rlength > kMinLength) f.rlength = rlength;
      },
      [](int se) { change_se_me(se, [](SeMechFields& me) { me.fill_factor = 1.0f; }); });
}

}  // namespace quelm::model
