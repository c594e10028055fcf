// The force-density evaluation of the PM motor simulation: the question, up to three further
// paths along which the force density is written besides the air gap, and the files of the
// no-load or the load situation.
#include <algorithm>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/move_paths.h"
#include "calc/pmsim/pm_sim_dialog_run.h"
#include "model/draw/text_bar.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/position_eval_tables.h"
#include "msk/mask_front.h"
#include "ui/arc_path_input.h"
#include "ui/pmmotor/pm_motor_sim.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace pm_sim_force_density_detail {
namespace {

constexpr const char* kPathMessage = "Define additional path with pointer";
constexpr int kPathCapacity = 10000;

bool ask(const char* question) {
  int answer = kAnswerNo;
  choice_dialog(question, kChoiceNoYes, answer);
  return answer == kAnswerYes;
}

// One further path: a polyline by pointer (a linear machine, or the path kind polyline), else
// a circle or arc by pointer or keys. Empty when the input was cancelled.
void enter_path(bool linear, std::vector<float>& xs, std::vector<float>& ys) {
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  xs.clear();
  ys.clear();
  if (linear || mc.path_type == 0) {
    model::show_message_gr(1, 1, 0, kPathMessage);
    std::vector<float> bx(kPathCapacity), by(kPathCapacity);
    const int n = input_polyline(bx, by, 1, 0, 0.0f);
    xs.assign(bx.begin(), bx.begin() + std::clamp(n, 0, kPathCapacity));
    ys.assign(by.begin(), by.begin() + std::clamp(n, 0, kPathCapacity));
    return;
  }
  calc::PathSpec spec;
  spec.mode = 1;
  int cancel = 0;
  if (mc.circle_input == 2) input_arc_path_keys(spec, cancel);
  else input_arc_path(spec, cancel, kPathMessage);
  if (cancel == 0) calc::def_move_path(spec, xs, ys);
}

// The further paths, asked for until the user has enough or three are given; they become the
// run's extra lines, whose force density is sampled at every position.
void enter_paths(bool linear) {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  bool more = ask(kPmSimAskMorePaths);
  if (!more) return;
  msk::open_mask("MFMULTIS", 0);
  while (more && mc.extra_line_count < calc::kMaxExtraLines) {
    input_path_mode(0, 0);
    std::vector<float> xs, ys;
    enter_path(linear, xs, ys);
    if (!xs.empty()) {
      const auto at = static_cast<std::size_t>(mc.extra_line_count);
      mc.extra_line_points[at] = static_cast<int>(xs.size());
      mc.eval.line_x[at] = std::move(xs);
      mc.eval.line_y[at] = std::move(ys);
      mc.eval.line_use[at] = 1;
      mc.eval.line_fixed[at] = 0;
      ++mc.extra_line_count;
    }
    if (mc.extra_line_count < calc::kMaxExtraLines) more = ask(kPmSimAskMorePaths);
  }
}

}  // namespace
}  // namespace pm_sim_force_density_detail

void pm_sim_clear_density_paths() {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.extra_line_count = 0;
  mc.extra_line_points.fill(0);
  mc.eval.line_use.fill(0);
}

void pm_sim_force_density(PmSimFlags& f) {
  using namespace pm_sim_force_density_detail;  // NOLINT(google-build-using-namespace)
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  pm_sim_clear_density_paths();
  if (!ask(kPmSimAskForce)) return;
  f.force_density = 1;
  mc.force_dens_eval = 1;
  enter_paths(f.linear != 0);
  calc::pm_sim_density_files(f);
}

}  // namespace quelm::ui
