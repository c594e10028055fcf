#include "calc/multiloss/loss_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/losses/conductor_losses.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/magnet_losses.h"
#include "calc/magstat/field_refine.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/source_excitation.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_superelements.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::calc {

LossPositions loss_run_positions(int nmove) {
  LossPositions p;
  const int request = std::abs(nmove);
  p.num_move_pos = request > kLossMaxPositions ? kLossMaxPositions - 1 : request;
  p.count = p.num_move_pos == 0 ? 1 : p.num_move_pos;
  return p;
}

std::vector<OpGroup> op_groups(int op_count) {
  const int n = std::min(op_count, kMaxOpPoints);
  std::vector<OpGroup> groups;
  for (int b = 0; b < n; b += kLossGroupSize)
    groups.push_back({b + 1, std::min(kLossGroupSize, n - b)});
  return groups;
}

float loss_step_irms(int shape_code, std::span<const float> currents, float amp1,
                     float cur_factor, float num_par_wdgs,
                     const std::function<float()>& shape_rms) {
  const auto cur = [&](std::size_t w) { return w < currents.size() ? currents[w] : 0.0f; };
  float irms = cur(0) * cur_factor;
  const float peak = amp1 * cur_factor;
  if (currents.size() == 3 && (shape_code == 2 || shape_code == 3)) {
    // The space-vector magnitude of the three phase currents.
    const double a = cur(0) - (cur(1) + cur(2)) * 0.5;
    const double b = (cur(1) - cur(2)) * 1.7320508 * 0.5;
    irms = static_cast<float>(std::sqrt(a * a + b * b) * 1.4142135 * cur_factor / 3.0);
  } else if (shape_code == 1) {
    irms = peak * 0.81649f;
  } else if (shape_code >= 2 && shape_code <= 4) {
    irms = peak * 0.707107f;
  } else if (shape_code >= 5 && shape_code <= 7 && shape_rms) {
    irms = peak * shape_rms();
  }
  return irms * num_par_wdgs;
}

float op_conductor_loss(float resistance, float phases, float current) {
  return resistance * phases * current * current * 0.5f;
}

float phase_resistance_from_loss(float loss, float length_factor, int src_count, float irms,
                                 bool cm_armature, float cond_temp) {
  if (std::fabs(irms) <= 0.0f) return 0.0f;
  float r = 0.0f;
  if (src_count > 0) r = loss * length_factor / (static_cast<float>(src_count) * irms * irms);
  if (cm_armature) r = loss * length_factor / (irms * irms);
  return r / (1.0f + (cond_temp - 20.0f) * 3.87f / 1000.0f);
}

float loss_mean_torque(std::span<const float> torques) {
  if (torques.empty()) return 0.0f;
  double sum = 0.0;
  for (float t : torques) sum += t;
  return static_cast<float>(sum / static_cast<double>(torques.size()));
}

float loss_torque_skew_factor(int nskew, float skew_angle, float period, int pole_pairs,
                              bool linear) {
  if (nskew > 0) return calc_skew_factor(skew_angle, nskew, 1, pole_pairs);
  const double x = linear ? (period > 0.0f ? kPiDouble * skew_angle / period : 0.0)
                          : pole_pairs * kPiDouble * skew_angle / 360.0;
  return x > 0.0 ? static_cast<float>(std::sin(x) / x) : 1.0f;
}

namespace {

// One run of the engine: the set-up, then one pass over the positions per group.
class LossEngine {
 public:
  LossEngine(LossEngineArgs& args, const LossEngineServices& services)
      : args_(args),
        sv_(services),
        mc_(*state().calc.multi_ctrl),
        wdg_(*state().calc.multi_wdg),
        res_(state().calc.multi_pos->results),
        machine_(*state().base.machine),
        op_(multiloss_state().op) {}

  void run() {
    args_.status = 0;
    args_.message.clear();
    save_model();
    if (model::get_numse() == 0) {
      // Sound behaviour: a run that cannot start says so in its status.
      fail(kLossNoMesh, " Model has no superelements: nothing to calculate ");
      return;
    }
    if (!set_up()) return;
    for (const OpGroup& g : op_groups(op_.op_count)) {
      if (!pass(g)) break;
      group_losses(g);
    }
  }

