// The element evaluation of the time-harmonic solution from the element's mean current
// density; the AC solution completes it with the current-density distribution in the element.
#include "calc/eval/ele_eddy_loss.h"

#include <cstdlib>

#include "base/control_state.h"
#include "calc/eval/flux_linkage.h"
#include "model/db/model_db.h"

namespace quelm::calc {

void ele_eddy_loss(int key, float& loss, float& cur_re, float& cur_im, int& error) {
  loss = cur_re = cur_im = 0.0f;
  const model::ModelDb& d = model::db();
  if (!d.ele_table.in_use(key)) {
    error = 1;
    return;
  }
  error = 0;
  const auto u = static_cast<std::size_t>(key);
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[u]));
  if (!d.se_table.in_use(se)) return;
  const auto s = static_cast<std::size_t>(se);
  float int_re = 0.0f, int_im = 0.0f, area = 0.0f;
  calc_flux_ele(key, d.ele_table.type[u], int_re, int_im, area);
  const double sigma = d.se_table.conduc[s];
  const double w = control().field_freq;
  const double i_re = static_cast<double>(d.se_table.curd_re[s]) * area + w * sigma * int_im;
  const double i_im = static_cast<double>(d.se_table.curd_im[s]) * area - w * sigma * int_re;
  cur_re = static_cast<float>(i_re);
  cur_im = static_cast<float>(i_im);
  if (sigma > 1e-30 && area > 0.0f)
    loss = static_cast<float>((i_re * i_re + i_im * i_im) / (sigma * area));
}

}  // namespace quelm::calc
