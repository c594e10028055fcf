// Writes the template reference docs/templates.md and its preview pictures: every name of
// `pre_models`, `run_models` and `post_models`, with what it builds or computes, the fields of
// `m` it reads (meaning and unit from its parameter lines, the default from its default set),
// and the preview sketch of the template dialog as an SVG file.
//
// The fields are found by running each name in a script context whose table `m` records every
// field read (the probe below), in a model that has what the name needs first (kModels). Every
// field read that does not stop the name is optional (the name keeps its own value when the
// script lacks it). The rounds end at the name's first refusal of the values or its first end
// without a missing field. The context works in a scratch folder of its own.
//
//   ninja -C build/test docs_templates     (runs: template_manual <source>/docs)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <array>
#include <initializer_list>
#include <utility>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/param_text_catalogue.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_records.h"
#include "preview_svg.h"
#include "qsl/macros/post_models.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/run_models.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "ui/templates/cad_param_fetch.h"

namespace {

using namespace quelm;

// The probe's models, one per kind of name, each built once by a script and saved as a model
// file in the scratch folder: the probe of a name loads the model of its kind, so that the name
// finds what it needs before it reads its fields (a stator before a rotor, a winding before the
// current files, a meshed machine before a run). The machine is the four-pole, twelve-slot
// surface-magnet motor of examples/fast_multi.qsl with linear iron, the linear stator that of
// its linear motor. The run model is the machine after a loss run at three operating points;
// the post-processing names are probed on it without reloading it, since its results live
// only in memory.
constexpr const char* kModels = R"lua(
local function fe_control()
  m.hc_min = 0        m.con_hdcopy = 0    m.b_max = 2.2       m.b_min = 0
  m.calc_fe_loss = 1  m.eval_force = 0    m.allow_draw = 0    m.fline_dens = 2
  m.num_flines = 20   m.name_bch_log = 0  m.st_size_move = 10 m.num_nonl_it = 30
  m.perm_mode = 0     m.error_perm = 0.2  m.allow_demagn = 0  m.maenergy = 0
  m.el_order_ag = 1   m.export_scrpt = 0  m.intern_bndc = 0
  pre_models("FE-contr-data")
end
local function stator()
  m.yoke_diam = 130     m.inside_diam = 70    m.slot_height = 20  m.slot_h1 = 2
  m.slot_h2 = 4         m.slot_width = 3      m.slot_r1 = 0       m.slot_r2 = 0
  m.wedge_width1 = 0    m.wedge_width2 = 0    m.nodedist = 2      m.middle_line = 0
  m.tooth_width = 9     m.slot_top_sh = 0     m.airgap = 1        m.tot_num_sl = 12
  m.num_sl_gen = 3      m.zeroangl = 0        m.mcvkey_yoke = 'dummy'
  pre_models("STATOR_3")
end
local function linear_stator()
  m.l_corner_x0 = 0     m.l_corner_y0 = 0     m.slot_height = 12  m.slot_h1 = 1
  m.slot_h2 = 1         m.tip_slot = 3        m.yoke_height = 6   m.slot_r1 = 0
  m.slot_r2 = 0         m.width_bz = 10       m.tooth_width = 5   m.nodedist = 1
  m.cood_system = 1     m.airgap = 1          m.middle_line = 0   m.tot_num_sl = 6
  m.num_sl_gen = 6      m.zeroangl = 0        m.mcvkey_yoke = 'dummy'
  pre_models("STATOR3_Linear")
end
local function rotor()
  m.magn_rad = 33.5     m.yoke_rad = 12       m.magn_height = 5   m.magn_width = 80
  m.airgap = 1          m.nodedist = 2        m.condshaft_r = 12  m.magn_num = 1
  m.magn_perm = 28.5    m.magn_l = 100        m.magn_ori = 1      m.magn_type = 2
  m.magn_shape = 0      m.br_height = 0       m.br_width = 0      m.num_poles = 4
  m.npols_gen = 1       m.zeroangl = 0        m.cond_shaft = 0
  m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy'
  pre_models("Magnet-Sector")
  m.remanenc = 1.2  m.relperm = 1.05  m.magncond = 625000
  pre_models("Magnet-data")
end
local function winding()
  m.tot_num_slot = 12   m.num_poles = 4       m.num_phases = 3    m.num_layers = 1
  m.num_wires = 40      m.current = 0         m.coil_span = 3     m.num_slots = 3
  m.mat_type = 1        m.wind_type = 1       m.win_asym = 1      m.wdg_location = 1
  m.curr_inp = 0        m.dq_offset = 0
  pre_models("Gen_winding")
end
local function model(name, steps)
  m = {}
  new_model_force(name, 'template probe')
  fe_control()
  for _, step in ipairs(steps) do step() end
  save_model('close')
end
local poc = assert(io.open('probe.poc', 'w'))
poc:write("3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n")
poc:close()
local ntbi = assert(io.open('probe.NTBI', 'w'))
ntbi:write("Operating points\nSpeed Torque Current\n0 0 0 3\n1000 0 10\n2000 0 10\n1000 0 20\n")
ntbi:close()
model('probe_fresh', {})
model('probe_stator', {stator})
model('probe_linear', {linear_stator})
model('probe_parts', {stator, rotor})
model('probe_wound', {stator, rotor, winding})
model('probe_machine', {stator, rotor, winding, function() pre_models("connect_models") end})
)lua";

// The run model: the machine after its loss run, left open (its results are not saved).
constexpr const char* kRunModel = R"lua(
pcall(close_model)
m = {}
load_model('probe_machine')
m.move_action = 0     m.arm_length = 100    m.num_pol_pair = 2  m.npols_gen = 1
m.speed = 1000        m.current = 10        m.num_par_wdgs = 1  m.magn_temp = 20
m.winding_temp = 20   m.nu_move_steps = 7   m.range_phi = 180   m.phi_start = 0
m.pocfilename = 'probe.poc'  m.ntibfilename = 'probe.NTBI'
run_result = run_models('pm_sym_loss')
)lua";

