// The model script export of the calculations: the state a calculation takes from the model
// and the menus (move steps, move path, force paths, file names), the line that runs it, the
// drawing macros and the result queries.
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "io/units/fortran_io.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/script_param_lines.h"
#include "model/templates/template_state.h"
#include "ui/templates/script_export_blocks.h"

namespace quelm::ui {

namespace script_export_calc {
namespace {

using model::write_script_blank;
using model::write_script_line;
using model::write_script_line78;

constexpr int kMaxMovePoints = 15;
// Turns radians into degrees: a polar angle of 1.5707963 comes out as 90 in the script.
constexpr double kDegrees = 180.0 / 3.1415927;
const std::string kBlank80(80, ' ');

// One column holds a single digit, 0 to 9, without a leading blank. That matters because the
// result is also glued into variable names: path 2 gives "m.fctype2", whereas a wider field would
// put blanks inside the name.
std::string i1(int value) { return io::fmt_string("( I1 )", value); }
// Right-justified in ten columns, so 1 becomes nine blanks and the digit. It is used for values
// only, since the leading blanks would break a variable name.
std::string i10(int value) { return io::fmt_string("( I10 )", value); }

// Gate of write_calc_block. "asyn_motor" is absent because it is handled before this test with a
// block of its own. The list also differs from the one in write_run_lines: "ROTOR_SR_ASYN" and
// "JOCH_WELLE" get a block but no run line there, while "calc_field_s" gets a run line but no
// block.
bool has_calc_block(const ScriptExportCall& c) {
  return c.is_one_of({"mult_cal_fast", "mult_cal_f_cur", "shortcircuit", "cogg_calc",
                      "cogg_calc_cur", "torq_calc", "torq_calc_cur", "ld_lq_fast", "ld_lq_f_cur",
                      "psd_psq_fast", "pm_sym_fast", "pm_sym_fast_lin", "pm_sym_f_cur",
                      "pm_sym_loss", "mot_sym_fast", "ROTOR_SR_ASYN", "JOCH_WELLE"});
}

const model::TemplateState& files() { return *state().model.templates; }

// The speed of the rotation, the linear speed or the frequency, by the move action of the
// multi-position run just made (0 rotate, 1 translate, 2 and more a run in time). The cell of
// the calculation record is not that: a run from the menus leaves it as an earlier script or
// torque run set it.
void write_speed_line(const ScriptExportCall& c) {
  // Actions 0 and 1 are not told apart here: below 2 the coordinate system alone picks between
  // "m.speed" and "m.speed_linear". From 2 on the defaults stay, so an action of 2 writes
  // "m.frequency" in either coordinate system.
  const int move_action = state().calc.multi_ctrl->move_action;
  std::string_view variable = "m.frequency", label = "Frequency  [Hz]";
  if (move_action < 2) {
    const bool polar = control().coord_system == kCoordPolar;
    variable = polar ? "m.speed" : "m.speed_linear";
    label = polar ? "Speed: rotate  [1/min]" : "Speed: linear   [m/s]";
  }
  std::string line = " ";
  // One stored number, machine->speed, serves all three variables. Only the name and the unit in
  // the label say whether it is 1/min, m/s or Hz, so the two must be changed together.
  line.append(blank_pad(variable, 15)).append("  =  ").append(f13(state().base.machine->speed));
  line.append(" --   ").append(blank_pad(label, 37));
  write_script_line(c.unit, line);
}

// The move path in the air gap: its type, the circle radius or the polyline with its points.
void write_move_path(const ScriptExportCall& c) {
  const int u = c.unit;
  const calc::FcPathPoints& path = *state().calc.fc_path;
  write_script_line(u, kBlank80);
  // F2.0 leaves room for one digit and the decimal point: a control of 1 is written as "1.".
  write_script_line(u, "m.fc_mult_move_type =           " +
                           io::fmt_string("( F2.0 )", static_cast<double>(path.control)) +
                           "  --  Type of move path in air gap");
  // The script holds at most 15 points; the stored path keeps all of its own.
  const int points = std::clamp(path.count, 0, kMaxMovePoints);
  // Control 0 is the circle, given by its radius alone; any other value announces a polyline by
  // its number of points. That number is the clamped one, so it agrees with the coordinate lines
  // below: a stored count of 20 is written as 15. Lengths are held in metres and written in
  // millimetres, a radius of 0.05 as 50.
  if (path.control == 0)
    write_script_line(u, "m.fc_radius1      =  " + f13(state().base.machine->fc_radius * 1000.0) +
                             " --   position [mm] of move path in air gap");
  else
    write_script_line(u, "m.fc_force_points   =  " + f13(points) +
                             "  --    number move points in air gap");
  if (c.is_one_of({"mult_cal_fast", "mult_cal_f_cur"})) {
    write_script_line(u, "m.loss_funct      =  " + f13(0.0) +
                             " --   Loss-Function: own = 0; extern = 1");
    write_script_line(u, "m.loss_fact       =  " + f13(state().model.mc_key_curves->mck_fillf[1]) +
                             " --   Loss multiplication factor: 1 .. 1.8");
  }
  write_script_line(u, kBlank80);
  // The loop depends on the count and not on the control, so points that are still stored are
  // written for a circle too. A count of zero or less writes none. Script names count from 1,
  // hence i + 1, and padding the number to 9 characters keeps the equals signs of points 1 and 10
  // in the same column.
  for (std::size_t i = 0; static_cast<int>(i) < points; ++i) {
    const std::string k = blank_pad(std::to_string(i + 1), 9);
    write_script_line78(u, "m.fcpx_mm" + k + "=  " + f13(path.x[i] * 1000.0) +
                               " --   x-coord of polyline [mm]");
    write_script_line78(u, "m.fcpy_mm" + k + "=  " + f13(path.y[i] * 1000.0) +
                               " --   y-coord of polyline [mm]");
  }
}

// The force paths, at most 3, with their coordinates in millimetres (polar paths as radius and
// angle in degrees).
void write_force_paths(const ScriptExportCall& c) {
  const int u = c.unit;
  const calc::ForcePathTab& tab = *state().calc.force_paths;
  // The count comes from move_paths but the paths themselves from force_paths, so both records
  // must describe the same set. The clamp keeps p below kMaxPaths, and a negative count writes
  // nothing.
  const int count = std::clamp(state().calc.move_paths->count, 0, calc::kMaxPaths);
  for (std::size_t p = 0; static_cast<int>(p) < count; ++p) {
    const calc::ForcePath& path = tab.paths[p];
    const std::string n = i1(static_cast<int>(p + 1));
    write_script_line78(u, "m.fctype" + n + std::string(9, ' ') + "=  " + i10(path.type) +
                               "   --    " + "type path : 1:circle; 0:polyline.-1:ar");
    // The value goes out uninverted: although the script variable is called fcclose, 0 means
    // closed and 1 means open.
    write_script_line78(u, "m.fcclose" + n + std::string(9, ' ') + "= " + i10(path.open_flag) +
                               "   --    force path: 0:closed:1:open");
    write_script_line78(u, "m.fcnumval" + n + std::string(8, ' ') + "= " + i10(path.def_count) +
                               "   --    " +
                               (path.type == 0 ? "number of coordinates  x;y"
                                               : "number of coordinates r;phi"));
    // These labels follow input_type, with the x and y texts for any value other than 1 and -1.
    // They are only script comments; whether the numbers are converted to polar form is decided by
    // path.type below.
    std::string_view first = "x-coord of polyline [mm]", second = "y-coord of polyline [mm]";
    if (path.input_type == 1) {
      first = "r-coord of circle radius [mm]";
      second = "phi-coord of circle radius [Degr]";
    } else if (path.input_type == -1) {
      first = "r-coords of arc radius [mm]";
      second = "phi-coords of arc radius [Degr]";
    }
    const int points = std::clamp(path.def_count, 0, calc::kMaxPathDefPoints);
    for (std::size_t j = 0; static_cast<int>(j) < points; ++j) {
      // Scaling to millimetres comes before the polar conversion, so the radius is already in
      // millimetres and the angle is unaffected.
      const float x = path.def_x[j] * 1000.0f, y = path.def_y[j] * 1000.0f;
      double a = x, b = y;
      // Type 0 keeps x and y; every other type is written as radius and angle. A stored point (0,
      // 0.05) is scaled to (0, 50) and becomes a = 50 and b = 90 degrees.
      if (path.type != 0) {
        float r = 0.0f, phi = 0.0f;
        model::cart_to_pol(x, y, r, phi);
        a = r;
        b = phi * kDegrees;
      }
      // The path digit comes first and the point digit second: point 3 of path 2 is written as
      // "m.fcpx23" and "m.fcpy23".
      const std::string k = n + i1(static_cast<int>(j + 1)) + std::string(10, ' ');
      write_script_line78(u, "m.fcpx" + k + "=  " + f13(a) + " --   " + std::string(first));
      write_script_line78(u, "m.fcpy" + k + "=  " + f13(b) + " --   " + std::string(second));
    }
  }
}

void write_file_names(const ScriptExportCall& c) {
  const int u = c.unit;
  write_script_blank(u);
  // With a limit of 3, an empty name or one of two characters is written as 'DUMMY', so the script
  // still assigns a name.
  write_script_line(u, " m.pocfilename    = '" + script_file_name_text(files().current_file, 3, true) + "'");
  if (c.is("mult_cal_fast")) {
    const std::size_t cell = model::CadParamTable::cell(c.group, c.entry);
    // The text file is named only when the value at index 13 of this macro's parameters is exactly
    // 2. The table is indexed by parameter first and by the macro's cell second.
    if (state().model.cad_params->value[13][cell] == 2.0f)
      write_script_line(u, " m.txtfilename    = '" +
                               script_file_name_text(files().txt_file_name, 3, true) + "'");
  }
  // Unlike the names above, this one has no 'DUMMY' substitute, so an empty name gives empty
  // quotes, and only a leading "./" is removed.
  if (c.is("pm_sym_loss"))
    write_script_line(u, "m.ntibfilename   =  '" +
                             script_file_name_text(files().ntib_file_name, 0, false) + "'");
}

// The whole block of "asyn_motor": parameters, circle radius and model file, without move steps,
// speed or force paths. The limit of 0 means that an empty file name stays empty here.
void write_induction_motor(ScriptExportCall& c) {
  const int u = c.unit;
  model::write_rvar_data1n_script(c.group, c.entry, 15, u);
  write_script_line(u, "m.fc_radius1      =  " + f13(state().base.machine->fc_radius * 1000.0) +
                           " --   position [mm] of move path in air gap");
  write_script_line(u, " m.pocfilename    = '" + script_file_name_text(files().current_file, 0, true) + "'");
}

// ---- Result queries ----

// The table the result queries return their values in.
constexpr std::string_view kResultTable = "b";

// One query macro and the script lines that unpack its result. Entries left out of an initializer
// are null, which is what ends a shorter list. The name is compared with ScriptExportCall::name, a
// FixedText<15>; the longest one here, "R_LOSSES_MAGNET", has exactly 15 characters.
struct ResultQuery {
  std::string_view name;
  std::array<const char*, 7> lines;  // "" is a blank line; the list ends at the first null
};

// The lines after the query line; the polar and x-y forms of "force_ag" are chosen apart.
constexpr ResultQuery kQueries[] = {
    {"induction",
     {"", "bx = b[1]   -- x;r-component of inducti", "hx = b[3]   -- x;3-comp. field_strength",
      "hy = b[4]   -- y;z;phi-comp. field_stre"}},
    // The induction at the midpoint is not named "b": the next query still returns its values
    // in the table b.
    {"flux(x1,x2)", {"", "bmid = b[1]   -- induction [T]", "flux = b[2]   -- Flux [Vs/m]"}},
    {"R_TORQUE",
     {"", "load_torque    = b[1]   -- load_torque", "cogging_torque = b[2]   -- cogging_torq"}},
    {"R_HARM_TORQUE", {"", "harmonic_torque = b[1]  -- harm_torque"}},
    {"R_FORCE_XY", {"", "fx = b[1] -- force x", "", "fy = b[2] -- force y"}},
    {"R_CURRENT", {"", "current = b[1] -- current"}},
    {"R_LOAD_VOLTAGE",
     {"", "Load_voltage = b[1]  -- Load_voltage", "", "Noload_voltage= b[2] -- Noload_voltage"}},
    {"R_COSPHI", {"", "COSPHI = b[1] -- COSPHI"}},
    {"R_BETA_OPT", {"", "angl_I_UPopt = b[1] -- BETA_OPT"}},
    {"R_FLUX_LOAD", {"", "Load_flux = b[1] -- Load_flux", "", "Noload_flux= b[2] -- Noload_flux"}},
    {"R_FLUX_MAGNET", {"", "flux_magnet = b[1] -- flux magnet"}},
    {"R_LDQ/R", {"", "Ld = b[1] -- ld", "", "Lq = b[2] -- lq", "", "Ra = b[3] -- R stator"}},
    {"R_FE_LOSSES",
     {"", "fe_stator = b[1] -- fe_stator losses", "", "fe_rotor  = b[2] -- fe_rotor losses", ""}},
    {"R_LOSSES_MAGNET", {"", "magnet_loss = b[1] -- magnet losses"}},
    {"AV_DEMAGN",
     {"", "av_demagn = b[1]   -- av_demagnetizatio", "max_demagn = b[2]  -- max_demagnetizati",
      "area_demagn = b[3] -- area_demagnetizat"}},
    {"flux(x)",
     {"", "x1   = b[1]      --  first position", "phi1 = b[2]      --  first flux value",
      "x2   = b[3]      --  second position", "phi2 = b[4]      --  second flux value",
      "n = table.getn(b)  -- Number of values in b"}},
    {"ma_energy",
     {"", "x1    = b[1]     --  first position", "emag1 = b[2]     --  first energy value",
      "x2    = b[3]     --  second position", "emag2 = b[4]     --  second energy value",
      "n = table.getn(b)  -- Number of values in b"}},
    {"induct(x)",
     {"", "x1     = b[1]     --  first position", "bn1    = b[2]     --  first bn value",
      "bt1    = b[3]     --  first bt value", "x2     = b[4]     --  second position",
      "n = table.getn(b)  -- Number of values in b"}},
    {"force_ag", {}},
    {"calc_losses",
     {"", "Fe_losses     = b[1]    -- Iron losses", "Magnet_losses = b[2]    -- Magnet losse",
      "CU_losses     = b[3]    -- Coil losses", "Current       = b[4]    -- Coil current"}},
};

// A result line that assigns the table's own name would leave the next query nothing to
// return its values in.
constexpr bool assigns_result_table(std::string_view line) {
  // Looks for "b" followed by optional blanks and an equals sign. "b = 1" is caught; "bx = b[1]"
  // is not, because the next non-blank character is "x". The letter is written out here, so a new
  // value of kResultTable needs the same change in this function.
  if (!line.starts_with("b")) return false;
  const std::size_t at = line.find_first_not_of(' ', 1);
  return at != std::string_view::npos && line[at] == '=';
}
// Covers the lines in kQueries only. The "force_ag" lines are built in write_result_query, so an
// edit there has to keep the rule by hand.
constexpr bool no_query_assigns_result_table() {
  for (const ResultQuery& q : kQueries)
    for (const char* l : q.lines)
      if (l != nullptr && assigns_result_table(l)) return false;
  return true;
}
// Stops the build when a new table line assigns to "b".
static_assert(no_query_assigns_result_table());

void write_lines(int unit, std::span<const char* const> lines) {
  for (const char* l : lines) {
    // The null test must precede the look at the first character. A list without a null, such as
    // the one for "force_ag", ends with the span.
    if (!l) return;
    if (*l == '\0')
      write_script_blank(unit);
    else
      write_script_line(unit, l);
  }
}

}  // namespace
}  // namespace script_export_calc

void write_calc_block(ScriptExportCall& c) {
  namespace x = script_export_calc;
  if (c.is("asyn_motor")) {
    x::write_induction_motor(c);
    return;
  }
  if (!x::has_calc_block(c)) return;
  const int u = c.unit;
  // The parameter lines open the block for every macro that passed the gate.
  model::write_rvar_data1n_script(c.group, c.entry, c.is("shortcircuit") ? 18 : 15, u);
  if (!c.is_one_of({"shortcircuit", "mot_sym_fast"})) {
    // The larger of the two move counts; the stored counts stay as they are.
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    // With num_move_pos at 1 and nmove at 30 the script gets 30 steps.
    const int steps = std::max(mc.num_move_pos, mc.nmove);
    x::write_script_line(u, "m.nu_move_steps   =  " + f13(steps) + " --   Number of move steps");
    model::write_rvar_data2_script(c.group, c.entry, u);
  }
  if (c.is_one_of({"pm_sym_fast", "pm_sym_fast_lin", "pm_sym_f_cur", "ld_lq_fast", "ld_lq_f_cur",
                   "pm_sym_loss"}))
    x::write_script_line(u, "m.pm_eff_aktiv    =  " + x::i1(x::files().pm_eff_aktiv) +
                                std::string(12, ' ') + " --   keine interaktionen");
  if (c.is_one_of({"mult_cal_fast", "mult_cal_f_cur", "torq_calc", "torq_calc_cur"}))
    x::write_speed_line(c);
  // Wider than the list for the speed line: the cogging and "pm_sym" macros named here get a move
  // path but no speed.
  if (c.is_one_of({"mult_cal_fast", "mult_cal_f_cur", "cogg_calc", "cogg_calc_cur", "torq_calc",
                   "torq_calc_cur", "pm_sym_fast", "pm_sym_fast_lin", "pm_sym_f_cur"}))
    x::write_move_path(c);
  // Force paths and file names are written for every macro that gets this far; with no path
  // stored, the first call adds nothing.
  x::write_force_paths(c);
  x::write_file_names(c);
}

void write_run_lines(const ScriptExportCall& c) {
  namespace x = script_export_calc;
  const int u = c.unit;
  if (c.is_one_of({"mult_cal_fast", "mult_cal_f_cur", "shortcircuit", "cogg_calc",
                   "cogg_calc_cur", "torq_calc", "torq_calc_cur", "pm_sym_fast_lin",
                   "pm_sym_fast", "pm_sym_f_cur", "pm_sym_loss", "ld_lq_fast", "ld_lq_f_cur",
                   "calc_field_s", "psd_psq_fast", "mot_sym_fast", "asyn_motor"})) {
    // The macro name stands in double quotes, so the escaping is told to treat that quote
    // character as special.
    x::write_script_line(u, " run_models(\"" + lua_string_body(c.name.text(), '"') + "\");");
    x::write_script_blank(u);
    x::write_script_blank(u);
  } else if (c.is("draw_f_lines")) {
    x::write_script_line(u, "--  draw_f_lines");
    x::write_script_blank(u);
    x::write_script_line(u, "post_models(\"draw_f_lines\",\"b\")");
    x::write_script_blank(u);
  } else if (c.is("draw_c_grad")) {
    // Both settings are assigned ahead of the post_models call because the script runs from top to
    // bottom and the drawing has to find them set.
    const auto& g = x::files().cgrad_settings;
    x::write_script_line(u, "--  draw_c_grad");
    x::write_script_blank(u);
    x::write_script_line(u, "m.cgrad_mode  =  " + io::fmt_string("( F3.0 )", static_cast<double>(g[0])) +
                                " -- colorgradation mode:1=set;0=default");
    x::write_script_line(u, "m.cgrad_qual  =  " + io::fmt_string("( F3.0 )", static_cast<double>(g[1])) +
                                " -- cgradation quality:1=B_ABS;2=ENTMAG");
    x::write_script_blank(u);
    x::write_script_line(u, "post_models(\"draw_c_grad\",\"b\")");
    x::write_script_blank(u);
  }
}

void write_result_query(ScriptExportCall& c) {
  namespace x = script_export_calc;
  const x::ResultQuery* query = nullptr;
  for (const x::ResultQuery& q : x::kQueries)
    if (c.is(q.name)) query = &q;
  // A macro that is not in kQueries leaves here before anything is written, so the function can be
  // called for any macro.
  if (!query) return;
  const int u = c.unit;
  const bool two_values = c.is("flux(x1,x2)");
  x::write_script_blank(u);
  model::write_rvar_data1n_script(c.group, c.entry, two_values ? 4 : 15, u);
  if (two_values) x::write_script_line(u, x::kBlank80);
  if (c.is("calc_losses")) x::write_script_blank(u);
  // The call has to stand between the parameters and the result lines: it fills table "b", from
  // which the lines after it read.
  x::write_script_line(u, "post_models(\"" + lua_string_body(c.name.text(), '"') + "\",\"" +
                              std::string(x::kResultTable) + "\")");
  // The table entry of "force_ag" is empty and only marks the name as a query. Its lines depend on
  // the coordinate system at the time of export: polar gives fr and fphi, otherwise fx and fy, and
  // the torque is b[3] in both.
  if (c.is("force_ag")) {
    const bool polar = control().coord_system == kCoordPolar;
    const char* const lines[] = {
        "", polar ? "fr    = b[1]   -- radial component of f" : "fx    = b[1]   -- x-component of force",
        polar ? "fphi  = b[2]   -- tangential component" : "fy    = b[2]   -- y-component of force",
        "torque = b[3]   -- torque"};
    x::write_lines(u, lines);
  } else {
    x::write_lines(u, query->lines);
  }
}

}  // namespace quelm::ui