 private:
  void save_model() {
    if (sv_.save_model) {
      sv_.save_model();
    } else {
      snapshot_ = model::db().clone();
    }
  }
  void restore_model() {
    if (sv_.restore_model) {
      sv_.restore_model();
    } else if (snapshot_) {
      model::db().assign(*snapshot_);
      model::mesh_index_stale();
    }
  }
  // The field of the point: the static solution without refinement saves or display.
  int solve() const {
    if (sv_.solve) return sv_.solve();
    int status = 0;
    FieldRefineArgs fa;
    fa.save_flag = 0;
    fa.display_flag = 0;
    float force = 0.0f, torque = 0.0f;
    calc_field_refine(status, fa, force, torque);
    return status;
  }
  void protocol(std::string_view text) const {
    if (sv_.protocol) sv_.protocol(text);
  }
  void fail(int status, std::string_view text) {
    args_.status = status;
    args_.message = std::string(text);
    write_mess(text);
  }

  bool set_up() {
    if (machine_.num_par_wdgs < 1.0f) machine_.num_par_wdgs = 1.0f;
    const LengthFactor lf = side_length_factor();
    multiloss_state().length_factor = lf.length_factor;
    multiloss_state().sector_count = lf.sector;
    ControlState& ctl = control();
    const SolverControl& sc = *state().calc.solver;
    const LossPositions pos = loss_run_positions(mc_.nmove);
    mc_.num_move_pos = pos.num_move_pos;
    count_ = pos.count;
    if (sc.maxit == 1) {
      ctl.nonlin_flag = 0;
    } else if (sc.maxit > 1 && ctl.nonlin_flag != 0 && model::mc_loaded_flag() == 0) {
      // Sound behaviour: a refused run says so in its status.
      fail(kLossNoMesh, " Go to materials, attach magnetic curves !!");
      return false;
    }
    // A single position with current steps: the iron-loss factor of both loss sets 1.8.
    if (mc_.nmove >= -1 && mc_.nmove <= 1 && args_.fe_factor != 0 && mc_.move_start == 0.0f) {
      auto& fill = state().model.mc_key_curves->mck_fillf;
      fill[1] = fill[2] = 1.8f;
    }
    if (op_.cond_temp != 0.0f) {
      const int set = !sv_.stator_windings.empty() ? 1 : (!sv_.rotor_windings.empty() ? 2 : 0);
      if (set != 0) state().model.cu_loss->contemp[set] = op_.cond_temp;
    }
    linear_ = mc_.move_action != kMoveRotation;
    double x0 = mc_.range_phi, y0 = mc_.phi_start;
    // No travel for a single position; a negative request counts as its magnitude.
    if (pos.num_move_pos < 1) x0 = y0 = 0.0;
    if (!linear_) {
      if (x0 == y0) x0 = y0 + machine_.move_period;
      travel_ = kPiDouble * x0 / 180.0;
      dx_ = count_ > 1 ? travel_ / (count_ - 1) : travel_;
      dy_ = 0.0;
    } else {
      const double div = 1000.0 * (count_ > 1 ? count_ - 1 : 1);
      dx_ = x0 / div;
      dy_ = y0 / div;
      travel_ = x0 != 0.0 ? x0 / 1000.0 : y0 / 1000.0;
    }
    std::copy(wdg_.phases.begin(), wdg_.phases.end(), base_phases_.begin());
    if (op_.op_count > kMaxOpPoints) op_.op_count = kMaxOpPoints;
    // Sound behaviour: the position currents have room for 50 sources.
    if (wdg_.key_count > kLossMaxSources) {
      fail(kLossTooManySources, " More than 50 sources: not possible in the loss calculation");
      return false;
    }
    alloc_loss_arrays(mc_.num_move_pos + 1, 1, std::max(op_.op_count, 1));
    res_.pos_torque.size_for(count_ + 1, 1, kLossGroupSize, 1);
    res_.pos_wdg_current.size_for(count_ + 1, std::max(wdg_.key_count, 1), kLossGroupSize, 1);
    return true;
  }

