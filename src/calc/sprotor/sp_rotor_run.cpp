#include "calc/sprotor/sp_rotor_run.h"

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/magstat/calc_timer.h"
#include "calc/sprotor/sp_characteristics.h"
#include "calc/sprotor/sp_reactance_runs.h"
#include "calc/sprotor/sp_result_files.h"
#include "grf/view_state.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_room.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_main.h"
#include "model/templates/sp_rotor_model.h"
#include "model/templates/sp_rotor_points.h"

namespace quelm::calc {

namespace sp_rotor_run_detail {

// The model is a sector of the machine over which the winding repeats: slots and pole pairs
// with a common divisor, or whole slots in a pole pitch (a half slot takes two poles). Without
// one the model is the whole machine, whose rotor the reactance runs, turning it to the axes of
// the winding, do not join to the stator again (its air gap left without mesh on one side, the
// runs without field): refused, before anything is meshed, for the slots of a three-phase
// winding (the checks of the build refuse the others).
std::string whole_machine_refusal(const model::SpRotorCommon& sp) {
  if (sp.sp_model_built != 0) return {};
  const int p = static_cast<int>(std::trunc(std::fabs(sp.sp_ein_values[3])));
  const int n1 = static_cast<int>(std::trunc(std::fabs(sp.sp_ein_values[4])));
  if (p <= 0 || n1 <= 0 || n1 % 3 != 0) return {};
  if (model::sp_poles_in_model(n1, p) != 2 * p) return {};
  return "N1 = " + std::to_string(n1) + " stator slots for " + std::to_string(2 * p) +
         " poles (" + number_text(static_cast<double>(n1) / (2.0 * p)) +
         " a pole pitch) repeat only over the whole machine, which SP_ROTOR does not run";
}

// A turned rotor of a sector model would miss the stator's edges and periodic pairs.
bool alphax_refused(const model::SpRotorCommon& sp) {
  if (sp.sp_model_built != 0 || sp.sp_ein_values[49] == 0.0) return false;
  const int p = static_cast<int>(std::trunc(std::fabs(sp.sp_ein_values[3])));
  const int n1 = static_cast<int>(std::trunc(std::fabs(sp.sp_ein_values[4])));
  if (p <= 0 || n1 <= 0) return false;  // the checks end such a run
  return model::sp_poles_in_model(n1, p) != 2 * p;
}

class PickDistance {
 public:
  PickDistance() : saved_(grf::view().max_dist) { grf::view().max_dist = saved_ * 1e-6f; }
  ~PickDistance() { grf::view().max_dist = saved_; }
  PickDistance(const PickDistance&) = delete;
  PickDistance& operator=(const PickDistance&) = delete;

 private:
  float saved_;
};

}  // namespace sp_rotor_run_detail

void sp_rotor_run(const SpRunServices& io, int& status, std::string& message) {
  namespace srr = sp_rotor_run_detail;
  status = 0;
  message.clear();
  model::SpRotorCommon& sp = *state().model.sp_rotor;
  SpClock start;
  std::int32_t timer = 0;
  calc::time_calc_sec(timer, start.hour, start.minute, start.second);
  if (srr::alphax_refused(sp)) {
    message = kSpAlphaxSector;
    write_mess(message);
    status = 1;
    return;
  }
  if (const std::string refusal = srr::whole_machine_refusal(sp); !refusal.empty()) {
    message = refusal;
    write_mess(message);
    status = 1;
    return;
  }
  // The model as the run found it: chains of the rotor or the stator that the node or
  // node-chain table has no room for end the run before any reactance run, the model and the
  // run's words put back, the table named.
  model::ChainRoomUndo undo;
  const model::SpRotorCommon kept_sp = sp;
  const model::TplGeomState kept_words = model::ndchn_state().tpl;
  const ControlState kept_control = control();
  // A part refused otherwise (the stator, whose mesh falls short of its outline) ends the run
  // the same way, with the status 1 and the refusal the part wrote.
  const auto put_back = [&](bool part_refused) {
    if (!undo.put_back(part_refused)) return false;
    sp = kept_sp;
    model::ndchn_state().tpl = kept_words;
    control() = kept_control;
    io.save_tmp();
    return true;
  };
  const auto refused = [&] {
    if (!put_back(false)) return false;
    status = model::kStatusModelLimit;
    message = undo.text();
    write_mess(message);
    return true;
  };
  model::SpBuildResult built;
  model::sp_rotor_main(status, message, &built);
  if (refused() || status != 0) return;
  const bool script_run = io.script_run;
  if (built.new_model) {
    const srr::PickDistance pick;
    model::SpBuildServices services;
    services.save_tmp = io.save_tmp;
    services.restore_tmp = io.restore_tmp;
    services.winding_axis = [](int key) {
      float axis = 0.0f;
      calc::calc_wdg_axis(key, axis);
      return axis;
    };
    services.script_run = script_run;
    const std::string not_built = model::sp_complete_model(sp, built.points, built.shaft, services);
    if (refused()) return;
    if (!not_built.empty()) {
      put_back(true);
      status = 1;
      message = not_built;
      return;
    }
  }
  io.save_tmp();
  model::sp_write_progress(sp, script_run, "03");
  write_mess_at(24, 75, 4, "[ 15%]");
  sp.IE0_start = static_cast<float>(sp.v.IE0);
  const model::SpPoint& seed = sp.sp_region_seeds[0];
  calc_xd_xq(sp, io, seed.x, seed.y);
  curves_sp_rotor(sp, io);
  result_sp_rotor(sp, start, built.shaft ? 1 : 0, script_run);
  sp.sp_model_built = 1;
  io.save_model();
}

}  // namespace quelm::calc
