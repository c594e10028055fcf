// The texts of the machine macros, data sheets, calculation macros, curves, windings and edit
// macros: each entry's count and title, every counted line (its variable and column, the label
// field or the whole line as the masks print them) for polar and for x-y and r-z models, the
// lines after the count, and the answers for every name of the macro name table.
#include "model/templates/param_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/message_log.h"

namespace quelm::model::param_text_catalogue_macros_test {
namespace {

// A place of the name table that the catalogue leaves free, for the names asked here.
constexpr int kFreeGroup = 30;
// Used with kFreeGroup as one address: ask writes the name under test at this place and then
// passes the same two numbers to input_text. One place serves every name in the table, since each
// call overwrites the name the call before it left there. A place that the catalogue fills itself
// would mix its own name with the ones under test.
constexpr int kFreeEntry = 30;
// Long enough for every line and title of the catalogue.
constexpr int kWholeLine = 56;
// The longest title expected below, " Cogging torque Calculation T(x) ex_cur", has 39 characters,
// so 45 cuts none and leaves at least 6 trailing blanks to compare. In the same way the 56 of a
// line is 3 more than the last column that a variable reaches, which is 53, so text left behind a
// variable would still show up.
constexpr int kWholeTitle = 45;

// The models a line is given for: polar input (coord_system 2), the others (x-y and r-z), or all.
enum class When { Both, Polar, Other };

// A counted line. With a variable: the variable and its column, and either the label text before
// it (the label field, without trailing blanks), the whole line (it ends in the variable), or
// only the unit and the symbol (a word of the label field). Without a variable: the whole line ("" for a blank one).
struct Line {
  int k;
  // Picks the pass in which the row is checked. Both is checked in the polar and in the x-y pass.
  // Other is checked in the x-y pass alone, because r-z gets no rows of its own and is compared
  // with the x-y result instead.
  When when;
  const char* var;
  int col;
  // Null means that the wording is left open and that only the variable, its place, the unit and
  // the symbol are checked. That is allowed only in a row with a variable; a row without one
  // passes this text straight on as the expected line, so there it must be set, if need be to "".
  const char* text;
  // Looked for anywhere in the label field, exactly as written, so blanks inside the brackets
  // count: torq_calc expects "[Deg; mm]" where cogg_calc expects "[Deg;mm]". An empty string skips
  // the check. It must not be null, since its first character is read without asking first.
  const char* unit;
  // Has to stand as a word of its own between blanks, which is stricter than the search for the
  // unit, as symbols are as short as "V" or "I" and would be found inside ordinary words. An empty
  // string skips the check; null is not allowed here either.
  const char* symbol;
};

// The expected answer for one name. Together the fields describe 30 lines for each model: those up
// to count come from the rows in lines, the rest from after or are blank. To add an entry, give
// every line up to count a row that applies to polar input and one that applies to x-y, either as
// one Both row or as a Polar and Other pair, or the completeness check fails.
struct EntryCase {
  // Goes into the name table and from there to the call exactly as spelled here, so the unusual
  // spellings and the mix of upper and lower case, as in "CM-MOTlLIN", are part of what is tested
  // and must not be tidied up.
  const char* name;
  int count;
  // Written without its trailing blanks, which the test adds up to the title width. Leading blanks
  // do count and differ from entry to entry: "  Synchron-Motor" begins with two, " Cogging torque
  // Calculation T(x) ex_cur" with one and "Conductor Data" with none.
  const char* title;
  // Set for cogg_calc alone, whose title speaks of torque for polar input and of force for the
  // other models. Its neighbour cogg_calc_cur says torque for every model and so leaves this null.
  const char* polar_title;  // nullptr: the same title for every model
  // A vector and not a map by line number, because the same number may occur once for polar input
  // and once for the others. Which rows apply is decided anew in each pass by given_for.
  std::vector<Line> lines;
  std::map<int, const char*> after;  // lines after the count; the others blank
};

// clang-format off
const EntryCase kEntryCases[] = {
    {"PM-Syn1S", 15, "  PM-Syn-Motor (Rot.); Phase-Values", nullptr,
     {
      {1, When::Both, "m.v_limit", 39, "Voltage (operat. limit) (RMS)     [V]", "", ""},
      {2, When::Both, "m.current", 39, "Current (operat. limit) (RMS)     [A]", "", ""},
      {3, When::Both, "m.angl_i_up", 39, "Angle I vs Up(0:opt;<>0:const)  [Deg]", "", ""},
      {4, When::Both, "m.re_winding", 39, "Resistance stator winding  Ra   [Ohm]", "", ""},
      {5, When::Both, "m.l_daxis", 39, "Inductance                Ld   [H/mm]", "", ""},
      {6, When::Both, "m.l_qaxis", 39, "Inductance                Lq   [H/mm]", "", ""},
      {7, When::Both, "m.power_limit", 39, "Power (operating limit)   P      [kW]", "", ""},
      {8, When::Both, "m.l_endwindg", 39, "Stator ewdg inductance     Le     [H]", "", ""},
      {9, When::Both, "m.l_external", 39, "Stator external inductance Lex    [H]", "", ""},
      {10, When::Both, "m.magn_flux", 39, "Magn. flux (RMS) = Up/omega   [Vs/mm]", "", ""},
      {11, When::Both, "m.arm_length", 39, "Effect. armature length    lm    [mm]", "", ""},
      {12, When::Both, "m.power_cut_sp", 39, "Power cut-off speed NC        [1/min]", "", ""},
      {13, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs     p  (>= 1)", "", ""},
      {14, When::Both, "m.field_w_curr", 39, "Max. current (RMS): = psi_m/Ld    [A]", "", ""},
      {15, When::Both, "m.rel_num_turn", 39, "Rel. number wdg turns(wdg.1) N   [pu]", "", ""},
     },
     {}},
    {"cal_i_beta", 15, "  PM-Syn-Motor (Rot.); Phase-Values", nullptr,
     {
      {1, When::Both, "m.v_term", 39, nullptr, "[V]", "V"},
      {2, When::Both, "m.current", 39, nullptr, "[A]", "I"},
      {3, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", "Beta"},
      {4, When::Both, "m.re_winding", 39, nullptr, "[Ohm]", "Ra"},
      {5, When::Both, "m.l_daxis", 39, nullptr, "[H/mm]", "Ld"},
      {6, When::Both, "m.l_qaxis", 39, nullptr, "[H/mm]", "Lq"},
      {7, When::Both, "m.torque", 39, nullptr, "[Nm]", "T"},
      {8, When::Both, "m.l_endwindg", 39, nullptr, "[H]", "Le"},
      {9, When::Both, "m.l_external", 39, nullptr, "[H]", "Lex"},
      {10, When::Both, "m.magn_flux", 39, "Magn. flux (RMS) = Up/omega   [Vs/mm]", "", ""},
      {11, When::Both, "m.arm_length", 39, nullptr, "[mm]", "lm"},
      {12, When::Both, "m.speed", 39, nullptr, "[1/min]", "n"},
      {13, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs       p  (>= 1)", "", ""},
      {14, When::Both, "m.rel_num_turn", 39, "Rel. number wdg turns(wdg.1) N   [pu]", "", ""},
      {15, When::Both, "m.field_w_curr", 39, nullptr, "[A]", "If"},
     },
     {}},
    {"shortcircuit", 18, "  Short-circuit current simulation", nullptr,
     {
      {1, When::Both, "m.re_winding", 39, nullptr, "[Ohm]", "Ra"},
      {2, When::Both, "m.l_daxis", 39, nullptr, "[H/mm]", "Ld"},
      {3, When::Both, "m.l_qaxis", 39, nullptr, "[H/mm]", "Lq"},
      {4, When::Both, "m.l_endwindg", 39, nullptr, "[H]", "Le"},
      {5, When::Both, "m.l_external", 39, nullptr, "[H]", "Lex"},
      {6, When::Both, "m.magn_flux", 39, "Magn. flux (RMS) = Up/omega   [Vs/mm]", "", ""},
      {7, When::Both, "m.arm_length", 39, nullptr, "[mm]", "lm"},
      {8, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {9, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {10, When::Both, "m.speed", 39, nullptr, "[1/min]", ""},
      {11, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs     p  (>= 1)", "", ""},
      {12, When::Both, "m.typ", 39, "Type of sc : 3ph = 3", "", ""},
      {13, When::Both, "m.initial", 39, "Initial conditions: noload:1; load:2", "", ""},
      {14, When::Both, "m.simultime", 39, nullptr, "[s]", ""},
      {15, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {16, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {17, When::Both, "m.allow_demagn", 39, "Allow Demagnetisation:= 1:yes;= 0:no", "", ""},
      {18, When::Both, "m.sim_demagn", 39, "Simulate Demagnetisation:1:yes; 0:no", "", ""},
     },
     {}},
    {"PM-Syn2S", 15, "  PM-Syn-Motor (Lin.); Phase-Values", nullptr,
     {
      {1, When::Both, "m.v_limit", 39, nullptr, "[V]", ""},
      {2, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {3, When::Both, "m.angl_i_up", 39, "Angle I vs Up(0:opt;<>0:const)  [Deg]", "", ""},
      {4, When::Both, "m.re_winding", 39, nullptr, "[Ohm]", ""},
      {5, When::Both, "m.l_daxis", 39, nullptr, "[H/mm]", "Ld"},
      {6, When::Both, "m.l_qaxis", 39, nullptr, "[H/mm]", ""},
      {7, When::Both, "m.power_limit", 39, nullptr, "[kW]", "P"},
      {8, When::Both, "m.i_t_control", 39, "(=0:Current; >0: Torque given)", "", ""},
      {9, When::Both, "m.l_endwindg", 39, nullptr, "[H]", ""},
      {10, When::Both, "m.magn_flux", 39, "Magn. PM flux(RMS)= Up/omeg   [Vs/mm]", "", ""},
      {11, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {12, When::Both, "m.power_cut_sp", 39, nullptr, "[m/s]", "NC"},
      {13, When::Both, "m.two_pole_wi", 39, "2 x Taupol                       [mm]", "", ""},
      {14, When::Both, "m.field_w_curr", 39, "Max. current (RMS): = psi_m/Ld    [A]", "", ""},
      {15, When::Both, "m.rel_num_turn", 39, "Rel. number wdg turns(wdg.1      [pu]", "", ""},
     },
     {}},
    {"PM-Syn3S", 15, "  PM-Synchron-Motor (Lin. R/Z)", nullptr,
     {
      {1, When::Both, "m.v_limit", 39, nullptr, "[V]", ""},
      {2, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {3, When::Both, "m.angl_i_up", 39, "Angle I vs Up(0:opt;<>0:const)  [Deg]", "", ""},
      {4, When::Both, "m.re_winding", 39, nullptr, "[Ohm]", ""},
      {5, When::Both, "m.l_daxis", 39, nullptr, "[H]", "Ld"},
      {6, When::Both, "m.l_qaxis", 39, nullptr, "[H]", ""},
      {7, When::Both, "m.power_limit", 39, nullptr, "[kW]", "P"},
      {8, When::Both, nullptr, 0, "--", "", ""},
      {9, When::Both, "m.l_endwindg", 39, nullptr, "[H]", ""},
      {10, When::Both, "m.magn_flux", 39, nullptr, "[Vs]", ""},
      {11, When::Both, nullptr, 0, "--------------------------------------", "", ""},
      {12, When::Both, "m.power_cut_sp", 39, nullptr, "[m/s]", "NC"},
      {13, When::Both, "m.two_pole_wi", 39, "2 x Taupol                       [mm]", "", ""},
      {14, When::Both, "m.field_w_curr", 39, "Max. current (RMS): = psi_m/Ld    [A]", "", ""},
      {15, When::Both, "m.rel_num_turn", 39, "Rel. number wdg turns(wdg.1)     [pu]", "", ""},
     },
     {}},
    {"pm_syn_mot", 15, "  PM-Synchron-Motor", nullptr,
     {
      {1, When::Both, "m.wdcon", 39, "Wdgs-connection:0=open;1=star;2=delta", "", ""},
      {2, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {3, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {4, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {5, When::Both, "m.num_skew_ste", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {6, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {7, When::Both, "m.temp_coef_br", 39, "Temperature Coeff; Br       [%/Deg K]", "", ""},
      {8, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {9, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {10, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {11, When::Both, "m.nphases", 39, "Number of Phases              (>= 2)", "", ""},
      {12, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs          (>= 1)", "", ""},
      {13, When::Both, "m.npols_gen", 39, "Number of Poles simulated     (>= 1)", "", ""},
      {14, When::Both, "m.winding_temp", 39, nullptr, "[Deg C]", ""},
      {15, When::Both, "m.move_action", 39, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]", "", ""},
     },
     {}},
    {"pm_syn_linmot", 15, "  PM-Synchron-Linear Motor", nullptr,
     {
      {1, When::Both, "m.wdcon", 39, "Wdgs-connection:0=open;1=star;2=delta", "", ""},
      {2, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {3, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {4, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {5, When::Both, "m.num_skew_ste", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {6, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {7, When::Both, "m.temp_coef_br", 39, "Temperature Coeff; Br       [%/Deg K]", "", ""},
      {8, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {9, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {10, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {11, When::Both, "m.nphases", 39, "Number of Phases              (>= 2)", "", ""},
      {12, When::Both, "m.nsectors", 39, "Number of sectors             (>= 1)", "", ""},
      {13, When::Both, "m.npols_gen", 39, "Number of poles simulated     (>= 1)", "", ""},
      {14, When::Both, "m.winding_temp", 39, nullptr, "[Deg C]", ""},
      {15, When::Both, "m.move_action", 39, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]", "", ""},
     },
     {}},
    {"rel_motor", 15, "  Reluctance-Synchron-Motor", nullptr,
     {
      {1, When::Both, "m.wdcon", 39, "Wdgs-connection:0=open;1=star;2=delta", "", ""},
      {2, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {3, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {4, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {5, When::Both, "m.num_skew_ste", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {6, When::Both, nullptr, 0, "--", "", ""},
      {7, When::Both, nullptr, 0, "--", "", ""},
      {8, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {9, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {10, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {11, When::Both, "m.nphases", 39, "Number of Phases              (>= 2)", "", ""},
      {12, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs          (>= 1)", "", ""},
      {13, When::Both, "m.npols_gen", 39, "Number of Poles simulated     (>= 1)", "", ""},
      {14, When::Both, "m.winding_temp", 39, nullptr, "[Deg C]", ""},
      {15, When::Both, "m.move_action", 39, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]", "", ""},
     },
     {}},
    {"syn_motor", 15, "  Synchron-Motor", nullptr,
     {
      {1, When::Both, "m.wdcon", 39, "Wdgs-connection:0=open;1=star;2=delta", "", ""},
      {2, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {3, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {4, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {5, When::Both, "m.num_skew_ste", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {6, When::Both, "m.nloa_ex_cur", 39, "Noload Exciting current [A] or [AW]", "", ""},
      {7, When::Both, "m.load_ex_cur", 39, "Load Exciting current   [A] or [AW]", "", ""},
      {8, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {9, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {10, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {11, When::Both, "m.nphases", 39, "Number of Phases              (>= 2)", "", ""},
      {12, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs          (>= 1)", "", ""},
      {13, When::Both, "m.npols_gen", 39, "Number of Poles simulated     (>= 1)", "", ""},
      {14, When::Both, "m.winding_temp", 39, nullptr, "[Deg C]", ""},
      {15, When::Both, "m.wdgkeyex", 39, "Ex-Winding key: default:0 select: 1", "", ""},
     },
     {}},
    {"id_iq_iden", 15, "  Ld-Lq-Up-Identification PM", nullptr,
     {
      {1, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {2, When::Both, "m.num_cur_steps", 39, "Number of current steps <=10:", "", ""},
      {3, When::Both, "m.beta_max", 39, "Max.Angle Beta I vs.Up :        [Deg]", "", ""},
      {4, When::Both, "m.beta_min", 39, "Min.Angle Beta I vs.Up <BETA_MAX[Deg]", "", ""},
      {5, When::Both, "m.nu_beta_steps", 39, "Number of Angle Beta steps <= 10", "", ""},
      {6, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {7, When::Both, "m.num_skew_ste", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {8, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {9, When::Both, "m.temp_coef_br", 39, "Temperature Coeff; Br       [%/Deg K]", "", ""},
      {10, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {11, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {12, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {13, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {14, When::Both, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {15, When::Both, "m.move_action", 39, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]", "", ""},
     },
     {}},
    {"id_iq_cur", 15, "  Ld-Lq-Up-Identification I-field", nullptr,
     {
      {1, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {2, When::Both, "m.num_cur_steps", 39, "Number of current steps <=10:", "", ""},
      {3, When::Both, "m.beta_max", 39, "Max.Angle Beta I vs.Up :        [Deg]", "", ""},
      {4, When::Both, "m.beta_min", 39, "Min.Angle Beta I vs.Up <BETA_MAX[Deg]", "", ""},
      {5, When::Both, "m.nu_beta_steps", 39, "Number of Angle Beta steps <= 10", "", ""},
      {6, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {7, When::Both, "m.num_skew_ste", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {8, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {9, When::Both, "m.load_ex_cur", 39, "Load Exciting current  [A] or [AW]", "", ""},
      {10, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {11, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {12, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {13, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {14, When::Both, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {15, When::Both, "m.move_action", 39, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]", "", ""},
     },
     {}},
    {"psd_psq", 15, "  Psid-Psiq-Identification", nullptr,
     {
      {1, When::Both, "m.maxid", 39, nullptr, "[A]", ""},
      {2, When::Both, "m.minid", 39, nullptr, "[A]", ""},
      {3, When::Both, "m.maxiq", 39, nullptr, "[A]", ""},
      {4, When::Both, "m.miniq", 39, nullptr, "[A]", ""},
      {5, When::Both, "m.delta_id", 39, nullptr, "[A]", ""},
      {6, When::Both, "m.delta_iq", 39, nullptr, "[A]", ""},
      {7, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {8, When::Both, "m.num_skew_ste", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {9, When::Both, "m.magn_temp", 39, nullptr, "[ Deg C]", ""},
      {10, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1) a", "", ""},
      {11, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {12, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {13, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {14, When::Both, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {15, When::Both, "m.move_action", 39, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]", "", ""},
     },
     {}},
    {"PM-Syn2FE", 15, "PM-Synchron-Motor: linear R/Z - System", nullptr,
     {
      {1, When::Both, "m.wdcon", 39, "Wdgs-connection:0=open;1=star;2=delta", "", ""},
      {2, When::Both, "m.current", 39, nullptr, "[A]", "In"},
      {3, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {4, When::Both, "m.skew_angle", 39, nullptr, "[mm]", ""},
      {5, When::Both, "m.nu_beta_steps", 39, "No of skew steps:> 0:finite; 0:infini", "", ""},
      {6, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {7, When::Both, "m.temp_coef_br", 39, "Temperature Coeff; Br       [%/Deg K]", "", ""},
      {8, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings(>= 1)  a", "", ""},
      {9, When::Both, nullptr, 0, "( a = 1 : all coils in series )", "", ""},
      {10, When::Both, nullptr, 0, "--------------------------------------", "", ""},
      {11, When::Both, "m.nphases", 39, "Number of Phases              (>= 2)", "", ""},
      {12, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs          (>= 1)", "", ""},
      {13, When::Both, "m.npols_gen", 39, "Number of Poles simulated     (>= 1)", "", ""},
      {14, When::Both, "m.winding_temp", 39, nullptr, "[Deg C]", ""},
      {15, When::Both, "two_pole_wi", 39,
       "Linear-Motor:2xpole width        [mm] two_pole_wi", "", ""},
     },
     {}},
    {"3D-Ber", 11, "  3D-Field Calculation", nullptr,
     {
      {1, When::Both, nullptr, 0, "Length of Magnet in z-axis        [mm]", "", ""},
      {2, When::Both, nullptr, 0, "z coordinate of observer plane    [mm]", "", ""},
      {3, When::Both, nullptr, 0, "--------------------------------------", "", ""},
      {4, When::Both, nullptr, 0, "B vectors    in x/y/z-plane:  (yes/no)", "", ""},
      {5, When::Both, nullptr, 0, "BX; BY; BZ   on line or arc:  (yes/no)", "", ""},
      {6, When::Both, nullptr, 0, "B vector     at point(x/y/z): (yes/no)", "", ""},
      {7, When::Both, nullptr, 0, "--------------------------------------", "", ""},
      {8, When::Both, nullptr, 0, "yes = 1; no = 0 ----------------------", "", ""},
      {9, When::Both, nullptr, 0, "--------------------------------------", "", ""},
      {10, When::Both, nullptr, 0, "Number of points in x direction  <=100", "", ""},
      {11, When::Both, nullptr, 0, "Number of points in y direction  <=100", "", ""},
     },
     {{12, "--"}, {13, "--"}, {14, "--"}, {15, "--"}}},
    {"pm-motor_sim", 11, "PERMANENTMAGNET-MOTOR SIMULATION", nullptr,
     {
      {1, When::Both, "m.voltage", 39, "Voltage armture            [V]", "", ""},
      {2, When::Both, "m.current", 39, "Starting current armature  [A]", "", ""},
      {3, When::Both, "m.arm_resist", 39, "Armature wdg. resistance   [Ohm]", "", ""},
      {4, When::Both, "m.fc_radius", 39, "Radius air-gap center line(torq.)[mm]", "", ""},
      {5, When::Both, "m.arm_length", 39, "Effect. armature length    [mm]", "", ""},
      {6, When::Both, "m.brush_angle", 39, "Mech. angle brush vs. q - axis [Deg]", "", ""},
      {7, When::Both, "m.brush_volt", 39, "Brush voltage              [V]", "", ""},
      {8, When::Both, "m.arm_wgd_key", 39, "Keys armature wdg(>=0:all;-1: pt.def)", "", ""},
      {9, When::Both, "m.num_poles", 39, "Number of Poles (>= 2)", "", ""},
      {10, When::Both, "m.npols_gen", 39, "Number of Poles simulated (>= 1)", "", ""},
      {11, When::Both, "m.brush_width", 39, "Rel. brush width (ref:no com.segment)", "", ""},
     },
     {{12, "--"}, {13, "--"}, {14, "--"}, {15, "--"}}},
    {"CM-MOTOR", 15, "COMMUTATOR-MOTOR", nullptr,
     {
      {1, When::Both, nullptr, 0, "Terminal Voltage               [V]   =", "", ""},
      {2, When::Both, nullptr, 0, "Nominal armature current  In   [A]   =", "", ""},
      {3, When::Both, nullptr, 0, "Armature wdg. resistance       [Ohm] =", "", ""},
      {4, When::Both, nullptr, 0, "Brush voltage                  [V]   =", "", ""},
      {5, When::Both, nullptr, 0, "Effect. armature length        [mm]  =", "", ""},
      {6, When::Both, nullptr, 0, "Mech. angle brush vs. q - axis [Deg] =", "", ""},
      {7, When::Both, nullptr, 0, "ZA : number of armature bars         =", "", ""},
      {8, When::Both, nullptr, 0, "Number of Pole Pairs :  p     (>= 1) =", "", ""},
      {9, When::Both, nullptr, 0, "No-load Voltage Constant Ke[V/rad*mm]=", "", ""},
      {10, When::Both, nullptr, 0, "Voltage Constant Ke   IN   [V/rad*mm]=", "", ""},
      {11, When::Both, nullptr, 0, "Voltage Constant Ke  1.5IN  [V/rad*mm]=", "", ""},
      {12, When::Both, nullptr, 0, "Voltage Constant Ke  2.5IN  [V/rad*mm]=", "", ""},
      {13, When::Both, nullptr, 0, "Torque Constant  Km   IN   [Nm/A*mm] =", "", ""},
      {14, When::Both, nullptr, 0, "Torque Constant  Km  1.5IN  [Nm/A*mm] =", "", ""},
      {15, When::Both, nullptr, 0, "Torque Constant  Km  2.5IN  [Nm/A*mm] =", "", ""},
     },
     {}},
    {"CM-MOTlLIN", 15, "COMMUTATOR-MOTOR", nullptr,
     {
      {1, When::Both, nullptr, 0, "Voltage                      [V]     =", "", ""},
      {2, When::Both, nullptr, 0, "Nominal stator wdg.current  In  [A]  =", "", ""},
      {3, When::Both, nullptr, 0, "Armature wdg. resistance     [Ohm]   =", "", ""},
      {4, When::Both, nullptr, 0, "Brush voltage                [V]     =", "", ""},
      {5, When::Both, nullptr, 0, "Effect. armature length      [mm]    =", "", ""},
      {6, When::Both, nullptr, 0, "Mech. angle brush vs. q - axis  [Deg]=", "", ""},
      {7, When::Both, nullptr, 0, "ZA : number of armature bars         =", "", ""},
      {8, When::Both, nullptr, 0, "Number of Pole Pairs :  p     (>= 1) =", "", ""},
      {9, When::Both, nullptr, 0, "No-load Voltage Constant Ke[V/rad*mm]=", "", ""},
      {10, When::Both, nullptr, 0, "Voltage Constant Ke  IN    [V/rad*mm]=", "", ""},
      {11, When::Both, nullptr, 0, "Voltage Constant Ke 1.5IN   [V/rad*mm]=", "", ""},
      {12, When::Both, nullptr, 0, "Voltage Constant Ke 2.5IN   [V/rad*mm]=", "", ""},
      {13, When::Both, nullptr, 0, "Force Constant   Km  IN     [N/A*mm] =", "", ""},
      {14, When::Both, nullptr, 0, "Force Constant   Km 1.5IN    [N/A*mm] =", "", ""},
      {15, When::Both, nullptr, 0, "Force Constant   Km 2.5IN    [N/A*mm] =", "", ""},
     },
     {}},
    {"CM-MOT", 15, "Commutator-Motor-Simulation", nullptr,
     {
      {1, When::Both, nullptr, 0, "Number of current steps ( min 3)", "", ""},
      {2, When::Both, nullptr, 0, "Max. armature current  Ia [A] (peak) =", "", ""},
      {3, When::Both, nullptr, 0, "Mech. angle brush vs. q - axis  [Deg]=", "", ""},
      {4, When::Both, nullptr, 0, "( > 0: motor: in speed direction )", "", ""},
      {5, When::Both, nullptr, 0, "Skew angle [Deg] or displacement [mm]=", "", ""},
      {6, When::Both, nullptr, 0, "No. of skew sect:0=inf; >0=finite    =", "", ""},
      {7, When::Both, nullptr, 0, "Excitation: 0= PM;1= Serie;2= Parallel", "", ""},
      {8, When::Both, nullptr, 0, "Brush width/pole pitch       [pu]    =", "", ""},
      {9, When::Both, nullptr, 0, "Radius air-gap center line(torq.)[mm]=", "", ""},
      {10, When::Both, nullptr, 0, "Effect. armature length          [mm]=", "", ""},
      {11, When::Both, nullptr, 0, "ZA : number of armature bars         =", "", ""},
      {12, When::Both, nullptr, 0, "Number of Pole Pairs :  p     (>= 1) =", "", ""},
      {13, When::Both, nullptr, 0, "Number of Poles simulated     (>= 1) =", "", ""},
      {14, When::Both, nullptr, 0, "Number of parallel arm. circuits: 2a =", "", ""},
      {15, When::Both, nullptr, 0, "Rot-Motor:0.0; Lin-Motor:2xTaupol[mm]=", "", ""},
     },
     {}},
    {"com-motor_sim", 19, "Commutator-Motor-Simulation", nullptr,
     {
      {1, When::Both, "m.curr_step", 39, "Number of current steps ( min 3)", "", ""},
      {2, When::Both, "m.current", 39, "Nominal winding current [peak] IN [A]", "", ""},
      {3, When::Both, "m.brush_angl", 39, nullptr, "[Deg]", ""},
      {4, When::Both, "m.skew_angle", 39, "Skew angle [Deg] or displacement [mm]", "", ""},
      {5, When::Both, "m.num_skew_ste", 39, "Number of skew sections: 0=infinite", "", ""},
      {6, When::Both, "m.brush_width", 39, "Rel. brush width (Ref:taupe:piD/2p)", "", ""},
      {7, When::Both, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {8, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {9, When::Both, "m.num_arm_bar", 39, "ZA : number of armature bars", "", ""},
      {10, When::Both, "m.num_fi_turns", 39, "ZF : number of field windings", "", ""},
      {11, When::Both, "m.num_pol_pair", 39, "Number of Pole Pairs :  p     (>= 1)", "", ""},
      {12, When::Both, "m.npols_gen", 39, "Number of Poles simulated     (>= 1)", "", ""},
      {13, When::Both, "m.num_par_wdgs", 39, "N.par.arm.circ: LapW:2a=2p WaveW:2a=2", "", ""},
      {14, When::Both, "m.ex_condition", 39, "Excitation: 0 = PM;   1 = Serie", "", ""},
      {15, When::Both, "m.speed", 39, nullptr, "[1/min]", "n"},
      {16, When::Both, "m.forcedens", 39, nullptr, "", ""},
      {17, When::Both, "m.calc_react", 39, "Calculate armature inductance:YES > 0", "", ""},
      {18, When::Both, "m.calc_fe_loss", 39, "Calc. FE-Loss: YES > 0", "", ""},
      {19, When::Both, "m.delta_br_angl", 39, nullptr, "[Deg]", ""},
     },
     {}},
    {"UNIVE2", 15, "  UNIVERSAL-MOTOR", nullptr,
     {
      {1, When::Both, nullptr, 0, "Voltage [RMS]              [V]       =", "", ""},
      {2, When::Both, nullptr, 0, "Nominal  current [RMS] IN  [A]       =", "", ""},
      {3, When::Both, nullptr, 0, "Frequency                  [Hz]      =", "", ""},
      {4, When::Both, nullptr, 0, "Switching angle            [Deg]     =", "", ""},
      {5, When::Both, nullptr, 0, "Armature wdg. resistance   [Ohm]     =", "", ""},
      {6, When::Both, nullptr, 0, "Field wdg. resistance      [Ohm]     =", "", ""},
      {7, When::Both, nullptr, 0, "Ext. leakage reactance     [Ohm]     =", "", ""},
      {8, When::Both, nullptr, 0, "Brush voltage              [V]       =", "", ""},
      {9, When::Both, nullptr, 0, "Effect. armature length    [mm]      =", "", ""},
      {10, When::Both, nullptr, 0, "Mech. angle brush vs. q - axis  [Deg]=", "", ""},
      {11, When::Both, nullptr, 0, "Armature+field flux psa IN [Vs/mm]   =", "", ""},
      {12, When::Both, nullptr, 0, "Armature-EMK-flux psi   IN [Vs/mm]   =", "", ""},
      {13, When::Both, nullptr, 0, "Armature-Torq-flux psi  IN [Vs/mm]   =", "", ""},
      {14, When::Both, nullptr, 0, "ZA p/a : number of armature bars     =", "", ""},
      {15, When::Both, nullptr, 0, "number of commutator sections        =", "", ""},
     },
     {}},
    {"uni-motor_sim", 15, "  UNIVERSAL-MOTOR-SIM", nullptr,
     {
      {1, When::Both, "m.voltage", 39, "Voltage RMS                [V]", "", ""},
      {2, When::Both, "m.frequency", 39, "Frequency                  [Hz]", "", ""},
      {3, When::Both, "m.current", 39, "Nominal current            [A]", "", ""},
      {4, When::Both, "m.arm_rest", 39, "Armature wdg. resistance   [Ohm]", "", ""},
      {5, When::Both, "m.fld_resist", 39, "Field wdg. resistance      [Ohm]", "", ""},
      {6, When::Both, "m.ext_react", 39, "Ext. leakage reactance     [Ohm]", "", ""},
      {7, When::Both, "m.brush_angl", 39, "Mech. angle brush vs. q - axis [Deg]", "", ""},
      {8, When::Both, "m.brush_volt", 39, "Brush voltage              [V]", "", ""},
      {9, When::Both, "m.fc_radius", 39, "Air-gap radius             [mm]", "", ""},
      {10, When::Both, "m.arm_length", 39, "Effect. armature length    [mm]", "", ""},
      {11, When::Both, "m.num_par_wdgs", 39, "N.par.arm.circ: LapW:2a=2p WaveW:2a=2", "", ""},
      {12, When::Both, "m.num_poles", 39, "Number of Poles (>= 2)", "", ""},
      {13, When::Both, "m.npoles_gen", 39, "Number of Poles simulated (>= 1)", "", ""},
      {14, When::Both, "m.arm_wdg_key", 39, "Key  armature wdg(0:no;-1: pt.def)", "", ""},
      {15, When::Both, "m.fld_wdg_key", 39, "Key  field wdg.  (0:no;-1: pt.def)", "", ""},
     },
     {}},
    {"FE-Losses-1", 16, "  Fe-Loss Data Stator (outside)", nullptr,
     {
      {1, When::Both, "m.basfreq", 39, "Base Frequency for ch and cw  fo [Hz]", "", ""},
      {2, When::Both, "m.basind", 39, "Base Induction  (Peak)        Bo  [T]", "", ""},
      {3, When::Both, "m.ch", 39, "Fe-Hysteresis  -Coefficient ch [W/kg]", "", ""},
      {4, When::Both, "m.cw", 39, "Fe-Eddy current-Coefficient cw [W/kg]", "", ""},
      {5, When::Both, "m.hyscoef", 39, "Hysteresis- Frequency-Coefficient", "", ""},
      {6, When::Both, "m.edycoef", 39, "Eddycurrent-Frequency-Coefficient", "", ""},
      {7, When::Both, "m.indcoef", 39, "Induction-Coefficient", "", ""},
      {8, When::Both, "m.ffactor", 39, "Material + Field Factor >= 1", "", ""},
      {9, When::Both, "m.spweight", 39, "Specific Weight Iron         [gr/cm3]", "", ""},
      {10, When::Both, "m.fillfact", 39, "Fillfactor Iron         <= 1", "", ""},
      {11, When::Both, "m.emodul", 39, "E-Modul                      [kN/mm2]", "", ""},
      {12, When::Both, "m.poison", 39, "Poissonvalue      <= 1", "", ""},
      {13, When::Both, "m.dampfact", 39, "Dampingfactor", "", ""},
      {14, When::Both, "m.thcond", 39, "Thermal conductivity      [W/m degr]", "", ""},
      {15, When::Both, "m.thcap", 39, "Thermal heat capacity     [Ws/g degr]", "", ""},
      {16, When::Both, "m.rlength", 39, "Relative length FE z-direction [%]", "", ""},
     },
     {}},
    {"FE-Losses-2", 16, "  Fe-Loss Data Rotor (inside)", nullptr,
     {
      {1, When::Both, "m.basfreq", 39, nullptr, "[Hz]", "fo"},
      {2, When::Both, "m.basind", 39, nullptr, "[T]", "Bo"},
      {3, When::Both, "m.ch", 39, nullptr, "[W/kg]", "ch"},
      {4, When::Both, "m.cw", 39, nullptr, "[W/kg]", "cw"},
      {5, When::Both, "m.hyscoef", 39, nullptr, "", ""},
      {6, When::Both, "m.edycoef", 39, nullptr, "", ""},
      {7, When::Both, "m.indcoef", 39, nullptr, "", ""},
      {8, When::Both, "m.ffactor", 39, "Material + Field Factor >= 1", "", ""},
      {9, When::Both, "m.spfeweight", 39, nullptr, "[gr/cm3]", ""},
      {10, When::Both, "m.fefilfact", 39, "Fillfactor Iron         <= 1", "", ""},
      {11, When::Both, "m.emodul", 39, nullptr, "[kN/mm2]", ""},
      {12, When::Both, "m.poison", 39, "Poissonvalue      <= 1", "", ""},
      {13, When::Both, "m.dampfact", 39, nullptr, "", ""},
      {14, When::Both, "m.thcond", 39, nullptr, "[W/m degr]", ""},
      {15, When::Both, "m.thcap", 39, nullptr, "[Ws/g degr]", ""},
      {16, When::Both, "m.rlength", 39, nullptr, "[%]", ""},
     },
     {}},
    {"CU-Losses-1", 14, "  Stator Winding Loss Data (outside)", nullptr,
     {
      {1, When::Both, "m.cufilfact", 39, "Conductor space filling-factor: <= 1", "", ""},
      {2, When::Both, "m.culength", 39, nullptr, "[%]", ""},
      {3, When::Both, "m.cuconduct", 39, "Conductor conductivity 20 Dgr C [S/m]", "", ""},
      {4, When::Both, "m.numlayers", 39, "Number of conductor layers   > = 1", "", ""},
      {5, When::Both, "m.conheight", 39, nullptr, "[mm]", ""},
      {6, When::Both, "m.contemp", 39, nullptr, "[Degree C]", ""},
      {7, When::Both, "m.emodul", 39, nullptr, "[kN/mm2]", ""},
      {8, When::Both, "m.poison", 39, "Poissonvalue      <= 1", "", ""},
      {9, When::Both, "m.dampfact", 39, nullptr, "", ""},
      {10, When::Both, "m.thcond", 39, nullptr, "[W/m degr]", ""},
      {11, When::Both, "m.thcap", 39, nullptr, "[Ws/g degr]", ""},
      {12, When::Both, "m.slot_indul", 39, nullptr, "[mm]", ""},
      {13, When::Both, "m.dia_wire", 39, nullptr, "[mm]", ""},
      {14, When::Both, "m.num_wire", 39, nullptr, "", ""},
     },
     {{15, "--"}}},
    {"CU-Losses-2", 14, "  Rotor Winding Loss Data (inside)", nullptr,
     {
      {1, When::Both, "m.cufilfact", 39, "Conductor space filling-factor: <= 1", "", ""},
      {2, When::Both, "m.culength", 39, nullptr, "[%]", ""},
      {3, When::Both, "m.cuconduct", 39, "Conductor conductivity 20 Dgr C [S/m]", "", ""},
      {4, When::Both, "m.numlayers", 39, "Number of conductor layers   > = 1", "", ""},
      {5, When::Both, "m.conheight", 39, "Conductor height:                [mm]", "", ""},
      {6, When::Both, "m.contemp", 39, nullptr, "[Degree C]", ""},
      {7, When::Both, "m.emodul", 39, nullptr, "[kN/mm2]", ""},
      {8, When::Both, "m.poison", 39, "Poissonvalue      <= 1", "", ""},
      {9, When::Both, "m.dampfact", 39, nullptr, "", ""},
      {10, When::Both, "m.thcond", 39, nullptr, "[W/m degr]", ""},
      {11, When::Both, "m.thcap", 39, nullptr, "[Ws/g degr]", ""},
      {12, When::Both, "m.slot_indul", 39, nullptr, "[mm]", ""},
      {13, When::Both, "m.dia_wire", 39, nullptr, "[mm]", ""},
      {14, When::Both, "m.num_wire", 39, nullptr, "", ""},
     },
     {{15, "--"}}},
    {"Magnet-data", 9, "Permanent Magnet Data", nullptr,
     {
      {1, When::Both, "m.remanenc", 40, "Remanence  Br  (Ref:20 Degree C)  [T]", "", ""},
      {2, When::Both, "m.relperm", 40, nullptr, "", "muer"},
      {3, When::Both, "m.spmaweight", 40, nullptr, "[gr/cm3]", ""},
      {4, When::Both, "m.temcoefbr", 40, nullptr, "[%/K]", ""},
      {5, When::Both, "m.temcoefhc", 40, nullptr, "[%/K]", ""},
      {6, When::Both, "m.magntemp", 40, nullptr, "[Degree C]", ""},
      {7, When::Both, "m.magncond", 40, nullptr, "[1/Ohm m]", ""},
      {8, When::Both, "m.magsegwid", 40, nullptr, "[mm]", ""},
      {9, When::Both, "m.magseglen", 40, nullptr, "[mm]", ""},
     },
     {{10, "--"}, {11, "--"}, {12, "--"}, {13, "--"}, {14, "--"}, {15, "--"}}},
    {"conduct-data", 6, "Conductor Data", nullptr,
     {
      {1, When::Both, "m.conduct", 40, nullptr, "[1/Ohm m]", ""},
      {2, When::Both, "m.conrelperm", 40, nullptr, "", "muer"},
      {3, When::Both, "m.contemp", 40, nullptr, "[Degree C]", ""},
      {4, When::Both, "m.contecoef", 40, nullptr, "[%/K]", ""},
      {5, When::Both, "m.spconweight", 40, nullptr, "[gr/cm3]", ""},
      {6, When::Both, "m.relconlength", 40, nullptr, "[%]", ""},
     },
     {{7, "--"},
      {8, "--"},
      {9, "--"},
      {10, "--"},
      {11, "--"},
      {12, "--"},
      {13, "--"},
      {14, "--"},
      {15, "--"}}},
    {"FE-contr-data", 18, "  Output control data", nullptr,
     {
      {1, When::Both, "m.hc_min", 39, "Limit demagnetisa > 0:[%]Hc;<0:[kA/m]", "", ""},
      {2, When::Both, "m.con_hdcopy", 39, "Hc-copy:Name:auto:0;intact:1; none:-1", "", ""},
      {3, When::Both, "m.b_max", 39, "Max Induction [T] in colorgradation", "", ""},
      {4, When::Both, "m.b_min", 39, "Move inside: 0 ; Move outside: > 0", "", ""},
      {5, When::Both, "m.calc_fe_loss", 39, "Calc. FE-Loss:0:no; >0:yes", "", ""},
      {6, When::Both, "m.eval_force", 39, "Eval. force density > 0; no <= 0", "", ""},
      {7, When::Both, "m.allow_draw", 39, "Draw Graphics :> 0: yes; 0:  no", "", ""},
      {8, When::Both, "m.fline_dens", 39, "F-Lines: 1: small; 2: medium; 3:thick", "", ""},
      {9, When::Both, "m.num_flines", 39, "Number of Field-lines:      < 100 > 2", "", ""},
      {10, When::Both, "m.name_bch_log", 39, "Name bch-file in Logfile:> 0:yes;0:no", "", ""},
      {11, When::Both, "m.st_size_move", 39, "Step size move: r/ph:[degr]; x/y:[mm]", "", ""},
      {12, When::Both, "m.num_nonl_it", 39, "Number of nonlinear Iterations   < 99", "", ""},
      {13, When::Both, "m.perm_mode", 39, "Permeability mode:>0:restore;0:actual", "", ""},
      {14, When::Both, "m.error_perm", 39, "Rel. Permeability error < 0.1     [%]", "", ""},
      {15, When::Both, "m.allow_demagn", 39, "Allow Demagnetisation:= 1:yes;= 0:no", "", ""},
      {16, When::Both, "m.maenergy", 39, "Force from magn energy 1 :yes;= 0:no", "", ""},
      {17, When::Both, "m.el_order_ag", 39, "El. order in air gap: lin=1: quadr=2", "", ""},
      {18, When::Both, "m.export_scrpt", 39, "Export parameters in script: yes > 0", "", ""},
     },
     {}},
    {"mult_cal_fast", 15, "  Multiple-Calculation I/x", nullptr,
     {
      {1, When::Both, "m.move_action", 39, "Move Action: rot=0;lin=1;no move=2", "", ""},
      {2, When::Both, "m.arm_length", 39, "Effect. armature length          [mm]", "", ""},
      {3, When::Polar, "m.num_pol_pair", 39, "Number of Pole pairs (> = 1)", "", ""},
      {3, When::Other, "m.npols_gen", 39, "Number of Sectors simulated   (>= 1)", "", ""},
      {4, When::Polar, "m.npols_gen", 39, "Number of Poles simulated(>= 1)", "", ""},
      {4, When::Other, "m.two_pole_wi", 39, "2 X pole width                   [mm]", "", ""},
      {5, When::Polar, "m.skew_angle", 39, "Skew angle                  [Deg; mm]", "", ""},
      {5, When::Other, "m.skew_linear", 39, "Skew displacement                [mm]", "", ""},
      {6, When::Both, "m.nu_skew_steps", 39, "N skew sections:> 0:real; 0:infinite", "", ""},
      {7, When::Polar, "m.fc_radius1", 39, "Air-gap center 1:radius/position [mm]", "", ""},
      {7, When::Other, "m.line", 39, "Move path: line: 0 ; poly line: 1", "", ""},
      {8, When::Polar, "m.fc_radius2", 39, "Air-gap center 2:radius          [mm]", "", ""},
      {8, When::Other, nullptr, 0, "", "", ""},
      {9, When::Both, "m.nu_force_pat", 39, "Number of extra force pathes < = 3", "", ""},
      {10, When::Both, "m.current", 39, "Nom. stator coil current(Peak) [A]", "", ""},
      {11, When::Both, "m.angl_i_up", 39, "Angle current I vs. volt. Up [Deg]", "", ""},
      {12, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings (> = 1)", "", ""},
      {13, When::Both, "m.cur_control", 39, "C-control: xx.poc=1;const current:= 6", "", ""},
      {14, When::Both, "m.max_current", 39, "Current last value %", "", ""},
      {15, When::Both, "m.num_cur_steps", 39, "Number of current steps", "", ""},
     },
     {}},
    {"mult_cal_f_cur", 15, "  Multiple-Calculation I/x ex-cur", nullptr,
     {
      {1, When::Both, "m.move_action", 39, "Move Action: rot=0;lin=1;no move=2", "", ""},
      {2, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {3, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs (> = 1)", "", ""},
      {4, When::Polar, "m.npols_gen", 39, "Number of Poles simulated(>= 1)", "", ""},
      {4, When::Other, "m.two_pole_wi", 39, "2 X pole width                   [mm]", "", ""},
      {5, When::Polar, "m.skew_angle", 39, nullptr, "[Deg; mm]", ""},
      {5, When::Other, "m.skew_linear", 39, nullptr, "[mm]", ""},
      {6, When::Both, "m.nu_skew_steps", 39, "N skew sections:> 0:real; 0:infinite", "", ""},
      {7, When::Polar, "m.fc_radius1", 39, "Air-gap center 1:radius/position [mm]", "", ""},
      {7, When::Other, "m.line", 39, "Move path: line: 0 ; poly line: 1", "", ""},
      {8, When::Both, "m.load_ex_cur", 39, "Load Exciting current  [A] or [AW]", "", ""},
      {9, When::Both, "m.nu_force_pat", 39, "Number of extra force pathes < = 3", "", ""},
      {10, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {11, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {12, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings (> = 1)", "", ""},
      {13, When::Both, "m.cur_control", 39, "C-control: xx.poc=1;const current:= 6", "", ""},
      {14, When::Both, "m.max_current", 39, nullptr, "", ""},
      {15, When::Both, "m.num_cur_steps", 39, nullptr, "", ""},
     },
     {}},
    {"torq_calc", 15, "  Torque-Calculation T(x)", nullptr,
     {
      {1, When::Both, "m.move_action", 39, "Move Action: rotate=0; linear=1", "", ""},
      {2, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {3, When::Polar, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {3, When::Other, "m.npols_gen", 39, "Number of Sectors simulated   (>= 1)", "", ""},
      {4, When::Polar, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {4, When::Other, "m.two_pole_wi", 39, "2 X pole width                   [mm]", "", ""},
      {5, When::Polar, "m.skew_angle", 39, nullptr, "[Deg; mm]", ""},
      {5, When::Other, "m.skew_linear", 39, nullptr, "[mm]", ""},
      {6, When::Both, "m.nu_skew_steps", 39, "Num skew sections:>0:finite;0:infinit", "", ""},
      {7, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {8, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {9, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings   (>= 1)", "", ""},
      {10, When::Polar, "m.fc_radius1", 39, "Air-gap center 1:radius/position [mm]", "", ""},
      {10, When::Other, "m.line", 39, "Move path: line: 0 ; poly line: 1", "", ""},
      {11, When::Polar, "m.fc_radius2", 39, "Air-gap center 2:radius          [mm]", "", ""},
      {11, When::Other, nullptr, 0, "", "", ""},
      {12, When::Both, "m.nu_force_pat", 39, "Number of extra force pathes < = 3", "", ""},
      {13, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {14, When::Polar, "m.speed", 39, "Speed: rotate                 [1/min]", "", ""},
      {14, When::Other, "m.speed_linear", 39, "Speed:  linear                  [m/s]", "", ""},
      {15, When::Both, "m.winding_temp", 39, nullptr, "[Deg C]", ""},
     },
     {}},
    {"torq_calc_cur", 15, "  Torque-Calculation T(x)", nullptr,
     {
      {1, When::Both, "m.move_action", 39, "Move Action: rotate=0; linear=1", "", ""},
      {2, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {3, When::Polar, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {3, When::Other, "m.npols_gen", 39, "Number of Sectors simulated   (>= 1)", "", ""},
      {4, When::Polar, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {4, When::Other, "m.two_pole_wi", 39, "2 X pole width                   [mm]", "", ""},
      {5, When::Polar, "m.skew_angle", 39, nullptr, "[Deg; mm]", ""},
      {5, When::Other, "m.skew_linear", 39, nullptr, "[mm]", ""},
      {6, When::Both, "m.nu_skew_steps", 39, "Num skew sections:>0:finite;0:infinit", "", ""},
      {7, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {8, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {9, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings   (>= 1)", "", ""},
      {10, When::Polar, "m.fc_radius1", 39, "Air-gap center 1:radius/position [mm]", "", ""},
      {10, When::Other, "m.line", 39, "Move path: line: 0 ; poly line: 1", "", ""},
      {11, When::Both, "m.load_ex_cur", 39, "Load Exciting current  [A] or [AW]", "", ""},
      {12, When::Both, "m.nu_force_pat", 39, "Number of extra force pathes < = 3", "", ""},
      {13, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {14, When::Polar, "m.speed", 39, "Speed: rotate                 [1/min]", "", ""},
      {14, When::Other, "m.speed_linear", 39, "Speed:  linear                  [m/s]", "", ""},
      {15, When::Both, "m.wdgkeyex", 39, "Ex-Winding key: default:0 select: 1", "", ""},
     },
     {}},
    {"cogg_calc", 13, " Cogging Force Calculation F(x)", " Cogging torque Calculation T(x)",
     {
      {1, When::Both, "m.move_action", 39, "Move Action: rotate=0; linear=1", "", ""},
      {2, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {3, When::Polar, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {3, When::Other, "m.npols_gen", 39, "Number of Sectors simulated   (>= 1)", "", ""},
      {4, When::Polar, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {4, When::Other, "m.two_pole_wi", 39, "2 X pole width                   [mm]", "", ""},
      {5, When::Polar, "m.skew_angle", 39, nullptr, "[Deg;mm]", ""},
      {5, When::Other, "m.skew_linear", 39, nullptr, "[mm]", ""},
      {6, When::Both, "m.nu_skew_steps", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {7, When::Both, "m.eval_force1", 39, "Evaluate force density:no = 0;yes > 0", "", ""},
      {8, When::Polar, "m.fc_radius1", 39, "Air-gap center 1:radius/position [mm]", "", ""},
      {8, When::Other, "m.line", 39, "Move path: line: 0 ; poly line: 1", "", ""},
      {9, When::Polar, "m.fc_radius2", 39, "Air-gap center 2:radius          [mm]", "", ""},
      {9, When::Other, nullptr, 0, "", "", ""},
      {10, When::Both, "m.nu_force_pat", 39, "Number of extra force pathes < = 3", "", ""},
      {11, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {12, When::Polar, "m.speed", 39, "Speed: rotate                 [1/min]", "", ""},
      {12, When::Other, "m.speed_linear", 39, "Speed:  linear                  [m/s]", "", ""},
      {13, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings   (>= 1)", "", ""},
     },
     {{14, "--"}, {15, "--"}}},
    {"cogg_calc_cur", 13, " Cogging torque Calculation T(x) ex_cur", nullptr,
     {
      {1, When::Both, "m.move_action", 39, "Move Action: rotate=0; linear=1", "", ""},
      {2, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {3, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {4, When::Polar, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {4, When::Other, "m.two_pole_wi", 39, "2 X pole width                   [mm]", "", ""},
      {5, When::Polar, "m.skew_angle", 39, nullptr, "[Deg;mm]", ""},
      {5, When::Other, "m.skew_linear", 39, nullptr, "[mm]", ""},
      {6, When::Both, "m.nu_skew_steps", 39, "No of skew sect: >0:finite;0:infinite", "", ""},
      {7, When::Both, "m.eval_force1", 39, "Evaluate force density:no = 0;yes > 0", "", ""},
      {8, When::Polar, "m.fc_radius1", 39, "Air-gap center 1:radius/position [mm]", "", ""},
      {8, When::Other, "m.line", 39, "Move path: line: 0 ; poly line: 1", "", ""},
      {9, When::Both, "m.load_ex_cur", 39, "Load Exciting current  [A] or [AW]", "", ""},
      {10, When::Both, "m.nu_force_pat", 39, "Number of extra force pathes < = 3", "", ""},
      {11, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {12, When::Polar, "m.speed", 39, "Speed: rotate                 [1/min]", "", ""},
      {12, When::Other, "m.speed_linear", 39, "Speed:  linear                  [m/s]", "", ""},
      {13, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings   (>= 1)", "", ""},
     },
     {{14, "--"}, {15, "--"}}},
    {"pm_sym_fast", 15, "PM-Syn/Reluctance Motor Simulation", nullptr,
     {
      {1, When::Both, "m.move_action", 39, "Move Action: rotate=0; linear=1", "", ""},
      {2, When::Both, "m.arm_length", 39, nullptr, "[mm]", ""},
      {3, When::Both, "m.num_pol_pair", 39, "Number of Pole pairs           (>= 1)", "", ""},
      {4, When::Polar, "m.npols_gen", 39, "Number of Poles simulated      (>= 1)", "", ""},
      {4, When::Other, "m.two_pole_wi", 40, "2 X pole width                    [mm]", "", ""},
      {5, When::Polar, "m.speed", 39, "Speed: rotate                 [1/min]", "", ""},
      {5, When::Other, "m.speed_linear", 40, "Speed:  linear                   [m/s]", "", ""},
      {6, When::Polar, "m.skew_angle", 39, nullptr, "[Deg; mm]", ""},
      {6, When::Other, "m.skew_linear", 40, nullptr, "[mm]", ""},
      {7, When::Both, "m.nu_skew_steps", 39, "No of skew sect:>0:finite;0:infinite", "", ""},
      {8, When::Both, "m.eval_force", 39, "Evaluate force density: no = 0;yes >0", "", ""},
      {9, When::Both, "m.current", 39, nullptr, "[A]", ""},
      {10, When::Both, "m.angl_i_up", 39, nullptr, "[Deg]", ""},
      {11, When::Both, "m.num_par_wdgs", 39, "Number of parallel Windings   (>= 1)", "", ""},
      {12, When::Both, "m.magn_temp", 39, nullptr, "[Deg C]", ""},
      {13, When::Polar, "m.fc_radius", 39, nullptr, "[mm]", ""},
      {13, When::Other, "m.line", 39, "Move path: line: 0 ; poly line: 1", "", ""},
      {14, When::Polar, "m.optim_i_up", 39, "Optimize < I vs Up : no = 0; yes > 0", "", ""},
      {14, When::Other, "m.npols_gen", 40, "Number of Sectors simulated   (>= 1)", "", ""},
      {15, When::Both, "m.calc_fe_loss", 39, "Calculate Losses:>0; areas>0; no = 0", "", ""},
     },
     {}},
};
// clang-format on

class MacroTexts : public testing::Test {
 protected:
  // Runs once from the test framework before the test body, and then again from the body itself
  // for each entry and model. It must therefore stay repeatable: it only overwrites state and
  // never relies on finding it fresh. The markers it sets differ from every expected answer, so a
  // result that the call fails to write shows up as a mismatch and cannot pass on what the last
  // entry left behind.
  void SetUp() override {
    // Emptied along with the other results, since the test demands after the first call of each
    // pass that this is still empty. A message kept from an earlier entry would otherwise be
    // blamed on the current one.
    said.clear();
    // The program reports through its global state and not through a return value, so the fixture
    // puts its own log there and hands it the list that the test inspects. This has to come before
    // the first ask of a pass, or messages from that call would not reach the list.
    state().base.messages = std::make_unique<test::MessageLineLog>(said);
    // The call has to overwrite every line, also those after the count. Were a line left alone, it
    // would still read "kept" and not the blanks expected there; starting from empty strings would
    // make such a miss harder to tell from a blank line.
    for (std::string& l : lines) l = "kept";
    // The same kind of marker for the title: no entry has this text, so a call that sets the lines
    // but forgets the title fails the comparison.
    title = "caller's title";
    // The counts in the table run from 6 to 19, so -1 cannot be taken for an answer.
    nlines = -1;
  }
  // The coordinate system is global and ask changes it on each call; the last one in the test
  // leaves it at r-z. It is put back to Cartesian so that later tests in the same program do not
  // inherit a model kind they did not choose.
  void TearDown() override { control().coord_system = kCoordCartesian; }
  // Carries out one request and leaves the answer in the fixture's lines, title and nlines.
  // Neither the name nor the model kind is an argument of input_text: the name reaches it through
  // the table place and the model kind through the global control state, so both have to be set
  // before the call. The default widths give the uncut texts. Nothing is reset here, so a second
  // ask starts from the results of the first.
  void ask(std::string_view name, int coord, int line_len = kWholeLine,
           int title_len = kWholeTitle) {
    // Stays in force after the call, until the next ask or TearDown changes it.
    control().coord_system = coord;
    // The name is assigned into the table itself, replacing the one from the previous ask. The
    // call then gets just the numbers of the place, so the test goes by way of the table as well
    // as the texts.
    state().model.cad_params->name(kFreeGroup, kFreeEntry) = name;
    // lines, title and nlines are results, while the last two arguments are the widths to which
    // lines and title are made. A request for width 53 gives lines of 53 characters, not 56 with
    // blanks at the end, and the test relies on this when it compares both answers.
    input_text(kFreeGroup, kFreeEntry, lines, title, nlines, line_len, title_len);
  }
  std::string line(int k) const { return lines.at(static_cast<std::size_t>(k - 1)); }

  // Messages reported since the last SetUp. A name that the catalogue knows has to be answered
  // without one, so for the entries tested here this must stay empty.
  std::vector<std::string> said;
  // One buffer for all requests, overwritten by each ask. Whoever wants to compare two answers has
  // to copy the first before making the second, as the test does before it asks for the narrower
  // mask.
  ParamLines lines;
  std::string title;
  // Signed and started at -1, so that the state before a call differs from any real count, zero
  // included.
  int nlines = -1;
};

// Says whether a row applies to the model of the current pass. Everything that is not polar counts
// as Other, so x-y and r-z would get the same answer here.
bool given_for(When when, int coord) {
  // Has to be settled first, as the comparison below knows just two sides and would treat Both
  // like Other: for polar input it would compare false with true and drop the row.
  if (when == When::Both) return true;
  // True when both sides agree. A Polar row in the polar pass gives true == true and applies, an
  // Other row in the x-y pass gives false == false and applies too, while a Polar row in the x-y
  // pass gives true == false and is skipped.
  return (when == When::Polar) == (coord == kCoordPolar);
}

// Checks one line at full width against its row, as strictly as the row allows: the whole line,
// the label and variable, or just the variable with unit and symbol. The place of the variable is
// checked in every row that has one. The checks are of the kind that lets the test go on, so one
// run reports all that is wrong with a line and then continues with the next.
void expect_line(const std::string& text, const Line& l) {
  // Without a variable there are no columns to take apart, so the line must match character for
  // character, trailing blanks included. "--" stands for two dashes and 54 blanks, "" for 56
  // blanks. The return matters: the code below builds a string from the variable's name, which
  // must not be done with null.
  if (!l.var) {
    EXPECT_EQ(text, blank_pad(l.text, kWholeLine));
    return;
  }
  // Still counted from 1, so each use below subtracts: for column 39 the variable begins at index
  // 38, the blank before it is at index 37 and the label field is the first 38 characters. The
  // conversion keeps the later arithmetic with string sizes free of mixed signs.
  const std::size_t col = static_cast<std::size_t>(l.col);
  const std::string var = l.var;
  // Compares only as many characters as the expected name has, so a longer name that begins alike
  // would pass here: "m.fc_radius1" where "m.fc_radius" is expected. The length check two lines
  // down catches that.
  EXPECT_EQ(text.substr(col - 1, var.size()), var) << text;
  // A label may thus use at most the columns before this one. "Voltage (operat. limit) (RMS)
  // [V]" fills columns 1 to 37, column 38 is the blank and m.v_limit begins in 39. One more
  // character in the label would run into the variable's name.
  EXPECT_EQ(text[col - 2], ' ') << text;
  // Nothing may follow the variable. For m.fc_radius in column 39 the line without its trailing
  // blanks must have 38 + 11 = 49 characters; m.fc_radius1 in its place would give 50 and fail,
  // although it passes the comparison of the name itself.
  EXPECT_EQ(trimmed(text).size(), col - 1 + var.size()) << "the variable ends the line: " << text;
  // Checked on the untrimmed line, since a label moved to the right could keep its unit and symbol
  // and would otherwise go unnoticed in rows that leave the wording open. Titles may begin with
  // blanks, labels with a variable behind them may not.
  EXPECT_NE(text[0], ' ') << "the label from column 1: " << text;
  // Includes the blank just before the variable but not the variable, so that a unit or symbol is
  // not found by chance in the variable's name.
  const std::string field = text.substr(0, col - 1);
  // Rows that leave the text null, such as the first of cal_i_beta, skip this block and are held
  // to the unit and symbol below.
  if (l.text) {
    const std::string_view given = l.text;
    if (given.ends_with(var)) {
      EXPECT_EQ(trimmed(text), given);
    } else {
      // Trailing blanks are removed from the field because its width is fixed while labels vary:
      // "Eddycurrent-Frequency-Coefficient" has 33 characters, so 5 of the 38 are filling. Blanks
      // inside the label are kept and must match, as they put the units in line under one another.
      EXPECT_EQ(trimmed(field), given);
    }
  }
  // Tests the first character, so "" means that nothing is asked. The unit may stand anywhere in
  // the label, even directly against a word, and its brackets are enough to keep it from matching
  // ordinary text.
  if (*l.unit) {
    EXPECT_NE(field.find(l.unit), std::string::npos) << "unit " << l.unit << ": " << text;
  }
  // The field gets a blank on both sides, so a symbol at its very start or end is found as well as
  // one in the middle. Searching for " I " and not for "I" keeps the current's symbol in
  // cal_i_beta from being found in a word such as "Inductance".
  if (*l.symbol) {
    EXPECT_NE((" " + field + " ").find(" " + std::string(l.symbol) + " "), std::string::npos)
        << "symbol " << l.symbol << ": " << text;
  }
}

// Each entry is asked for with polar and with x-y input at full width and compared with the table;
// that answer then serves as the reference for two further requests, one for a narrower mask and,
// in the x-y pass, one for r-z. The order matters, since the reference is checked before anything
// is compared with it.
TEST_F(MacroTexts, EveryEntryGivesItsCountTitleAndLines) {
  for (const EntryCase& c : kEntryCases) {
    // r-z is left out here because it has no expected rows; it is tied to the x-y answer at the
    // end of that pass.
    for (int coord : {kCoordPolar, kCoordCartesian}) {
      // Failures are reported from shared lines of code, often inside expect_line, so this adds
      // the entry and the model to each message. It holds until the end of this pass.
      SCOPED_TRACE(std::string(c.name) + (coord == kCoordPolar ? " polar" : " x-y"));
      // The framework prepares the fixture once for the whole test, not once for each entry.
      // Without this call the results of the previous name would still be there, and a call that
      // wrote nothing could pass wherever two neighbouring entries share a line, as pm_syn_mot and
      // pm_syn_linmot do.
      SetUp();
      // Uses the full widths, so the comparisons that follow see each line and title uncut.
      ask(c.name, coord);
      EXPECT_EQ(nlines, c.count);
      // The condition reads as (polar and a polar title is given), then one or the other. In the
      // polar pass cogg_calc gives its torque title, while an entry with a null polar title falls
      // back to the common one.
      const char* t = coord == kCoordPolar && c.polar_title ? c.polar_title : c.title;
      // Compared at the full 45 characters, so blanks in front as well as the filling behind have
      // to be right; the marker from SetUp would fail on both.
      EXPECT_EQ(title, blank_pad(t, kWholeTitle));
      // Looks at the first request of the pass only, as it stands before the two further ones.
      EXPECT_TRUE(said.empty());
      // One place more than the count, so that a line number can be used directly as the index;
      // place 0 stays unused. With a count of 15 there are 16 places, and 15 is the last valid
      // index. It is made anew in each pass, because each model has to be covered by itself.
      std::vector<bool> seen(static_cast<std::size_t>(c.count) + 1, false);
      for (const Line& l : c.lines) {
        // Skipped rows are not marked as seen, so a line with a Polar row but no Other row is
        // reported as missing in the x-y pass.
        if (!given_for(l.when, coord)) continue;
        SCOPED_TRACE("line " + std::to_string(l.k));
        // Stops the test, unlike the other checks, because the next statement uses the number as
        // an index into seen without a range check. A row numbered above its entry's count is a
        // mistake in the table, and carrying on would write outside the vector.
        ASSERT_LE(l.k, c.count);
        seen[static_cast<std::size_t>(l.k)] = true;
        expect_line(line(l.k), l);
      }
      for (int k = 1; k <= c.count; ++k) EXPECT_TRUE(seen[static_cast<std::size_t>(k)]) << k;
      for (int k = c.count + 1; k <= 30; ++k) {
        // Looked up with find because the entry is constant and the bracket access of a map would
        // insert missing keys. A number that is not found is the usual case and stands for a blank
        // line.
        const auto it = c.after.find(k);
        EXPECT_EQ(line(k), blank_pad(it == c.after.end() ? "" : it->second, kWholeLine))
            << "line " << k;
      }

      // A mask of 53 characters receives every variable whole; r-z models read as x-y.
      const ParamLines whole = lines;
      // Rewrites lines, which is why the full answer was copied first. 53 is the narrowest width
      // that still holds every variable: m.nu_skew_steps has 15 characters from column 39 and ends
      // in 38 + 15 = 53, and m.speed_linear in pm_sym_fast has 14 from column 40 and ends in 39 +
      // 14 = 53. A longer name or a later column would be cut off.
      ask(c.name, coord, 53, 40);
      // Goes over all 30 lines and not just the counted ones, since the lines after the count have
      // to follow the requested width as well.
      for (int k = 1; k <= 30; ++k) {
        const std::string& w = whole.at(static_cast<std::size_t>(k - 1));
        // The narrow answer must be the plain cut of the wide one. A line that this request left
        // untouched would still have its 56 characters and so would not equal the 53 expected.
        EXPECT_EQ(line(k), w.substr(0, 53)) << "line " << k;
        // Needed beside the comparison above, which would also hold if the cut went through a
        // variable's name, as both sides would lose the same characters. Here the wide line keeps
        // its full text, so any character lost beyond column 53 makes the two differ.
        EXPECT_EQ(trimmed(line(k)), trimmed(w)) << "line " << k;
      }
      // Only in this pass does the copy hold the x-y answer; in the polar pass it holds polar
      // lines, which differ for entries such as torq_calc.
      if (coord == kCoordCartesian) {
        // Goes back to the default widths, so the lines can be compared with the copy in full,
        // blanks included. The narrow request before it left lines of 53 characters, so one that
        // is not written again would not match the 56 of the copy.
        ask(c.name, kCoordRz);
        // Covers the lines after the count too. The title and count of the r-z answer are not
        // compared; the check is about the lines.
        for (int k = 1; k <= 30; ++k)
          EXPECT_EQ(line(k), whole.at(static_cast<std::size_t>(k - 1))) << "r-z line " << k;
      }
    }
  }
}

}  // namespace
}  // namespace quelm::model::param_text_catalogue_macros_test