  // The pass over the positions of one group; false ends the run.
  bool pass(const OpGroup& g) {
    double x = 0.0, y = 0.0, a = 0.0;
    int rotor_sign = 1;
    bool last = false;
    restore_model();
    LossLists& lists = *state().calc.loss_lists;
    lists.pos_count = 0;
    solved_ = 0;
    for (int n = 1;; ++n) {
      lists.pos_count += 1;
      res_.pos_value[static_cast<std::size_t>(n - 1)] = static_cast<float>(a);
      restore_model();
      if (sv_.move) {
        const int st = sv_.move(x, y, a, rotor_sign);
        if (st == 31 || st == 100) {
          args_.status = st;
          return false;
        }
      }
      for (int k = 1; k <= g.size; ++k) {
        if (!solve_point(g, n, k, a, rotor_sign)) return false;
      }
      solved_ = n;
      lists.loss_pos_table[static_cast<std::size_t>(lists.pos_count - 1)] = static_cast<float>(a);
      lists.loss_pos_table[static_cast<std::size_t>(lists.pos_count)] =
          static_cast<float>(travel_);
      x += dx_;
      y += dy_;
      a += dx_;
      if (last) break;
      if (std::fabs(travel_) > 0.0 && std::fabs(a) >= std::fabs(0.9995 * travel_)) {
        a = travel_;
        last = true;
      }
      if (mc_.num_move_pos <= 1 || n >= kLossMaxPositions - 1) break;
      if (dx_ == 0.0 && dy_ == 0.0) break;
    }
    lists.pos_count -= 1;
    mc_.num_move_pos = solved_;
    lists.loss_pos_count = lists.pos_count;
    return true;
  }

  bool solve_point(const OpGroup& g, int n, int k, double a, int rotor_sign) {
    const int i = g.first + k - 1;
    const auto ix = static_cast<std::size_t>(i - 1);
    const float cur_factor = op_.op_current[ix] / machine_.num_par_wdgs;
    for (std::size_t w = 0; w < wdg_.phases.size(); ++w)
      wdg_.phases[w] = base_phases_[w] + op_.op_beta[ix];
    int done = 0;
    float period = machine_.move_period;
    const int nsrc = wdg_.key_count;
    calc_wdg_currents_pos(static_cast<float>(a), done, linear_ ? 0 : 1, wdg_.count_pos, period,
                          0.0f);
    const std::span<const float> cur(wdg_.currents.data(), static_cast<std::size_t>(nsrc));
    const float irms = loss_step_irms(wdg_.shape.code, cur, wdg_.amplitude[0], cur_factor,
                                      machine_.num_par_wdgs, [&] { return shape_rms(); });
    res_.step_irms[static_cast<std::size_t>(k - 1)] = irms;
    int count = nsrc;
    if (count > 0) set_wdg_currents(count, cur, cur_factor);  // 0 would fill the list anew
    for (int w = 1; w <= nsrc; ++w)
      res_.pos_wdg_current.ref(n, w, k, 1) =
          wdg_.currents[static_cast<std::size_t>(w - 1)] * cur_factor * machine_.num_par_wdgs;
    {
      const int st = solve();
      if (st == kLossStatusNoSources) {
        protocol("Model has no field sources: currents or magnetization");
        // Sound behaviour: the run that solved nothing says so in its status.
        fail(st, " Model has no field sources: currents or magnetization ");
        restore_model();
        return false;
      }
      if (st != 0) {
        protocol("error in CALC_VP_NEW");
        args_.status = st;
        return false;
      }
    }
    LossForce f;
    if (sv_.force) f = sv_.force(cur_factor);
    if (f.status == 1) {
      fail(1, " The polyline for force calculation goes out of air space !");
      return false;
    }
    res_.pos_torque.ref(n, 1, k, 1) =
        static_cast<float>(multiloss_state().length_factor * f.torque);
    if (n == 1) conductor_loss(i, k, cur_factor);
    if (sv_.store_inductions) sv_.store_inductions(k, rotor_sign);
    if (sv_.after_solve) sv_.after_solve(g.first, n, k);
    return true;
  }

  // The RMS of the first source's normalised shape over one period (50 samples).
  float shape_rms() {
    const float saved = wdg_.phases[0];
    wdg_.phases[0] = 0.0f;
    const double h = linear_ ? machine_.move_period / (49.0 * 1000.0)
                             : machine_.move_period * kPiDouble / (49.0 * 180.0);
    double s = 0.0;
    for (int j = 0; j < 50; ++j) {
      int st = 0;
      float v = 0.0f;
      calc_shape_val(st, static_cast<float>(j * h), linear_ ? 0 : 1, v, machine_.move_period);
      s += static_cast<double>(v) * v * h;
    }
    wdg_.phases[0] = saved;
    return h > 0.0 ? static_cast<float>(std::sqrt(s / (50.0 * h))) : 0.0f;
  }

