// The winding readers of `pre_models`: the distributed winding ("Gen_winding"), the commutator
// armature winding ("GEN_CMM_WDG"), the winding table ("GEN_WID") and the three end-winding
// leakage macros.
#include "qsl/macros/winding_readers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/end_winding_macros.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/draw_primitives.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/commutator_windings.h"
#include "ui/windings/winding_exchange.h"
#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"
#include "qsl/macros/template_readers.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace winding_readers {

using model::nint;

float req(std::string_view name) { return read_real(name); }
float soft_or(std::string_view name, float preset) { return read_real_soft(name, preset); }

// Exact zeros in both coordinates stand for a point that was not given, so a coil point at the
// origin itself counts as missing.
bool at_origin(float x, float y) { return x == 0.0f && y == 0.0f; }

// The winding centre pair from a centre block left by a slot template.
bool take_block(const model::CoilRefPoints::Block& b, model::TemplateState& t) {
  // The first point decides: a block whose first pair is 0, 0 counts as empty and leaves the
  // centre untouched.
  if (at_origin(b.x[0], b.y[0])) return false;
  t.coil_ref_copy_x = b.x;
  t.coil_ref_copy_y = b.y;
  return true;
}

// The centre of the windings by m.wdg_location (1 stator, 2 rotor; negative: the centre the
// part's template left, without reading coil points). A winding lies in the slots of the part
// it names: the centre comes from that part's own block, never from the other part's (whose
// slots it would otherwise be laid in). Returns the part whose block was looked at and held no
// points ("" when the centre did not depend on a block).
std::string_view winding_centre(int location) {
  model::TemplateState& t = *state().model.templates;
  const model::CoilRefPoints& refs = model::windings().coil_ref_points;
  // The sign only says where the centre comes from: 2 and -2 both name the rotor. Numbers other
  // than 1 and 2 have no block, so `own` stays null.
  const int part = std::abs(location);
  const model::CoilRefPoints::Block* own =
      part == 1 ? &refs.stator_block : part == 2 ? &refs.rotor_block : nullptr;
  // A negative location goes straight to the block. Otherwise the script's points are tried first,
  // and the block serves when the first of them is at the origin: m.xcoil_1 = 50 gives 0.05 and
  // leaves the block aside.
  bool from_block = location < 0;
  if (location >= 0) {
    t.coil_ref_copy_x = {};
    t.coil_ref_copy_y = {};
    t.coil_ref_copy_x[0] = soft_or("m.xcoil_1", 0.0f) / 1000.0f;
    t.coil_ref_copy_y[0] = soft_or("m.ycoil_1", 0.0f) / 1000.0f;
    t.coil_ref_copy_x[1] = soft_or("m.xcoil_2", 0.0f) / 1000.0f;
    t.coil_ref_copy_y[1] = soft_or("m.ycoil_2", 0.0f) / 1000.0f;
    from_block = at_origin(t.coil_ref_copy_x[0], t.coil_ref_copy_y[0]);
  }
  const bool found = own != nullptr && from_block && take_block(*own, t);
  // An empty block clears the pair, so a centre left by an earlier part cannot pass for this one;
  // the caller's origin test then refuses the call.
  if (own != nullptr && from_block && !found) {
    t.coil_ref_copy_x = {};
    t.coil_ref_copy_y = {};
  }
  for (std::size_t i = 0; i < 2; ++i) model::draw_symbol(t.coil_ref_copy_x[i], t.coil_ref_copy_y[i], 1, 3);
  if (own == nullptr || !from_block || found) return "";
  return part == 1 ? "stator" : "rotor";
}

// The record of a winding generator in history slot 3.
void record_slot_3(std::string_view name, const ReaderCall& c) {
  control().model_part_idx = 3;
  record_reader(name, 3, 15, c);
}

}  // namespace winding_readers

