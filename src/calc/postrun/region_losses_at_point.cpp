#include "calc/postrun/region_losses_at_point.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/conductor_losses.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/magnet_losses.h"
#include "calc/losses/magnet_losses_vpot.h"
#include "calc/losses/region_iron_losses.h"
#include "calc/multi/machine_length_factor.h"
#include "calc/multi/region_at_point.h"
#include "calc/multiloss/magnet_loss_fourier.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/materials/cond_loss.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace {

constexpr const char* kNoMesh = "No mesh at pointer location";
constexpr const char* kNoMethod = "Specified magnet losses calculation method is not implemented";
constexpr int kKindWinding = 7, kKindSubregion = 6, kKindSuperelement = 5, kKindElement = 1;
constexpr int kElementMethod = 0, kFourierMethod = 1;
constexpr int kConductorSet = 1;
constexpr int kLoadCases = 3;  // m.beta_step 0, 1 and 2

int nearest(float v) { return static_cast<int>(std::lround(v)); }

// The losses over the stored positions take at least this many move steps (fewer: the field
// at hand).
constexpr int kMinStoredSteps = 3;

// What the evaluation says of an operating point the stores do not hold: the positions it was
// stored over against the run's when an earlier run stored it over others; the current step
// when none of its load cases is stored, else the load case (as m.beta_step counts it, from 0)
// and those that are.
std::string not_stored_text(int current_step, int beta_steps) {
  const std::string other = point_positions_text(current_step, beta_steps);
  if (!other.empty())
    return "beta_step " + std::to_string(beta_steps - 1) + " of " + other;
  std::string stored;
  for (int j = 1; j <= kLoadCases; ++j)
    if (run_stored_point(current_step, j))
      stored += (stored.empty() ? "" : " ") + std::to_string(j - 1);
  if (stored.empty())
    return "No flux densities stored at current_step " + std::to_string(current_step);
  return "No flux densities stored at beta_step " + std::to_string(beta_steps - 1) +
         " (stored: " + stored + ")";
}

// The loss factors of both iron-loss sets, put back on every way out.
struct LossFactors {
  explicit LossFactors(float value) : mc(*state().model.mc_key_curves) {
    kept1 = mc.mck_fillf[1];
    kept2 = mc.mck_fillf[2];
    mc.mck_fillf[1] = mc.mck_fillf[2] = value;
  }
  LossFactors(const LossFactors&) = delete;
  LossFactors& operator=(const LossFactors&) = delete;
  ~LossFactors() {
    mc.mck_fillf[1] = kept1;
    mc.mck_fillf[2] = kept2;
  }
  model::McKeyCurves& mc;
  float kept1 = 0.0f, kept2 = 0.0f;
};

// The elements of the region of `kind` and `key`: a subregion's, a superelement's, the element
// itself, or none.
std::vector<std::int32_t> region_elements(int kind, int key) {
  std::vector<std::int32_t> elements;
  int k = key;
  if (kind == kKindSubregion) {
    model::get_sr_ele(model::kByKey, k, elements);
  } else if (kind == kKindSuperelement) {
    model::get_se_ele(model::kByKey, k, elements);
  } else if (kind == kKindElement) {
    elements.push_back(key);
  }
  return elements;
}

}  // namespace

float region_loss_length_factor(int move_mode, float arm_length, float multiplier, int pole_pairs,
                                int model_poles, bool axisymmetric) {
  MachineParam m;
  m.arm_length = arm_length;
  m.model_factor = multiplier;
  m.num_pol_pair = pole_pairs;
  m.npols_gen = model_poles;
  if (axisymmetric) return machine_length_factor(m, false, true).length_factor;
  if (move_mode == kMoveLinear) return machine_length_factor(m, false, false).length_factor;
  // A pole count left at 0 leaves the iron length.
  if (pole_pairs != 0 && model_poles != 0)
    return machine_length_factor(m, true, false).length_factor;
  return arm_length;
}