  // The conductor loss of point i; without a given phase resistance it is found from the
  // conductor losses of the stator windings at the RMS current and given back.
  void conductor_loss(int i, int k, float cur_factor) {
    const auto ix = static_cast<std::size_t>(i - 1);
    if (args_.resistance == 0.0f) {
      const auto n = static_cast<std::size_t>(std::clamp(wdg_.key_count, 0, kMaxRunWindings));
      const ListedWindings listed{std::span<float>(wdg_.amplitude.data(), n),
                                  std::span<const std::int32_t>(wdg_.keys.data(), n),
                                  {},
                                  std::span<const std::int32_t>(wdg_.kind.data(), n)};
      const CuLossResult cu = calc_cu_losses_wdg(sv_.stator_windings, cur_factor, listed, 1);
      args_.resistance = phase_resistance_from_loss(
          cu.losses, multiloss_state().length_factor, wdg_.key_count,
          res_.step_irms[static_cast<std::size_t>(k - 1)], multiloss_state().cm_armature_flag != 0,
          state().model.cu_loss->contemp[1]);
    }
    op_.op_cu_loss[ix] = op_conductor_loss(args_.resistance, args_.phases, op_.op_current[ix]);
  }

  void group_losses(const OpGroup& g) {
    for (int k = 1; k <= g.size; ++k) {
      const int i = g.first + k - 1;
      const auto ix = static_cast<std::size_t>(i - 1);
      machine_.speed = op_.op_speed[ix];
      state().model.fe_loss->loss_frequency =
          static_cast<float>(machine_.num_pol_pair) * op_.op_speed[ix] / 60.0f;
      const float cur_factor = op_.op_current[ix] / machine_.num_par_wdgs;
      if (sv_.group_losses) {
        sv_.group_losses(i, k, cur_factor);
      } else {
        side_losses(i, k, cur_factor);
      }
      const std::span<const float> t = res_.pos_torque.positions(solved_, 1, k, 1);
      op_.op_torque[ix] =
          loss_mean_torque(t) * loss_torque_skew_factor(machine_.nskew, machine_.skew_angle,
                                                        machine_.move_period,
                                                        machine_.num_pol_pair, linear_);
    }
  }

  void side_losses(int i, int k, float cur_factor) {
    const auto ix = static_cast<std::size_t>(i - 1);
    LossLists& lists = *state().calc.loss_lists;
    SideLossArgs sa;
    sa.cur_fact = cur_factor;
    sa.ind_i = 1;
    sa.ind_j = k;
    sa.slot = k;
    sa.magn_flag = 1;
    sa.windings = sv_.rotor_windings;
    sa.magnet_ses = std::span<const std::int32_t>(
        lists.magnet_se_keys.data(), static_cast<std::size_t>(lists.magnet_se_count));
    sa.elements = std::span<const std::int32_t>(
        lists.rot_ele_list.data(),
        std::min(lists.rot_ele_list.size(), static_cast<std::size_t>(lists.rot_ele_count)));
    calc_fe_loss_rotor_pos(sa);
    sa.elements = std::span<const std::int32_t>(
        lists.sta_ele_list.data(),
        std::min(lists.sta_ele_list.size(), static_cast<std::size_t>(lists.sta_ele_count)));
    sa.windings = sv_.stator_windings;
    calc_fe_loss_stator_pos(sa);
    const SideLossTab& sta = multiloss_state().stator;
    const SideLossTab& rot = multiloss_state().rotor;
    op_.op_fe_loss_s1[ix] = sta.reg_loss(k, 1);
    op_.op_fe_loss_s2[ix] = sta.reg_count == 2 ? sta.reg_loss(k, 2) : -1.0f;
    op_.op_fe_loss_r1[ix] = rot.reg_loss(k, 1);
    op_.op_fe_loss_r2[ix] = rot.reg_count == 2 ? rot.reg_loss(k, 2) : -1.0f;
    op_.op_magnet_loss[ix] = calc_magnet_losses_pos(1, k);
  }

  LossEngineArgs& args_;
  const LossEngineServices& sv_;
  MultiCtrl& mc_;
  MultiWdgTab& wdg_;
  PosResultTables& res_;
  MachineParam& machine_;
  OpTables& op_;
  std::unique_ptr<model::ModelDb> snapshot_;
  std::array<float, kMaxRunWindings> base_phases_{};
  bool linear_ = false;
  int count_ = 1, solved_ = 0;
  double travel_ = 0.0, dx_ = 0.0, dy_ = 0.0;
};

}  // namespace

void calc_field_multi_loss(LossEngineArgs& args, const LossEngineServices& services) {
  LossEngine engine(args, services);
  engine.run();
}

}  // namespace quelm::calc
