/*
 * Meshes, or meshes again, the superelement around a point, treating the change as all or nothing
 * when a mesh already lies there. The old record and element values are set aside and the database
 * is cloned before the old mesh is deleted. Then the superelement is defined, its outline
 * classified, the element kind fitted to it and the region meshed. A failure after the clone puts
 * the whole database back, while success copies the old values onto the new elements and record.
 * The parameter con1 travels through the shared mesh settings and is cleared on either way out.
 */
#include "model/mesh/mesh_def_at_point.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/db/mesh_index.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_region.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/regions/se_classify.h"
#include "model/mesh/mesh_commands.h"
#include "model/regions/se_mesh_type.h"
#include "model/draw/model_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {

constexpr int kMeshDefMessageRow = 23;

// What a re-meshed superelement keeps of its old mesh and record.
struct Kept {
  SeFields record;
  int se_link = 0;  // signed superelement link of the first element
  // These defaults stand when the old superelement has no elements; the front generator writes the
  // same values into a new triangle.
  float r1 = 1.0f, r2 = 1.0f, m1 = 0.0f, m2 = 0.0f;
};

// Must run before the old mesh is deleted. The sign of the superelement link is held by the
// elements, not the record, so it is taken from the first element; without elements the link is
// the positive key.
Kept keep_se(int se) {
  Kept k;
  int key = se;
  read_se(kByKey, key, k.record);
  std::vector<std::int32_t> elements;
  key = se;
  get_se_ele(kByKey, key, elements);
  if (!elements.empty()) {
    int ek = elements.front(), type = 0;
    read_ele_sign(kByKey, ek, type, k.se_link, k.r1, k.r2, k.m1, k.m2);
  } else {
    k.se_link = se;
  }
  return k;
}

void set_mesh_complete(int value) {
  control().ctrl_word_block.set_integer(kWordMeshComplete, value);
}

// The new mesh takes the old values; the record its old fields and its place in the subregion.
void restore_attributes(int se, int old_se, const Kept& k) {
  // Only the sign of the old link is carried over, as the key may have changed: old link -7 and
  // new key 9 give -9.
  const int link = k.se_link < 0 ? -se : se;
  change_se_elements(se, [&](int, EleFields& e) {
    e.sekey = link;
    e.reluc_1 = k.r1;
    e.reluc_2 = k.r2;
    e.mag_1 = k.m1;
    e.mag_2 = k.m2;
  });
  change_se(se, [&](SeFields& f) { f = k.record; });
  const int sr = k.record.srkey;
  // When the new superelement got the old key back, the subregion's list still holds it and needs
  // no change.
  if (sr != 0 && se != old_se && db().sr_table.in_use(sr)) {
    add_se_to_sr(sr, se);
    int s = sr;
    del_se_to_sr(old_se, s);
  }
}

}  // namespace

Status def_mesh_se_xy(float x, float y, int order, int& flag, int& kind, int improve, int& se,
                      float con1, std::string& text, const std::function<int()>& choose_kind) {
  int status = 0;
  ControlState& c = control();
  MeshSettings& settings = mesh_settings();
  // The front generator reads this shared setting as its relaxation value, so a value left behind
  // would act on later meshings.
  settings.gleich_seit_dreieck = con1;
  flag = 1;
  set_mesh_complete(1);
  c.mesh_order_setting = order;
  se = 0;
  get_ndchn_order();
  const float order_before = c.ndchn_order_flag;

  // A point inside a mesh: the old mesh goes, kept aside until the new one stands. The record
  // leaves the subregion out of the deletion, so that the subregion keeps its list.
  int old_se = 0, found = 1;
  find_se_at_xy(x, y, old_se, found);
  const bool remesh = found == 0 && old_se > 0;
  Kept kept;
  std::unique_ptr<ModelDb> saved;
  if (remesh) {
    kept = keep_se(old_se);
    // The copy is taken while the record still names its subregion and the mesh is whole, so
    // putting it back needs no repair.
    saved = db().clone();
    SeFields detached = kept.record;
    detached.srkey = 0;
    change_se(old_se, [&](SeFields& f) { f = detached; });
    del_se_mesh(old_se);
  }
  // Replaces the whole database, which also undoes chains joined by the definition. The copy is
  // moved out, so this can run only once, and the mesh index must be marked stale because it
  // described the discarded database.
  auto give_up = [&] {
    if (remesh) {
      state().model.db = std::move(saved);
      mesh_index_stale();
      set_mesh_complete(1);
      se = 0;
    }
    settings.gleich_seit_dreieck = 0.0f;
  };

  std::vector<std::int32_t> chains;
  std::string message;
  status = mesh_se_point(x, y, se, chains, message);
  if (status == kSeNoCycle) {
    text.clear();
    model::show_message_gr(kMeshDefMessageRow, 1, -36, "");
    model::show_message_gr(kMeshDefMessageRow, 1, 5, "");
    model::draw_symbol(x, y, 1, 2);
    give_up();
    return status;
  }
  if (status != kSeDefined) {
    text = message;
    give_up();
    return status;
  }

  SeRing ring;
  int shape = 0, count = 0;
  def_se_typ(se, shape, ring, count);
  shape = std::abs(shape);
  if (shape <= 2 && choose_kind) kind = choose_kind();
  if (shape > 2) {
    kind = order <= 1 ? kEleTri3 : kEleTri6;
  } else if (order <= 1) {
    // Triangles survive only if their kind matches the order: quadratic triangles asked for with
    // order 1 come back as linear quadrilaterals.
    if (kind != kEleTri3) kind = kEleQuad4;
  } else if (kind != kEleTri6) {
    kind = kEleQuad8;
  }
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // The driver walked this loop when it defined the superelement: it closes again.
  (void)find_se_loop(x, y, nearest, loop);
  status = mesh_region(se, shape, kind, order, ring, improve, loop, 1, message);
  if (status != 0) {
    text = message;
    give_up();
    return status;
  }
  if (remesh) restore_attributes(se, old_se, kept);

  settings.gleich_seit_dreieck = 0.0f;
  get_ndchn_order();
  // The flag is compared with the whole part of its earlier value, so 1.5 before and after still
  // raises the meshes (1.5 against 1), while 1 before and after does not.
  if (c.ndchn_order_flag != std::trunc(order_before)) se_to_higher_order();
  return status;
}

}  // namespace quelm::model