void fast_magnet_losses(const std::array<float, 30>& p, std::array<float, 4>& results,
                        std::string& text, int& status) {
  MachineParam& mp = *state().base.machine;
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  const float x = p[1] / 1000.0f, y = p[2] / 1000.0f;
  fe.loss_funct = nearest(p[0]);
  fe.loss_frequency = p[3];
  mp.arm_length = p[4];
  mp.num_pol_pair = nearest(p[5]);
  mp.npols_gen = nearest(p[6]);
  status = 0;
  const int beta_steps = nearest(p[8]) + 1;
  const int current_steps = nearest(p[9]);
  const int method = nearest(p[10]);
  const LossFactors factors(p[7]);
  results.fill(0.0f);
  const bool axisymmetric = control().coord_system == kCoordRz;
  const float f = region_loss_length_factor(state().calc.multi_ctrl->move_action, mp.arm_length,
                                            mp.model_factor, mp.num_pol_pair, mp.npols_gen,
                                            axisymmetric);
  if (axisymmetric) mp.arm_length = 1.0f;
  auto fail = [&](const char* message) {
    results.fill(0.0f);
    text = message;
    status = 1;
  };

  int element = 0, found = 1;
  model::find_ele_at_xy(x, y, element, found);
  if (found != 0 || element < 1) return fail(kNoMesh);
  int kind = 0, key = 0, st = 0;
  std::string name;
  float turns = 0.0f;
  pick_region_at_point(x, y, kind, key, name, turns, st);
  if (st != 0) kind = 0;
  key = std::abs(key);

  calc_cu_skin_factor();
  calc_magnet_skin_factor();
  const float magnet_skin = loss_state().magnet_skin_factor;

  std::array<float, 4> r{};
  if (kind == kKindWinding) {
    // The conductor losses of this one winding, at the current it holds.
    std::vector<std::int32_t> subregions;
    model::get_wb_sr(key, subregions);
    const model::WbTable& wb = model::db().wb_table;
    std::array<float, 1> current{wb.in_use(key) ? wb.cur_re[static_cast<std::size_t>(key)] : 0.0f};
    const std::array<std::int32_t, 1> keys{key};
    const std::array<float, 1> factor{1.0f};
    const std::array<std::int32_t, 1> codes{kKindWinding};
    const ListedWindings listed{current, keys, factor, codes};
    const CuLossResult cu = calc_cu_losses_wdg(keys, 1.0f, listed, kConductorSet);
    r[2] = cu.losses;
    r[3] = cu.current_sum;
  } else {
    // Over the stored positions the losses are those of the operating point asked for; one
    // the run did not store has nothing to give.
    if (state().calc.loss_lists->loss_pos_count >= kMinStoredSteps &&
        !run_stored_point(current_steps, beta_steps))
      return fail(not_stored_text(current_steps, beta_steps).c_str());
    const std::vector<std::int32_t> elements = region_elements(kind, key);
    float loss = 0.0f, area = 0.0f, mass = 0.0f, moment = 0.0f, current = 0.0f;
    model::cond_loss_temp(elements, loss, area, mass, moment, kConductorSet, current);
    r[2] = loss;
    r[3] = current;
    r[0] = fe_losses_el(elements, kConductorSet, 1, current_steps, beta_steps).p_fe;
    float magnet = 0.0f;
    if (method == kElementMethod) {
      magnet = calc_magnet_losses_el(elements, static_cast<int>(elements.size()), 1,
                                     current_steps, beta_steps)
                   .losses;
    } else if (method == kFourierMethod) {
      magnet = calc_magnet_loss_four(elements, true, current_steps, beta_steps).loss;
    } else {
      return fail(kNoMethod);
    }
    r[1] = magnet * magnet_skin;
  }
  results = {r[0] * f, r[1] * f, r[2] * f, r[3]};
}

}  // namespace quelm::calc
