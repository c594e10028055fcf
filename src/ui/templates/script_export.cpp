// The model script export: the file, its header, the heading of every call, the template,
// data-sheet and geometry blocks and the closing line.
#include "ui/templates/script_export.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_access.h"
#include "model/db/db_curves.h"
#include "model/db/db_nodes.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/script_param_lines.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "ui/templates/script_export_blocks.h"

namespace quelm::ui {

namespace script_export {
namespace {

using model::write_script_blank;
using model::write_script_line;
using model::write_script_line78;

constexpr int kContrGroup = 6;
constexpr int kContrEntry = 7;
constexpr int kContrCount = 18;
constexpr int kTemplateCount = 15;
constexpr double kDegrees = 180.0 / 3.1415927;

model::ScriptExportState& export_state() { return state().model.templates->script_export; }

std::string version_line() { return "--  " + std::string(trimmed(get_version_string())); }

std::string dashes() { return std::string(45, '-'); }

// The start of a macro: one blank and `pre_models("<name>");`.
void write_pre_models(int unit, std::string_view name) {
  write_script_line(unit, " pre_models(\"" + lua_string_body(trimmed(name), '"') + "\");");
}

// ---- The file ----

// Keeps an existing file of the name as its backup ("~" appended) before it is made anew.
void keep_backup(const std::string& path) {
  int status = 0;
  io::file_keep_backup(path, status);
}

// Opens the script file for this call; false when there is none to write to.
bool open_script_file(std::string_view model_name) {
  model::ScriptExportState& x = export_state();
  if (x.script_unit > 0) return true;
  int unit = 0;
  if (x.script_unit == 0) {
    if (trim_len(model_name) <= 1) return false;
    std::string in_dir, out_dir;
    io::file_dirs(io::kDirsFetch, io::kKindResult, in_dir, out_dir);
    const std::string path =
        file_make_name(out_dir, std::string(trimmed(model_name)) + "n", "qsl", 0);
    keep_backup(path);
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    if (unit <= 0) return false;
    x.script_file_name = path;
    // A new file gets its header.
    x.script_header_done = 0;
  } else {
    // A closed file is opened again for appending; without its name there is nothing to
    // append to, and the next call makes the file anew.
    if (trim_len(x.script_file_name) <= 2) {
      x.script_unit = 0;
      return false;
    }
    io::file_open(x.script_file_name, io::kFormText, io::kModeAppend, unit);
    if (unit <= 0) {
      x.script_unit = 0;
      return false;
    }
  }
  x.script_unit = unit;
  return true;
}

// Closes the file after the call; the next call appends.
void close_script_file() {
  model::ScriptExportState& x = export_state();
  int unit = x.script_unit;
  const int closed = unit;
  std::string name;
  const bool whole = io::file_close(unit, name, 1, io::kModeNew);
  // A new file that could not be written whole is gone: the next call makes it anew, with its
  // header.
  x.script_unit = whole || io::file_found(x.script_file_name) ? -closed : 0;
}

// ---- Header and heading ----

void write_header(const ScriptExportCall& c, std::string_view model_name) {
  model::ScriptExportState& x = export_state();
  x.script_header_done = 1;
  const int u = c.unit;
  const std::string model(trimmed(model_name));
  write_script_line(u, dashes());
  write_script_line(u, "-- Allgemeine Einstellungen -----------------");
  write_script_line(u, dashes());
  write_script_blank(u);
  write_script_line(u, "exit_on_error = false       -- Verhalten nach Fehler");
  write_script_line(u, "exit_on_end = false         -- Verhalten nach Skriptausfuehrung");
  write_script_line(u, "verbosity = 2               -- Grad der Bildschirmmeldungen");
  write_script_blank(u);
  x.script_makes_model = x.script_new_model != 0 && model::get_numnd() <= 1 ? 1 : 0;
  if (x.script_makes_model != 0)
    write_script_line(u, "new_model_force(\"" + lua_string_body(model + "n", '"') +
                             "\",\"PMSM IL OM\")");
  else
    write_script_line(u, "load_model(\"" + lua_string_body(model, '"') + "\")");
  write_script_line(u, dashes());
  write_script_line(u, "-- Modellerstellung -------------------------");
  write_script_line(u, dashes());
  write_script_blank(u);
  write_script_line(u, "global_unit(mm)         -- Globale Einheit (m; cm; mm)");
  write_script_line(u, "pickdist(0.001)        -- Abstand Schnappen auf Knotenpunkt");
  write_script_blank(u);
  switch (control().coord_system) {
    case kCoordCartesian: write_script_line(u, "cosys(cartes)"); break;
    case kCoordRz: write_script_line(u, "cosys(cylind)"); break;
    default: write_script_line(u, "cosys(polar)"); break;
  }

  if (!c.is("FE-contr-data") && x.script_fe_contr_pending == 0 && x.fe_block_switch == 0) return;
  // The FE control data that the model is built and calculated with.
  int g = kContrGroup, e = kContrEntry;
  const std::string_view contr = state().model.cad_params->name(g, e).view();
  write_script_blank(u);
  write_script_line(u, "--  " + std::string(trimmed(contr)));
  write_script_blank(u);
  write_script_line(u, version_line());
  write_script_blank(u);
  model::write_rvar_data1n_script(g, e, kContrCount, u);
  write_script_blank(u);
  write_pre_models(u, contr);
  write_script_blank(u);
}

void write_heading(const ScriptExportCall& c) {
  const int u = c.unit;
  write_script_blank(u);
  write_script_line(u, c.group < 7 ? "-- CAD-Parameter Data:" : "-- Simulation Data:");
  if (c.group != 20) {
    write_script_blank(u);
    write_script_line(u, "--  " + std::string(c.name.text()));
  }
  write_script_blank(u);
  write_script_line(u, version_line());
  write_script_blank(u);
}

// ---- Template, data-sheet and geometry blocks ----

float stored_value(const ScriptExportCall& c, std::size_t dimension) {
  return state().model.cad_params->value[dimension - 1][model::CadParamTable::cell(c.group, c.entry)];
}

void write_curve_point_block(const ScriptExportCall& c, std::string_view file_text) {
  const int u = c.unit;
  write_script_line(u, "m.xpos_fe  =         " + f13(stored_value(c, 1) * 1000.0) +
                           " --   x-position in fe-area [mm]");
  write_script_line(u, "m.ypos_fe  =         " + f13(stored_value(c, 2) * 1000.0) +
                           " --   y-position in fe-area [mm]");
  write_script_blank(u);
  write_script_line(u, " m.mcvfile    =     '" + script_file_name_text(file_text, 0, true) + "'");
}

// The record of the template the call runs under its own name; null for a further name of a
// template and for any other macro.
const model::TemplateRecord* own_template(const ScriptExportCall& c) {
  const std::string_view name = trimmed(c.name.view());
  const model::TemplateRecord* r = model::find_template_record(name);
  return r != nullptr && r->name() == name ? r : nullptr;
}

void write_template_block(ScriptExportCall& c) {
  const int u = c.unit;
  const model::TemplateRecord* own = own_template(c);
  const model::ScriptExtras extras = own != nullptr ? own->script_extras : model::ScriptExtras{};
  // A template whose reader takes more than 15 dimensions writes all their lines.
  model::write_rvar_data1n_script(c.group, c.entry, model::template_line_count(c.name.view()), u);
  if (extras.induction_data) {
    write_script_line(u, "m.lfedivliS       =          1.000 --   Verhaeltnis Eisenlaenge/ideeller Luftspa");
    write_script_line(u, "m.mcvNameYoke     =  'dummy'       --   Magnetisierungskennlinie Joch");
    write_script_line(u, "m.mcvNameTeeth    =  'dummy'       --   Magnetisierungskennlinie Z\xc3\xa4hne");
    write_script_line(u, "m.muerCase        =          1.000 --   relative Permeabilit\xc3\xa4t Statorgeh\xc3\xa4use");
    write_script_line(u, "m.muerKeil        =          1.000 --    relative Permeabilit\xc3\xa4t Statorkeil");
  }
  if (c.group < 4 || c.group == 17) model::write_ivar_data2_script(c.group, c.entry, u);
  if (extras.iron_length) {
    write_script_blank(u);
    write_script_line(u, " m.rlength     =   " +
                             f13(state().model.templates->rel_length_stator * 100.0) +
                             "   --    rel. length fe in z-dir [%]");
  }
  if (const model::TemplateField* shaft = own != nullptr ? own->field("m.cond_shaft") : nullptr) {
    write_script_blank(u);
    write_script_line(u, " m.cond_shaft  =   " +
                             f13(stored_value(c, static_cast<std::size_t>(shaft->index))) +
                             "   --   El. Conductivity of shaft [S/m]");
    write_script_blank(u);
    write_script_line(u, " m.mcvkey_yoke =   'dummy'");
    write_script_blank(u);
    write_script_line(u, " m.mcvkey_mshaft = 'dummy'");
  } else if (!c.is_one_of({"gen_out_file", "Make_Ellipse", "rotate_angle", "mot_sym_fast",
                           "undo_disp", "FE-Losses-1", "FE-Losses-2", "CU-Losses-1",
                           "CU-Losses-2", "Magnet-data", "conduct-data", "FE-contr-data"})) {
    write_script_blank(u);
    write_script_line(u, " m.mcvkey_yoke =   'dummy'");
    if (extras.wedge_curve) {
      write_script_blank(u);
      write_script_line(u, " m.mcvkey_wedge =  'dummy'");
    }
  }
}

void write_airgap_step_block(const ScriptExportCall& c) {
  const int u = c.unit;
  write_script_blank(u);
  write_script_line(u, "m.delta_angle_ndchn =  " +
                           f13(model::ndchn_state().tpl.airgap_angle_step * kDegrees) +
                           " --   angle nodechain airgap in [degr]");
  write_script_blank(u);
  write_script_line(u, "post_models(\"nodedistance\",\"b\")");
  write_script_blank(u);
  write_script_line(u, "-- DELTA_KNOTEN       = b[1] in [m]     distance nodes stator surface");
  write_script_line(u, "-- DELTA_KNOTEN_ANGLE = b[2] in [degr]  angle nodechain airgap");
}

void write_winding_block(ScriptExportCall& c) {
  const int u = c.unit;
  model::write_rvar_data1n_script(c.group, c.entry, kTemplateCount, u);
  const model::CoilRefPoints& rp = model::windings().coil_ref_points;
  const std::string side1 = " --   center coordinate of 1. coil side [mm]";
  const std::string side2 = " --   center coordinate of 2. coil side [mm]";
  write_script_line(u, "m.xcoil_1         =  " + f13(rp.x[0] * 1000.0) + side1);
  write_script_line(u, "m.ycoil_1         =  " + f13(rp.y[0] * 1000.0) + side1);
  write_script_line(u, "m.xcoil_2         =  " + f13(rp.x[1] * 1000.0) + side2);
  write_script_line(u, "m.ycoil_2         =  " + f13(rp.y[1] * 1000.0) + side2);
}

// The winding-leakage macros take their lines from their own places.
void write_leakage_block(ScriptExportCall& c, int& group, int& entry) {
  int count = 0;
  if (c.is("leak_tooth_wind")) {
    entry = 12;
    count = 6;
  } else if (c.is("leak_dist_wind")) {
    entry = 11;
    count = 7;
  } else {
    entry = 10;
    count = 10;
  }
  group = 13;
  c.group = group;
  c.entry = entry;
  model::write_rvar_data1n_script(c.group, c.entry, count, c.unit);
}

void write_dxf_block(ScriptExportCall& c, int& group, int& entry, std::string_view file_text) {
  const int u = c.unit;
  group = c.group = 20;
  entry = c.entry = 14;
  model::write_rvar_data1n_script(c.group, c.entry, 6, u);
  write_script_line(u, "m.dxf_filename    = '" + script_file_name_text(file_text, 1, true) + "'");
  if (control().ctrl_word_block.integer(kWordDxfSeedPoints) > 0) {
    const auto& counts = state().model.cad_exchange->dxf_part_counts;
    write_script_blank(u);
    write_script_line78(u, "m.num_dxf_mod1    =  " + f13(counts[0]) + " --   Number of dxf models innen");
    write_script_line78(u, "m.num_dxf_mod2    =  " + f13(counts[1]) + " --   Number of dxf models aussen");
    write_script_blank(u);
    write_script_line(u, "dxf_mc11_filename =  'DUMMY11'");
    write_script_line(u, "dxf_mc21_filename =  'DUMMY21'");
    write_script_line(u, "dxf_mc22_filename =  'DUMMY22'");
  }
  write_script_blank(u);
  write_pre_models(u, "dxfscript");
  write_script_blank(u);
}

void write_nchn_rotate_block(ScriptExportCall& c) {
  const int u = c.unit;
  model::write_rvar_data1n_script(c.group, c.entry, 2, u);
  const model::TemplateState& t = *state().model.templates;
  // The one-digit index field holds at most 9 points.
  const int n = std::min(t.nchn_rotate_count, 9);
  for (std::size_t i = 0; static_cast<int>(i) < n; ++i) {
    const std::string k = io::fmt_string("( I1 )", static_cast<int>(i + 1)) + std::string(8, ' ');
    write_script_line78(u, "m.fcpx_mm" + k + "=  " + f13(t.nchn_rotate_x[i] * 1000.0) +
                               " --   x-coord of polyline [mm]");
    write_script_line78(u, "m.fcpy_mm" + k + "=  " + f13(t.nchn_rotate_y[i] * 1000.0) +
                               " --   y-coord of polyline [mm]");
  }
  write_script_blank(u);
  write_pre_models(u, "nchn_rotate");
  write_script_blank(u);
}

void write_blocks(ScriptExportCall& c, int& group, int& entry, std::string_view file_text) {
  if (c.is("input_nl_fe")) write_curve_point_block(c, file_text);
  if (c.group < 7 || c.is_one_of({"gen_out_file", "cad_muster1"})) write_template_block(c);
  if (c.is("basic_modpar")) model::write_rvar_data1n_script(c.group, c.entry, kTemplateCount, c.unit);
  const model::TemplateRecord* own = own_template(c);
  if (own != nullptr && own->script_extras.iron_length) write_airgap_step_block(c);
  if (c.is_one_of({"Gen_winding", "GEN_CMM_WDG"})) write_winding_block(c);
  if (c.is_one_of({"leak_tooth_wind", "leak_dist_wind", "leak_evol_wind"}))
    write_leakage_block(c, group, entry);
  if (c.is("dxfscript")) write_dxf_block(c, group, entry, file_text);
  if (c.is("nchn_rotate")) write_nchn_rotate_block(c);
}

// A template whose dialog lines do not label the places its reader fills (the lines follow
// another template's mask) writes its values once more, from the reader's fields: the last
// assignment of each name is the one the reader takes, each value into the place the dialog
// stored it in.
void write_reader_terms(const ScriptExportCall& c) {
  if (c.group >= 4) return;
  const model::TemplateRecord* r = model::relabelled_template(c.name.view(), c.group, c.entry);
  if (r == nullptr) return;
  write_script_blank(c.unit);
  write_script_line(c.unit, "--  the values under the names the reader takes");
  model::write_template_fields_script(*r, c.group, c.entry, c.unit);
}

// The curve file a template's first curve field named, as a quoted script text: the file of
// the curve key the template keeps in its ipar place, when the model has that curve ('dummy'
// when it has not, or the template keeps no key).
std::string built_curve(const ScriptExportCall& c, const model::ScriptExtras& extras) {
  const std::string dummy = "'dummy'";
  const int place = extras.curve_key_ipar;
  if (place < 1 || place > static_cast<int>(state().model.cad_params->ivalue.size())) return dummy;
  int key = state().model.cad_params->ivalue[static_cast<std::size_t>(place - 1)]
                                           [model::CadParamTable::cell(c.group, c.entry)];
  if (key <= 0 || !model::mc_key_in_use(key)) return dummy;
  std::string file, name2, text3;
  model::read_mc(model::kByKey, key, file, name2, text3);
  if (trimmed(file).empty()) return dummy;
  return "'" + script_file_name_text(file, 0, true) + "'";
}

// The variables a template's reader requires that its block does not assign (counts of a hole
// template, which writes no count lines; a line whose field names no variable; the air-gap
// element order of the FE control data): without them the script stops at the reader instead of
// building the part. Each is written once, from the place the dialog stored it in.
void write_required_terms(const ScriptExportCall& c) {
  // Only a block that ends in the template's pre_models call runs its reader.
  if (c.group > 4) return;
  const model::TemplateRecord* own = own_template(c);
  // The reader's terms already hold every variable.
  if (own == nullptr ||
      (c.group < 4 && model::relabelled_template(c.name.view(), c.group, c.entry) != nullptr))
    return;
  // The lines of the template block of its own, its curve keys among them.
  const model::ScriptExtras& extras = own->script_extras;
  std::vector<std::string_view> written = {"m.mcvkey_yoke"};
  if (extras.iron_length) written.insert(written.end(), {"m.rlength", "m.delta_angle_ndchn"});
  if (extras.wedge_curve) written.emplace_back("m.mcvkey_wedge");
  if (extras.induction_data) written.insert(written.end(), {"m.mcvNameYoke", "m.mcvNameTeeth"});
  if (own->field("m.cond_shaft") != nullptr)
    written.insert(written.end(), {"m.cond_shaft", "m.mcvkey_mshaft"});
  const std::vector<const model::TemplateField*> left =
      model::unassigned_fields(*own, c.group, c.entry, written);
  if (left.empty()) return;
  write_script_blank(c.unit);
  write_script_line(c.unit, "--  the values the reader further requires");
  model::write_unassigned_fields_script(
      left, c.group, c.entry, c.unit,
      [](std::string_view name, float& value) {
        if (name != "m.el_order_ag") return false;
        value = state().calc.fe_contr->el_order_ag;
        return true;
      },
      built_curve(c, extras));
}

// ---- Closing ----

bool closes_with_pre_models(const ScriptExportCall& c) {
  return c.group <= 4 ||
         c.is_one_of({"input_nl_fe", "Gen_winding", "GEN_CMM_WDG", "connect_models",
                      "gen_pocfile", "FE-Losses-1", "FE-Losses-2", "CU-Losses-1", "CU-Losses-2",
                      "Magnet-data", "conduct-data", "Make_Ellipse", "rotate_angle", "undo_disp",
                      "FE-contr-data", "cad_muster1", "leak_tooth_wind", "leak_dist_wind",
                      "leak_evol_wind", "basic_modpar"});
}

void write_closing(const ScriptExportCall& c) {
  write_script_blank(c.unit);
  if (closes_with_pre_models(c)) {
    write_pre_models(c.unit, c.name.view());
    write_script_blank(c.unit);
  } else {
    write_run_lines(c);
  }
}

}  // namespace
}  // namespace script_export

std::string f13(double value) { return io::script_f_number(value, 13, 3); }

std::string script_file_name_text(std::string_view name, int dummy_below, bool any_dot) {
  std::string text(trimmed(name));
  if (dummy_below > 0 && static_cast<int>(text.size()) < dummy_below) return "DUMMY";
  const bool dot_slash = text.starts_with("./") || (any_dot && text.starts_with(".\\"));
  if (dot_slash) text.erase(0, 2);
  return lua_string_body(text, '\'');
}

void write_cad_param_data_script(int& group, int& entry, std::string_view model_name,
                                 std::string_view file_text) {
  namespace x = script_export;
  if (group < 1 || group > model::kCadGroups || entry < 1 || entry > model::kCadEntries) return;
  ScriptExportCall c;
  c.group = group;
  c.entry = entry;
  c.name = state().model.cad_params->name(group, entry).view();

  model::ScriptExportState& s = x::export_state();
  // The header names the model: without a name the file is not begun.
  if ((s.script_unit == 0 || s.script_header_done == 0) && trim_len(model_name) <= 1) return;
  if (!x::open_script_file(model_name)) return;
  c.unit = s.script_unit;

  if (s.script_header_done == 0) x::write_header(c, model_name);
  x::write_heading(c);
  x::write_blocks(c, group, entry, file_text);
  write_calc_block(c);
  x::write_reader_terms(c);
  x::write_required_terms(c);
  x::write_closing(c);
  write_result_query(c);
  if (c.is_one_of({"leak_tooth_wind", "leak_dist_wind", "leak_evol_wind"})) {
    model::write_script_line(c.unit, " post_models(\"end_wind_leak\",\"leak\");");
    model::write_script_blank(c.unit);
  }
  x::close_script_file();
}

void write_cad_script_end(std::string_view model_name) {
  namespace x = script_export;
  model::ScriptExportState& s = x::export_state();
  if (s.script_makes_model == 0 || s.script_header_done == 0) return;
  if (!x::open_script_file(model_name)) return;
  const int u = s.script_unit;
  model::write_script_blank(u);
  model::write_script_line(u, "save_model(\"cont\")   -- the model built, saved under its name");
  x::close_script_file();
}

}  // namespace quelm::ui
