// The element evaluation of the time-harmonic solution from the element's mean current
// density; the AC solution completes it with the current-density distribution in the element.
#include "calc/eval/ele_eddy_loss.h"

#include "base/control_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fe/element_nodes.h"
#include "model/db/model_db.h"

namespace quelm::calc {

void ele_eddy_loss(int key, float& loss, float& cur_re, float& cur_im, int& error) {
  loss = cur_re = cur_im = 0.0f;
  EleData e;
  if (!gather_element(key, e)) {
    error = 1;
    return;
  }
  error = 0;
  const model::SeTable& st = model::db().se_table;
  if (!st.in_use(e.se)) return;
  const auto s = static_cast<std::size_t>(e.se);
  float int_re = 0.0f, int_im = 0.0f, area = 0.0f;
  calc_flux_ele(key, e.type, int_re, int_im, area);
  const double sigma = st.conduc[s];
  const double w = control().field_freq;
  const double i_re = static_cast<double>(e.cur_dens) * area + w * sigma * int_im;
  const double i_im = static_cast<double>(e.cur_dens_im) * area - w * sigma * int_re;
  cur_re = static_cast<float>(i_re);
  cur_im = static_cast<float>(i_im);
  if (sigma > 1e-30 && area > 0.0f)
    loss = static_cast<float>((i_re * i_re + i_im * i_im) / (sigma * area));
}

}  // namespace quelm::calc
