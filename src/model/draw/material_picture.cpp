#include "model/draw/material_picture.h"

#include <cstdint>
#include <vector>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/draw/field_plot_shapes.h"
#include "model/draw/se_drawing.h"

namespace quelm::model {

namespace {

constexpr int kMarkWidth = 17600;

// What decides the material group of a superelement.
struct Material {
  int key = 0, colour = 0, curve = 0;
  bool iron = false, aniso = false, magnet = false, moving = false, current = false, filled = false;
};

bool same_group(const Material& m, const Material& e) {
  if (!m.iron && !m.magnet)
    return !m.aniso && !e.iron && !e.aniso && !e.magnet && e.moving == m.moving &&
           e.current == m.current && e.curve == m.curve;
  if (m.iron && !m.magnet) return e.iron && e.curve == m.curve;
  return !m.current && e.magnet && e.iron == m.iron && e.aniso == m.aniso && e.moving == m.moving &&
         e.curve == m.curve && e.colour == m.colour;
}

}  // namespace

void draw_materials() {
  if (grf::view().graphics_on == 0) return;
  grf::g_color(grf::se_outline_colour());
  const int count = get_numse();
  if (count == 0) return;
  std::vector<Material> seen;
  std::vector<std::int32_t> keys, groups;
  int group_count = 0;
  int key = 0;
  for (int i = 0; i < count; ++i) {
    SeFields s;
    read_se(i == 0 ? kFirstRecord : kNextRecord, key, s);
    if (key <= 0) break;
    Material m;
    m.key = key;
    m.colour = s.col;
    m.curve = s.mcv_typ;
    m.moving = s.velo_1 != 0.0f || s.velo_2 != 0.0f;
    m.current = s.curd_re != 0.0f || s.curd_im != 0.0f;
    std::vector<std::int32_t> elements;
    int se = key;
    get_se_ele(kByKey, se, elements);
    int group = 0;
    if (!elements.empty()) {
      EleFields f;
      int e = elements.front();
      read_ele_sign(kByKey, e, f);
      if (f.sekey > 0) {
        m.iron = f.reluc_1 != 1.0f;
        m.aniso = f.reluc_2 != 1.0f;
        m.magnet = f.mag_1 != 0.0f || f.mag_2 != 0.0f;
        m.filled = true;
        for (std::size_t j = 0; j < seen.size() && group == 0; ++j)
          if (seen[j].filled && same_group(m, seen[j])) group = groups[j];
        if (group == 0) group = ++group_count;
        draw_se_fill(kByKey, key, m.colour, 1);
      }
    }
    seen.push_back(m);
    keys.push_back(key);
    groups.push_back(group);
  }
  grf::g_lwidth(0);
  draw_se_group_outline(keys, groups, group_count);
  grf::g_flush();
}

void replace_se_colour(int old_colour, int new_colour) {
  if (old_colour == new_colour) return;
  const int count = get_numse();
  int key = 0;
  for (int i = 0; i < count; ++i) {
    SeFields s;
    read_se(i == 0 ? kFirstRecord : kNextRecord, key, s);
    if (key <= 0) break;
    if (s.col != old_colour) continue;
    s.col = new_colour;
    rewr_se(key, s);
    draw_se_hatch(kByKey, key);
  }
}

void draw_se_mark(int se, int colour, int& status) {
  status = 0;
  if (se <= 0) {
    status = 1;
    return;
  }
  int key = se;
  SeFields s;
  read_se(kByKey, key, s);
  int& outline = grf::se_outline_colour();
  const int kept = outline;
  grf::g_lwidth(kMarkWidth);
  outline = colour;
  draw_se_fill(kByKey, se, s.col, -1);
  grf::g_lwidth(0);
  outline = kept;
}

}  // namespace quelm::model
