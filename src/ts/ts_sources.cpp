/*
 * Turns the external source of each winding into the current or voltage that applies at one moment
 * of a transient run. set_ts_sources walks the winding table, evaluates the wave form and writes
 * the value back into the table according to how the winding is fed, with voltages scaled by
 * ts_period_factor. The source angle in ts_state shifts the waves of all windings alike.
 */
#include "ts/ts_sources.h"

#include <cmath>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/geometry/angle_turns.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_state.h"
#include "ts/ts_wdg_coupling.h"

namespace quelm::ts {

namespace {

constexpr float kSrcTwoPi = 6.2831855f;

bool src_current_fed(int kind) {
  return kind == model::kWdgWiresCurrent || kind == model::kWdgBarCurrent;
}
bool src_voltage_fed(int kind) {
  return kind == model::kWdgWiresVoltage || kind == model::kWdgBarVoltage;
}
bool src_flux_fed(int kind) { return kind == model::kWdgWiresFlux || kind == model::kWdgBarFlux; }

}  // namespace

int ts_period_factor() {
  const MachineParam& m = *state().base.machine;
  if (m.npols_gen <= 0) return 1;
  // Eight machine poles with two in the model give 4; six with four in the model give 6 / 4 = 1.
  const int p = (2 * m.num_pol_pair) / m.npols_gen;
  return p < 1 ? 1 : p;
}

Status set_ts_sources(float t, std::string& message, int message_length) {
  int status = 0;
  message = ts_message("", message_length);
  // A loss figure of an earlier run does not describe the field of this one: the loss reports
  // read 0 until a loss calculation of the new state writes it.
  if (calc::CalcResults* results = state().calc.results.get()) results->loss_result = 0.0f;
  const float p_f = static_cast<float>(ts_period_factor());
  if (model::get_numwb() == 0) {
    status = 1;
    message = ts_message(kTsNoWindingFoundMsg, message_length);
    return status;
  }
  model::WbTable& wb = model::db().wb_table;
  const float src_angle = ts_state().source_angle;
  for (int key = 1; key <= wb.hwm; ++key) {
    if (!wb.in_use(key)) continue;
    int form = 0, type = 0;
    float amplitude = 0.0f, phase = 0.0f, frequency = 0.0f;
    model::get_ext_source(key, form, type, amplitude, phase, frequency);
    const int kind = ts_wdg_kind(key);
    // Phase and source angle are in degrees and delay the wave. At f = 50 and t = 0.005 with both
    // at 0, theta is a quarter turn and the sinus form gives the full amplitude.
    float theta = kSrcTwoPi * (frequency * t - phase / 360.0f - src_angle / 360.0f);
    model::norm_angle_2pi(theta);
    float v = 0.0f;
    switch (form) {
      case model::kWaveConst: v = amplitude; break;
      case model::kWaveSinus: v = amplitude * std::sin(theta); break;
      case model::kWaveCosinus: v = amplitude * std::cos(theta); break;
      // The form is judged before the source type, so an unknown form ends the walk even where the
      // source would write nothing.
      default:
        status = 2;
        message = ts_message(kTsSourceFormMsg, message_length);
        return status;
    }
    const auto W = static_cast<std::size_t>(key);
    // A pairing that none of these branches names, such as a current source on a voltage-fed
    // winding, leaves the table unchanged and raises no error.
    if (type == model::kExtSourceCurrent && src_current_fed(kind)) {
      wb.cur_re[W] = v;
      model::set_wdg_curdens(key, 0);
    } else if (type == model::kExtSourceVoltage && src_voltage_fed(kind)) {
      // With a factor of 4, a source of 400 V puts 100 V on the winding.
      wb.volt_re[W] = v / p_f;
    } else if (type == 2 && src_flux_fed(kind)) {
      status = 3;
      message = ts_message(kTsSourceTypeMsg, message_length);
      return status;
    } else if (type == model::kExtSourceExtern && !src_current_fed(kind) && !src_voltage_fed(kind)) {
      status = 4;
      message = ts_message(kTsSourceKindMsg, message_length);
      return status;
    }
  }
  return status;
}

}  // namespace quelm::ts
