#include "model/turbo/sm_regions_mesh.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_show_fill.h"
#include "model/materials/se_material.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_region.h"
#include "model/regions/se_mesh_type.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"

namespace quelm::model {

const std::array<SmRegionKind, 20>& sm_region_kinds() {
  static const std::array<SmRegionKind, 20> kinds = {{
      {"RoEi", 11, 1}, {"StEi", 9, 2},  {"roo1", 6, 1},  {"roo2", 2, 1},  {"roke", 3, 5},
      {"stke", 15, 6}, {"daem", 5, 7},  {"rowi", 10, 8}, {"stwi", 14, 9}, {"well", 12, 3},
      {"erre", 10, 8}, {"pha1", 13, 9}, {"pha2", 14, 9}, {"pha3", 15, 9}, {"pha4", 16, 9},
      {"pha5", 9, 9},  {"pha6", 1, 9},  {"nop_", 7, 0},  {"nop_", 7, 0},  {"luft", 4, 0},
  }};
  return kinds;
}

int sm_region_kind_of_colour(int colour) {
  const auto& kinds = sm_region_kinds();
  for (std::size_t k = 0; k < kinds.size(); ++k)
    if (kinds[k].colour == colour) return static_cast<int>(k) + 1;
  return 0;
}

namespace sm_regions_mesh_detail {
namespace {

void protocol_entry() {
  sm().prot_entry_text = blank_pad("Modell erzeugt, 2.: restliches Netz", 60);
  protokoll_eintrag();
}

// Makes and meshes the superelement at (x, y) [m]; its key, or 0 when none was made there.
int mesh_at_marker(float x, float y) {
  int se = 0;
  std::vector<std::int32_t> chains;
  std::string message(60, ' ');
  if (mesh_se_driver(x, y, se, chains, message) != kSeDefined || se <= 0) return 0;
  SeRing ring;
  int type = 0, count = 0;
  def_se_typ(se, type, ring, count);
  int kind = std::abs(type) == 3 ? 1 : 2;
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // The driver walked this loop when it defined the superelement: it closes again.
  (void)find_se_loop(x, y, nearest, loop);
  // A region the generator refuses stays unmeshed, its superelement defined; the key goes back
  // for the materials, and the mesh of all regions below meets the region again.
  (void)mesh_region(se, std::abs(type), kind, 1, ring, 0, loop, 1, message);
  return se;
}

}  // namespace
}  // namespace sm_regions_mesh_detail

int sm_regions_mesh(int marker_next, int mode) {
  using namespace sm_regions_mesh_detail;
  SmModelCommon& r = sm();
  const auto& kinds = sm_region_kinds();
  if (mode != 0 && mode != 1) {
    protocol_entry();
    return 0;
  }
  int mesh_status = 0;
  // The kind of every marker superelement, in the order the superelements were made.
  std::vector<int> marker_kind;  // by superelement key
  if (mode == 0) {
    r.se_before_markers = 0;
    int last = 0;
    for (int m = 1; m < marker_next && m <= kSmRegionMarkers; ++m) {
      const SmRegionMarker& mk = r.region_markers[static_cast<std::size_t>(m - 1)];
      const float x = mk.x * 0.001f, y = mk.y * 0.001f;
      draw_symbol(x, y, 1, 3);
      const int se = mesh_at_marker(x, y);
      if (se <= 0) continue;  // a marker in a region meshed before is skipped
      if (r.se_before_markers == 0) r.se_before_markers = se - 1;
      if (se >= static_cast<int>(marker_kind.size())) marker_kind.resize(static_cast<std::size_t>(se) + 1, 0);
      marker_kind[static_cast<std::size_t>(se)] = mk.kind;
      last = std::max(last, se);
    }
    std::string message(60, ' ');
    // A failure has been shown on the graphics message line and leaves its regions unmeshed;
    // the materials are still given, so that the picture shows what was meshed.
    mesh_status = mesh_all_regions(message);
    // The largest superelement key in use: a walk of exactly the records there are.
    int key = 0, largest = 0;
    const int total = get_numse();
    for (int i = 0; i < total; ++i) {
      set_septr(i == 0 ? kFirstRecord : kNextRecord, key);
      if (key <= 0) break;
      largest = std::max(largest, key);
    }
    r.model_se_count = std::max({last, r.se_before_markers, largest});
  }
  // The kind of each superelement (mode 1 by colour, the previous kind when none matches).
  const int count = r.model_se_count;
  std::vector<int> kind_of(static_cast<std::size_t>(count) + 1, 0);
  int previous = 20;
  for (int e = 1; e <= count; ++e) {
    SeFields f;
    int key = e;
    read_se(kByKey, key, f);
    if (key == 0) continue;
    int k = 0;
    if (mode == 1) {
      k = sm_region_kind_of_colour(f.col);
    } else if (e <= r.se_before_markers || e >= static_cast<int>(marker_kind.size()) ||
               marker_kind[static_cast<std::size_t>(e)] == 0) {
      if (e < static_cast<int>(r.se_region_kind.size())) k = r.se_region_kind[static_cast<std::size_t>(e)];
      if (e < static_cast<int>(marker_kind.size()) && marker_kind[static_cast<std::size_t>(e)] != 0)
        k = marker_kind[static_cast<std::size_t>(e)];
    } else {
      k = marker_kind[static_cast<std::size_t>(e)];
    }
    if (k < 1 || k > kSmRegionKinds) k = previous;
    previous = k;
    kind_of[static_cast<std::size_t>(e)] = k;
  }
  // Materials.
  for (int e = 1; e <= count; ++e) {
    const int k = kind_of[static_cast<std::size_t>(e)];
    if (k == 0) continue;
    const SmRegionKind& rk = kinds[static_cast<std::size_t>(k - 1)];
    SeMaterial m;
    m.vel_sys = -1;
    if (rk.material_class == 0) {
      m.curve_key = 0;
      m.mu_r = 1.0f;
      m.conduc = 0.0f;
      m.rlength = 1.0f;
      m.colour = 4;
    } else {
      const auto c = static_cast<std::size_t>(rk.material_class - 1);
      m.curve_key = r.MCKEY_ARR[c];
      // A class whose curve attach gave no positive value (a curve without one, or none) gets
      // the permeability of air: 0 or less would make the material's reluctivity infinite.
      m.mu_r = r.material_permeability[c] > 0.0f ? r.material_permeability[c] : 1.0f;
      m.conduc = r.material_conductivity[c];
      m.rlength = 1.0f;
      if (r.LAE > 0.0f && rk.material_class == 1) m.rlength = r.LAR / r.LAE;
      if (r.LAE > 0.0f && rk.material_class == 2) m.rlength = r.LAS / r.LAE;
      m.colour = rk.colour;
    }
    m.kind = m.curve_key > 0 ? kMatCurve : kMatLinear;
    const std::int32_t list[1] = {e};
    def_se_mater(m, list);
    if (rk.material_class > 0)
      draw_se_fill(kByKey, e, kinds[static_cast<std::size_t>(rk.material_class - 1)].colour + 1, 1);
  }
  // Subregions, one per kind.
  if (mode == 0) {
    for (int s = 1; s <= kSmRegionKinds; ++s) {
      int sr = 0;
      for (int e = 1; e <= count; ++e) {
        if (kind_of[static_cast<std::size_t>(e)] != s) continue;
        int se = e, cur_sr = 0, wb = 0;
        get_upkeys_se(kByKey, se, cur_sr, wb);
        if (wb != 0) continue;
        if (sr == 0) {
          nxt_srkey(sr);
          SrFields f;
          f.name = std::string(kinds[static_cast<std::size_t>(s - 1)].name);
          f.col = kinds[static_cast<std::size_t>(s - 1)].colour;
          writ_sr(sr, f);
        }
        if (cur_sr != 0 && cur_sr != sr) del_se_to_sr(e, cur_sr);
        if (cur_sr != sr) {
          add_se_to_sr(sr, e);
          change_se(e, [&](SeFields& f) { f.srkey = sr; });
        }
        draw_se_hatch(kByKey, e);
      }
    }
  }
  protocol_entry();
  return mesh_status;
}

}  // namespace quelm::model
