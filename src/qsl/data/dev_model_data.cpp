/*
 * Answers script queries for named items of the model and of the last run, and sets one run
 * setting. Each reader compares the name with a fixed chain of strings and puts one or two values
 * into the DevData, or fails with a text when nothing matches. Values are fetched from the program
 * state and the model database at each call, so nothing is cached here. The command functions only
 * pass a reader or the writer to the shared get and set routines.
 */
#include "qsl/data/dev_model_data.h"

#include <algorithm>
#include <lua.hpp>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/data/dev_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

// `last_run` has to be created before the first table is read and to live until the function
// returns, since the counts and highest keys depend on the state it selects.
bool dev_read_mod_data(std::string_view name, DevData& data) {
  // The counts and highest keys are those of the state the other queries read.
  const store::TsStateRead last_run;
  data.clear();
  ProgramState& s = state();
  const model::ModelDb& d = model::db();
  const model::FeLossCoeffs& fe = *s.model.fe_loss;
  // A count and a highest key differ as soon as keys are free in between: with nodes 1, 2 and 5 in
  // use, num_nodes is 3 and node_hidx is 5. A script that loops over keys therefore has to run to
  // the highest key.
  if (name == "num_nodes") {
    data.set_int(d.db_counters[model::NUMND]);
  } else if (name == "node_hidx") {
    data.set_int(d.nod_table.hwm);
  } else if (name == "num_elem") {
    data.set_int(d.db_counters[model::NUMEL]);
  } else if (name == "elem_hidx") {
    data.set_int(d.ele_table.hwm);
  } else if (name == "num_spel") {
    data.set_int(d.db_counters[model::NUMSE]);
  } else if (name == "spel_hidx") {
    data.set_int(d.se_table.hwm);
  } else if (name == "num_sreg") {
    data.set_int(d.db_counters[model::NUMSR]);
  } else if (name == "sreg_hidx") {
    data.set_int(d.sr_table.hwm);
  } else if (name == "num_wdg") {
    data.set_int(d.db_counters[model::NUMWB]);
  } else if (name == "wdg_hidx") {
    data.set_int(d.wb_table.hwm);
  } else if (name == "num_poles") {
    data.set_int(s.base.machine->npols_gen);
  } else if (name == "num_slots") {
    // Goes through truncation to a whole number, so 36.9 would read as 36.
    data.set_int(qsl_trunc(s.model.tpl_params->num_slots));
  } else if (name == "iron_loss_basfreq") {
    // This pair and the loss pairs below are taken from indices 1 and 2 of their arrays; index 0
    // is not read.
    data.set_reals({fe.basfreq[1], fe.basfreq[2]});
  } else if (name == "iron_loss_basind") {
    data.set_reals({fe.basind[1], fe.basind[2]});
  } else if (name == "iron_loss_hystcoef") {
    data.set_reals({fe.ch[1], fe.ch[2]});
  } else if (name == "iron_loss_eddycoef") {
    data.set_reals({fe.cw[1], fe.cw[2]});
  } else if (name == "iron_loss_hystfexp") {
    data.set_reals({fe.hyscoef[1], fe.hyscoef[2]});
  } else if (name == "iron_loss_eddyfexp") {
    data.set_reals({fe.edycoef[1], fe.edycoef[2]});
  } else if (name == "iron_loss_indexp") {
    data.set_reals({fe.indcoef[1], fe.indcoef[2]});
  } else if (name == "iron_loss_fieldfact") {
    // Unlike the other iron-loss items, this pair comes from the material curves and not from the
    // loss coefficients.
    const model::McKeyCurves& k = *s.model.mc_key_curves;
    data.set_reals({k.mck_fillf[1], k.mck_fillf[2]});
  } else {
    return data.fail("unknown model data type to read");
  }
  return true;
}

bool dev_read_sim_data(std::string_view name, DevData& data) {
  data.clear();
  ProgramState& s = state();
  if (name == "num_move_steps") {
    // The move steps n of the last multi-position run, its positions being the steps 1 to
    // n + 1: those of the flux densities it stored for the element data, else those between
    // the positions it computed.
    const int stored = s.calc.loss_lists->loss_pos_count;
    // With 24 stored steps the result is 24, whatever the position count. With none stored, 13
    // computed positions give 12 steps, and 0 positions give 0 because the maximum stops the
    // result at -1 from getting through.
    data.set_int(stored > 0 ? stored : std::max(s.calc.multi_ctrl->num_move_pos - 1, 0));
  } else if (name == "travel_result") {
    // The travel the last run covered (its last pass in a loss run): degrees or millimetres.
    data.set_reals({s.calc.multi_ctrl->travel_result});
  } else if (name == "pos_loss_switch") {
    data.set_int(s.calc.multi_ctrl->pos_loss_switch);
  } else if (name == "state_of_problem") {
    data.set_int(control().problem_type);
  } else if (name == "explicit_mode") {
    data.set_int(s.calc.multi_ctrl->explicit_mode);
  } else {
    return data.fail("unknown simulation data to read");
  }
  return true;
}

// The checks run in the order value present, name known, count right, and the setting is written
// after all have passed, so a failed call leaves it unchanged. An unknown name without values thus
// reports the missing values.
bool dev_write_sim_data(std::string_view name, std::span<const float> values,
                        std::string& message) {
  message.clear();
  if (values.empty()) {
    message = "Number of input values is zero";
    return false;
  }
  if (name != "explicit_mode") {
    message = "Unknown simulation data type to set";
    return false;
  }
  if (values.size() != 1) {
    message = "Wrong number of arguments";
    return false;
  }
  // Truncated, so 1.9 is stored as 1.
  state().calc.multi_ctrl->explicit_mode = qsl_trunc(values[0]);
  return true;
}

int qsl_get_mod_data(lua_State* L) {
  return dev_get_named(L, "get_mod_data", "model data structure", dev_read_mod_data);
}

int qsl_get_sim_data(lua_State* L) {
  return dev_get_named(L, "get_sim_data", "simulation data", dev_read_sim_data);
}

int qsl_set_sim_data(lua_State* L) {
  return dev_set_named(L, "set_sim_data", "simulation data", dev_write_sim_data);
}

}  // namespace quelm::qsl
