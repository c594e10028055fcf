/*
 * Script calls that work on the region at a point: one gives its superelements a temperature, the
 * other checks mechanical material numbers before it looks the region up. Both use the same lookup
 * and hand its non-zero status back to the caller. The temperature travels through the shared
 * material input, where lua_def_temp stores it and set_se_temperature reads it, so it must be
 * stored before that call.
 */
#include "model/mechload/mech_region_defs.h"

#include <cstdio>
#include <vector>

#include "model/db/db_record_change.h"
#include "model/draw/se_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mech_model_data.h"

namespace quelm::model {

namespace {

// The superelements of the region at the point; the status of the lookup.
int mech_region_at(float x, float y, std::vector<std::int32_t>& keys) {
  int pick_mode = 0, status = 0;
  get_se_at_pos(x, y, 0, pick_mode, keys, status);
  return status;
}

std::string refused_value_text(const char* what, float value) {
  char text[96];
  // Bounded by the buffer size: a longer text is cut, not written past the end.
  std::snprintf(text, sizeof text, "%s (%g)", what, static_cast<double>(value));
  return text;
}

}  // namespace

int lua_def_temp(float x, float y, int colour, float temperature) {
  // Stored ahead of the lookup, so the value stays in the shared input even when no region is
  // found.
  mech_material_input().temperature = temperature;
  std::vector<std::int32_t> keys;
  const int status = mech_region_at(x, y, keys);
  if (status == 0) set_se_temperature(keys, colour);
  return status;
}

void set_se_temperature(std::span<const std::int32_t> superelements, int colour) {
  // Read once, so all superelements of the list get the same value.
  const float temperature = mech_material_input().temperature;
  for (std::int32_t se : superelements) {
    // Keys of zero or below name no superelement to change and are skipped.
    if (se <= 0) continue;
    change_se_me(se, [&](SeMechFields& f) { f.temperature = temperature; });
    draw_se_fill(kByKey, se, colour, 0);
  }
}

int lua_def_mat_mech(float x, float y, int colour, float spec_weight, float e_modul,
                     float poisson, float damping_x, float damping_y, float expansion,
                     std::string& message) {
  message.clear();
  // The tests are written as negated conditions so that a NaN, which fails every comparison, is
  // refused too. Only the first failing value is reported. A Poisson's ratio of 0.5 passes, -1
  // does not.
  if (!(e_modul >= 0.0f)) message = refused_value_text("Young's modulus must not be negative", e_modul);
  else if (!(poisson > -1.0f && poisson <= 0.5f))
    message = refused_value_text("Poisson's ratio must lie above -1 and at most 0.5", poisson);
  else if (!(spec_weight >= 0.0f))
    message = refused_value_text("Specific weight must not be negative", spec_weight);
  // The message doubles as the sign of refusal, which is why it is cleared on entry.
  if (!message.empty()) return kMaterialRefused;

  const MechMaterialInput input = mech_material_input();
  input.density = spec_weight;
  input.e_modul = e_modul;
  input.poisson = poisson;
  input.damping_x = damping_x;
  input.damping_y = damping_y;
  input.expansion = expansion;
  std::vector<std::int32_t> keys;
  int status = mech_region_at(x, y, keys);
  if (status != 0) return status;
  float rlength = 0.0f, area = 0.0f;
  set_se_mech_values(keys, colour, rlength, area);
  return kRegionDefOk;
}

}  // namespace quelm::model
