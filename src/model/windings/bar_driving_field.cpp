/*
 * Reads and stores a bar's driving field in the voltage words of the subregion table; the problem
 * type decides which words are read.
 */
#include "model/windings/bar_driving_field.h"

#include <cstddef>

#include "base/control_state.h"
#include "model/db/model_db.h"

namespace quelm::model {

void bar_driving_field(int sr, float& e_re, float& e_im) {
  e_re = e_im = 0.0f;
  const SrTable& t = db().sr_table;
  if (!t.in_use(sr)) return;
  const auto r = static_cast<std::size_t>(sr);
  const int problem = control().problem_type;
  if (time_harmonic_field(control())) {
    e_re = t.volt_re[r];
    e_im = t.volt_im[r];
  } else if (problem == kProblemTransient) {
    // The same word that `set_bar_field_transient` writes; `e_im` keeps the 0 set at the start.
    e_re = t.volt_im[r];
  }
}

void set_bar_field_transient(int sr, float e) {
  SrTable& t = db().sr_table;
  if (t.in_use(sr)) t.volt_im[static_cast<std::size_t>(sr)] = e;
}

}  // namespace quelm::model