// Reads the winding data into the template record, copies it to the parameter vector, finds the
// centre, and runs the checks before anything is recorded or generated. The record keeps most
// values as read; defaults and dropped signs go into the vector, which is what the generator gets.
void lua_gen_winding_input(ReaderCall& call) {
  using namespace winding_readers;  // NOLINT(google-build-using-namespace)
  call.status = 0;
  call.say("");
  call.group = 13;
  call.entry = 1;
  // Without node chains the call ends quietly with status 0 and an empty message.
  if (control().ndchn_with_nodes == 0) return;

  model::TplParamRec& rec = *state().model.tpl_params;
  rec.wdg_slot7_words = {100.0f, 100.0f};
  rec.tot_num_slot = req("m.tot_num_slot");
  rec.num_poles = req("m.num_poles");
  rec.num_phases = req("m.num_phases");
  rec.num_layers = req("m.num_layers");
  rec.num_wires = req("m.num_wires");
  rec.current = req("m.current");
  rec.coil_span = req("m.coil_span");
  rec.num_slots = req("m.num_slots");
  const model::SpRotorCommon& sp = *state().model.sp_rotor;
  // With symmetry known, the slots in the model follow from it and replace the script's number: 48
  // slots over 4 sections give 12.
  if (sp.symm_flag != 0 && sp.symm_sections[0] > 0)
    rec.num_slots = rec.tot_num_slot / static_cast<float>(sp.symm_sections[0]);
  rec.mat_type = req("m.mat_type");
  rec.wind_type = req("m.wind_type");
  rec.win_asym = req("m.win_asym");
  int status = 0;
  qsl_getint("m.wdg_location", rec.wdg_location, status);
  rec.curr_inp = req("m.curr_inp");
  rec.dq_offset = req("m.dq_offset");
  const float poles_gen = soft_or("m.npols_gen", 0.0f);

  model::TplPar& p = call.par;
  MachineParam& mp = *state().base.machine;
  p[0] = rec.tot_num_slot;
  mp.tot_num_slot = nint(rec.tot_num_slot);
  p[1] = rec.num_poles;
  p[2] = rec.num_phases;
  p[3] = rec.num_layers;
  p[4] = rec.num_wires;
  p[5] = rec.current;
  p[6] = rec.coil_span;
  p[7] = std::fabs(rec.num_slots);
  p[8] = rec.mat_type;
  p[9] = rec.wind_type;
  p[10] = rec.win_asym;
  // The generator gets the bare part number; the sign matters to winding_centre, which takes it
  // from the record.
  p[11] = static_cast<float>(std::abs(rec.wdg_location));
  p[12] = rec.curr_inp;
  p[13] = rec.dq_offset;
  // Four poles give 2 pairs. An odd count is stored too, rounded, before the check below refuses
  // it.
  mp.num_pol_pair = nint(0.5f * rec.num_poles);
  mp.npols_gen = nint(poles_gen);

  // The centre is looked up before the checks because the refusal for a missing centre names the
  // part whose block was empty.
  const std::string_view pointless = winding_centre(rec.wdg_location);
  const model::TemplateState& t = *state().model.templates;
  if (mp.tot_num_slot < 1) return call.fail(" Total Number of slots  = 0 ");
  if (nint(rec.num_poles) % 2 != 0) return call.fail(" Number of Poles 2p uneven ");
  if (nint(rec.num_phases) == 0) return call.fail(" Number of Phases m = 0 ");
  if (nint(rec.num_layers) < 1) return call.fail(" Number of Layers per slot = 0 ");
  if (nint(rec.num_wires) < 1) return call.fail("Number of wires per slot side = 0 ");
  if (nint(rec.coil_span) < 1) return call.fail(" Coil span = 0 ");
  if (rec.num_slots == 0.0f) return call.fail(" No of slots in FE-Model = 0 ");
  if (at_origin(t.coil_ref_copy_x[0], t.coil_ref_copy_y[0])) {
    if (pointless.empty()) return call.fail(" Center of windings not defined ");
    return call.fail(" Center of windings not defined: the " + std::string(pointless) +
                     " has no coil points ");
  }

  // Missing choices become 1 in the vector. The material type is rounded, so a value below 0.5
  // counts as missing; the winding type is truncated, so 0.9 does.
  if (nint(rec.mat_type) < 1) p[8] = 1.0f;
  if (static_cast<int>(rec.wind_type) < 1) p[9] = 1.0f;
  if (rec.win_asym <= 0.0f) p[10] = 1.0f;
  if (rec.curr_inp < 0.0f) p[12] = rec.curr_inp = 1.0f;

  record_slot_3("Gen_winding", call);
  call.status = 1;  // the generator's sign that a script called it
  // The history is saved before the generator runs, so the input is kept even when the generation
  // fails.
  model::save_cad_param_history(call.group, call.entry, call.par, call.gpar, call.ipar);
  // The generator places its coil sides at the centre pair.
  model::CoilRefPoints& refs = model::windings().coil_ref_points;
  refs.x = t.coil_ref_copy_x;
  refs.y = t.coil_ref_copy_y;
  model::GenWindingArgs args{};
  std::copy_n(call.par.begin(), args.size(), args.begin());
  std::string text(60, ' ');
  model::windings_generation(args, call.status, text);
  // The status goes in as 1, so a 0 here can come only from the generator; anything else passes
  // its text on.
  if (call.status != 0) call.say(text);
}

