// A small cartesian model for the material tests: square superelements of one quadrilateral
// element each (10 mm sides, 1e-4 m^2), some grouped into a subregion without winding, some
// coil sides of a winding.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/ring_model.h"

namespace quelm::model::test {

// The square superelement with its lower left corner at (x0, 0).
inline int square_at(float x0) { return add_rect_se(x0, 0.0f, x0 + 0.01f, 0.01f); }
// A point inside that square.
inline float centre_of(float x0) { return x0 + 0.005f; }
inline constexpr float kMidY = 0.005f;

// A subregion without winding holding the superelements.
inline int make_subregion(const std::vector<int>& ses) {
  int sr = 0;
  nxt_srkey(sr);
  SrFields s;
  s.name = "Iron";
  writ_sr(sr, s);
  for (int se : ses) {
    add_se_to_sr(sr, se);
    SeFields f;
    int k = se;
    read_se(2, k, f);
    f.srkey = sr;
    rewr_se(se, f);
  }
  return sr;
}

struct MaterialModel {
  int single = 0;              // alone, no subregion            x0 = 0.00
  int sub_a = 0, sub_b = 0;    // one subregion without winding  x0 = 0.02, 0.04
  int coil_1 = 0, coil_2 = 0;  // coil sides of one winding     x0 = 0.06, 0.08
  int sr = 0;
  int wb = 0;
};

inline MaterialModel build_material_model() {
  control().coord_system = kCoordCartesian;
  MaterialModel m;
  m.single = square_at(0.00f);
  m.sub_a = square_at(0.02f);
  m.sub_b = square_at(0.04f);
  m.coil_1 = square_at(0.06f);
  m.coil_2 = square_at(0.08f);
  m.sr = make_subregion({m.sub_a, m.sub_b});
  int status = 0;
  std::string text;
  def_wdg_se_xy(centre_of(0.06f), kMidY, m.wb, 3, "PH1", 10.0f, 5.0f, 0.0f, 1, status, text);
  def_wdg_se_xy(centre_of(0.08f), kMidY, m.wb, 3, "PH1", 10.0f, 5.0f, 0.0f, -1, status, text);
  return m;
}

inline auto se_tuple(int key) {
  SeFields f = read_se_fields(key);
  return std::make_tuple(f.col, f.mcv_typ, f.cond_typ, f.vel_sys, f.srkey, f.velo_1, f.velo_2,
                         f.conduc, f.rlength, f.curd_re, f.curd_im);
}

// The element columns of the superelement's first element.
struct EleColumns {
  float nu_1 = 0.0f, nu_2 = 0.0f, m_1 = 0.0f, m_2 = 0.0f;
  int sekey = 0;
};
inline std::vector<EleColumns> element_columns(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(2, key, elements);
  std::vector<EleColumns> out;
  for (std::int32_t e : elements) {
    EleColumns c;
    int k = e, type;
    read_ele_sign(2, k, type, c.sekey, c.nu_1, c.nu_2, c.m_1, c.m_2);
    out.push_back(c);
  }
  return out;
}
inline EleColumns first_element(int se) { return element_columns(se).at(0); }

}  // namespace quelm::model::test
