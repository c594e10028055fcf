/*
 * Condenses the element and superelement tables into a few control words, and puts view and model
 * state back to starting values for a new model. The scans share one pattern: ask for the record
 * count, read the first record, then step through the rest with the table's own cursor.
 * calc_model_extents first calls reset_model_extent_words, because its minima and maxima build on
 * the values set there. The outline node counts that init_view_state stores are what
 * ele_outline_nodes later hands to the point search.
 */
#include "model/db/model_scans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/cad/geometry_edit_state.h"
#include "model/mesh/element_geometry.h"
#include "grf/grf_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_order.h"
#include "model/db/model_db.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {
// Shifts the negative half of atan2 up by a full turn, so that angles run from 0 to two pi: y =
// -1, x = 0 gives three quarters of a turn, not minus a quarter.
float positive_angle(float y, float x) {
  float a = std::atan2(y, x);
  return a < 0.0f ? a + kTwoPi : a;
}
}  // namespace

void reset_model_extent_words(ControlState& c) {
  CtrlWordBlock& w = c.ctrl_word_block;
  w.set_integer(kWordMagnetCurves, 1);
  c.mag_count = 0;
  w.set_integer(kWordMagnets, 0);
  w.set_integer(kWordCurrents, 0);
  w.set_integer(4, 0);
  // During the scan the two permeability words hold reluctivities, so the minimum permeability
  // starts at 0 and grows while the maximum starts at 1 and shrinks. The scan inverts them at its
  // end.
  w.set_real(kWordMinPerm, 0.0f);
  w.set_real(kWordMinMag, 1e20f);
  w.set_real(kWordMinMagnetReluc, 1.0f);
  w.set_real(kWordMaxPerm, 1.0f);
  w.set_real(kWordMaxMag, 0.0f);
  for (int i = 0; i < 4; ++i) w.set_real(static_cast<std::size_t>(kWordMagnitudes + i), 0.0f);
}

void calc_model_extents() {
  ControlState& c = control();
  CtrlWordBlock& w = c.ctrl_word_block;
  ModelDb& d = db();

  reset_model_extent_words(c);
  const int count = get_numel();
  // An empty model keeps the plain reset values; the inversions and square roots further down are
  // not applied to them.
  if (count == 0) return;

  float w_min = 1e20f, w_max = 0.0f;  // direction minus position angle of the magnets
  for (int i = 0; i < count; ++i) {
    int ele = 0, type, se;
    float r1, r2, mx, my;
    read_ele(i == 0 ? kFirstRecord : kNextRecord, ele, type, se, r1, r2, mx, my);
    if (ele <= 0) break;
    const float nu = std::fabs(r1);
    // The absolute reluctivity decides: 0.001 counts as iron with permeability 1000, while 0.9 is
    // left out of the range.
    if (nu < 0.8f) {  // iron
      w.set_real(kWordMaxPerm, std::min(w.real(kWordMaxPerm), nu));
      w.set_real(kWordMinPerm, std::max(w.real(kWordMinPerm), nu));
    }
    if (std::fabs(mx) > 1e-5f || std::fabs(my) > 1e-5f) {  // magnet
      float cx, cy;
      model::ele_center(ele, cx, cy);
      const float ac = positive_angle(cy, cx);
      if (d.se_table.in_use(se) && d.se_table.mcv_typ[static_cast<std::size_t>(se)] != 0) {
        w.set_integer(kWordMagnetCurves, 2);
      }
      w.set_integer(kWordMagnets, 1);
      // Squared magnitudes are enough for comparing; the minimum and maximum get their roots after
      // the loops, but the list at kWordMagnitudes stays squared.
      const float t = my * my + mx * mx;
      w.set_real(kWordMaxMag, std::max(w.real(kWordMaxMag), t));
      w.set_real(kWordMinMag, std::min(w.real(kWordMinMag), t));
      w.set_real(kWordMinMagnetReluc, std::min(w.real(kWordMinMagnetReluc), nu));
      if (w.real(kWordMinMagnetReluc) > 0.0f) {
        w.set_real(kWordMagnetPerm, 1.0f / w.real(kWordMinMagnetReluc));
      }
      const float dw = positive_angle(my, mx) - ac;
      w_min = std::min(w_min, dw);
      w_max = std::max(w_max, dw);
      // Up to four distinct squared magnitudes (1 % apart), in the order found.
      if (c.mag_count == 0) {
        w.set_real(kWordMagnitudes, t);
        c.mag_count = 1;
      } else {
        bool match = false;
        // Three comparisons suffice, since once a fourth value is stored nothing more is added.
        // With 1.0 stored, 1.005 matches it and 1.02 takes the next slot.
        for (int k = 0; k < std::min(c.mag_count, 3) && !match; ++k) {
          float l = w.real(static_cast<std::size_t>(kWordMagnitudes + k));
          match = 0.99f * l < t && t < 1.01f * l;
        }
        if (!match && c.mag_count <= 3) {
          w.set_real(static_cast<std::size_t>(kWordMagnitudes + c.mag_count), t);
          ++c.mag_count;
        }
      }
    }
  }
  // The limit is about 162 degrees. Two magnets on the positive x axis, one magnetised outward
  // (difference 0) and one inward (difference pi), exceed it and give 2.
  if (w.integer(kWordMagnets) > 0 && (w_max - w_min) > 2.8274333f) w.set_integer(kWordMagnets, 2);

  // A zero here means that no iron was found or that some iron has zero reluctivity; both words
  // then become 1, which also avoids dividing by zero.
  if (w.real(kWordMinPerm) == 0.0f || w.real(kWordMaxPerm) == 0.0f) {
    w.set_real(kWordMinPerm, 1.0f);
    w.set_real(kWordMaxPerm, 1.0f);
  } else {  // from reluctivities to permeabilities
    w.set_real(kWordMinPerm, 1.0f / w.real(kWordMinPerm));
    w.set_real(kWordMaxPerm, 1.0f / w.real(kWordMaxPerm));
  }

  for (int i = 0; i < count; ++i) {
    int ele = 0, type, se;
    float r1, r2, mx, my;
    read_ele(i == 0 ? kFirstRecord : kNextRecord, ele, type, se, r1, r2, mx, my);
    if (ele <= 0) break;
    // This test must come before the current densities are read, because se serves as the index
    // into the table.
    if (!d.se_table.in_use(se)) continue;
    auto k = static_cast<std::size_t>(se);
    if (d.se_table.curd_re[k] != 0.0f || d.se_table.curd_im[k] != 0.0f) {
      w.set_integer(kWordCurrents, 1);
      break;
    }
  }

  w.set_real(kWordMaxMag, std::sqrt(w.real(kWordMaxMag)));
  w.set_real(kWordMinMag, std::sqrt(w.real(kWordMinMag)));
  // The default is filled only while it is practically zero, so a value already set survives later
  // scans; init_view_state clears it for a new model.
  if (w.real(kWordMaxMag) > 1e-5f && w.real(kWordDefaultMag) <= 1e-5f) {
    w.set_real(kWordDefaultMag, w.real(kWordMaxMag));
  }
}

