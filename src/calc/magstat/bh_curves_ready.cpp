/*
 * Decides before a field solution whether the model is solved as linear or nonlinear, and sets the
 * iteration limit to match. Both functions start with a superelement scan, because the nonlinear
 * flag they read next is refreshed by it. load_bh_curves may clear that flag when the curves fail;
 * init_field_flags scans again and derives its switch from the new value.
 */
#include "calc/magstat/bh_curves_ready.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/solver/solver_control.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_scans.h"

namespace quelm::calc {

namespace {

constexpr int kMaxNonlinIterations = 300;
constexpr int kCurveNamesLength = 1023;

// A negative length gives an empty text, one beyond the end the whole text.
std::string cut(std::string_view text, int length) {
  const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
  return std::string(text.substr(0, std::min(n, text.size())));
}

}  // namespace

Status load_bh_curves(std::string& message, int message_length, std::string& curve_names) {
  int status = 0;
  model::scan_se_word3();
  message.clear();
  curve_names.clear();
  std::int32_t& maxit = state().calc.solver->maxit;
  if (control().nonlin_flag == 0) {
    maxit = 1;
    return status;
  }

  // Taken before the read, so that a failed read can put it back.
  const int loaded_before = model::mc_loaded_flag();
  int read_status = 0;
  model::read_mc_file(read_status, curve_names, kCurveNamesLength);
  if (read_status <= 0) {
    // Rounded first: 24.6 gives 25, but 1.4 becomes 1 and so gives 300.
    const long n = std::lround(state().calc.fe_contr->num_nonl_it);
    maxit = (n <= 1 || n > kMaxNonlinIterations) ? kMaxNonlinIterations : static_cast<int>(n);
    return status;
  }
  if (loaded_before != 0) {
    // The curves read before stay in use.
    model::set_mc_loaded_flag(loaded_before);
    status = read_status;
    return status;
  }
  control().nonlin_flag = 0;
  if (read_status == model::kMcNoRecords) {
    message = cut(kLoadCurvesMsg, message_length);
  } else if (read_status == model::kMcMissing) {
    message = cut(kDefineCurvesMsg, message_length);
  }
  maxit = 1;
  write_mess(message);
  return {1, message};
}

void init_field_flags() {
  model::scan_se_word3();
  SolverControl& s = *state().calc.solver;
  s.nonlin_mode = control().nonlin_flag != 0 ? 1 : 0;
  s.init_mode = 0;
}

}  // namespace quelm::calc
