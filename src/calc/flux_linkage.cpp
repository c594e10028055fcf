/*
 * Turns the potential integrals of the elements into one signed sum per winding and stores it in
 * the winding's record. The pass steps through the windings with set_wbptr, gathers the coil sides
 * of each, and averages the potential over each side's elements before direction and turns are
 * applied.
 */
#include "calc/flux_linkage.h"

#include <cstdint>
#include <vector>

#include "calc/control_state.h"
#include "calc/ele_integration.h"
#include "model/coord_helpers.h"
#include "model/db_elements.h"
#include "model/db_relations.h"
#include "model/db_subregions_windings.h"

namespace quelm::calc {

namespace {
constexpr int kProblemAc = 2;

int element_type(int ele) {
  int key = ele, type = 0, se = 0;
  float r1, r2, m1, m2;
  model::read_ele(2, key, type, se, r1, r2, m1, m2);
  return type;
}
}  // namespace

// Only the real potential is integrated here (the element integration of the imaginary part
// comes with the time-harmonic solution); the imaginary sums stay 0.
void calc_flux_wdg_sr() {
  int count = model::get_numwb();
  std::vector<std::int32_t> subregions, elements;
  for (int i = 0; i < count; ++i) {
    int wb = 0;
    model::set_wbptr(i == 0 ? 0 : 1, wb);
    if (model::get_wb_sr(wb, subregions) <= 0) return;
    model::SrFields first;
    int sr = subregions[0];
    model::read_sr(2, sr, first);
    if (first.type != 1 && first.type != 3) continue;
    model::WbFields w;
    int key = wb;
    model::read_wb(2, key, w);
    // The winding's own turns come first. If they are below 1, the first coil side with positive
    // turns supplies the value, which then holds for the sides after it: a winding with 0 and
    // sides with 20 and 30 uses 20 for both.
    float c = w.nturns;
    float sum_re = 0.0f, sum_im = 0.0f;
    for (std::int32_t s : subregions) {
      model::SrFields f;
      int k = s;
      model::read_sr(2, k, f);
      if (f.nturns > 0 && c < 1.0f) c = static_cast<float>(f.nturns);
      int srk = s;
      if (model::get_sr_ele(2, srk, elements) <= 0) continue;
      float int_sum = 0.0f, area_sum = 0.0f;
      for (std::int32_t e : elements) {
        float integral = 0.0f, area = 0.0f;
        calc_ele_int_vp(e, element_type(e), integral, area);
        int_sum += integral;
        area_sum += area;
      }
      // A side without area would divide by zero, so it adds nothing. Otherwise an integral of
      // 0.006 over an area of 0.002 with direction -1 and 50 turns adds -150.
      if (area_sum == 0.0f) continue;
      sum_re += static_cast<float>(f.curdir) * c * int_sum / area_sum;
    }
    const ControlState& cs = control();
    if (cs.coord_system == kCoordRz) {
      sum_re *= 2.0f * model::kPi;
      sum_im *= 2.0f * model::kPi;
    }
    key = wb;
    model::read_wb(2, key, w);
    if (cs.problem_type == kProblemAc) {
      w.volt_re = sum_re * cs.field_freq;
      w.volt_im = sum_im * cs.field_freq;
    } else {
      w.volt_re = sum_re;
      w.volt_im = 0.0f;
    }
    model::rewr_wb(key, w);
  }
}

}  // namespace quelm::calc