void scan_se_word3() {
  int& flag = control().nonlin_flag;
  flag = 0;
  int count = get_numse();
  for (int i = 0; i < count; ++i) {
    int se = 0;
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    if (f.mcv_typ != 0) {
      flag = 1;
      return;
    }
  }
}

void init_view_state() {
  CtrlWordBlock& w = control().ctrl_word_block;
  grf::ViewState& v = grf::view();
  get_mesh_order();
  w.set_integer(kWordCurvesLoaded, 0);
  geometry_edit().origin_moved = 0;
  grf::grf_state().zoom_stack_depth = 0;
  w.set_integer(kWordMagnets, -1);  // magnets not yet scanned
  w.set_real(kWordMinMag, 0.0f);
  w.set_real(kWordDefaultMag, 0.0f);
  w.set_real(kWordMaxMag, 0.0f);
  w.set_integer(17, 0);
  v.eval_first_entry = 1;
  v.draw_param.grid_flag = 0;
  v.draw_param.grid_spacing = 0.01f;
  v.axis_flag = 1;
  db().ele_poly_nodes = {3, 4, 6, 8, 3};
  for (auto& line : v.picture_text) line.clear();
  v.picture_text[0] = std::string(trimmed(v.model_title.substr(0, grf::kPictureTextLength)));
}

int get_prob_type() { return control().problem_type; }

void save_nod_vp_column(int column) {
  if (column < 1 || column > 3) db_stop(f_error("SAVE_NOD_VP_COLUMN", "index out of range"));
  ModelDb& d = db();
  auto c = static_cast<std::size_t>(column - 1);
  // The count stays 0 until the copy is done. Values are stored by node key, not by position in
  // the walk, so keys without a node keep what the column held before.
  d.nod_vp_columns.count[c] = 0;
  int count = get_numnd();
  for (int i = 0; i < count; ++i) {
    int node = 0, bc, per, sv;
    float x, y, vr, vi;
    read_nod(i == 0 ? kFirstRecord : kNextRecord, node, 0, bc, per, sv, x, y, vr, vi);
    d.nod_vp_columns.vp[c][static_cast<std::size_t>(node)] = vr;
    // One reach serves all three columns and only grows here, so it covers the highest node key of
    // each copy.
    d.nod_vp_columns.reach = std::max(d.nod_vp_columns.reach, node);
  }
  d.nod_vp_columns.count[c] = std::max(count, 0);
}

int ele_outline_nodes(int type) {
  if (type >= 1 && type <= 5) return db().ele_poly_nodes[static_cast<std::size_t>(type - 1)];
  if (type == 6) return 4;  // bilinear quadrilateral, high-order integration
  if (type == 7) return 6;  // quadratic triangle, high-order integration
  // An unknown type has no outline, so the point search tests no sides for it.
  return 0;
}

}  // namespace quelm::model