// The commutator counterpart of lua_gen_winding_input: every variable is required, the centre
// comes from the script alone, and no slot block steps in when it is missing. The order is the
// same: read, fill the vector, check, record, generate.
void lua_gen_cmm_wdg_input(ReaderCall& call) {
  using namespace winding_readers;  // NOLINT(google-build-using-namespace)
  call.group = 13;
  call.entry = 3;
  call.status = 0;
  call.say("");
  model::TplPar& p = call.par;
  // These four choices and m.dc_ac are rounded to whole numbers before they enter the vector; the
  // sizes read below go in unrounded.
  p[0] = static_cast<float>(nint(req("m.s_or_w_windg")));
  p[1] = static_cast<float>(nint(req("m.numpl_sw")));
  p[2] = static_cast<float>(nint(req("m.numpl_ww")));
  p[3] = static_cast<float>(nint(req("m.foreward")));
  model::TplParamRec& rec = *state().model.tpl_params;
  rec.num_poles = req("m.num_poles");
  rec.tot_num_slot = req("m.tot_num_slot");
  rec.num_slots = req("m.num_slots");
  rec.num_wires = req("m.num_wires");
  rec.current = req("m.current");
  rec.wind_type = req("m.wind_type");
  rec.num_layers = req("m.num_layers");
  const float pitch_fact = req("m.pitch_fact");
  const float dc_ac = static_cast<float>(nint(req("m.dc_ac")));
  model::TemplateState& t = *state().model.templates;
  // The points sit in the shared state at the script's scale until the loop below divides them by
  // 1000, so nothing may use them in between.
  t.coil_ref_copy_x[0] = req("m.xcoil_1");
  t.coil_ref_copy_y[0] = req("m.ycoil_1");
  t.coil_ref_copy_x[1] = req("m.xcoil_2");
  t.coil_ref_copy_y[1] = req("m.ycoil_2");
  p[4] = rec.num_poles;
  p[5] = rec.tot_num_slot;
  p[6] = std::fabs(rec.num_slots);
  p[7] = rec.num_wires;
  p[8] = rec.current;
  p[9] = rec.wind_type;
  p[10] = rec.num_layers;
  p[11] = pitch_fact;
  p[12] = dc_ac;
  for (std::size_t i = 0; i < 2; ++i) {
    t.coil_ref_copy_x[i] /= 1000.0f;
    t.coil_ref_copy_y[i] /= 1000.0f;
    model::draw_symbol(t.coil_ref_copy_x[i], t.coil_ref_copy_y[i], 1, 3);
  }
  if (rec.tot_num_slot <= 0.0f) return call.fail(" Total Number of slots  = 0 ");
  if (nint(rec.num_poles) % 2 != 0) return call.fail(" Number of Poles 2p uneven ");
  if (rec.num_layers <= 0.0f) return call.fail(" Number of Layers per slot = 0 ");
  if (rec.num_wires <= 0.0f) return call.fail("Number of wires per slot side = 0 ");
  if (rec.num_slots <= 0.0f) return call.fail(" No of slots in FE-Model = 0 ");
  if (at_origin(t.coil_ref_copy_x[0], t.coil_ref_copy_y[0]))
    return call.fail(" Center of windings not defined ");
  // The default goes to the vector alone; the template record keeps the value as read.
  if (rec.wind_type < 1.0f) p[9] = 1.0f;
  record_slot_3("GEN_CMM_WDG", call);
  call.status = 1;
  std::string text;
  model::gen_cmm_winding(call.par, call.status, text);
  if (call.status != 0) call.say(text);
}

// Windings are counted first, so the export routine is not called for a model without any.
void lua_gen_wid_input(model::TplPar& par, int& status, std::string& message, int message_len) {
  const int n = model::get_numwb();
  std::string text;
  if (n <= 0) {
    status = 1;
    text = " This model has no windings ";
  } else {
    ui::eximp_windings(ui::kWidExportAll, n, par, status, text);
  }
  // The message is padded to the caller's width even on success, when it is blank; a width of 0
  // leaves the caller's text as it was.
  if (message_len > 0)
    message = blank_pad(status != 0 ? text : "", static_cast<std::size_t>(message_len));
}

