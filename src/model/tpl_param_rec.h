// `tpl_param_rec`: the template parameter record, one word per script variable of the
// templates and macros, filled by the script readers and saved with the model.
#pragma once

#include <array>

namespace quelm::model {

struct TplParamRec {
  bool operator==(const TplParamRec&) const = default;
  float num_cur_steps = 0.0f;
  float nu_beta_steps = 0.0f;
  float nodedist = 0.0f;
  float beta_min = 0.0f;
  std::array<float, 4> model_file_words{};
  float further_word = 0.0f;
  float move_action = 0.0f;
};

}  // namespace quelm::model