// The probe: NAME, COMMAND, MODEL (the model file to load before the first round and after a
// round that went beyond the reads; "" keeps the model as it stands) and PROPOSALS (nil, or the
// value of each field of the default set: the round with the defaults) are set as globals
// before it runs; it leaves `required_list` and `optional`
// (sorted field names, a global script variable with a leading "_G.") and `ending` (the last
// message). A field whose absence stops the name with `Parameter "m.<field>" undefined` is
// required and given the value 0 for the next round (a curve name refused as not found gets
// "dummy", and then the curve file M330 of the examples; a drawing file name the drawing
// c_core.dxf of the examples); so is a plain global script variable (`Parameter "<name>" undefined`), given 0 in
// the global table and removed again at the end.
constexpr const char* kProbe = R"lua(
local given, required, seen, order, globals = {}, {}, {}, {}, {}
for k, v in pairs(PROPOSALS or {}) do given[k] = v end
ending = ""
local fresh = true
for round = 1, 120 do
  -- A round that stopped at a missing field ended inside the name's reads and left the model
  -- as it was; after any other round the model is loaded again.
  if MODEL ~= "" and fresh then
    pcall(close_model)
    load_model(MODEL)
  end
  fresh = false
  m = setmetatable({}, {__index = function(t, k)
    if given[k] ~= nil then return given[k] end
    if not seen[k] then seen[k] = true; order[#order + 1] = k end
    return nil
  end})
  local ok, result
  if COMMAND == "post_models" then
    ok, result = pcall(post_models, NAME, "probe_values")
  else
    ok, result = pcall(_G[COMMAND], NAME)
  end
  local text = tostring(result)
  local missing = (not ok) and text:match('Parameter "m%.([%w_%.%[%]]+)" undefined')
  local global = (not ok) and not missing and text:match('Parameter "([%a_][%w_]*)" undefined')
  if global then
    required[#required + 1] = "_G." .. global
    globals[#globals + 1] = global
    _G[global] = 0
  elseif not missing and not ok and text:lower():find("file not found") then
    -- The last required field read was a curve name: "dummy" names no curve.
    -- A name that takes no "dummy" gets the curve file of the examples, M330; a drawing file
    -- name the drawing of the examples, c_core.dxf.
    local renamed = false
    for i = #required, 1, -1 do
      local k = required[i]
      if k:lower():find("dxf") and given[k] == 0 then
        given[k] = "c_core.dxf"
        renamed = true
        fresh = true
        break
      end
      if k:lower():find("mc") and (given[k] == 0 or given[k] == "dummy") then
        given[k] = given[k] == 0 and "dummy" or "M330"
        renamed = true
        fresh = true
        break
      end
    end
    if not renamed then ending = text; break end
  elseif not missing then
    ending = ok and "" or text
    break
  else
    required[#required + 1] = missing
    given[missing] = PROPOSALS and PROPOSALS[missing] or 0
  end
end
for _, g in ipairs(globals) do _G[g] = nil end
local is_required = {}
for _, k in ipairs(required) do is_required[k] = true end
optional = {}
for _, k in ipairs(order) do if not is_required[k] then optional[#optional + 1] = k end end
required_list = required
)lua";

// The result of one probe run, filled from three Lua globals that kProbe leaves behind.
// field_table() writes a table from the two lists, or a single sentence when both are empty.
// with_defaults() takes the ending alone and drops the lists, because there the question is
// whether the name built, not what it read.
struct Fields {
  // Both lists keep the order in which the probe met the fields; nothing sorts them. An entry is
  // the bare field name without "m.", while a plain global script variable carries the prefix
  // "_G.", which extra_of() and field_table() test for and cut off again. A name in the first list
  // is left out of the second.
  std::vector<std::string> required, optional;
  std::string ending;  // the message of the probe's last round ("" when it ended without one)
};

// Declared ahead of its definition because probe() needs it to strip the blanks around a message,
// and the definition stands further down with the other text helpers.
std::string trimmed(std::string_view s);

// Copies a Lua array held in a global variable into C++ strings. The Lua stack has the same height
// on return as on entry, which matters because one Lua state serves the whole run and probe()
// calls this twice for a name.
std::vector<std::string> string_list(lua_State* L, const char* global) {
  std::vector<std::string> out;
  lua_getglobal(L, global);
  // A global that is unset or not a table gives an empty list instead of an error. The value
  // pushed by lua_getglobal, nil included, still lies on the stack in that case and is removed by
  // the last pop.
  if (lua_istable(L, -1)) {
    // Lua arrays count from 1, so the loop runs from 1 to n inclusive. An empty table has length 0
    // and the loop body is skipped.
    const lua_Integer n = luaL_len(L, -1);
    for (lua_Integer i = 1; i <= n; ++i) {
      // Pushes element i, so the table moves from index -1 to -2 until the element is popped.
      lua_geti(L, -1, i);
      // lua_tostring gives null for a value that is neither string nor number, and such an element
      // is passed over. The text is copied into the vector at once, since the pointer belongs to
      // Lua and is good only while the value is held there.
      if (const char* s = lua_tostring(L, -1)) out.emplace_back(s);
      // Puts the table back at index -1, where the next lua_geti expects it. Without this pop the
      // second pass would index the string of the first.
      lua_pop(L, 1);
    }
  }
  // Removes the global's value itself, whether it was a table or not.
  lua_pop(L, 1);
  return out;
}

// The probe's model of a name, as the file name of kModels ("" for the run model, which
// stays open), and what the page says of it.
struct ProbeModel {
  // Must match a name that kModels saves with model(), since the probe script hands it to
  // load_model. defaults_line() and the section writer in main() also compare this pointer with
  // that of kFresh to see whether a name was already probed in the new model, so code should pass
  // the constants below along and not build equal copies.
  const char* file;
  // A noun phrase that is set into the middle of sentences, such as "Probed in ..." and "Builds
  // with the defaults above in ...". It therefore starts in lower case with its article and has no
  // full stop.
  const char* text;
};

// Has two uses: the model for names that need nothing before them, and the second place where a
// template's defaults are tried when they do not build beside the parts of its own probe model.
constexpr ProbeModel kFresh{"probe_fresh", "a new model (FE control data only)"};
// Holds the stator without a rotor, so that a rotor, magnet or hole template finds the part it
// belongs to, and the place of a rotor is still free.
constexpr ProbeModel kStator{"probe_stator", "a model with a STATOR_3 stator"};
// The magnet side of a linear motor needs a linear stator to face, which the round STATOR_3 cannot
// give it; hence a model of its own for one name.
constexpr ProbeModel kLinear{"probe_linear", "a model with the stator of a linear motor (STATOR3_Linear)"};
// Stator and rotor are present but no winding has been generated, which is the state in which the
// winding generators do their work.
constexpr ProbeModel kParts{"probe_parts", "a model with a stator and a Magnet-Sector rotor"};
// Comes one step before kMachine: the parts and the winding are there, but the air gap is still
// open. The names that join stator and rotor are probed here, because in kMachine the join has
// been made already.
constexpr ProbeModel kWound{"probe_wound",
                            "a model with a stator, a Magnet-Sector rotor and their winding"};
// The same three parts as kWound with connect_models run as the last step, so the air gap is
// meshed. It serves the calculations as well as the current files, displacements and leakage
// macros that model_of() lists.
constexpr ProbeModel kMachine{"probe_machine",
                              "the joined surface-magnet machine with its winding"};
// Made by kRunModel from the saved machine and then left open. The probe script neither closes nor
// loads a model for this kind, as a reload would lose the results that the post-processing names
// read.
constexpr ProbeModel kRun{"", "the machine after a loss run (pm_sym_loss) at three operating points"};

// Compares whole names with their case, so "GEN_POC" and "gen_pocfile" have to be listed
// separately. The list and the literals it views live until the call returns, and nothing of them
// is kept.
bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  for (const std::string_view n : names)
    if (n == name) return true;
  // Also the answer for an empty list.
  return false;
}

// Whether a name is that of a rotor template, a hole or a magnet template of the rotor side:
// those go into a model with a stator (the magnets of the stator side, STATOR_6_MAGN and
// MAGNET_SHELL, and the linear magnets of M-Sector-Lin do not).
bool needs_stator(std::string_view name) {
  // The lookup can return a record for a further name of a template, not just for the record's own
  // name, which is why the next line compares the two.
  const model::TemplateRecord* r = model::find_template_record(name);
  // A name without a record, or one that is a second name of a template, counts as needing no
  // stator. model_of() then goes on to its tests by name and ends at kFresh if none of them fits.
  if (r == nullptr || r->name() != name) return false;
  // The first place of the record decides; further places are not looked at. front() requires that
  // the record has at least one place.
  const int group = r->places.front().group;
  // Groups 2 and 4 qualify as a whole, group 3 with the exception of three names. The exception
  // for M-Sector-Lin also matters for the order in model_of(): this function is asked first there,
  // so a true result for that name would give it the round stator and its own test for kLinear
  // would not be reached.
  return group == 2 || group == 4 ||
         (group == 3 && !is_one_of(name, {"STATOR_6_MAGN", "MAGNET_SHELL", "M-Sector-Lin"}));
}

// The model a name needs before it reads its fields.
const ProbeModel& model_of(std::string_view command, std::string_view name) {
  // The command is looked at before the name: for evaluations and calculations the name plays no
  // part, and the tests by name below serve pre_models.
  if (command == "post_models") return kRun;
  // A calculation needs a joined, meshed machine with a winding. The probe loads it from its file
  // before the first round, so what one calculation did to the model does not reach the next.
  if (command == "run_models") return kMachine;
  // Stands before the tests by name, so a name for which needs_stator() is true does not reach
  // them.
  if (needs_stator(name)) return kStator;
  // Gets here because needs_stator() leaves this name out.
  if (name == "M-Sector-Lin") return kLinear;
  // The generators look for slots to lay coils into, so they get both parts, but no winding from
  // an earlier step.
  if (is_one_of(name, {"Gen_winding", "GEN_CMM_WDG"})) return kParts;
  // These two make the join, so the parts must still be separate when they run.
  if (is_one_of(name, {"con_models_new", "connect_models"})) return kWound;
  // Current files, the winding table, the displacements, the turning of node chains and the
  // leakage macros work on something that exists already: a winding, or a machine closed across
  // the air gap.
  if (is_one_of(name, {"GEN_POC", "gen_pocfile", "GEN_CMM", "GEN_WID", "Make_Ellipse",
                       "undo_disp", "Displ_Stat/Rot", "nchn_rotate", "leak_tooth_wind",
                       "leak_dist_wind", "leak_evol_wind"}))
    return kMachine;
  // The answer for a name that none of the tests above claims. A new template that depends on
  // other parts has to be added above, or it is probed without them and its checks may end the
  // probe before it has read its fields. The reference returned is to a constant of this file, so
  // callers may hold it for the whole run.
  return kFresh;
}

// Runs kProbe for one name. The three inputs go in as Lua globals and the results come back as Lua
// globals, so one Lua state carries everything. A fourth input, PROPOSALS, is not set here:
// with_defaults() sets it around its call, and in a plain call it is nil, so that missing fields
// are given 0.
Fields probe(lua_State* L, const std::string& command, std::string_view name,
             const ProbeModel& model) {
  // A name that ended the run before (one that asks for a pick, say) leaves its end pending;
  // the next name starts without it.
  qsl::qsl_clear_pending_exception();
  // The request lives in the shared program state and not in the Lua state, so running the script
  // again would not reset it.
  qsl::qsl_state().exit_request = 0;
  // Pushed with its length, because a string_view need not end in a null character. The command
  // and the model file are ordinary C strings and go in without one.
  lua_pushlstring(L, name.data(), name.size());
  lua_setglobal(L, "NAME");
  lua_pushstring(L, command.c_str());
  lua_setglobal(L, "COMMAND");
  // Decides in the script whether a model is loaded at all, and which. It is loaded before the
  // first round and again after a round in which a curve or drawing name was replaced, but not
  // after a round that stopped at a missing field.
  lua_pushstring(L, model.file);
  lua_setglobal(L, "MODEL");
  // The script text is compiled and run afresh at this call, so its local tables (given, required,
  // seen, order) start empty for the name. An error raised by the probed name is caught by a pcall
  // inside the script and ends up in `ending`; what arrives here is an error outside those pcalls.
  if (luaL_dostring(L, kProbe) != LUA_OK) {
    // The error message lies on top of the Lua stack. The name is copied into a std::string for
    // the printout, since %s needs a terminated string and the view does not promise one.
    std::fprintf(stderr, "probe of %s failed: %s\n", std::string(name).c_str(),
                 lua_tostring(L, -1));
    // The message has been printed and is taken off, so that a failed probe leaves the stack as
    // high as it found it.
    lua_pop(L, 1);
    return {};
  }
  // The initialisers follow the order of the members of Fields: required, optional, ending. Both
  // lists have the same type, so exchanging the members would compile and silently swap the
  // "required" and "optional" rows of the page.
  Fields f{string_list(L, "required_list"), string_list(L, "optional"), ""};
  // The ending is empty when the last round ran through without an error. Otherwise it holds the
  // whole message, which may run over several lines; the writers cut it at the first line break
  // when they quote it.
  lua_getglobal(L, "ending");
  // Messages of the program often have a blank at each end, such as " Number of poles < 2 ";
  // trimming keeps those blanks out of the quotation marks on the page. The copy is made before
  // the pop that follows, after which the pointer may no longer be used.
  if (const char* ending = lua_tostring(L, -1)) f.ending = trimmed(ending);
  lua_pop(L, 1);
  // Shown to whoever runs the tool and not an error of the tool: many names end at a check because
  // their required fields are 0. It is printed for the plain probe and for the runs with defaults
  // alike.
  if (!f.ending.empty())
    std::fprintf(stderr, "%s(\"%s\"): %s\n", command.c_str(), std::string(name).c_str(),
                 f.ending.c_str());
  return f;
}

// The outcome of a name run with the defaults its page lists, in a model: every field of the
// default set at its proposal, every other required field as the probe gives it. "" when the
// name built, else its message (and `any` false when the name has no default set at all).
struct DefaultsRun {
  // Tells "there was nothing to try" from "it was tried and built". The ending is empty in both
  // cases, so a reader of this record has to look at this flag first.
  bool any = false;
  std::string ending;
};

// The values a designer must set first where the defaults do not build, as the page says it.
const std::map<std::string_view, const char*>& set_first() {
  // Looked up by defaults_line() when a name builds with its defaults neither in its probe model
  // nor in a new one. The keys are views of string literals, which last for the whole program. The
  // texts go onto the page as they stand, after a full stop and a blank, so they are whole
  // sentences and their backticks act as markup. A name that needs a text and has none is reported
  // on stderr.
  static const std::map<std::string_view, const char*> kText = {
      {"Gen_winding", "Set first: `m.tot_num_slot`, `m.num_poles`, `m.num_wires` and `m.coil_span` (their defaults are the machine data of the model, 0 before a winding was generated), and the coil points of the slots (`coil_coordinate`) when the stator template left none."},
      {"GEN_CMM_WDG", "Set first: the slot and pole counts, the wires and the coil span of the commutator winding (their defaults are the machine data of the model, 0 before a winding was generated)."},
      {"Make_Ellipse", "Set first: `m.disp_axis_b`, the displacement of the ellipse axis (above 0), and `m.fc_radius`, the radius of the air-gap circle to deform."},
      {"Displ_Stat/Rot", "Set first: `m.disp_radius`, the displacement (not 0), with its angle `m.disp_phi` and the air-gap radius `m.fc_radius`."},
      {"leak_dist_wind", "Set first: `m.perimrad`, the radius of the winding's perimeter, above the radii of the coil sides (its default of 20 mm lies inside the probe's stator, whose slots reach from 35 to 55 mm), and `m.fc_radius`."},
      {"HOLE_TEETH", "Set first: `m.hole_circle` and the hole sizes so that the holes lie in the teeth of the slotted part (the default circle of 100 mm suits a part from about 90 to 140 mm), and that part's slot counts `m.tot_num_sl`, `m.num_sl_gen` and reference angle `m.zeroangl`."},
      {"HOLE_GENERAL", "Set first: the hole counts `m.tot_num_holes` (on the full circle) and `m.num_holes_gen` (generated), which have no default (without them no hole is cut), and `m.hole_circle` so that the holes lie in the iron of the part."},
      {"HOLE_MULTI", "Set first: the section counts `m.tot_num_holes` (on the full circle) and `m.num_holes_gen` (generated), which have no default (without them no hole is cut), and `m.hole_circle` so that the holes lie in the iron of the part."},
      {"M-Sector-Lin", "Set first: its linear stator in the same run, STATOR3_Linear just before it: the words that place the row under that stator are not kept in the model file, so on a loaded model the row is refused with \" generate stator of linear motor first \" or, with the words another part left, placed where it would overlap the stator (the probe's case, refused with the model kept)."},
      {"ROTOR_SR_ASYN", "Set first: every field of the table (the template has no default set of its own), with the slot counts `m.tot_num_sl` and `m.num_sl_gen` above 0."},
      {"ROTOR_KL_ASYN", "Set first: every field of the table (the template has no default set of its own), with the slot counts `m.tot_num_sl` and `m.num_sl_gen` above 0."},
      {"JOCH_WELLE", "Set first: every field of the table (the template has no default set of its own), with the channel pitches `m.JW_tnSlotsJW2` and `m.JW_nSlotsgJW2` above 0."},
      {"con_models_new", "Set first: a stator and a rotor of the induction-machine templates (STATOR_ASYN with ROTOR_SR_ASYN or ROTOR_KL_ASYN), whose air gap it meshes; a machine of the other templates is joined by `connect_models`."},
      {"input_nl_fe", "Set first: the point `m.xpos_fe`, `m.ypos_fe` inside a meshed superelement and its curve file `m.mcvfile`."},
  };
  return kText;
}

// A parameter line of a field: its label (characters 1 to 38, trailing blanks cut) and the
// value the template dialog proposes for a new model (the macro's default set).
struct Line {
  // Still contains the unit in square brackets. field_table() splits it later with unit_of() and
  // meaning_of().
  std::string label;
  // The number as text in the form number() gives it, or empty where the default set has no value
  // for the field. An empty proposal leaves the default column blank and keeps the field out of
  // the run with defaults.
  std::string proposal;
};

// The parameter lines of the macro of the name by field, and its title.
struct Lines {
  // Empty when the name is not found among the dialog macros; the section then has no title line.
  std::string title;
  // Keyed by the field name without "m.". When two lines of a macro name the same field, the first
  // one read stays, because take_line() does not overwrite.
  std::map<std::string, Line> line;
};

// Removes blanks at both ends. Tabs and line breaks are not blanks here and stay. For "  RI > RA "
// the first character kept is at index 2 and the last at index 8, so 8 - 2 + 1 = 7 characters come
// back: "RI > RA".
std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  // An empty text or one of blanks alone has no such position. Leaving here also means that the
  // search from the end below is sure to find something.
  if (a == std::string_view::npos) return "";
  const std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// The field a parameter or count line names ("" for none) and its label. The variable is the
// line's last word, "m." and the field name; it stands from column 39 or 40 as a rule, one
// column further left where a label came out a character short, and from column 33 in the
// older layout of ROTOR_1. The label is the text before it.
struct Named {
  // The name after "m.", so it can be used directly as a key of the `m` table in Lua and matches
  // the names that the probe reports.
  std::string field;
  std::string label;
};

// Splits a line at its last blank instead of at a fixed column. "Outer diameter yoke DAS [mm]
// m.yoke_diam" gives the field "yoke_diam" and the label "Outer diameter yoke DAS [mm]". A line
// that does not end in a field gives two empty strings, which callers take as the sign to skip it.
Named named_by(std::string_view text) {
  // Trimmed first, because a line padded with blanks at its end would otherwise have an empty last
  // word and name no field.
  const std::string line = trimmed(text);
  const std::size_t blank = line.find_last_of(' ');
  // A blank line or a line of one single word ends here. A field without any text before it is
  // thus not taken, even if it starts with "m.".
  if (blank == std::string::npos) return {};
  const std::string var = line.substr(blank + 1);
  // rfind with position 0 looks at the start of the word and nowhere else, so it is a test for the
  // prefix. The length test turns away a bare "m.", which would give an empty field name.
  if (var.rfind("m.", 0) != 0 || var.size() < 3) return {};
  // The label ends before the last blank. Where several blanks pad the line up to the variable's
  // column, the rest of them is still at the end of this piece, hence the trimming.
  return {var.substr(2), trimmed(std::string_view(line).substr(0, blank))};
}

// For callers that need to recognise a line but not to show its label.
std::string field_of(std::string_view text) { return named_by(text).field; }

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Files one line under its field and ignores a line that names none. emplace() leaves an existing
// entry alone, so the order of the calls in lines_of() decides which label and proposal a field
// gets when it is named twice.
void take_line(std::string_view text, std::string proposal, Lines& out) {
  Named n = named_by(text);
  if (!n.field.empty()) out.line.emplace(n.field, Line{std::move(n.label), std::move(proposal)});
}

// The count lines that count teeth or poles of a template (the others are those of the
// calculations, whose counts are moves).
bool counts_teeth_or_poles(const model::CountLines& counts) {
  // The first of the three count lines stands for them all: if it names the total of teeth or of
  // poles, lines_of() gives the three lines their default values, otherwise none of them.
  const std::string first = field_of(counts[0]);
  return first == "tot_num_sl" || first == "num_poles";
}

// The lines of the macro of the name, with the proposals of its default set. The default set
// is fetched in the state the program starts with, so a calculation's proposal is that for a
// new model.
Lines lines_of(std::string_view name) {
  // Returned as it is, without title and lines, when the name has no dialog macro. field_table()
  // then takes its meanings from other macros or from the page's own texts, and with_defaults()
  // finds no value to try.
  Lines out;
  int group = 0, entry = 0, status = 0;
  std::string message;
  // Turns the name into the pair of group and entry by which the calls below find the macro's
  // defaults, its parameter lines and its count lines.
  model::find_cad_param_name(name, group, entry, status, message);
  // Not reported: a name without a dialog macro is an ordinary case here, as names of all three
  // commands come through this function.
  if (status != 0) return out;
  // Set to zero with braces, so a slot that the default set does not fill reads as 0 and not as an
  // arbitrary number.
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  ui::CadLabels labels;
  std::string title;
  // Copies go to the call that fetches the defaults. The looked-up pair is needed again for the
  // parameter lines and the count lines, which must come from the same macro whatever the fetch
  // does with its arguments.
  int g = group, e = entry;
  // Fills the value arrays. It has to come before the texts are read, because the loop below pairs
  // each text with its value and int_param_text() is given `par` as well.
  ui::get_cad_param(g, e, par, gpar, ipar, labels, 40, title, 40);
  model::ParamLines texts;
  int nlines = 0;
  // Gives the title that the page shows and the number of lines in use. Just that many entries of
  // `texts` are read afterwards.
  model::input_text(group, entry, texts, out.title, nlines);
  out.title = trimmed(out.title);
  // Line k describes value k, so a text and its number share one index. The second condition holds
  // the index below 30 even if a larger count were returned.
  for (int k = 0; k < nlines && k < 30; ++k)
    take_line(texts[static_cast<std::size_t>(k)], number(par[static_cast<std::size_t>(k)]), out);
  // The count lines: teeth or poles on the circle (ipar(1)), generated (ipar(2)) and the
  // reference angle (gpar(3)); a calculation's move range, start and speed have no proposal of
  // their own here.
  model::CountLines counts;
  // The three count lines are fetched apart from the parameter lines, as their values live in
  // other arrays: two whole numbers in `ipar` and an angle in `gpar`.
  model::int_param_text(group, entry, counts, par);
  // Asked once, before any of the three lines is filed, so that they are treated alike.
  const bool teeth = counts_teeth_or_poles(counts);
  // The indices count from 0 here: ipar(1), ipar(2) and gpar(3) in the numbering of the comment
  // above are ipar[0], ipar[1] and gpar[2].
  const std::array<std::string, 3> proposals = {number(ipar[0]), number(ipar[1]), number(gpar[2])};
  // Filed after the parameter lines, so a field that a parameter line has named already keeps that
  // label and value. For a calculation the proposal is empty: the label still reaches the page,
  // but the default column stays blank and the field is not set in a run with defaults.
  for (std::size_t k = 0; k < 3; ++k) take_line(counts[k], teeth ? proposals[k] : "", out);
  return out;
}

// The label of each field on the first parameter line that names it, over all macros: the
// meaning of a field that the macro's own lines do not name.
const std::map<std::string, std::string>& labels_elsewhere() {
  // Built at the first call by a lambda that is run on the spot, and kept from then on. The whole
  // catalogue is therefore read once, although the function is asked for many rows of the page.
  static const std::map<std::string, std::string> kLabels = [] {
    std::map<std::string, std::string> labels;
    for (const model::CatalogueEntry& e : model::param_text_catalogue())
      for (const model::CatalogueLine& line : e.lines) {
        // Catalogue lines have the same layout as the dialog lines, so the same splitter serves
        // both. Headings and other lines without a field give an empty name and are passed over.
        Named n = named_by(line.text);
        // The first entry of a field stays. If macros label the same field differently, the order
        // of the catalogue decides which wording is shown, so reordering it can change the page.
        if (!n.field.empty()) labels.emplace(n.field, std::move(n.label));
      }
    return labels;
  }();
  return kLabels;
}

// Markdown-safe text of a table cell.
std::string cell(std::string_view text) {
  // Used for table cells and also for program messages quoted in running text. An ampersand is
  // passed on unchanged, so text that contains an entity such as "&lt;" already is not escaped a
  // second time.
  std::string out;
  for (const char c : text) {
    // An unescaped bar would end the cell and shift the rest of the row by a column. Angle
    // brackets are replaced because Markdown would take text such as "<model>" for an HTML tag and
    // not show it.
    if (c == '|') out += "\\|";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The unit of a label: the text in its brackets ("mm" of "Outer diameter yoke DAS [mm]"); and
// the meaning: the label without a unit that ends it, its runs of blanks made one.
// A label with two units ("Wdg-Current [A] or flux [Vs/mm];peak") gives both ("A or Vs/mm").
std::string unit_of(std::string_view label) {
  // Stays empty for a label without brackets, which field_table() takes as the sign to look for a
  // unit in the page's own texts.
  std::string units;
  // For "Wdg-Current [A] or flux [Vs/mm];peak" the first bracket is at index 12 and closes at 14,
  // giving "A". The search goes on from 15, finds "[Vs/mm]" and appends " or Vs/mm".
  for (std::size_t a = label.find('['); a != std::string_view::npos; a = label.find('[', a + 1)) {
    const std::size_t b = label.find(']', a);
    // An opening bracket without its partner ends the search. Units found before it are kept.
    if (b == std::string_view::npos) break;
    // The joining word goes in front of the second and later units, so a single unit stands alone.
    // Blanks inside the brackets are cut: "[ mm ]" gives "mm".
    units += (units.empty() ? "" : " or ") + trimmed(label.substr(a + 1, b - a - 1));
    // Moves on to the closing bracket, so that the next search starts behind this unit and not
    // inside it.
    a = b;
  }
  return units;
}

// The counterpart of unit_of(): what is left for the meaning column once the unit has a column of
// its own. "Outer diameter yoke DAS [mm]" becomes "Outer diameter yoke DAS". A label made of a
// unit alone comes out empty, and field_table() then turns to the page's own texts.
std::string meaning_of(std::string_view label) {
  std::string text(label);
  // Searched from the end, since just a unit that closes the label is to go. Brackets further to
  // the left belong to the wording and stay.
  const std::size_t a = text.rfind('[');
  const std::size_t b = text.rfind(']');
  // Nothing but blanks may follow the last bracket. In "Wdg-Current [A] or flux [Vs/mm];peak" the
  // word after it fails this test and the label is kept whole, units included, as cutting there
  // would lose "peak".
  if (a != std::string::npos && b != std::string::npos && b > a && trimmed(text.substr(b + 1)).empty())
    text.erase(a);
  std::string out;
  for (const char c : text) {
    // Skips a blank at the start or right after another one, so "Slot   width" becomes "Slot
    // width". At most one blank can remain at the end, which the trimming in the return statement
    // takes away.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  return trimmed(out);
}

// The meaning and unit of the fields that no parameter line of any macro names.
struct Extra {
  // Plain text without Markdown escapes: field_table() sends meaning and unit through cell(), so
  // characters such as < and > can be written here directly, as in "<model>_IdIq.erg".
  const char* meaning;
  const char* unit;
};

const std::map<std::string, Extra>& extra_meanings() {
  // The last source field_table() turns to, after the macro's own lines and those of other macros.
  // For a field whose label has a meaning but no unit, just the unit of the entry is used and its
  // wording is not shown. The keys are field names as the program reads them, which can differ
  // from the name on a parameter line: num_par_wd is read where the line says m.num_par_wdgs.
  static const std::map<std::string, Extra> kText = {
      {"mcvkey_yoke", {"name of the magnetisation-curve file of the iron (\"dummy\": linear iron)", ""}},
      {"mcvkey_mshaft", {"name of the magnetisation-curve file of the shaft (\"dummy\": none)", ""}},
      {"mcvkey_wedge", {"name of the magnetisation-curve file of the slot wedges", ""}},
      {"mcvNameYoke", {"name of the magnetisation-curve file of the yoke", ""}},
      {"mcvNameTeeth", {"name of the magnetisation-curve file of the teeth", ""}},
      {"AK_mcvRotor", {"name of the magnetisation-curve file of the rotor", ""}},
      {"JW_mcvJoch2", {"name of the magnetisation-curve file of the yoke", ""}},
      {"mcvfile", {"name of the magnetisation-curve file", ""}},
      {"tot_num_sl", {"total number of teeth (slots) on the full circle", ""}},
      {"num_sl_gen", {"number of teeth (slots) generated", ""}},
      {"range_phi", {"move range", "Deg"}},
      {"phi_start", {"start angle of the movement", "Deg"}},
      {"nu_move_steps", {"number of move steps over the move range", ""}},
      {"pos_loss_switch", {"1 (when not given): the iron losses from the fields of the rotor positions; 0: no loss positions kept, the points of a group take the losses of the one field left after the pass", ""}},
      {"fc_move_num", {"number of move steps", ""}},
      {"fc_mult_move_type", {"kind of move path: 0 the air-gap line, 1 the polyline of the points m.fcpx_mm<k>, m.fcpy_mm<k>", ""}},
      {"fcpx_mm1", {"x of point 1 of the polygon", "mm"}},
      {"fcpy_mm1", {"y of point 1 of the polygon", "mm"}},
      {"pocfilename", {"name of the current-waveform file (.poc)", ""}},
      {"cmmfilename", {"name of the commutator current file (.cmm)", ""}},
      {"dxf_filename", {"name of the DXF or IGES drawing file", ""}},
      {"xcoil_1", {"x of the reference point of coil side 1", "mm"}},
      {"ycoil_1", {"y of the reference point of coil side 1", "mm"}},
      {"xcoil_2", {"x of the reference point of coil side 2", "mm"}},
      {"ycoil_2", {"y of the reference point of coil side 2", "mm"}},
      {"xpos_fe", {"x of a point in the superelement", "mm"}},
      {"ypos_fe", {"y of a point in the superelement", "mm"}},
      {"coord_x1", {"x of the first point", "mm"}},
      {"coord_y1", {"y of the first point", "mm"}},
      {"coord_x2", {"x of the second point", "mm"}},
      {"coord_y2", {"y of the second point", "mm"}},
      {"defpath", {"path: 1 the line through the two points, 2 the circle through the first", ""}},
      {"wdkey", {"winding column of the flux table", ""}},
      {"cgrad_mode", {"mode of the colour plot (0 or 1)", ""}},
      {"cgrad_qual", {"quantity of the colour plot (1 to 15)", ""}},
      {"fc_radius1", {"radius of air-gap centre line 1", "mm"}},
      {"fc_radius2", {"radius of air-gap centre line 2", "mm"}},
      {"lfedivliR", {"ratio of the iron lengths", ""}},
      {"lfedivliS", {"ratio of the iron lengths", ""}},
      {"muerKeil", {"relative permeability of the slot wedges", ""}},
      {"muerCase", {"relative permeability of the case", ""}},
      // Fields that a reader takes under a name other than the one its parameter line shows,
      // or that no line shows at all.
      {"intern_bndc", {"internal-boundary flag (> 0: on): kept with the FE control data and in the model file; no field solution reads it", ""}},
      {"delta_angle_ndchn", {"angle step of the air-gap node chains (0: none given, the template derives it from the band), with which the template lays its air gap; raised in steps of 0.1 degrees until its chord on the bore reaches a third of the air gap, at most to twice the value given", "degr"}},
      {"tot_num_holes", {"number of holes on the full circle", ""}},
      {"num_holes_gen", {"number of holes generated", ""}},
      {"magn_length", {"Magnet Length, the relative magnet length in per cent of the armature length (the line names it m.magn_len); also taken as the magnet segment length of the magnet losses: the whole magnets, this per cent of the armature length, when one is given (above 1 mm), else the segment length stays", "%"}},
      {"outside_diam", {"outer diameter of the rotor", "mm"}},
      {"AK_bs2", {"bs2: width of the slot opening", "mm"}},
      {"AK_hs2", {"hs2: height of the slot opening", "mm"}},
      {"AK_b12", {"b12: slot width below the opening", "mm"}},
      {"AK_h22", {"h22: height of the wedge section", "mm"}},
      {"AK_b22", {"b22: slot width at the bottom of the wedge section", "mm"}},
      {"AK_b32", {"b32: width of the upper bar section at half its height", "mm"}},
      {"AK_h32", {"h32: height of the upper bar section", "mm"}},
      {"AK_b42", {"b42: width of the middle bar section", "mm"}},
      {"AK_h42", {"h42: height of the middle bar section", "mm"}},
      {"AK_bstr52", {"bstr52: width at the end of the first transition", "mm"}},
      {"AK_h52", {"h52: height of the first transition", "mm"}},
      {"AK_b52", {"b52: width of the lower bar section", "mm"}},
      {"AK_h62", {"h62: height of the lower bar section", "mm"}},
      {"AK_b62", {"b62: width at the bottom of the lower bar section", "mm"}},
      {"AK_bstr62", {"bstr62: width at the start of the bottom rounding", "mm"}},
      {"AK_h72", {"h72: height of the bottom rounding", "mm"}},
      {"AK_kappa2", {"electric conductivity of the wedge section", "S/m"}},
      {"AK_kappa3", {"electric conductivity of the upper bar section", "S/m"}},
      {"AK_kappa4", {"electric conductivity of the middle bar section", "S/m"}},
      {"AK_kappa5", {"electric conductivity of the first transition", "S/m"}},
      {"AK_kappa6", {"electric conductivity of the lower bar section", "S/m"}},
      {"AK_kappa7", {"electric conductivity of the bar bottom (the bottom rounding)", "S/m"}},
      {"JW_hSW2", {"HSW2: height of the star-shaft arms above the inner radius RIJ2 (no line names it)", "mm"}},
      {"JW_tnSlotsJW2", {"number of channel pitches on the full circle", ""}},
      {"JW_nSlotsgJW2", {"number of channel pitches generated", ""}},
      {"JW_zeroAngleJW2", {"reference angle: where the first channel pitch starts, from the x axis", "degr"}},
      {"JW_muerWelle2", {"relative permeability of the shaft (0: the shaft gets no material; below 0: the curve file WELLE.MC)", ""}},
      {"cond_shaft", {"electric conductivity of the conducting shaft (0 or less: that of the conductor data, m.conduct)", "S/m"}},
      {"magnwidth", {"older name of m.magsegwid, the magnet segment width: read in its place, with a warning", "mm"}},
      {"magnlength", {"older name of m.magseglen, the magnet segment length: read in its place, with a warning", "mm"}},
      {"sl_radius", {"radius of the sliding circle in the air gap through which the time stepping turns the rotor (above 0: the rotor moves)", "mm"}},
      {"pm_eff_aktiv", {"1: the force areas held from earlier runs are cleared and the hardcopy question of the result pages is switched off first (a PM run's own pages in a batch run are still written as m.hardcopy_type asks), and pm_sym_fast and pm_sym_f_cur end by writing the re-magnetisation loss files <model>_IdIq_FFT.erg and <model>_IdIq.erg; 0: neither", ""}},
      {"calc_noload", {"the no-load run besides the load run: > 0 yes (1 when the script lacks the field), 0 no", ""}},
      {"hardcopy_type", {"device of the automatic hardcopy of a batch run: \"svg\", \"eps\" or \"ps\" (blank: none); \"vtu\" (any case) writes no picture hardcopy: this version writes no VTU field file", ""}},
      {"flx_x", {"x of the flux-observation points (an array, with m.flx_y): points 2k-1 and 2k span observation k", "mm"}},
      {"num_skew_step", {"number of skew sections (0: infinite)", ""}},
      {"min_speed", {"lower speed limit of the characteristic (the two limits in either order; truncated)", "1/min"}},
      {"max_speed", {"upper speed limit of the characteristic (truncated)", "1/min"}},
      {"sim_steps", {"number of points of the characteristic (held to 20 to 100); a fifth of it, held to 5 to 16, is the number of current steps", ""}},
      {"num_par_wd", {"number of parallel armature paths a (the line names it m.num_par_wdgs)", ""}},
      {"arm_wd_key", {"armature windings: 0 or more the windings the run finds as armature, below 0 picked in the model (refused in a batch run); the line names it m.arm_wdg_key", ""}},
      {"fld_wd_key", {"field windings: 0 or more the windings the run finds as field windings, below 0 picked in the model (refused in a batch run); the line names it m.fld_wdg_key", ""}},
  };
  return kText;
}

// The meaning and unit of a field that one name reads in a sense of its own.
const std::map<std::pair<std::string_view, std::string_view>, Extra>& own_meanings() {
  // Keyed by template and field together, for fields whose common meaning would mislead:
  // tot_num_holes counts single holes in general, but sections of holes for HOLE_MULTI. The keys
  // are views of string literals, so a lookup compares characters and needs no strings of its own.
  static const std::map<std::pair<std::string_view, std::string_view>, Extra> kText = {
      {{"HOLE_MULTI", "tot_num_holes"}, {"number of hole sections on the full circle", ""}},
      {{"HOLE_MULTI", "num_holes_gen"}, {"number of hole sections generated", ""}},
      {{"Magnet Iron 4", "cond_shaft"}, {"electric conductivity of the shaft: read and kept, the template does not use it", "S/m"}},
  };
  return kText;
}

// The plain global script variables of SP_ROTOR: the keys of the salient-pole input file and
// the design program's transfer file (lengths in metres, as those files give them).
const std::map<std::string_view, Extra>& sp_rotor_globals() {
  // Keyed by the bare variable name, without the "_G." that the probe puts in front; extra_of()
  // cuts it off. The order written here has no effect on the page, since the map sorts its keys
  // and the table follows the order in which the probe met the variables.
  static const std::map<std::string_view, Extra> kText = {
      {"UN", {"rated voltage, phase to phase", "V"}},
      {"F1", {"stator frequency", "Hz"}},
      {"P", {"number of pole pairs", ""}},
      {"N1", {"number of stator slots", ""}},
      {"ZN1R", {"number of conductors per stator slot", ""}},
      {"WEITE1", {"coil span of the stator winding", "slots"}},
      {"AZWEIG", {"number of parallel stator branches", ""}},
      {"DA1", {"outer diameter of the stator core", "m"}},
      {"DI1", {"inner diameter of the stator core", "m"}},
      {"LA1", {"core length", "m"}},
      {"DELTAG", {"geometrical air gap", "m"}},
      {"BS1", {"width of the stator slot opening", "m"}},
      {"BN1", {"stator slot width at the bore", "m"}},
      {"BN1S", {"stator slot width at the slot bottom", "m"}},
      {"HS1", {"height of the stator slot opening", "m"}},
      {"HK1", {"wedge height of the stator slot", "m"}},
      {"HO1", {"height of the layer between slot opening and upper layer", "m"}},
      {"HCUO1", {"copper height of the upper layer", "m"}},
      {"HZW1", {"thickness of the intermediate layer", "m"}},
      {"HCUU1", {"copper height of the lower layer", "m"}},
      {"HKR1", {"height of the circle at the stator slot bottom", "m"}},
      {"WE2P", {"exciter turns per pole (not 0)", ""}},
      {"HW2", {"height of the pole winding (at most HPK)", "m"}},
      {"HJ2", {"height of the pole yoke", "m"}},
      {"LJL", {"length of the pole yoke", "m"}},
      {"BDELTA", {"width of the air gap between pole core and pole yoke", "m"}},
      {"DELTA", {"height of the air gap between pole core and pole yoke", "m"}},
      {"BPKO", {"width of the pole core at the pole shoe", "m"}},
      {"BPKU", {"width of the pole core at the rotor yoke", "m"}},
      {"HPK", {"height of the pole core", "m"}},
      {"LPK", {"length of the pole core", "m"}},
      {"HSCH", {"height of the pole shoe", "m"}},
      {"LSCH", {"length of the pole shoe", "m"}},
      {"SINUS", {"pole contour: 1 an eccentric shoe arc (the air gap DELTAG at the pole centre widens toward the edges), 0 an arc concentric with the bore", ""}},
      {"ALPHA", {"real pole coverage (at most 1)", ""}},
      {"BS3", {"width of the damper slot opening", "m"}},
      {"BN3", {"damper slot width at the bore", "m"}},
      {"BN3S", {"damper slot width at the slot bottom", "m"}},
      {"HS3", {"height of the damper slot opening", "m"}},
      {"H13", {"height of the rounded upper part of the damper slot", "m"}},
      {"H23", {"height of the straight part of the damper slot", "m"}},
      {"H33", {"height of the rounded lower part of the damper slot", "m"}},
      {"N3", {"number of damper slots", ""}},
      {"ALPHAX", {"deflection of the model from the x axis", "degr"}},
      {"IE0", {"no-load field current (not 0)", "A"}},
      {"XN", {"reference impedance (not 0)", "Ohm"}},
      {"LI", {"apparent (ideal) core length", "m"}},
      {"IE_KS", {"largest field current of the short-circuit characteristic", "A"}},
      {"XDS_g_XDSS_g", {"1: compute the saturated transient and subtransient d-axis reactances", ""}},
      {"XQSS_g", {"1: compute the saturated subtransient q-axis reactance", ""}},
      {"XDS_ug_XDSS_ug", {"1: compute the unsaturated transient and subtransient d-axis reactances", ""}},
      {"XQSS_ug", {"1: compute the unsaturated subtransient q-axis reactance", ""}},
      {"LIN_MODE", {"calculation of the unsaturated reactances: 0 linear, 1 nonlinear", ""}},
      {"BW2", {"width of the exciter winding", "m"}},
      {"SCHW_H", {"height of the dovetail suspension (HSCHW)", "m"}},
      {"SCHW_B", {"kept in the record, no dimension of the rotor; a changed value on a later run still counts as changed input (question E42: the built model is not adapted)", ""}},
      {"COEFF_S", {"node-density coefficient of the stator (0.2 to 3)", ""}},
      {"COEFF_R", {"node-density coefficient of the rotor (0.5 to 2.5)", ""}},
      {"COEFF_D", {"additional node-density coefficient of the damper slots (0.7 to 1.3)", ""}},
      {"R_RDG", {"rounding radius of the pole-shoe edges (not with AL_SCHR)", "m"}},
      {"H_SCHR", {"height of the pole shoe at its edges (below HSCH)", "m"}},
      {"AL_SCHR", {"pole coverage of bevelled pole-shoe edges (at most ALPHA)", ""}},
      {"AL_D", {"pole coverage of the damper slots (at most 0.95 ALPHA)", ""}},
      {"DELTA_R", {"air-gap length at the flank of the dovetail suspension", "m"}},
      {"R_AUS", {"radius of the outer area", "m"}},
      {"LEER_Anz", {"number of steps of the no-load characteristic (at most 40)", ""}},
      {"KS_Anz", {"number of steps of the short-circuit characteristic (at most 20)", ""}},
      {"FIELD_L", {"1: draw field-line pictures", ""}},
      {"COL_GRAD_01", {"1: colour picture of the magnitude of B", ""}},
      {"COL_GRAD_02", {"1: colour picture of the relative permeability", ""}},
      {"COL_GRAD_03", {"1: colour picture of Bx or Br", ""}},
      {"COL_GRAD_04", {"1: colour picture of By or Bt", ""}},
      {"COL_GRAD_05", {"1: colour picture of the magnitude of H", ""}},
      {"COL_GRAD_06", {"1: colour picture of Hx or Hr", ""}},
      {"COL_GRAD_07", {"1: colour picture of Hy or Ht", ""}},
      {"COL_GRAD_08", {"1: colour picture of the Ht distribution", ""}},
      {"COL_GRAD_09", {"1: colour picture of the Bt distribution", ""}},
      {"COL_GRAD_10", {"1: colour picture of the energy distribution", ""}},
      {"COL_GRAD_11", {"1: colour picture of the B-field deviation", ""}},
      {"COL_GRAD_12", {"1: colour picture of the vector potential", ""}},
      {"SP_DATEI_EIN", {"name of the salient-pole input file (.ein)", ""}},
      {"SP_DATEI_LEDRO", {"name of the design program's transfer file", ""}},
      {"MAG_SZMAG", {"name of the magnetisation-curve file of the stator teeth", ""}},
      {"MAG_SJMAG", {"name of the magnetisation-curve file of the stator yoke", ""}},
      {"MAG_LZMAG", {"name of the magnetisation-curve file of the pole shoes", ""}},
      {"MAG_LPKMAG", {"name of the magnetisation-curve file of the pole core", ""}},
      {"MAG_LJMAG", {"name of the magnetisation-curve file of the rotor yoke", ""}},
      {"MAG_WELLE", {"name of the magnetisation-curve file of the shaft", ""}},
  };
  return kText;
}

// The meaning this page gives a field that its parameter lines do not name: the name's own
// sense of it, the meaning of an SP_ROTOR global, or the field's common meaning.
const Extra* extra_of(std::string_view name, const std::string& field) {
  // Comes first so that a template's own sense of a field wins over the common one. The key is
  // made of two views of the arguments and lives for the lookup alone. The pointer returned goes
  // into a static map and stays good after the call.
  if (const auto hit = own_meanings().find({name, field}); hit != own_meanings().end())
    return &hit->second;
  // The prefix is set by the probe script when a name stops at a missing plain global variable.
  // For "_G.UN" the part from index 3 on, "UN", is the key.
  if (field.rfind("_G.", 0) == 0) {
    const auto g = sp_rotor_globals().find(std::string_view(field).substr(3));
    // A global without an entry gives null and does not go on to the common field meanings: a
    // script variable and a field of `m` with the same name are different things, and the field's
    // text would be wrong for the variable.
    return g != sp_rotor_globals().end() ? &g->second : nullptr;
  }
  // This map has std::string keys, while the two tables before it are searched with views.
  const auto e = extra_meanings().find(field);
  return e != extra_meanings().end() ? &e->second : nullptr;
}

// Runs the probe a second time for a name, with its default set in place of zeros. The values
// travel in the Lua global PROPOSALS, from which kProbe fills its table of given fields before the
// first round. A required field outside the default set is still met as a missing field and gets
// 0, as in the plain probe.
DefaultsRun with_defaults(lua_State* L, const std::string& command, std::string_view name,
                          const ProbeModel& model, const Lines& lines) {
  DefaultsRun run;
  lua_newtable(L);
  for (const auto& [field, line] : lines.line) {
    // Lines without a default, such as the move counts of a calculation, are left out. The probe
    // then treats the field as missing and the name decides whether it can do without.
    if (line.proposal.empty()) continue;
    // Set as soon as one field has a value, so a macro whose lines are all without proposals
    // counts as having no default set.
    run.any = true;
    // Reads the number back from the text the page prints, so the run tries what a reader would
    // copy from the table and not the unrounded value behind it. A default of 33.33333 is shown
    // and tried as 33.3333.
    lua_pushnumber(L, std::stod(line.proposal));
    // The value just pushed is on top and the table below it, hence index -2. The call takes the
    // value off again, which leaves the table on top for the next field.
    lua_setfield(L, -2, field.c_str());
  }
  // Takes the table off the stack and hands it to the script. This is done even for an empty
  // table, so the stack is level on every path.
  lua_setglobal(L, "PROPOSALS");
  // Without any default the probe is not run at all and the ending stays empty, which must not be
  // read as a success; defaults_line() therefore asks for `any` first.
  if (run.any) run.ending = probe(L, command, name, model).ending;
  // Cleared because the global outlives this call. Left in place, it would give the next name's
  // plain probe the defaults of this one: fields would count as given from the start and be
  // missing from its list of required fields.
  lua_pushnil(L);
  lua_setglobal(L, "PROPOSALS");
  return run;
}

// Where the name builds with the defaults its page lists: in its probe's model, else in a new
// one; where it builds in neither, what to set first.
void defaults_line(std::ostream& out, std::string_view name, const ProbeModel& model,
                   const DefaultsRun& in_model, const DefaultsRun& fresh) {
  // Long messages carry further lines with details, and the sentences here have room for the
  // first. When there is no line break, find() returns npos and substr() keeps the whole text.
  const auto first_line = [](const std::string& text) { return cell(text.substr(0, text.find('\n'))); };
  // Has to be the first test. Without a default set no run took place, and the empty ending would
  // pass the next test as a build.
  if (!in_model.any) {
    out << "It has no default set: set every required field first.\n\n";
    return;
  }
  // An empty ending means that the last round went through without an error, which is how the
  // probe script reports a build.
  if (in_model.ending.empty()) {
    out << "Builds with the defaults above in " << model.text << ".\n\n";
    return;
  }
  // `fresh` is filled in just when the name's own model is a different one and its run stopped.
  // Comparing the file pointers again here keeps an unused `fresh`, whose ending is empty too,
  // from being taken for a successful build.
  if (model.file != kFresh.file && fresh.ending.empty()) {
    out << "Builds with the defaults above in " << kFresh.text << "; in " << model.text
        << " it stops with \"" << first_line(in_model.ending) << "\".\n\n";
    return;
  }
  // Written without a line end, because the advice on what to set first may follow in the same
  // paragraph.
  out << "With the defaults above it stops with \"" << first_line(in_model.ending) << "\" (in "
      << model.text << ").";
  // The page stays complete without an entry, but a reader is then told of a failure and not of a
  // way out. The message on stderr is the reminder to add a text to set_first().
  if (const auto text = set_first().find(name); text != set_first().end()) {
    out << " " << text->second;
  } else {
    std::fprintf(stderr, "%s: its defaults do not build and the page says nothing to set first\n",
                 std::string(name).c_str());
  }
  // The empty line closes the paragraph for both branches, so that the bounds table or the next
  // heading starts afresh.
  out << "\n\n";
}

// The bounds of a template's record as the manual shows them: the field, the bound (a constant
// as its value, any other in words), what it keeps, and when it is looked at.
const char* relation_word(model::TplRelation r) {
  // The words are followed by a number or by the words of a rule, as in "at most 22.01", so they
  // hold no blank at the end; bounds_table() adds it. There is no default branch, which lets a
  // compiler point out a new relation that has no word yet.
  switch (r) {
    case model::TplRelation::at_most:
      return "at most";
    case model::TplRelation::at_least:
      return "at least";
    case model::TplRelation::below:
      return "below";
    case model::TplRelation::above:
      return "above";
  }
  // Reached just for a value that is none of the four cases.
  return "";
}

// The bound of a rule when it is the same for any call (calls of other values, an empty
// model): its value, else NaN. Two calls of all values alike would take a ratio of the fields
// (pi m.inside_rad / (0.6 m.tooth_width + m.slot_width)) for a constant; a third has every
// value different.
double constant_bound(const model::TplBound& b) {
  model::TplPar p1{}, p2{}, p3{};
  model::TplGpar g1{}, g2{}, g3{};
  model::TplIpar i1{}, i2{}, i3{};
  // Two calls with uniform values, 7 and 11. A bound that depends on one field or on a sum of
  // fields differs between them, but a ratio does not: one field divided by another is 1 both
  // times. The third call is there for those: with 13 and 16 in neighbouring places of an array
  // the ratio is 0.8125.
  p1.fill(7.0f), p2.fill(11.0f), g1.fill(7.0f), g2.fill(11.0f), i1.fill(7), i2.fill(11);
  for (std::size_t k = 0; k < p3.size(); ++k) p3[k] = 13.0f + 3.0f * static_cast<float>(k);
  for (std::size_t k = 0; k < g3.size(); ++k) g3[k] = 13.0f + 3.0f * static_cast<float>(k);
  for (std::size_t k = 0; k < i3.size(); ++k) i3[k] = 13 + 3 * static_cast<int>(k);
  // Default-made sides stand for a model without parts, so a bound that looks at the model is
  // evaluated with nothing to look at.
  const model::TplModelSides none;
  const double a = b.bound(model::TplCall{p1, g1, i1, none});
  const double c = b.bound(model::TplCall{p2, g2, i2, none});
  const double d = b.bound(model::TplCall{p3, g3, i3, none});
  // Compared exactly and without a tolerance, since a constant comes back as the same number in
  // each of the three calls. If a call gives NaN, the comparison is false and the result is NaN,
  // so such a bound is shown by its rule in words.
  return a == c && a == d ? a : std::nan("");
}

// Makes the same three replacements as cell(), for the columns of the bounds table. A further
// character to be escaped has to be added in both places, or the two tables of a section would
// treat it differently.
std::string cell_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '|') out += "\\|";
    else out += c;
  }
  return out;
}

// Writes nothing for a name without bounds, so the caller can ask for it after each pre_models
// entry. The bounds come from the same records that the program checks a call against, which keeps
// the page in step with them.
void bounds_table(std::ostream& out, std::string_view name) {
  // Also finds the record through a further name of the template. The bounds are then looked up by
  // routine, so names that share a routine show the same table.
  const model::TemplateRecord* tpl = model::find_template_record(name);
  const model::TemplateBounds* record = tpl != nullptr ? model::template_bounds(tpl->routine) : nullptr;
  // Covers both cases, a name that has no template record and a template whose routine has no
  // bounds.
  if (record == nullptr) return;
  out << "Bounds, in the order they are looked at: before the build, or after a failed build "
         "(with the model back as it was) to name the field it could not hold, by the edge of "
         "the part the model holds or by the nearest value it builds with (found from its "
         "outline or by building it again on a copy of the model):\n\n"
         "| field | bound | refused as | checked |\n|---|---|---|---|\n";
  // Rows keep the order of the record. The introduction above the table promises the order in
  // which the bounds are looked at, so they must not be sorted here.
  for (const model::TplBound& b : record->bounds) {
    std::string bound = relation_word(b.relation);
    // A bound that is looked at after a failed build is not evaluated with the made-up calls. NaN
    // stands for "no constant" and leads to one of the two branches that write the rule in words.
    const double c = b.after_failure ? std::nan("") : constant_bound(b);
    // Asked before the NaN test, because NaN is set for these bounds as well and they would
    // otherwise end in the last branch without the words "the value it builds with".
    if (b.after_failure && !b.against_model) {
      bound += " the value it builds with: " + std::string(b.rule);
    } else if (!std::isnan(c)) {
      char text[32];
      // The blank in the format parts the number from the relation word: "at most" and 45 give "at
      // most 45".
      std::snprintf(text, sizeof text, " %g", c);
      bound += text;
      // A constant may come with a rule that explains it, which is added in brackets. In the other
      // branches the rule is itself the bound.
      if (!b.rule.empty()) bound += " (" + std::string(b.rule) + ")";
    } else {
      // For bounds that depend on other fields or on the model, including those of a failed build
      // that are set by a part the model holds.
      bound += " " + std::string(b.rule);
    }
    // Without a text of its own the refusal is made up of the field, its value and the bound. With
    // one, the text is quoted and left-adjusted, so that its leading blanks do not show between
    // the quotation marks.
    std::string refused =
        b.own_text.empty() ? std::string("the field, its value and the bound")
                           : "\"" + left_adjust(b.own_text) + "\" with them";
    // Added in front, after the text has been chosen, so it applies to both forms.
    if (b.named) refused = "the template's name, " + refused;
    // Four cells, as in the heading. Bound and refusal go through cell_text() because rules and
    // messages can contain < and >, which a page would otherwise swallow.
    out << "| `" << b.field.name << "` | " << cell_text(bound) << " | " << cell_text(refused)
        << " | " << (b.after_failure ? "after a failed build" : "before the build") << " |\n";
  }
  // Corrections share the table although they refuse nothing: the call goes on with another value
  // and says so. They follow the bounds and show a rule where a bound has its limit.
  for (const model::TplCorrection& c : record->corrections)
    out << "| `" << c.field.name << "` | taken otherwise: " << cell_text(c.rule)
        << " | not refused: said | before the build |\n";
  // The refusals described here name the field that sets the fineness of the mesh. A template
  // whose record names no such field gets no paragraph.
  if (!record->node_distance.name.empty())
    out << "\nCopies the element table cannot hold are refused as \"Model limit reached: elements "
           "(70000 at most, N needed): `" << record->node_distance.name << "` = ...\", a mesh "
           "that runs it full (the air-gap band, say) as \"Model limit reached: elements (70000 at "
           "most, N reached): `" << record->node_distance.name << "` = ...\", chains that the "
           "node or node-chain table has no room for as \"Model limit reached: nodes (80000 at "
           "most, N reached): `" << record->node_distance.name << "` = ...\" (or \"node chains\"), "
           "N the count the build had reached when the table ran full (where a region asked for "
           "more than the table holds at all, \"N needed\", the count it asked for).\n";
  // Markdown needs an empty line to end a table; without it the next heading or text would be
  // drawn into the last row.
  out << "\n";
}

// Joins what the probe found with what the program's texts say. The probe decides which fields are
// listed and in which order; the lines supply label and default. A field that a parameter line
// names but the name did not read in the probe therefore does not appear.
void field_table(std::ostream& out, std::string_view name, const Fields& f, const Lines& lines,
                 const ProbeModel& model) {
  // An empty table would say nothing, so a sentence takes its place. It differs by the ending: a
  // name that ran through needs no field, while one that stopped may have been turned back before
  // its reads.
  if (f.required.empty() && f.optional.empty()) {
    // The first line of the message, with what markdown would take as markup escaped.
    std::string first = f.ending.substr(0, f.ending.find('\n'));
    // `first` is empty when there was no message, that is when the name ran to its end without
    // asking for a field.
    if (first.empty()) out << "Reads no field of `m` (probed in " << model.text << ").\n\n";
    else
      out << "Reads no field of `m`; in the probe's model (" << model.text << ") it ended with \""
          << cell(first) << "\".\n\n";
    // Leaves before the heading row is written, so no heading stands without rows.
    return;
  }
  // Five columns, in the order in which the row lambda below writes its cells. A column added here
  // needs its cell there.
  out << "| field | needed | meaning (label of the parameter line) | unit | default |\n"
         "|---|---|---|---|---|\n";
  // Writes one field. The label is looked for in this macro's lines, then in those of other
  // macros, and the page's own text stands in when neither gives a meaning.
  const auto row = [&](const std::string& field, const char* needed) {
    std::string label, proposal, unit;
    // Remembers where the label came from, for the note about another macro's line further down.
    bool own = false;
    // Label and default come together from the macro's own line. No other source supplies a
    // default, because the value another macro proposes for the same field need not suit this one.
    if (const auto hit = lines.line.find(field); hit != lines.line.end()) {
      label = hit->second.label;
      proposal = hit->second.proposal;
      own = true;
    } else if (const auto other = labels_elsewhere().find(field);
               other != labels_elsewhere().end()) {
      // Takes the label alone, so the default column of such a row stays blank.
      label = other->second;
    }
    // Split from the label before the page's own texts are looked at. "Move range angle" has no
    // brackets and gives an empty unit; for range_phi the unit "Deg" is then filled in from the
    // entry in extra_meanings().
    unit = unit_of(label);
    std::string meaning = meaning_of(label);
    // The same prefix test as in extra_of(). It decides how the field is printed: "_G.UN" as `UN`
    // with the word global, an ordinary field with "m." in front.
    const bool global = field.rfind("_G.", 0) == 0;
    // The page's own text replaces meaning and unit together, so that the two fit each other, but
    // just where no label gave a meaning. `extra` is declared in the condition so that the else
    // branch can still use its unit.
    if (const Extra* extra = extra_of(name, field); meaning.empty() && extra != nullptr) {
      meaning = extra->meaning;
      unit = extra->unit;
    } else {
      // A label without a unit in brackets ("Move range angle") takes the field's own.
      if (unit.empty() && extra != nullptr) unit = extra->unit;
      // Warns the reader that the wording was written for a different template. It is not added to
      // the page's own texts, which were handled in the branch above.
      if (!own && !meaning.empty()) meaning += " (as another macro's line names it)";
    }
    // The row is written in any case, with an empty cell. The message names the template and the
    // field for which extra_meanings() lacks an entry.
    if (meaning.empty())
      std::fprintf(stderr, "%s: %s has no meaning\n", std::string(name).c_str(), field.c_str());
    // Meaning and unit are escaped, as labels and texts can hold bars and angle brackets. The
    // default is a number or empty and needs no escaping.
    out << "| " << (global ? "`" + field.substr(3) + "` (global)" : "`m." + field + "`") << " | "
        << needed << " | " << cell(meaning) << " | " << cell(unit) << " | "
        << (proposal.empty() ? "" : proposal) << " |\n";
  };
  // Required fields come first, then the optional ones, each group in the order of the probe.
  for (const std::string& field : f.required) row(field, "required");
  for (const std::string& field : f.optional) row(field, "optional");
  out << "\n";
  // Tells how far the list can be relied on. A message means that the name stopped at a check, so
  // fields it reads later are unknown to the probe; without one the list covers what the name read
  // with these values.
  if (!f.ending.empty())
    out << "The probe's last round (in " << model.text << ") stopped with \""
        << cell(f.ending.substr(0, f.ending.find('\n')))
        << "\": fields read after that check are not listed.\n\n";
  else
    out << "Probed in " << model.text << ".\n\n";
}

// What a name builds or computes.
const std::map<std::string_view, const char*>& descriptions() {
  // Looked up by the exact name. The texts are written straight into the page without cell(), so
  // Markdown in them takes effect: backticks mark fields, and a < meant to be read as such is best
  // kept inside backticks or in a form that does not look like a tag.
  static const std::map<std::string_view, const char*> kText = {
      // pre_models: stators.
      {"coil_coordinate", "Sets the reference points of coil side 1 (and of coil side 2 when the last winding generator had two layers) from which the winding generator finds the slots, in mm."},
      {"FE-contr-data", "Stores the control data of the field solutions: nonlinear iterations and permeability error, iron losses on or off, demagnetisation, the step of the movement, element order in the air gap and the drawing of pictures and flux lines."},
      {"STATOR_3", "The general slot generator: builds one slot pitch of a slotted stator (outer diameter larger than the inner) or rotor (smaller), meshes it with its air-gap band, gives the iron the curve `m.mcvkey_yoke` and copies the pitch to `m.num_sl_gen` slots of `m.tot_num_sl` on the circle. A part whose copies would take the model over its element limit (24500 elements for a new model, 52500 for one it joins) is rebuilt with the relative node distance raised by 0.25 (0.35 above 2) until it fits; the rebuilds end early once three of them have given the element count of the pass before (the mesh no longer gets coarser), and after 24 rebuilds whatever the counts do: the last pass is then kept as it is. The template history records the distance the part was built with; the script's own `m.nodedist` keeps the value it gave. A negative tooth width is refused (\" Tooth width TW (m.tooth_width) below 0: give TW > 0, or 0 for B1 and B2 \"). A slot lining (the stator's slot insulation `m.slot_indul`) as thick as half the width of a slot given by B1 and B2 or thicker, which leaves the slot no room inside it, is refused before anything is laid (\" m.slot_indul = 1.000 mm, below 1.000 mm: the slot lining within half the slot width \"). A part built with `m.airgap` 0 and no rotor radius recorded gets no air-gap band on its bore: a band of no height could neither be meshed nor joined to the other side. Where the dimensions would leave the outline open or a region without a point inside it, the generator builds it sound: the slot head meets the upper fillet at its true tangent point also when the fillet centre lies nearer the bore than the opening top; the iron bridge of a closed slot is meshed inside the triangle of the bore, the flank top and the opening top; parallel teeth without a lower fillet keep the flank at half the tooth width up to the slot end instead of closing it to a point on the axis; a slot end of shape 3 (`m.slot_top_sh`) runs straight on any number of slots, since its end point lies off the slot-end circle; the thin layer behind the yoke (subregion \"outs\", no material, under the outer boundary) spans the whole pitch; and the drawing window frames every key point of the pitch wherever the pitch lies. A stator adds the foot of each of its teeth (its node on the tooth centre line at the slot bottom, where the tooth stands on the yoke; the half teeth at the ends of a sector included) to the model's tooth-foot list, ordered by angle, so that `Make_Ellipse` carries its teeth with their feet without asking for them; a rotor adds none. A part that starts a new machine empties the list first: the feet of the old machine went with its nodes."},
      {"STATOR_2", "A slotted stator with two winding layers and a wedge, described in its own dimensions and built by the two-layer slot generator of STATOR_4."},
      {"STATOR_4", "The two-layer slot generator: builds one slot pitch of a slotted stator or rotor with an opening, a wedge and one or two winding layers, meshes it with its air-gap band and copies it round the circle. A part whose copies would take the model over its element limit (24500 elements for a new model, 52500 for one it joins) is rebuilt with the relative node distance raised by 0.25 (0.5 above 2.5) until it fits, and ends its rebuilds as STATOR_3 does (three that repeat the count of the pass before, or 24); the history records the distance reached. A part built with `m.airgap` 0 and no rotor radius recorded gets no air-gap band on its bore: a band of no height could neither be meshed nor joined to the other side. Where its steps would leave a region open or seeded outside itself, it builds it sound: with B2 wider than B1 the wedge is closed at the depth H3 across the half slot, apart from the opening; the tooth tip is seeded at the mean of its four corners, and the yoke half-way through it on the middle line of the half pitch when the centre of its corners falls outside it (wide pitches); without a yoke the slot bottom and its corner arcs are laid across the whole slot after the mirror; the air-gap band of a narrow pitch is centred on the pitch also when the sector begins in a slot; and the yoke-arc node count it leaves for the join is that of a rotor's yoke arc as laid (the coarser count), so that it matches the nodes on the circle. A stator adds the feet of its teeth (the node on each tooth centre line where the flanks end) to the tooth-foot list of `Make_Ellipse` as STATOR_3 does."},
      {"STATOR_5", "A stator with salient poles: a yoke ring with poles whose shoes face the bore with an arc, rounded tips and the winding regions between the poles. Dimensions for which the pole has no shape (the bore not inside the pole root, a shoe too narrow for its tip rounding or too wide for its face arc or for the pole pitch, side arcs that miss the pole body or the tip, a winding angle inside the pole body, a node distance not above 0) are refused with their text (\" B1/2 >= R1 + 2*R0 \", \" Pole shoe wider than the pole pitch \" ...) before anything is built."},
      {"STATOR_1", "A slotted stator described in its own dimensions, rewritten into the parameters of the general slot generator (STATOR_3), which builds it."},
      {"STATOR_KW", "A stator (or, with the radii the other way round, a rotor) for concentrated coils: per pitch one wound tooth with a slot on each side holding its coil sides and half an unwound tooth at each pitch boundary. Besides \" Number of coils or TW+KW too large \" and \" Size of airgap too small \" it refuses, before anything is built, shapes that would give an open or crossing outline: a width of 0 or less, a corner or slot that leaves the unwound tooth less than a tenth of the wound tooth's width (with the first text), a tooth tip that reaches the unwound tooth, TB/2 at least SW + TW/2 (\" Tooth width airgap TB too large \") and depths that run backwards, a coil space not deeper than twice T1 or a slot reaching the yoke circle (\" Slot depths do not fit between RI and RA \"). A part whose copies would take the model over its element limit (24500 elements for a new model, 35000 for one it joins) is rebuilt with the relative node distance raised by 0.25 (0.5 above 2.5) until it fits, ending its rebuilds as STATOR_3 does. The region between the line across the slot on the bore side of the coil space and the arc that closes the opening is seeded at the mean of its four corners (the centre of three of them can fall onto the arc); without T2 and T3 (the corner width then equals the slot width) that line is left out, since it would join the same two points as the arc."},
      {"STATOR_BG", "A stator (outer diameter larger than the inner) or rotor slot described in its own dimensions and built by the general slot generator of STATOR_3."},
      {"STATOR_KS2", "A stator slot described by the KS definition 2 and built by the general slot generator of STATOR_3. With an arc top (`m.slot_top_sh` 0) a top width B that the arc cannot hold is refused as \"Slot width B too wide for the top arc\" before anything is built."},
      {"STATOR_KS3", "A stator slot described by the KS definition 3 and built by the general slot generator of STATOR_3."},
      {"Stator_OFRUN", "An open stator slot with a wedge, given in the dimensions a designer uses (air-gap diameter, winding height, wedge overhang, slot-bottom diameter), converted into the dimensions of the two-layer slot generator of STATOR_4, which builds it."},
      {"STATOR_KS1", "A stator (or rotor) slot described by fifteen dimensions of its own (KS definition 1), checked and converted into the parameters of the general slot generator of STATOR_3, which builds it. A slot too fine for the element limit is rebuilt coarser by the generator, and the history records the relative node distance it was built with, as for STATOR_3 itself; a pitch angle more than 2 % off the slot count is reported (\" Angle ALFA inconsistent , corrected \") and the slot count decides the pitch."},
      {"STATOR_7", "A slotted stator or rotor with unsymmetric slots: the two teeth beside a slot have different widths B1 and B2 with parallel flanks, and the slot opening lies at the head of the B2 tooth. `m.num_sl_gen` counts sectors of two slots (a slot and its mirror image): `m.tot_num_sl`/2 of them close the circle and mark the part as a full circle. A slot that would fold (`m.slot_height` below 0, walls without length, tooth widths B1, B2 too large, no opening or one over the B1 tooth, the slot bottom beyond the yoke) or a node distance not above 0 is refused before anything is built by the template and its text, with the field at fault where a value of it lays the slot: a bore too small for the teeth first (its pitch on the air-gap circle holds half of each tooth and the opening), then the opening, the head, the teeth and the slot height by the values their outline lays (\" STATOR_7: Slot opening over the B1 tooth: SW or B3 too large: m.gap_diam = 0.011 mm, at least 71.31 mm \"). A part over its element limit is rebuilt coarser by the rule of STATOR_3, at most 24 times."},
      {"STAT/ROT_7", "The unsymmetric slot of STATOR_7 with its own reader (rotor or stator by the diameters). `m.num_sl_gen` counts sectors of two slots (a slot and its mirror image): `m.tot_num_sl`/2 of them close the circle and mark the part as a full circle. A slot that would fold (`m.slot_height` below 0, walls without length, tooth widths B1, B2 too large, no opening or one over the B1 tooth, the slot bottom beyond the yoke) or a node distance not above 0 is refused before anything is built by the template and its text, with the field at fault where a value of it lays the slot: a bore too small for the teeth first (its pitch on the air-gap circle holds half of each tooth and the opening), then the opening, the head, the teeth and the slot height by the values their outline lays (\" STATOR_7: Slot opening over the B1 tooth: SW or B3 too large: m.gap_diam = 0.011 mm, at least 71.31 mm \"). A part over its element limit is rebuilt coarser by the rule of STATOR_3, at most 24 times."},
      {"STATOR3_Linear", "The slotted stator of a linear motor: a strip of equal slot cells (half a tooth on each side, a slot with a tooth shoe, the yoke above) along x in a flat model, or along z in an axisymmetric (tubular) one. Besides \" TOT_TOOTH = 0 \" it refuses, before anything is built, a tooth as wide as the cell (\" Tooth width TW .GE. width BZ \"), an opening wider than the slot (\" Slot opening SW wider than the slot \"), a slot not higher than its shoe and bottom radius (\" Slot height H .LE. shoe height + R2 \") and a yoke of no height (\" Yoke height HJ = 0 \"); no cells to generate or a cell width of 0 build nothing and end as a failure, the model as it was. The strip's air-gap corners, where the mover's air gap is joined to it, lie on its air-gap line: the stator builds no band of its own. Without a shoe (H1, H2 and R1 0) the chain across the tooth is its face on the air gap; a shoe without opening height is seeded between the air gap, the cell edge and the shoe top; and with neither an opening region nor a centre line the air-gap line of the opening is laid across the whole opening after the mirror."},
      {"STATOR_SR", "The stator of a switched-reluctance machine: salient poles with pole arc, pole taper and an optional rounded pole corner, the slot bottom on a circle and the outer yoke circle. It builds node chains only (no mesh) and asks once per call for the node density (\"Density of node-chains ?\", High or Low; an unattended run takes Low). Besides the checks of the corner radius, the three radii, the pole arc and the taper (at most 45 degrees), equal radii (a pole without flank, a stator without yoke), a negative pole arc and flanks that lean past the slot centre line (\" Pole flanks cross the slot centre line \") are refused before anything is built, since they would give overlapping or open outlines. Along the flank the node spacing grows by 1.25 times `m.nodedist` a step beyond the first few; a `m.nodedist` below 0.8, which would make it shrink towards the yoke, counts as 0.8."},
      // Holes.
      {"HOLE_TEETH", "Cuts one hole into every tooth centre line of an existing slotted part; the hole is two circles of radii R1 and R2, stretched by B1 and B2 and joined by their outer tangents. Node chains only."},
      {"HOLE_GENERAL", "Cuts single holes at equal angles round a circle of an existing part, with half holes at the ends of the generated range and optional connecting arcs. Node chains only."},
      {"HOLE_MULTI", "Cuts rows of holes (cooling ducts, flux barriers) into an existing stator or rotor: per section a number of equal holes side by side on a circle, the sections repeated round the circumference. Node chains only."},
      // Rotors.
      {"ROTOR_1", "The slotted rotor of a universal (commutator) motor: teeth of constant width with slot heads under a narrow opening, rounded or flat slot feet, a polygonal inner boundary and the two air-gap arcs above the rotor surface."},
      {"ROTOR_2", "A slotted rotor described in its own dimensions, built by the two-layer slot generator (the code of STATOR_2)."},
      {"ROTOR_3", "A slotted rotor described in its own dimensions, checked and built by the general slot generator of STATOR_3."},
      {"ROTOR_4", "A slotted rotor built by the two-layer slot generator of STATOR_4 with its own arguments."},
      {"ROTOR_5", "A slotted ring between an inner and an outer radius (\"PART WITH CIRCLES\"): per pitch one tooth and one slot divided into winding layers by arcs, and up to two round holes joined to the slot by radial chains. Counts of 0 or more slots to generate than on the circle, radii out of the order RE > RA > RI >= RO >= 0, winding layers outside 1 .. 5, a slot width B not below RI, a tooth angle A0 outside 0 .. the slot pitch, a node distance not above 0, a node distance so small that one chain would hold more than 20000 nodes and chains that the node or node-chain table has no room for (\"Model limit reached: node chains (80000 at most, N needed)\", the count they need) are refused with their text before anything is recorded; overlapping holes (error 22, \" Holes overlap: R1 + R2 > distance of their centres \") and parallel slots wider than the pitch at RI (error 24, \" Slot width B wider than the slot pitch at RI \") end the call after the history entry with nothing built."},
      {"ROTOR_8", "A slotted rotor described in its own dimensions and built by the general slot generator of STATOR_3 (the rotor's inner diameter first). Its checks refuse \" DI > DR_RA \", \" HZ > DR_RA \", \" RZ < DS \", \" RZ > HZ \" and a slot width wider than the rotor (\" SW > DR_RA \"); `m.airgap` is the air gap the generator gets. A rotor the generator could not build leaves no history entry."},
      {"ROTOR_KS2", "A rotor slot described by the KS definition 2 and built by the general slot generator of STATOR_3."},
      {"ROTOR_KS3", "A rotor slot described by the KS definition 3 and built by the general slot generator of STATOR_3."},
      {"ROT_HSM", "The rotor of a salient-pole machine (hydro generator): an iron rim and on it one pole per pole pitch, a pole core with an optional air layer under it and a pole shoe. Counts of 0 (\" TOT_TOOTH = 0 \", \" NUM_GEN = 0 \"), a pole width or height below 0, a pole radius or bore diameter of 0 (\"Input data are inconsistent \"), a pole radius below half the shoe width, and damper bars that have no slot division, are narrower than their slot opening, reach the pole surface or the pole edge, or overlap, are refused before anything is built or recorded."},
      {"ROTOR_ASYN", "The slotted rotor of an induction machine, built by the induction-machine rotor routine with the settings of a plain template call. The bridge between the starting cage and the operating bar is closed off from the bar by a chain of its own whenever it has a height (`m.slot_h42` above 0), also without a cage or a top rounding, so that bridge and bar stay two regions."},
      // Magnets.
      {"Magnet in Iron", "An iron part with one flat rectangular magnet per pole in a pocket across the pole axis, with optional air triangles at the magnet ends, an air gap under the magnet, a hole with iron bridges, a conducting shaft, a shaped pole contour and a two-layer air-gap band; a rotor when the air-gap radius is larger than the yoke radius, else a stator. A yoke radius RI below 0.001 mm (\" Radius RI too small \") and fewer than 2 poles (\" Number of poles < 2 \") are refused with their text; a magnet wider than the chord of its pole is narrowed to that chord and the message line says so (\" m.magn_width = ... mm wider than the pole: narrowed to its chord ... mm \"). Over its element budget (52500 elements, 24500 in a model that held at most 9) it is rebuilt with a coarser `m.nodedist` (written back), at most 40 passes."},
      {"Magnet Iron 2", "An inner rotor with one flat magnet per pole in a rectangular pocket across the pole axis, wider than the magnet by two side air gaps that may differ (the magnet then sits off the pole axis, alternating from pole to pole). It builds rotors only: RI not below RA is refused (\" Radius RI not below RA: Magnet Iron 2 builds a rotor \"), and so are RI below 0.001 mm, fewer than 3 poles (two leave no room for a pocket across the pole axis), a magnet height or width not above 0, and pockets that do not fit (\" Iron height HS too small \", \" Magnet too narrow for its side gaps BR, BL \", \" Magnet pocket reaches the radius RI \"), each with its text and nothing built. Over its element budget it is rebuilt as Magnet in Iron is."},
      {"Magnet Iron 3", "An inner rotor with buried magnets: per pole one flat bar across the pole axis or two magnets tilted towards each other in a shallow V, each in an air pocket with air ends, and air triangles or iron at the pocket ends. RI above RA (\" Radius RI > RA \"), fewer than 2 poles, a magnet height not above 0 and pockets or pole contours that do not fit (\" Magnet pocket reaches the radius RI \", \" Air BR, BL leave no room for the magnet \", \" Airgap shape HA does not fit over the magnets \") are refused with their text, nothing built. Over its element budget it is rebuilt as Magnet in Iron is."},
      {"Magnet Iron 5", "An inner rotor with one flat magnet bar per pole at a given depth under the surface, optionally cut into up to 51 pieces, with air pockets with rounded corners at its ends and iron ribs to the yoke. Fewer than 2 poles, RI too small or not below RA (\" Radius RI >= RA \"), a magnet depth DM, height HM or air-pocket height of 0, no room left for the magnet width, and magnets with pockets that do not fit into the pole (\" Magnet and air pockets do not fit into the pole \") are refused with their text, nothing built. Over its element budget it is rebuilt as Magnet in Iron is."},
      {"STATOR_6_MAGN", "The contour of a stator made of a housing ring with one permanent-magnet shell pole per pole pitch and an outer air boundary, as node chains only (no mesh). It asks \"Density of node-chains ?\" (High or Low) on every call that passes its checks. \"R1 > RP\" stops it; \"B2 < B1\" adjusts B2 to B1 and \" H2 > RP - R1 + E1\" only warns. Zero radii or pole counts, more poles to generate than on the circle, and a pole whose face, flank, width or end cannot be drawn (\" Angle A2 misses the pole face R1 \", \" B1/2 > R1 \" ...) are refused as well; every refusal ends the call as an error with nothing built. A flank corner that would fold back over the pole face is moved onto the face, so the face runs up to the corner height."},
      {"MAGNET", "Surface permanent magnets: rectangular magnets on the rotor iron and/or on the stator bore for the generated poles, with the pole-boundary lines and two mesh layers in the air gap; meshes the model."},
      {"MAGNET_SHELL", "The stator of a permanent-magnet machine whose poles are shell magnets fixed inside a round housing: per pole a magnet with rounded ends cut off by a chord, the housing around it and an outer air region."},
      {"Magnets_EMB", "A rotor with a shaped pole surface and one magnet bar per half pole buried in the iron, normally inclined, with an iron web between magnet and pole boundary. Besides \" TOT_TOOTH = 0 \", \" Radius R_RAI too small \" and \" Size of airgap too small \" (below 0.2 mm) it refuses a rotor radius below 0.001 mm, a magnet width too small for the web H3, a magnet height too small, iron heights H1 + H2 that leave no pole, and a magnet so deep that no yoke remains, each with its text and no chain laid; a pole surface that cannot be laid ends the call with the model as it was."},
      {"Magnet-VAC", "One pole pitch of a permanent-magnet rotor (or, with the radii swapped, stator) with curved surface magnets, air pockets between them, optional flux-barrier holes, a conducting sleeve and an air-gap layer, copied round the circle."},
      {"M-Sector-Lin", "The magnet side of a linear motor facing a linear stator built before (STATOR3_Linear): a straight row of poles along x, each a flat magnet on a back yoke or a magnet between iron pieces."},
      {"Rotor_FC", "A flux-concentrating magnet rotor: one magnet block magnetised across the pole pitch between neighbouring iron pole pieces on a non-magnetic hub above an iron yoke ring. A pole-surface radius RAI below a twentieth of the rotor radius is refused (\" Radius R_RAI too small \"). RAI below the rotor radius makes the pole surface an arc of that radius; RAI above it (\"(>RA:cos)\") an inverse-cosine curve that widens the air gap towards the pole edges down to the opening height H1; a rotor outside the stator, or RAI above RA with H1 0, has a pole surface concentric with the rotor."},
      {"Magnet Iron V", "An iron part with two straight magnet bars per pole in a V, symmetric about the pole axis, each in an air pocket with optional air triangles; a rotor (V open towards the air gap) or a stator, by the radii. A V angle below 20 degrees, a yoke radius RI that leaves no iron below the V bottom, and a magnet width BM the pocket cannot hold are corrected in the template's record (its dialog and the model's template history show the values used; the script's `m.magn_angle`, `m.yoke_rad` and `m.magn_width` keep those given) and named on the message line; a magnet too wide even then (\" Magnet width BM too large \"), RI too small, and a magnet height or width too small are refused with nothing built. At most 49 pieces per leg are built. Over its element budget it is rebuilt as Magnet in Iron is."},
      {"Magnet_BG", "The poles of a permanent-magnet rotor (or, with the diameters exchanged, stator) whose magnets sit in V-shaped iron pockets, with iron horns between the magnets and one round hole per pole. The corners of each magnet side are rounded with the corner radius RM_C (`m.magn_rmc`), at the V face from the rounding's own touching point also where that lies beyond the face's end on DA; a radius whose two roundings of a side would overlap is refused (\" Corner radius RM_C does not fit the magnet \")."},
      {"Magnet+Reluct", "A rotor with several flux-barrier layers per pole: each layer a central magnet across the pole axis and two magnet-filled legs towards the rotor surface ending in air. It reports the magnet area of one pole on the message line (\" Magnet Area  : ... [mm**2]\") and writes the magnet width it used back into `m.magn_width`. RI larger than RA, fewer than 2 poles, a magnet height or circle radius not above 0, no layer between RI and RA (\" No layer fits between RI and RA \"), a leg that would reach the inner radius (\" RI_M too large, try again\") and a leg too short for its end circle (\" Magnet leg too short, try again\") are refused with nothing built; a leg that would reach the rotor surface ends the layers there (\" Too many slots per pole, try again\", `m.slot_num` lowered by one) and the rotor is built with the layers that fit."},
      {"MAGNET_N", "One pole pitch of an inner-rotor machine with subdivided flat (bread-loaf) magnets: a row of flat magnets per pole on the rotor surface and, optionally, a row on the stator bore."},
      {"Rotor_FC2", "The second flux-concentrating magnet rotor: a radial magnet block (or up to ten layers) on each magnet axis between two iron pole pieces, with an opening above and a bridge and air pocket below. Like the other pole rotors it writes the pole pairs and the poles in the model into the machine data and generates at most the poles on the circle. A pole-surface radius RAI below a fortieth of the rotor radius (\" Radius R_RAI too small \"), a magnet width or height of 0 (\" Magnet width or height is 0 \") and shapes that give no rotor (\" Slot width BS must be > 0 \", \" Pole arc RAI does not reach the opening \", \" RAI > RA needs a slot depth H1 > 0 \", \" Pole surface ends beyond the magnet \", \" Magnet reaches below the ring RI + HJ \" ...) are refused before anything is built. Over 31500 elements it is rebuilt with a coarser `m.nodedist` (written back), up to a relative node distance of 20."},
      // Induction machines, switched reluctance, flux switching, yoke.
      {"STATOR_ASYN", "The slotted stator of an induction machine, built by the induction-machine stator routine."},
      {"ROTOR_SR", "The salient-pole iron of a switched-reluctance rotor: poles with parallel flanks and optional tip fillets, a flat slot bottom, an optional iron layer down to the shaft and the air of the slots up to the air gap. Besides its own checks (\"Top Radius FR too large \" corrects the fillet to 0.8 of the half pole face and goes on; \"BeR > 0 OR < 80 % \" and \" PR .GT. 45.\" refuse) it refuses counts of 0 (\" Number of poles not defined \"), a rotary part with fewer than 3 poles (\" Number of poles < 3 \") and radii that give no part (\" Radii not defined: RA > 0, Rsh >= 0, RA <> Rsh \"), before anything is built."},
      {"STATOR_flswi", "The stator of a flux-switching machine: U-shaped iron segments with a permanent magnet between each two, the winding areas between the teeth; one segment pitch built, mirrored and copied round. It refuses, with its text and before anything is built, what would give no machine: no segments (\" Number of segments not defined \"), an odd number of segments on the full circle, whose neighbouring magnets could not alternate (\" Number of segments must be even \"), radii that are equal or not positive (\" Radii RI and RA must be positive and differ \"), a node distance, magnet width, tooth width or winding height of 0 or less, a magnet as wide as the segment pitch (\" Magnet BM wider than the segment pitch \") and dimensions the drawing window cannot hold (\" Dimensions do not fit the drawing window \"). Every chain on the air-gap side that has a length gets at least two nodes, so that each region closes; a magnet so wide that its straight bore side would dip more than a quarter of the air gap below the bore takes the bore circle as its face; and the air-gap band runs from the unit's edge on the half-pitch line to the magnet centre line, also in the rotor-side variant with the winding grown from the air gap, where the slot opening leaves the half-pitch line."},
      {"ROTOR_SR_ASYN", "The rotor of an induction machine with semi-closed bar slots (opening, wedge zone, leakage zone and up to two winding layers) between the shaft diameter and the air-gap diameter. Counts of 0, fewer slots on the circle than generated and diameters below 1 mm are refused before the history entry; slots deeper than the ring and a lower layer of no height are refused after it; every refusal ends the call as an error with nothing built. Its warnings and corrections (bottom round, node distance) let the build go on."},
      {"ROTOR_KL_ASYN", "The cage rotor of an induction machine built from lines and arcs (node chains, mirrored and turned copies, superelements, materials and mesh), its rotor curve looked up by name."},
      {"JOCH_WELLE", "The inner part of a rotor: the laminated yoke ring with axial cooling channels and the shaft below it, optionally a star shaft; its outer circle is meant to be joined to a rotor part built above it. Its outer radius `m.JW_raJ2` lies below the rotor part's bore, whose band the join meshes (`con_models_new`): a yoke that reaches the rotor part's mesh, or a rotor part built onto the yoke's, is refused (\"Overlaps the model: would remove ... elements; nothing built\")."},
      {"Magnet-Sector", "One pole pitch of surface magnets on the rotor (magnets outside an iron yoke) or on the stator (inside), meshed, with iron, magnet and shaft materials and boundary conditions, copied to `m.npols_gen` poles of `m.num_poles`."},
      {"Magnet Iron 4", "A rotor with one flat magnet per pole buried across the pole axis, split into up to 51 pieces, with air pockets with rounded corners at its ends, thin iron bridges and an optional air layer under the magnet. RI above RA (\" Radius RI > RA \") and fewer than 2 poles (\" Number of poles < 2 \") are refused with their text, nothing built; counts of 0 are refused as for every pole template. Over its element budget it is rebuilt as Magnet in Iron is."},
      // Windings and current files.
      {"Gen_winding", "Generates the winding in the slots of the model: phases, layers, wires per slot, coil span and the slots in the model; the coil sides are found from the coil reference points that the slot template (or coil_coordinate) left. Each slot template keeps the points of its own side's first slot, also when the other side was built before it: without `m.xcoil_1`, `m.wdg_location` 1 winds the stator's slots, 2 the rotor's."},
      {"GEN_CMM_WDG", "Generates the armature winding of a commutator machine (lap, wave or frog-leg) from its design numbers and lays its coils into the slots."},
      {"GEN_POC", "Writes the current-waveform file (.poc) of the model's windings: their keys and phase angles with a sine shape; the model needs windings."},
      {"gen_pocfile", "GEN_POC under its second name."},
      {"GEN_CMM", "Writes the commutator-machine current file (.cmm) of the model's windings: their keys and phase angles and the period; the model needs windings."},
      {"GEN_WID", "Writes the winding table of the model (the winding export file); the model needs windings."},
      {"con_models_new", "Joins the stator and the rotor of the CAD-built induction-machine templates across the air gap, with the ratio of iron lengths `m.lfedivliR`."},
      {"connect_models", "Joins a stator and a rotor built by templates across the air gap (the air-gap band meshed, the sector sides periodic or antiperiodic); it reads no field of `m`."},
      // Data sheets.
      {"FE-Losses-1", "Stores iron-loss data set 1 (the stator): base frequency and induction, hysteresis and eddy-current coefficients and their exponents, material factor, specific weight and fill factor."},
      {"FE-Losses-2", "Stores iron-loss data set 2 (the rotor), as FE-Losses-1."},
      {"CU-Losses-1", "Stores conductor-loss data set 1: fill factor, conductor length, conductivity, layers, conductor height, temperature and wires per conductor."},
      {"CU-Losses-2", "Stores conductor-loss data set 2, as CU-Losses-1."},
      {"Magnet-data", "Stores the magnet data: remanence, relative permeability, conductivity and the temperature coefficients of the magnets."},
      {"polzahl", "The older form of basic_modpar."},
      {"basic_modpar", "Stores the basic machine parameters: pole pairs, poles in the model, total slots, armature length, force-path radius, skew and parallel windings."},
      {"conduct-data", "Stores the conductor data: conductivity, relative permeability, temperature and its coefficient, specific weight and relative conductor length. The binary model file keeps the last five (a loaded model gives them as they were saved); the conductivity is not kept, a load leaves the one the program holds."},
      {"input_nl_fe", "Gives the superelement at the point (`m.xpos_fe`, `m.ypos_fe`, mm) the nonlinear iron of the magnetisation-curve file `m.mcvfile`."},
      {"gen_out_file", "Sets the output positions of the fast calculations (torque and flux, no load and load), each 0 to 15."},
      // Edits and imports.
      {"Make_Ellipse", "Deforms the air-gap side of the stator or of the rotor elliptically (the model is saved to the temporary model buffer first); an ellipse axis of 0 is refused. The rotor side takes the magnitude of a negative axis displacement; for the stator side, which a negative value would leave unmoved, it is refused with \"Ellipse axis displacement of the stator must be > 0\" rather than reported as done. The range is always the full air-gap circle of the radius (an arc left from an earlier path input is not taken); a deformation whose node chains cross is undone with \"Deformation not successful, overlapping node_chains !!\". The side away from the teeth takes the ellipse, the teeth move rigidly with their feet: those of the model's tooth-foot list, which the stators of STATOR_3 and STATOR_4 (and of the templates built by them) fill. A model whose list is empty (a stator of another template, or drawn) asks for the feet to be picked (\"Define feet point center of all teeth \"), which a batch run cannot answer: the script stops there."},
      {"undo_disp", "Puts the model back as it stood before the last \"Displ_Stat/Rot\" or \"Make_Ellipse\" of the script, however many calls came between."},
      {"Displ_Stat/Rot", "Displaces the stator or the rotor by a radius and an angle (eccentricity), after saving the model to the temporary model buffer; a displacement of 0 is refused. The range is always the full air-gap circle of the radius (an arc left from an earlier path input is not taken); a displacement whose node chains cross is undone with \"Displacement not successful, overlapping node_chains !!\"."},
      {"cad_muster1", "Builds the sample surface-magnet rotor of the program from its few dimensions (magnet radius, yoke radius, magnet height, poles)."},
      {"dxfscript", "Imports a DXF drawing (`m.dxf_filename`; an IGES file, `m.Filetype` 1, is refused naming its unit) into geometry lines or node chains and, when the drawing carries seed points, meshes the marked regions and gives them their materials. A drawing that runs a table of the model full (nodes, node chains, geometry points or lines) is refused whole with the table named and the count its chains or lines reached (\"Model limit reached: nodes (80000 at most, N reached)\"); a refused import leaves the model as the script had it, with the meshes that `m.delete` cleared for it."},
      {"nchn_rotate", "Turns the node chains inside a polygon of up to nine points by an angle about the origin."},
      {"leak_tooth_wind", "Computes the end-winding leakage inductances of a winding of tooth coils from a three-dimensional model of the coil ends (external and internal L0, Ld, Lq)."},
      {"leak_dist_wind", "Computes the end-winding leakage inductances of a distributed winding, as leak_tooth_wind."},
      {"leak_evol_wind", "Computes the end-winding leakage inductances of an involute end winding, as leak_tooth_wind."},
      // run_models.
      {"mult_cal_fast", "The fast multi-position calculation: the field over the move path (the rotor turned from `m.phi_start` to the end angle `m.range_phi`, degrees, or moved along x and y) in `m.nu_move_steps` positions, both ends included (a count it takes instead, it names: docs/script-guide.md), with current steps, force paths, skew and iron losses; writes the multi-position result file."},
      {"mult_cal_f_cur", "The fast multi-position calculation as mult_cal_fast, with the current from the winding current of the waveform file and an exciting current."},
      {"cogg_calc", "The cogging torque over the rotor positions without current; the no-load flux gives the current angle of every winding, which it writes into the current-waveform file."},
      {"torq_calc", "The torque over the move path with the current of the current-waveform file at given magnet and winding temperatures."},
      {"pm_sym_loss", "The losses and the efficiency of a permanent-magnet synchronous machine at the operating points of the file `m.ntibfilename`, over the rotor positions of one period."},
      {"pm_sym_fast", "The fast simulation of a permanent-magnet synchronous motor with the current amplitude and current angle of the script, optionally with a no-load run and an optimised current angle."},
      {"pm_sym_f_cur", "The fast simulation of a permanent-magnet synchronous motor with the winding current of the waveform file and the no-load and load exciting currents."},
      {"ld_lq_fast", "The identification of Ld and Lq over the current and the current angle."},
      {"ld_lq_f_cur", "The identification of Ld and Lq as ld_lq_fast, with the winding current of the waveform file and an exciting current."},
      {"psd_psq_fast", "The identification of the flux linkages psid and psiq over a grid of d and q currents."},
      {"SP_ROTOR", "Builds and evaluates a salient-pole rotor from the design values of a design program, given as plain global script variables named by the keys of the salient-pole input file (`UN`, `F1`, `P`, ..., not fields of `m`), which the table lists in the order read."},
      {"calc_field_s", "One magnetostatic field solution of the model (the magnetisation curves loaded first); reads no field of `m`."},
      {"shortcircuit", "The sudden short circuit of a permanent-magnet motor from its lumped data (resistance, inductances, magnet flux), optionally followed by a field run."},
      {"asyn_motor", "The induction-motor calculation with the time-harmonic field solution."},
      {"rotate_angle", "Turns the moving part of a polar model (the stator side for `m.disp_info` 0, the rotor side for 1) to the angle `m.disp_phi` and joins it again across the air gap; an error of the turn is no success: `run_models` returns -1 with the warning \"run_models(), error in rotate_angle\", and the script goes on. The angle is absolute: the first call keeps the model in the temporary model buffer as the base, and every later call starts from that base (15 degrees twice leaves the model at 15 degrees). A model that has no work file yet (never opened or saved) keeps no base, so each call then turns the model as it stands. The kind of displacement, `m.disp_x` and the corners of the move range are not used; an x-y model is only recorded."},
      {"reset_angle", "Puts the model back to the temporary model buffer: the rotor stands where it stood before it was turned."},
      {"com-motor_sim", "The simulation of a commutator motor with the armature currents of the file `m.cmmfilename`."},
      {"pm-motor_sim", "The simulation of a permanent-magnet motor with brushes (commutator) with the currents of the file `m.cmmfilename`."},
      {"uni-motor_sim", "The simulation of a universal motor (armature and field winding) with the currents of the file `m.cmmfilename`."},
      // post_models.
      {"draw_f_lines", "Redraws the pictures, the model contour and its superelements and draws the flux lines."},
      {"draw_c_grad", "A colour plot of a field quantity (`m.cgrad_qual`, 1 to 15) over all elements."},
      {"nodedistance", "The node spacing on the force-path circle: the distance (the force-path radius times the node angle) and the node angle in degrees."},
      {"flux(x1,x2)", "The flux between two points (`m.coord_x1` ... `m.coord_y2`, mm) and the induction magnitude at their midpoint."},
      {"induction", "The induction Bx, By and the field strength Hx, Hy at a point (`m.coord_x`, `m.coord_y`; in a polar model radius in mm and angle in degrees)."},
      {"R_TORQUE", "The torque, the cogging torque and the harmonic torque of the last run."},
      {"r_torque", "R_TORQUE in lower case."},
      {"R_HARM_TORQUE", "The harmonic torque of the last run."},
      {"r_harm_torque", "R_HARM_TORQUE in lower case."},
      {"R_FORCE_XY", "The forces in x and y of the last run."},
      {"r_force_xy", "R_FORCE_XY in lower case."},
      {"R_CURRENT", "The current of the last run."},
      {"r_current", "R_CURRENT in lower case."},
      {"R_CU_LOSSES", "The copper losses of the last run, 3 R I squared; a run with fewer than two load cases is refused with \"Error exporting data to script\"."},
      {"r_cu_losses", "R_CU_LOSSES in lower case."},
      {"r_winding_losses", "R_CU_LOSSES under another name."},
      {"R_LOAD_VOLTAGE", "The load and the no-load voltage of the last run."},
      {"r_load_voltage", "R_LOAD_VOLTAGE in lower case."},
      {"R_COSPHI", "The power factor of the last run."},
      {"r_cosphi", "R_COSPHI in lower case."},
      {"R_BETA_OPT", "The optimum current angle of the load case of the last run."},
      {"r_beta_opt", "R_BETA_OPT in lower case."},
      {"R_FLUX_LOAD", "The flux linkage at load and at no load of the last run."},
      {"r_flux_load", "R_FLUX_LOAD in lower case."},
      {"R_FLUX_MAGNET", "The magnet flux linkage of the last run."},
      {"r_flux_magnet", "R_FLUX_MAGNET in lower case."},
      {"R_LDQ/R", "Ld, Lq and the resistance of the last run."},
      {"r_ldq/r", "R_LDQ/R in lower case."},
      {"R_FE_LOSSES", "The iron losses of stator and rotor of the load case of the last run."},
      {"r_iron_losses", "R_FE_LOSSES under another name."},
      {"R_FE_LOSSES_NOLOAD", "The no-load iron losses of stator and rotor; refused with \"Error exporting data to script\" when the run left none."},
      {"r_iron_losses_noload", "R_FE_LOSSES_NOLOAD under another name."},
      {"R_FE_LOSSES_BETA1", "The iron losses of stator and rotor of load case 2; refused when the run had fewer load cases."},
      {"r_iron_losses_beta1", "R_FE_LOSSES_BETA1 under another name."},
      {"R_FE_LOSSES_BETA2", "The iron losses of stator and rotor of load case 3; refused when the run had fewer load cases."},
      {"r_iron_losses_beta2", "R_FE_LOSSES_BETA2 under another name."},
      {"R_LOSSES_MAGNET", "The magnet losses of the load case of the last run: those of the current-density method (stator and rotor magnets added) and those of the induction method."},
      {"r_magnet_losses", "R_LOSSES_MAGNET under another name."},
      {"R_LOSSES_MAGNET_NOLOAD", "The magnet losses of load case 1, as R_LOSSES_MAGNET."},
      {"r_magnet_losses_noload", "R_LOSSES_MAGNET_NOLOAD under another name."},
      {"R_LOSSES_MAGNET_BETA1", "The magnet losses of load case 2; refused when the run had fewer load cases."},
      {"r_magnet_losses_beta1", "R_LOSSES_MAGNET_BETA1 under another name."},
      {"R_LOSSES_MAGNET_BETA2", "The magnet losses of load case 3; refused when the run had fewer load cases."},
      {"r_magnet_losses_beta2", "R_LOSSES_MAGNET_BETA2 under another name."},
      {"AV_DEMAGN", "The average and the largest demagnetisation (kA/m) and the demagnetised area (per cent) of the last multi-position run."},
      {"av_demagn", "AV_DEMAGN in lower case."},
      {"flux(x)", "The flux of the winding column `m.wdkey` over the first `m.fc_move_num` move steps of the last multi-position run: position and flux per step."},
      {"ma_energy", "The magnetic energy over the first `m.fc_move_num` move steps of the last multi-position run: position and energy per step."},
      {"induct(x)", "The induction along a path (the air-gap circle, the circle through a point, or the line or arc between two points): distance and two induction components per point."},
      {"force_ag", "The older name of force_torque: warns that it is obsolete and runs force_torque."},
      {"force_torque", "Force and torque along a path (the air-gap circle, the circle through a point, or the path between two points)."},
      {"calc_losses", "The losses of the region at a point (`m.coord_x`, `m.coord_y`) at a frequency: iron, magnet and conductor losses and the conductor current."},
      {"end_wind_leak", "The end-winding data of the model's windings (the second value the end-winding inductance per phase, H); a model without windings is refused with \"no windings found\". The values of the last leakage macro are scaled by the turn number of the coil sides beyond the macro's radius (beyond the mean coil-side radius when that radius is 0 or lies beyond the innermost coil side; all coil sides when they lie on one radius, as in a stator alone); coil sides of different windings with different turns are refused with \"unequal number of windings\", more than 100 coil sides or 11 windings beyond the radius with \"more than 100 coil sides or 11 windings\"."},
  };
  return kText;
}

// What a name builds: its own description, or for a further name of a template the line that
// names the template it runs.
std::string description(std::string_view name) {
  // A text of its own wins, even for a further name of a template, so an alias can be described by
  // hand where the sentence below would not do.
  if (const auto text = descriptions().find(name); text != descriptions().end()) return text->second;
  const model::TemplateRecord* r = model::find_template_record(name);
  // Three cases without an answer: the name has no template record, it is the template's own name
  // and has no text, or the template it stands for has none either. The caller reports the empty
  // result on stderr.
  if (r == nullptr || r->name() == name || !descriptions().contains(r->name())) return {};
  // Points to the entry of the template itself instead of repeating its description, so there is
  // one text to maintain.
  return std::string(r->name()) + " under its second name: the same reader and template.";
}

// Searches the table from the front for the exact name and returns a pointer into it, so the table
// has to outlive the use of the pointer. main() draws the picture from it straight away.
const model::previews::PreviewRow* preview_row(std::string_view name) {
  for (const model::previews::PreviewRow& row : model::previews::preview_table())
    if (row.name == name) return &row;
  // Usual for calculations and evaluations, which have no sketch; their sections then carry no
  // picture.
  return nullptr;
}

}  // namespace

// The steps depend on one another in this order: dialog texts and pictures while the program is in
// its starting state, then the probe models, then the sections, whose probes load those models,
// and the page at the end. The exit status is 2 for a wrong call, 1 when a folder, model, picture
// or page could not be made, and 0 otherwise. A name that fails its probe does not stop the run.
int main(int argc, char** argv) {
  if (argc != 2) {
    // Usage and progress go to stderr, and stdout is left for the closing line that says where the
    // page was written.
    std::fprintf(stderr, "usage: template_manual <docs folder>\n");
    return 2;
  }
  // The page and its pictures go into the docs folder; the probes work in a scratch folder.
  const std::filesystem::path docs = std::filesystem::absolute(argv[1]);
  // The examples are expected beside the docs folder: /src/docs leads to /src/examples. The path
  // is built from the absolute one and so remains good after the change into the scratch folder.
  const std::filesystem::path examples = docs.parent_path() / "examples";
  const std::filesystem::path pictures = docs / "templates";
  // Makes the missing folders on the way, docs included, and accepts one that exists. Pictures
  // already there are replaced one by one and others are left in place.
  std::filesystem::create_directories(pictures);
  // The script context works in a scratch folder of its own, made afresh for this run under
  // TMPDIR (a fixed name there could be another user's folder, or a link to one) and removed
  // at the end: the probes write logs and files.
  std::string scratch_name =
      (std::filesystem::temp_directory_path() / "quelm_template_manual.XXXXXX").string();
  // mkdtemp replaces the six X in the string itself, so it needs the writable buffer of
  // `scratch_name`. It creates the folder under a name not yet in use and gives access to the
  // owner alone.
  if (mkdtemp(scratch_name.data()) == nullptr) {
    std::perror("template_manual: scratch folder");
    return 1;
  }
  // Made after the call, when the string holds the final name and no longer the pattern.
  const std::filesystem::path scratch = scratch_name;
  // Clears up whichever way main() returns from here on, including the early returns when a
  // picture, the probe models or the page fail.
  struct RemoveScratch {
    std::filesystem::path folder, back;
    // Leaves the folder before removing it, since removing the working folder fails on some
    // systems and leaves the process in a place that no longer exists on others. The forms with an
    // error code are used because an exception must not escape from a destructor.
    ~RemoveScratch() {
      std::error_code ignored;
      std::filesystem::current_path(back, ignored);
      std::filesystem::remove_all(folder, ignored);
    }
  } remove_scratch{scratch, docs};
  // From here on relative names lie in the scratch folder: probe.poc, probe.NTBI and the saved
  // models in the Lua scripts are all given without a path. This must come before the first script
  // runs.
  std::filesystem::current_path(scratch);
  // A curve file for the templates that look their curve up by name without taking "dummy",
  // and a drawing for the import.
  for (const char* file : {"M330.MC", "c_core.dxf"}) {
    // Taken from the examples folder by absolute path and copied under the same name, because the
    // probe script asks for these two by their bare names.
    const std::filesystem::path from = examples / file;
    // A missing example is no error. The names that need it then end with their "file not found"
    // message, which appears on the page as the point where the probe stopped.
    if (std::filesystem::exists(from))
      std::filesystem::copy_file(from, scratch / file,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // Opened after the change of folder, and before the context in which the scripts run.
  qsl::qsl_log_open(1);
  qsl::qsl_context_create(qsl::qsl_state().context);
  // One Lua state for the whole run, borrowed from the program's shared state and not closed here.
  // Globals set by one script are seen by the next, so what must not carry over, PROPOSALS for
  // instance, has to be cleared explicitly.
  lua_State* L = qsl::qsl_state().context.L;

  // What the page takes from the program's tables comes first, in the state the program starts
  // with: the parameter lines and default sets of every name, and the pictures of the previews
  // (the test of the page draws them again in that state and compares).
  std::vector<std::pair<const char*, std::string>> names;
  // The three tables are joined into one list in the order of the program's own tables, which is
  // also the order of the sections. The command is kept as a pointer to a literal and the name as
  // a string of its own.
  for (const qsl::PreModelsEntry& e : qsl::pre_models_table()) names.emplace_back("pre_models", e.name);
  for (const qsl::RunModelsEntry& e : qsl::run_models_table()) names.emplace_back("run_models", e.name);
  // These names come as views and are turned into strings, so that the list owns its text like the
  // other two.
  for (const std::string_view n : qsl::post_models_names()) names.emplace_back("post_models", std::string(n));
  // Keyed by the name without its command. Both this map and the next keep the first entry, so a
  // name that appears twice in the tables shares one set of lines and one picture.
  std::map<std::string, Lines> lines;
  // Maps a name to the file name of its picture, without a folder; the section writer puts
  // "templates/" in front for the link.
  std::map<std::string, std::string> picture;
  for (const auto& [command, name] : names) {
    lines.emplace(name, lines_of(name));
    if (const model::previews::PreviewRow* row = preview_row(name)) {
      // Letters and digits stay and other characters become an underscore: "STAT/ROT_7" is written
      // to STAT_ROT_7.svg. Names that differ in such characters alone would share a file, which a
      // new template name has to avoid.
      const std::string file = tools::file_name(row->name);
      // The flag returned by emplace() tells whether the name is new, so a picture is drawn and
      // written once even if its name is listed twice.
      if (picture.emplace(name, file).second)
        if (!(std::ofstream(pictures / file) << tools::preview_svg(*row))) {
          // Ends the run, since the page would otherwise link to a picture that is not there.
          std::fprintf(stderr, "cannot write %s\n", (pictures / file).string().c_str());
          return 1;
        }
    }
  }
  // Comes after the loop above on purpose: building models changes the state from which default
  // sets and previews are taken. The script writes the current and operating-point files as well,
  // which the later runs read.
  if (luaL_dostring(L, kModels) != LUA_OK) {
    // Fatal, in contrast to a failing probe: the probes load these models, and without them names
    // would stop for want of a stator or winding and not at their own fields.
    std::fprintf(stderr, "the probe's models could not be built: %s\n", lua_tostring(L, -1));
    return 1;
  }

  // The page is collected in memory and written at the very end, so a run that breaks off leaves
  // an existing templates.md untouched. The pictures have been replaced by then.
  std::ostringstream out;
  // Explains to the reader of the page how its columns come about. It describes the rules of
  // kProbe, field_table(), defaults_line() and bounds_table() in words, so a change to one of them
  // may need a change here.
  out << "# Template reference\n\n"
         "Every name that `pre_models`, `run_models` and `post_models` take, in the order the\n"
         "program compares them: what it builds or computes, the preview sketch of its template\n"
         "dialog, and the fields of the table `m` that it reads. A required field the script\n"
         "lacks stops the script with `Parameter \"m.<field>\" undefined`; an optional field the\n"
         "script lacks leaves the value the program holds (the value the last macro gave it).\n"
         "The meaning and the unit are those of the field's parameter line as the template\n"
         "dialog shows it and the model-script export writes it: lengths in millimetres and\n"
         "angles in degrees whichever unit `global_unit` set for the script commands (the global\n"
         "variables of SP_ROTOR in metres, as its input files give them); counts are truncated.\n"
         "The default is the value the template dialog proposes for a new model (the macro's\n"
         "default set); a calculation's dialog takes most of its proposals from the model's\n"
         "machine data. A field that no parameter line of the name shows has no default here;\n"
         "its meaning is the label of another macro's line that names it (the page says so), or\n"
         "else what the name does with it, in the page's own words.\n\n"
         "The fields are found by running each name with every required field 0 (a curve name\n"
         "\"dummy\") in a model that has what the name needs first: a stator before a rotor, a\n"
         "winding before the current files, the joined machine before a run, a run before the\n"
         "evaluations (each entry says which). A field that the name reads only for some values\n"
         "of others (a second layer's coil point, say) or after a check that the zeros fail is\n"
         "not listed; the entry then names the check. With its coordinates 0 the point of an\n"
         "evaluation at a point is the origin, which lies in no element of the probe's machine,\n"
         "so such an evaluation stops with \"Element not found, coordinate outside model\", the\n"
         "program's message for a point outside every element.\n\n"
         "Each `pre_models` entry then says where it builds with the defaults of its table (every\n"
         "other required field as the probe gives it): in the probe's model, else in a new model\n"
         "(a part whose defaults would overlap the probe's stator is refused there, the model kept),\n"
         "or, where the defaults stop at a check, with which message and what to set first.\n\n"
         "A bound broken before the build tells a value that, given back with the call's other\n"
         "values, keeps the other bounds checked before the build and builds (tried on the model as\n"
         "it stands): the bound as shown, else the nearest shown value beyond it that does\n"
         "(STATOR_ASYN's bore of 0.011 mm \"at least 105.7 mm\", its teeth too thin for the mesh\n"
         "below). Where none near it does, the field another bound then refuses is told with it,\n"
         "the two to change together: \"STATOR_1: The slots and teeth do not fit the bore's\n"
         "circumference: m.inside_rad = 10 mm, at least 10.78 mm with m.tooth_width = 7 mm, at most\n"
         "4.36 mm\".\n\n"
         "A refusal by a bound (and a note of a value taken otherwise) ends with the words of the\n"
         "bound's rule however long the line comes to (\"ROTOR_ASYN: m.airgap = 1 mm, above 1 mm:\n"
         "m.stator_diam/2 less the stator's innermost node\"): the message line wraps a message wider\n"
         "than its 80 columns, and the log and the script's error hold it whole.\n\n"
         "A build that fails after the bounds of its template passed is refused by the field and\n"
         "the bound its table names (\"STATOR_ASYN: m.slot_bns = 24 mm, at most 22.01 mm: the slot\n"
         "width the pitch holds\"), a value the template builds: each value tried is held first to\n"
         "the bounds the call is checked against before its build, so that a value they refuse\n"
         "(more slots than the bore's pitch holds) counts as failed, and then to what its build\n"
         "must pass. The value is told as shown, a maximum rounded down and a minimum up, and is\n"
         "built so: a bound where the outline can still be laid is told at the nearest shown\n"
         "value whose part builds (\"STATOR_7: Slot bottom beyond the yoke: H too large:\n"
         "m.slot_height = 100 mm, at most 99.95 mm\", its yoke of a hundredth at 99.99 mm failing\n"
         "its mesh); where no value tried of those fields builds it and the step that failed\n"
         "names no dimension (a mesh, the mirror, the copies), by the template and the step that\n"
         "failed first, with what to check: \"STATOR_ASYN: mesh failed at r = 111.5 mm (Closed loop\n"
         "of node-chains around of (+) not found 2 !!); no value of m.tot_num_sl, m.slot_hcuu,\n"
         "m.slot_bns or m.slot_hs tried builds it\", or where that mesh found the mesh of a part the\n"
         "model holds, \"... (the model's mesh lies there); check its dimensions against the\n"
         "model\". A build the template refused in its own words is named by the template, its\n"
         "words and the field and bound its table names, where one does (\"STATOR_7: Slot opening\n"
         "over the B1 tooth: SW or B3 too large: m.gap_diam = 0.011 mm, at least 71.31 mm\"), else\n"
         "by the template and its words (\"STATOR_6_MAGN: B1/2 > R1\", \"ROTOR_KS2: Overlaps the\n"
         "model: would remove 74 of its 1284 elements; nothing built\").\n"
         "The call fails (status 1) and the model stays as it was. So does a build whose\n"
         "chains the node or node-chain table has no room for (a node distance far too small, or a\n"
         "model that holds nearly all the nodes or chains it can), whatever the template: \"Model\n"
         "limit reached: node chains (80000 at most, 80000 reached)\", the count the build had\n"
         "reached, with the node distance where the template has one; nothing of it is meshed,\n"
         "mirrored or copied.\n\n"
         "A build whose mesh falls short of the outline its parts register (the ring sector between\n"
         "the part's radii over its pitches, less what it leaves to the join by design: the gap\n"
         "above a shaped pole surface or flat magnets) by more than 2 % is refused by the template,\n"
         "the area it meshed and the area of its outline: \"ROT_HSM: 3648.6 mm2 meshed of the 4764.7\n"
         "mm2 of its outline (76 %); part not built\" (a rotor laid over the node chains of a stator\n"
         "that it does not fit). Such a refusal names no dimension: as after a failed build, the\n"
         "field and the bound its table names stand in its place where a value builds (\"STATOR_7:\n"
         "m.gap_diam = 50 mm, at least 71.31 mm: ...\", its teeth wider than the pitch on that\n"
         "circle), else its words with the fields tried (\"...; no value of m.slot_height, ...\n"
         "tried builds it\"). The call fails (status 1) and the model stays as it was.\n\n"
         "A build whose chains cross the chains of a part the model holds, into that part's mesh, is\n"
         "refused as an overlap: by the bound the other part sets where the template has one (a\n"
         "rotor's radius below the stator's band: \"MAGNET: m.ro_drr = 104 mm, below 97.99 mm: the\n"
         "stator's air-gap band\", a rotor whose radius reaches into the magnets of the stator), else\n"
         "by the template, the regions it cut into and the radii where its chains cross: \"MAGNET:\n"
         "cuts into 10 regions of the model at r = 49 to 52 mm; part not built\" (the same rotor beside\n"
         "a stator laid without a template, which sets no bound; a single region is named by its\n"
         "area, \"cuts into a region of 48 mm2 of the model at r = 52 mm\"). A rotor laid into the\n"
         "meshed air of a stator's bore, or a template that meshes the outlines of the model anew,\n"
         "crosses none; the holes divide the regions they cut by design and say so. A build that\n"
         "fails because of such a cut (its chains no longer close, its copies find the cut chains),\n"
         "or because its chains lie on the stator's innermost arc (its pitch joins the stator's\n"
         "chains), is refused so too, not by the step that failed: \"ROTOR_SR: m.rotradius = 49 mm,\n"
         "below 48.99 mm: the stator's innermost node\". The call fails (status 1) and the model\n"
         "stays as it was.\n\n"
         "This page and its pictures are written by the program: `tools/template_manual.cpp`\n"
         "(`ninja -C build/test docs_templates`); the test `TemplateManual` checks that every name\n"
         "of the three tables has its entry with a description, every entry names one, every\n"
         "field has its meaning, and every picture is the program's own drawing of the preview.\n\n";
  // Lets the loss run happen once, for the first evaluation, and be shared by the rest.
  bool run_model_built = false;
  // Writes the section of one name: heading, description, dialog title, picture and field table,
  // and for pre_models the outcome with defaults and the bounds. It probes the name as it goes, so
  // calling it changes the open model, and the order of the calls matters.
  const auto section = [&](const char* command, const std::string& name) {
    const ProbeModel& model = model_of(command, name);
    // The run model is made here and not at the start, because the probes of the calculations
    // before it load models and run fields of their own, which would displace the results that the
    // evaluations need.
    if (model.file[0] == '\0' && !run_model_built) {
      // Set before the attempt, so a failure is reported once and not repeated for each evaluation
      // that follows.
      run_model_built = true;
      // Not fatal: the evaluations are still probed on whatever is open, and their messages show
      // on the page. The error text is taken off the Lua stack after it has been printed.
      if (luaL_dostring(L, kRunModel) != LUA_OK) {
        std::fprintf(stderr, "the run model could not be built: %s\n", lua_tostring(L, -1));
        lua_pop(L, 1);
      }
    }
    // A steady clock, so the time shown is not disturbed when the system clock is set during a
    // probe. Probes can take long, as some of them solve fields, and the time printed shows where
    // the run spends it.
    const auto start = std::chrono::steady_clock::now();
    // The plain probe with zeros for the required fields. It supplies the field list; the runs
    // with defaults below contribute their endings alone.
    const Fields f = probe(L, command, name, model);
    std::fprintf(stderr, "%s(\"%s\"): probed in %.1f s\n", command, name.c_str(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // at() needs an entry for the name, which the loop over `names` has made for each of them,
    // empty where there is no dialog macro.
    const Lines& l = lines.at(name);
    out << "### `" << name << "`\n";
    // Written as it is, for the text is Markdown already. A name without a description still gets
    // its section, and a note goes to stderr.
    if (const std::string text = description(name); !text.empty()) out << text << "\n";
    else std::fprintf(stderr, "%s(\"%s\") has no description\n", command, name.c_str());
    // Left out for names without a dialog. The empty line after it is written in both cases, so
    // that picture or table begins a new block.
    if (!l.title.empty()) out << "Template dialog title: \"" << l.title << "\".\n";
    out << "\n";
    // The link is relative to templates.md, which lies one level above the folder of the pictures.
    // An absolute path would hold on this machine alone.
    if (const auto p = picture.find(name); p != picture.end())
      out << "![" << name << "](templates/" << p->second << ")\n\n";
    field_table(out, name, f, l, model);
    // The templates, data sheets and edits: where they build with their defaults.
    if (std::string_view(command) == "pre_models" && !(f.required.empty() && f.optional.empty())) {
      // Runs the name again, so it doubles the probing time of the entry. It is done for
      // pre_models names that read at least one field: the calculations take most of their
      // proposals from the model, and without fields there are no defaults to try.
      const DefaultsRun in_model = with_defaults(L, command, name, model, l);
      // Starts as "not run". defaults_line() is given it in either case and decides by the model
      // whether it counts.
      DefaultsRun fresh;
      // A second attempt in an empty model is worth its time just when defaults exist, they
      // stopped in the probe's model, and that model was not the empty one. A rotor whose default
      // size overlaps the probe's stator is the typical case.
      if (in_model.any && !in_model.ending.empty() && model.file != kFresh.file)
        fresh = with_defaults(L, command, name, kFresh, l);
      // Follows the field table, since its sentences speak of "the defaults above".
      defaults_line(out, name, model, in_model, fresh);
      bounds_table(out, name);
    }
  };
  // Writes the sections of one command, in the order of the list.
  const auto sections = [&](const char* command) {
    for (const auto& [c, name] : names)
      if (std::string_view(c) == command) section(command, name);
  };
  out << "## pre_models: machine parts, windings, data sheets and edits\n\n"
         "`pre_models(\"<name>\")` builds what the name names (a stator, rotor, magnet, hole,\n"
         "winding, current file) or stores its data sheet, from the fields below.\n\n";
  // The three groups must run in this order. The evaluations come last because they need the run
  // model to stay open, and a pre_models or run_models probe after that point would load another
  // model over it.
  sections("pre_models");
  out << "## run_models: calculations\n\n"
         "`run_models(\"<name>\")` runs the calculation on the model built before and stores its\n"
         "results for `getval`, `post_models` and the result file (docs/results.md).\n\n";
  // Runs on kMachine, loaded from its file for each name, so nothing depends on what the
  // pre_models probes left open.
  sections("run_models");
  out << "## post_models: evaluations of the last run\n\n"
         "`post_models(\"<name>\", \"<array>\")` writes the values of the last run into the global\n"
         "table `<array>`.\n\n";
  // The first name of this group triggers the loss run; the following ones read the same results
  // without a reload.
  sections("post_models");

  // Written with the absolute path, since the working folder is still the scratch folder. The
  // stream is tested after the output, so a file that could not be opened and a write reported as
  // failed both lead to the error exit.
  if (!(std::ofstream(docs / "templates.md") << out.str())) {
    std::fprintf(stderr, "cannot write %s\n", (docs / "templates.md").string().c_str());
    // The scratch folder is cleared by the destructor of `remove_scratch` on this path.
    return 1;
  }
  std::printf("templates.md written to %s\n", docs.string().c_str());
  // The probes' models and files are of no further use.
  std::filesystem::current_path(docs);
  // Clearing up is not allowed to turn a finished page into a failed run, so its errors are
  // dropped.
  std::error_code ignored;
  // Done after the working folder has been changed back to docs. The destructor repeats both steps
  // on return, which does no harm: removing a folder that is already gone is not an error for
  // remove_all().
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