namespace winding_readers {

// Says what happens when m.fc_radius is not set: SoftFromModel falls back to the machine's stored
// radius, Required reads it like the other required variables.
enum class RadiusRead { SoftFromModel, Required };

struct LeakRead {
  std::string_view name;
  bool soft_arm = false;  // m.arm_length, soft, from the stored armature length
  bool radius = false;    // m.fc_radius
};

using LeakRoutine = void (*)(calc::LeakParams&, std::array<int, 3>&, std::array<float, 3>&,
                             int&, std::string&);

struct LeakMacro {
  std::string_view name;
  int entry;
  RadiusRead radius;
  std::span<const std::string_view> reads;  // in order; "m.fc_radius" and "m.arm_length" by rule
  LeakRoutine routine;
};

// The position of a name is the position of its value in the vector the routine gets, so
// reordering a list changes what the routine computes. In this list m.nseg is value 0 and
// m.arm_length value 6.
constexpr std::string_view kToothReads[] = {"m.nseg",      "m.npolsim", "m.fc_radius",
                                            "m.endheight", "m.bendrad", "m.wiredia",
                                            "m.arm_length"};
constexpr std::string_view kDistReads[] = {"m.nseg",     "m.npolsim",   "m.fc_radius",
                                           "m.perimrad", "m.vbendrad",  "m.endheight",
                                           "m.wiredia",  "m.arm_length"};
constexpr std::string_view kEvolReads[] = {
    "m.nseg",     "m.npolsim",   "m.fc_radius", "m.evol1rad", "m.evol2rad",  "m.botlevel",
    "m.toplevel", "m.endheight", "m.evolbend",  "m.wiredia",  "m.arm_length"};

// The entry functions below pick their row by index, so a new row belongs at the end.
constexpr LeakMacro kLeakMacros[] = {
    {"leak_tooth_wind", 12, RadiusRead::SoftFromModel, kToothReads, calc::calc_leak_tooth_wind},
    {"leak_dist_wind", 11, RadiusRead::SoftFromModel, kDistReads, calc::calc_leak_dist_wind},
    {"leak_evol_wind", 10, RadiusRead::Required, kEvolReads, calc::calc_leak_evol_wind},
};

// Reads the listed variables into consecutive values, runs the routine, then stores input and
// results in the table and the history. A failing routine does not stop the storing; its status
// and text go back to the caller.
void run_leak_macro(const LeakMacro& m, calc::LeakParams& p, int& status, std::string& message,
                    int message_len) {
  // Values beyond the listed variables must start at 0, or the routine and the history would get
  // leftovers from the caller's vector.
  p.fill(0.0f);
  const MachineParam& mp = *state().base.machine;
  std::size_t k = 0;
  for (std::string_view name : m.reads) {
    if (name == "m.fc_radius" && m.radius == RadiusRead::SoftFromModel) {
      p[k] = soft_or(name, mp.fc_radius * 1000.0f);
    } else if (name == "m.arm_length") {
      p[k] = soft_or(name, mp.arm_length);
    } else {
      p[k] = req(name);
    }
    ++k;
  }
  std::array<int, 3> ints{};
  std::array<float, 3> reals{};
  std::string text;
  m.routine(p, ints, reals, status, text);
  if (message_len > 0)
    message = blank_pad(first_chars(status != 0 ? text : "", 60), static_cast<std::size_t>(message_len));

  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(13, m.entry);
  // k is the number of variables read, 7 for kToothReads and 11 for kEvolReads, so table places
  // between the inputs and the results keep their old contents.
  for (std::size_t i = 0; i < k; ++i) t.value.at(i)[cell] = p[i];
  // The results: the end-winding length (value 12) and the six inductances (13 to 18).
  for (std::size_t i = calc::kLeakLength; i < calc::kLeakResults + 6; ++i)
    t.value.at(i)[cell] = p[i];
  control().model_part_idx = 31;
  model::CadParamHistory::Slot& s = state().model.cad_history->slot(31);
  s.name = m.name;
  s.group = 13;
  s.entry = m.entry;
  std::array<float, 3> gpar{};
  std::array<std::int32_t, 3> ipar{};
  for (std::size_t i = 0; i < 3; ++i) {
    gpar[i] = reals[i];
    ipar[i] = ints[i];
  }
  model::save_cad_param_history(13, m.entry, p, gpar, ipar);
}

}  // namespace winding_readers

void lua_leak_tooth_wind_input(model::TplPar& par, int& status, std::string& message,
                              int message_len) {
  winding_readers::run_leak_macro(winding_readers::kLeakMacros[0], par, status, message,
                                  message_len);
}
void lua_leak_dist_wind_input(model::TplPar& par, int& status, std::string& message,
                              int message_len) {
  winding_readers::run_leak_macro(winding_readers::kLeakMacros[1], par, status, message,
                                  message_len);
}
void lua_leak_evol_wind_input(model::TplPar& par, int& status, std::string& message,
                              int message_len) {
  winding_readers::run_leak_macro(winding_readers::kLeakMacros[2], par, status, message,
                                  message_len);
}

}  // namespace quelm::qsl
