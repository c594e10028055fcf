// Writes the template reference docs/templates.md and its preview pictures: every name of
// `pre_models`, `run_models` and `post_models`, with the fields of `m` it reads and the texts of
// its parameter lines, and the preview sketch of the template dialog as an SVG file.
//
// The fields are found by running each name in a script context whose table `m` records every
// field read: a field whose absence stops the name with `Parameter "m.<field>" undefined` is
// required and given the value 0 for the next round (a curve name refused as not found gets
// "dummy"); every other field read is optional (the name keeps its own value when the script
// lacks it). The rounds end at the name's first refusal of the values or its first end without
// a missing field. The context works in a scratch folder of its own.
//
//   ninja -C build/test docs_templates     (runs: template_manual <source>/docs)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/templates/cad_param_lookup.h"
#include "model/templates/param_text_catalogue.h"
#include "model/templates/param_texts.h"
#include "preview_svg.h"
#include "qsl/macros/post_models.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/run_models.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"

namespace {

using namespace quelm;

// The probe: NAME, COMMAND and the second argument are set as globals before it runs; it
// leaves `required` and `optional` (sorted field names) and `ending` (the last message).
constexpr const char* kProbe = R"lua(
local given, required, seen, order = {}, {}, {}, {}
ending = ""
for round = 1, 80 do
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
  local missing = (not ok) and tostring(result):match('Parameter "m%.([%w_%.%[%]]+)" undefined')
  if not missing and not ok and tostring(result):lower():find("file not found") then
    -- The last required field read was a curve name: "dummy" names no curve.
    for i = #required, 1, -1 do
      local k = required[i]
      if given[k] == 0 and k:lower():find("mc") then given[k] = "dummy"; missing = false; break end
    end
  end
  if missing == false then
    -- next round with the curve name
  elseif not missing then
    ending = ok and "" or tostring(result)
    break
  else
    required[#required + 1] = missing
    given[missing] = 0
  end
end
local is_required = {}
for _, k in ipairs(required) do is_required[k] = true end
optional = {}
for _, k in ipairs(order) do if not is_required[k] then optional[#optional + 1] = k end end
required_list = required
)lua";

struct Fields {
  std::vector<std::string> required, optional;
  std::string ending;  // the message of the probe's last round ("" when it ended without one)
};

std::string trimmed(std::string_view s);

std::vector<std::string> string_list(lua_State* L, const char* global) {
  std::vector<std::string> out;
  lua_getglobal(L, global);
  if (lua_istable(L, -1)) {
    const lua_Integer n = luaL_len(L, -1);
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_geti(L, -1, i);
      if (const char* s = lua_tostring(L, -1)) out.emplace_back(s);
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return out;
}

Fields probe(lua_State* L, const std::string& command, std::string_view name) {
  // A name that ended the run before (one that asks for a pick, say) leaves its end pending;
  // the next name starts without it.
  qsl::qsl_clear_pending_exception();
  qsl::qsl_state().exit_request = 0;
  lua_pushlstring(L, name.data(), name.size());
  lua_setglobal(L, "NAME");
  lua_pushstring(L, command.c_str());
  lua_setglobal(L, "COMMAND");
  if (luaL_dostring(L, kProbe) != LUA_OK) {
    std::fprintf(stderr, "probe of %s failed: %s\n", std::string(name).c_str(),
                 lua_tostring(L, -1));
    lua_pop(L, 1);
    return {};
  }
  Fields f{string_list(L, "required_list"), string_list(L, "optional"), ""};
  lua_getglobal(L, "ending");
  if (const char* ending = lua_tostring(L, -1)) f.ending = trimmed(ending);
  lua_pop(L, 1);
  if (!f.ending.empty())
    std::fprintf(stderr, "%s(\"%s\"): %s\n", command.c_str(), std::string(name).c_str(),
                 f.ending.c_str());
  return f;
}

// The parameter lines of the macro of the name: script variable -> label (characters 1 to 38,
// trailing blanks cut); and its title.
struct Lines {
  std::string title;
  std::map<std::string, std::string> label;
};

std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  const std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// The label and variable of a parameter or count line, when it names a variable of `m`.
void take_line(std::string_view text, Lines& out) {
  if (text.size() <= 38) return;
  const std::string var = trimmed(text.substr(38));
  if (var.rfind("m.", 0) != 0 || var.find(' ') != std::string::npos) return;
  out.label.emplace(var.substr(2), trimmed(text.substr(0, 38)));
}

Lines lines_of(std::string_view name) {
  Lines out;
  // The count lines (teeth or poles on the circle, generated, the reference angle) of the
  // macro's place in the macro tables.
  int group = 0, entry = 0, status = 0;
  std::string message;
  model::find_cad_param_name(name, group, entry, status, message);
  if (status == 0) {
    model::CountLines counts;
    const std::array<float, 30> par{};
    model::int_param_text(group, entry, counts, par);
    for (const std::string& line : counts) take_line(line, out);
  }
  for (const model::CatalogueEntry& e : model::param_text_catalogue()) {
    bool hit = false;
    for (const char* n : e.names)
      if (n != nullptr && trimmed(n) == name) hit = true;
    if (!hit) continue;
    out.title = trimmed(e.title);
    for (const model::CatalogueLine& line : e.lines) take_line(line.text, out);
    break;
  }
  return out;
}

// Markdown-safe text of a table cell.
std::string cell(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

void field_table(std::ostream& out, const Fields& f, const Lines& lines) {
  if (f.required.empty() && f.optional.empty()) {
    // The first line of the message, with what markdown would take as markup escaped.
    std::string first = f.ending.substr(0, f.ending.find('\n'));
    if (first.empty()) out << "Reads no field of `m`.\n\n";
    else
      out << "Read no field of `m` before it stopped, in the probe's model, with \""
          << cell(first) << "\".\n\n";
    return;
  }
  out << "| field | needed | parameter line (label, symbol, [unit]) |\n|---|---|---|\n";
  const auto row = [&](const std::string& field, const char* needed) {
    const auto hit = lines.label.find(field);
    out << "| `m." << field << "` | " << needed << " | "
        << (hit != lines.label.end() ? cell(hit->second) : std::string("")) << " |\n";
  };
  for (const std::string& field : f.required) row(field, "required");
  for (const std::string& field : f.optional) row(field, "optional");
  out << "\n";
}

// What a name builds or computes, for the names whose dialog title does not say it.
const std::map<std::string_view, const char*>& descriptions() {
  static const std::map<std::string_view, const char*> kText = {
      {"coil_coordinate", "Sets the coil reference points of coil side 1 (and 2 with two layers), in mm."},
      {"FE-contr-data", "Stores the control data of the solutions (iterations, permeability mode and error, iron losses on or off, pictures)."},
      {"STATOR_3", "Builds one slot pitch (or `m.num_sl_gen` slots) of a slotted stator, with its mesh and iron of the curve `m.mcvkey_yoke`."},
      {"STA/ROT_3", "The same template as STATOR_3 under its second name."},
      {"Stator_S41", "The same template as Stator_OFRUN under its second name."},
      {"Magnet-Sector", "Builds the rotor yoke with its surface magnets (the magnet width in per cent of the pole pitch)."},
      {"Gen_winding", "Generates the winding in the slots of the model (turns per coil side, coil span in slots, phases, layers)."},
      {"GEN_POC", "Writes the current-waveform file (.poc) of the winding."},
      {"gen_pocfile", "The same as GEN_POC."},
      {"GEN_CMM_WDG", "Generates the commutator armature winding."},
      {"GEN_CMM", "Writes the current file of the commutator winding."},
      {"GEN_WID", "Writes the winding table (.WID file)."},
      {"connect_models", "Joins a stator and a rotor built by templates across the air gap (two chains across the gap, its band meshed, periodic or antiperiodic sector sides)."},
      {"con_models_new", "The join of stator and rotor as connect_models."},
      {"Magnet-data", "Stores the remanence, permeability and conductivity of the magnets."},
      {"basic_modpar", "Stores the basic model parameters (pole pairs, poles in the model, iron length)."},
      {"polzahl", "The older form of basic_modpar."},
      {"dxfscript", "Imports a DXF drawing (`m.dxf_filename`) as node chains and meshes it."},
      {"undo_disp", "Puts the model back to before the last Make_Ellipse or Displ_Stat/Rot."},
      {"mult_cal_fast", "The multi-position run: the rotor turned over `m.range_phi` degrees from `m.phi_start` in `m.nu_move_steps` positions, with current steps."},
      {"mult_cal_f_cur", "The multi-position run with an excitation current."},
      {"cogg_calc", "The cogging torque over the rotor positions without current."},
      {"torq_calc", "The torque over the rotor positions with current."},
      {"ld_lq_fast", "Ld and Lq over the current and the current angle."},
      {"psd_psq_fast", "The flux linkages psid and psiq over the current and the current angle."},
      {"SP_ROTOR", "The salient-pole rotor calculation."},
      {"calc_field_s", "One magnetostatic solution."},
      {"rotate_angle", "Turns the rotor by an angle."},
      {"reset_angle", "Turns the rotor back to its start position."},
      {"asyn_motor", "The induction motor calculation."},
      {"R_CU_LOSSES", "The copper losses of the last run."},
      {"R_TORQUE", "The torque values of the last run."},
  };
  return kText;
}

const model::previews::PreviewRow* preview_row(std::string_view name) {
  for (const model::previews::PreviewRow& row : model::previews::preview_table())
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: template_manual <docs folder>\n");
    return 2;
  }
  const std::filesystem::path docs = argv[1];
  const std::filesystem::path pictures = docs / "templates";
  std::filesystem::create_directories(pictures);
  // The script context works in a scratch folder of its own: the probes write logs and files.
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "quelm_template_manual";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  qsl::qsl_log_open(1);
  qsl::qsl_context_create(qsl::qsl_state().context);
  lua_State* L = qsl::qsl_state().context.L;

  std::ostringstream out;
  out << "# Template reference\n\n"
         "Every name that `pre_models`, `run_models` and `post_models` take, in the order the\n"
         "program compares them, with the fields of the table `m` that the name reads. A\n"
         "required field the script lacks stops the script with `Parameter \"m.<field>\"\n"
         "undefined`; an optional field the script lacks leaves the value the program holds. The\n"
         "third column is the field's parameter line as the template dialog shows it and the\n"
         "model-script export writes it: the label, the symbol of the preview sketch and the unit\n"
         "in brackets (lengths in millimetres, angles in degrees, whatever `global_unit` says).\n"
         "Counts are truncated. The sketches are the previews of the template dialog.\n\n"
         "The fields are those the name reads up to its first check, found by running it with\n"
         "every required field 0 (a curve name \"dummy\"): a field that the name reads only for\n"
         "some values of others (a\n"
         "second layer's coil point, say) or after its checks is not listed.\n\n"
         "This page and its pictures are written by the program: `tools/template_manual.cpp`\n"
         "(`ninja -C build/test docs_templates`); the test `TemplateManual` checks that every name\n"
         "of the three tables has its entry and every entry names one.\n\n";
  const auto section = [&](const char* command, std::string_view name) {
    const Fields f = probe(L, command, name);
    const Lines lines = lines_of(name);
    out << "### `" << name << "`\n";
    const auto text = descriptions().find(name);
    if (text != descriptions().end()) out << text->second << "\n";
    if (!lines.title.empty()) out << "Template dialog title: \"" << lines.title << "\".\n";
    out << "\n";
    if (const model::previews::PreviewRow* row = preview_row(name)) {
      const std::string file = tools::file_name(row->name);
      std::ofstream(pictures / file) << tools::preview_svg(*row);
      out << "![" << name << "](templates/" << file << ")\n\n";
    }
    field_table(out, f, lines);
  };
  out << "## pre_models: machine parts, windings, data sheets and edits\n\n"
         "`pre_models(\"<name>\")` builds what the name names (a stator, rotor, magnet, hole,\n"
         "winding, current file) or stores its data sheet, from the fields below.\n\n";
  for (const qsl::PreModelsEntry& e : qsl::pre_models_table()) section("pre_models", e.name);
  out << "## run_models: calculations\n\n"
         "`run_models(\"<name>\")` runs the calculation on the model built before and stores its\n"
         "results for `getval`, `post_models` and the result file (docs/results.md).\n\n";
  for (const qsl::RunModelsEntry& e : qsl::run_models_table()) section("run_models", e.name);
  out << "## post_models: evaluations of the last run\n\n"
         "`post_models(\"<name>\", \"<array>\")` writes the values of the last run into the global\n"
         "table `<array>`.\n\n";
  for (const std::string_view name : qsl::post_models_names()) section("post_models", name);

  std::ofstream(docs / "templates.md") << out.str();
  std::printf("templates.md written to %s\n", docs.string().c_str());
  return 0;
}
