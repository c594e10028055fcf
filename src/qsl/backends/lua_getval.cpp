/*
 * Answers a script's request for one stored number by comparing the given name with a fixed chain
 * of identifiers and reading the matching cell of the program state. The name is first brought to
 * a fixed width, then `lookup` reads from the calculation results, the machine data, the template
 * state or the run control. Nothing is calculated anew, so a result is whatever the last run left
 * there. Hits and misses both leave a trace in the protocol, and a miss also shows the user the
 * list of names.
 */
#include "qsl/backends/lua_getval.h"

#include <array>
#include <cstddef>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "msk/mask_front.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kIdentifierLength = 20;
constexpr std::size_t kProtocolLength = 80;

// A per-load-case cell: `load_case_index` 1 to 3; 0 (no load case yet) reads 0.
float load_case_cell(const std::array<float, 3>& cells) {
  const int index = state().calc.result_values->load_case_index;
  // An index above 3 also reads 0, so the array is never indexed outside its three cells; index 2
  // reads `cells[1]`.
  if (index < 1 || index > 3) return 0.0f;
  return cells[static_cast<std::size_t>(index - 1)];
}

// Leaves `value` untouched when no identifier matches, so the caller has to set it on a false
// return. The frequency is derived from the angular one as omega / (2 pi): 314.16 gives about 50.
bool lookup(std::string_view id, float& value) {
  const calc::CalcResultValues& r = *state().calc.result_values;
  const MachineParam& m = *state().base.machine;
  const auto is = [&](const char* name) { return id == name; };
  if (is("torque")) value = r.torque;
  else if (is("nodedistance")) value = state().model.templates->tpl_node_distance;
  else if (is("cogg_torque")) value = r.cogg_torque;
  else if (is("harm_torque")) value = r.harm_torque;
  else if (is("force_x")) value = r.force_x;
  else if (is("force_y")) value = r.force_y;
  else if (is("current")) value = r.current;
  else if (is("speed")) value = m.speed;
  else if (is("frequency")) value = 0.5f * state().calc.multi_ctrl->omega / 3.1415927f;
  else if (is("load_voltage")) value = r.load_voltage;
  else if (is("noload_voltage")) value = r.noload_voltage;
  else if (is("cos_phi")) value = r.cos_phi;
  else if (is("beta_opt")) value = load_case_cell(r.beta_opt);
  else if (is("flux_load")) value = r.flux_load;
  else if (is("flux_noload")) value = r.flux_noload;
  else if (is("ld")) value = r.ld;
  else if (is("lq")) value = r.lq;
  else if (is("resistance")) value = r.resistance;
  else if (is("fe_losses_stator")) value = load_case_cell(r.fe_losses_stator);
  else if (is("fe_losses_rotor")) value = load_case_cell(r.fe_losses_rotor);
  else if (is("losses_magnet")) value = load_case_cell(r.losses_magnet);
  else if (is("arm_length")) value = m.arm_length;
  else if (is("no_pol_pairs")) value = static_cast<float>(m.num_pol_pair);
  else if (is("no_pols_simul")) value = static_cast<float>(m.npols_gen);
  else return false;
  return true;
}

// `id` arrives padded to 20 characters, which puts the equals signs of successive protocol lines
// under each other.
void protocol_value(const std::string& id, float value) {
  std::string line = id;
  line.append(" = ").append(io::fmt_string("(G12.2)", value));
  write_protocol_line(blank_pad(line, kProtocolLength));
}

}  // namespace

void lua_getval(std::string_view name, float& value, int& status, std::string& message) {
  status = 0;
  const std::string id = blank_pad(name.substr(0, std::min(name.size(), kIdentifierLength)),
                                   kIdentifierLength);
  // The padding serves the protocol and the message; it has to come off here because `lookup`
  // compares whole strings.
  if (lookup(trimmed(id), value)) {
    protocol_value(id, value);
    return;
  }
  value = 0.0f;
  status = 1;
  message = "Identifier not found: " + id;
  write_protocol_line(blank_pad("Identifier not found", kProtocolLength));
  protocol_value(id, 0.0f);
  if (unattended_run()) {
    // No mask to show the list on: it follows the message.
    message = std::string(trimmed(message));
    for (const char* row : kGetvalListRows) message.append("\n").append(row);
    return;
  }
  msk::open_mask("MFBLANK", 0);
  int row = 2;
  for (const char* text : kGetvalListRows) write_mess_at(row++, 4, 0, text);
}

}  // namespace quelm::qsl
