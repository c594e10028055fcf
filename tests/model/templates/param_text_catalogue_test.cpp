// The texts of the stator, rotor, hole, magnet, cone and pole templates as the masks print them:
// every entry's count and title, the script variable of each counted line with its column, the
// symbol and unit columns of the short labels, the lines after the count, the label fields and
// the whole lines as printed, and what callers with short lines or titles receive.
#include "model/templates/param_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/message_log.h"

namespace quelm::model::param_text_catalogue_test {
namespace {

// A place of the name table that the catalogue leaves free, for the names asked here.
constexpr int kFreeGroup = 30;
// The place has to be one that input_text accepts. The last test treats 0 and 31 as outside the
// table for both the group and the entry, so 30 is the highest usable value here. Moving either
// constant past it would turn the catalogue questions into "Mask not found" answers.
constexpr int kFreeEntry = 30;
// Long enough for every line and title of the catalogue.
constexpr int kWholeLine = 56;
// The longest title in the table, that of MAGNET_SHELL, has 41 characters, so 45 columns leave
// blanks behind it and a title with surplus characters would show. A value of 40 would already cut
// its last letter, which is the case FortyCharacterTitles asks for on purpose.
constexpr int kWholeTitle = 45;

// Columns (1-based) of a line layout: symbol, unit (closing at unit_end or, where unit_begin is
// set, opening there) and the script variable.
struct Layout {
  // Column of the first character of the symbol. With 23 the label takes columns 1 to 22, as in
  // "Outer diameter yoke   DAS", where 19 letters and 3 blanks stand before the symbol. The check
  // also wants a blank on both sides of the symbol, so a label may reach column 22 less one at
  // most.
  int symbol_col;
  // Column of the closing bracket. Units of different length therefore start at different columns:
  // with 37, "[mm]" starts at 34, "[T]" at 35 and "[Grad]" at 32. The value is not looked at when
  // unit_begin is set.
  int unit_end;
  // Zero means that the unit is placed by its closing column. Columns count from 1, so 0 cannot be
  // mistaken for a real place and serves as the "not set" mark.
  int unit_begin;
  // Column of the "m" of the script variable. It holds for the whole entry unless
  // EntryCase::var_cols names another column for a single line.
  int var_col;
};
// Builds the layout that differs between entries in the symbol column alone. The unit closes at
// 37, column 38 stays blank and the variable starts at 39, so a label field of 38 characters holds
// label, symbol and unit but nothing of the variable. The test for 38-character lines rests on
// this split.
constexpr Layout common(int symbol_col) { return {symbol_col, 37, 0, 39}; }
// Here the units line up on their opening bracket: "Slot bottom radius Ro    [mm]" and "Rotor pol
// arc      BeR   [%]" both open the unit at column 26. Because unit_begin is set, unit_end stays 0
// and is not read. The variable keeps the common column 39.
constexpr Layout kRotorSr{20, 0, 26, 39};
// The unit closes two columns earlier than in the common layout, so "[mm]" takes columns 32 to 35
// and three blanks, 36 to 38, stand before the variable at 39.
constexpr Layout kRotor3{23, 35, 0, 39};
// The longer German labels push the symbol to column 27, and "[mm]" takes columns 33 to 36. Two
// blanks follow, so the variable still starts at 39. ROTOR_KL_ASYN and JOCH_WELLE use this layout.
constexpr Layout kGerman{27, 36, 0, 39};
// The narrowest layout: "[mm]" takes columns 28 to 31 and the variable starts at 33. It belongs to
// ROTOR_1, whose counted lines give no symbol or unit, so var_col is the value that is used; the
// other columns are covered by the whole lines of ROTOR_1 further down. A line cut to 38
// characters would contain the start of the variable here.
constexpr Layout kOlder{23, 31, 0, 33};

// A counted line: its variable (none: nullptr) and, where the label is not printed in full, the
// symbol and the unit that stand at the layout's columns.
struct Counted {
  // A null value says that the line must contain no script variable, as for the lines of
  // QB_RT_extern or the dashed lines of ROTOR_8. Such a line gets no column checks, so its text
  // has to be listed in kWholeLines to be compared at all.
  const char* var = nullptr;
  // Null and the empty string both switch the symbol check off. The empty string is needed where a
  // unit follows but no symbol is to be checked, as in {"m.hole_r_dist", "", "[mm]"}, since the
  // members are filled by position.
  const char* symbol = nullptr;
  // Null and the empty string both switch the unit check off. A line such as {"m.magn_num", "NS",
  // ""} has its symbol checked but no unit. The text includes the brackets, because its length
  // decides the starting column when the layout gives the closing one.
  const char* unit = nullptr;
};

// One catalogue entry as the first test expects it. The members are filled by position in
// kEntryCases, so a new member belongs at the end, or every row must change with it. The
// 38-character test walks the same rows but takes from them just the name, the layout and
// var_cols.
struct EntryCase {
  // The name as it is written into the name table. Upper and lower case and blanks are part of it,
  // as in "Linmot 4" or "Magnet in Iron".
  const char* name;
  // The value expected in nlines. It must equal the number of elements in lines; the test stops
  // with a fatal failure if the two differ, since it indexes lines up to count.
  int count;
  // Written without trailing blanks, which the test adds up to the asked title length. Leading
  // blanks are part of the expected text: "       STATOR SLOT" must come back with its seven
  // blanks in front.
  const char* title;
  // Applies to all counted lines of the entry. A line that does not follow it either leaves symbol
  // and unit out or, if it is the variable that moves, has a pair in var_cols.
  Layout layout;
  std::vector<Counted> lines;                  // lines 1..count
  std::vector<const char*> after;              // lines count+1.., the rest blank
  std::vector<std::pair<int, int>> var_cols;   // lines whose variable starts elsewhere
};

// clang-format off
const EntryCase kEntryCases[] = {
    {"STATOR_1", 10, "       STATOR SLOT", common(23),
     {{"m.inside_rad", "RI", "[mm]"}, {"m.tip_rh2", "RH2", "[mm]"}, {"m.tip_rh1", "RH1", "[mm]"},
      {"m.slot_rf2", "RF2", "[mm]"}, {"m.slot_rf1", "RF1", "[mm]"}, {"m.yoke_rad2", "RA2", "[mm]"},
      {"m.yoke_rad", "RA1", "[mm]"}, {"m.slot_width", "SW", "[mm]"},
      {"m.tooth_width", "TW", "[mm]"}, {"m.airgap"}},
     {"--", "--", "--", "--", "--"}, {}},
    {"STATOR_KW", 13, "Stator(Ra>RI) or Rotor(Ra<RI);conc. wdgs", common(23),
     {{"m.inside_rad", "RI", "[mm]"}, {"m.yoke_rad", "RA", "[mm]"}, {"m.slot_t1", "T1", "[mm]"},
      {"m.slot_t2", "T2", "[mm]"}, {"m.slot_t3", "T3", "[mm]"}, {"m.slot_depth", "HS", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.corner_width", "KW", "[mm]"},
      {"m.tooth_width", "TW", "[mm]"}, {"m.tip_width", "TB", "[mm]"}, {"m.nodedist"}, {"m.airgap"},
      {"m.wedge_air_sh"}},
     {"--", "--"}, {}},
    {"STATOR_2", 11, "  STATOR OF SYNCHRONOUS MACHINES", common(23),
     {{"m.inside_rad", "RI", "[mm]"}, {"m.yoke_rad", "RA", "[mm]"}, {"m.slot_t1", "T1", "[mm]"},
      {"m.slot_t2", "T2", "[mm]"}, {"m.slot_t3", "T3", "[mm]"}, {"m.slot_depth", "HS", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.corner_width", "KW", "[mm]"}, {"m.nodedist"},
      {"m.airgap"}, {"m.num_layer"}},
     {"--", "--", "--", "--"}, {}},
    {"STATOR_flswi", 12, "  Stator/Rotor flux-swiching", common(24),
     {{"m.inside_rad"}, {"m.yoke_rad"}, {"m.magn_width", "BM", "[mm]"}, {"m.magn_num", "NS", ""},
      {"m.tooth_width", "TW", "[mm]"}, {"m.wdg_width", "BW", "[mm]"},
      {"m.wdg_height", "HW", "[mm]"}, {"m.windg_loc"}, {"m.nodedist"}, {"m.airgap"},
      {"m.single_side"}, {"m.linear"}},
     {"SI > 0: HW >= (RA-RI): or HW < (RA-RI)/2", "Linear machine: y-RI = RI; M-height = RA - RI",
      "Linear machine: y-RA = RA"}, {}},
    {"STATOR_3", 15, "STATOR 3 (DAS>DIS) or ROTOR 3 (DAS<DIS)", common(23),
     {{"m.yoke_diam"}, {"m.inside_diam"}, {"m.slot_height"}, {"m.slot_h1"}, {"m.slot_h2"},
      {"m.slot_width"}, {"m.slot_r1"}, {"m.slot_r2"}, {"m.wedge_width1"}, {"m.wedge_width2"},
      {"m.nodedist"}, {"m.middle_line"}, {"m.tooth_width"}, {"m.slot_top_sh"}, {"m.airgap"}},
     {}, {}},
    {"Linmot 4", 18, "Linear Motor with Surface Magnets", common(30),
     {{"m.arm_length"}, {"m.slot_height", "H", "[mm]"}, {"m.slot_width", "SW", "[mm]"},
      {"m.slot_h1", "H1", "[mm]"}, {"m.yoke_height", "HJ", "[mm]"}, {"m.tooth_width", "TW", "[mm]"},
      {"m.t_width_end", "TWE", "[mm]"}, {"m.length_end", "LE", "[mm]"},
      {"m.height_end", "HE", "[mm]"}, {"m.inside_diam", "DA", "[mm]"},
      {"m.magn_height", "HM", "[mm]"}, {"m.magn_p_width"}, {"m.magn_width"},
      {"m.magn_y_height", "HJM", "[mm]"}, {"m.magn_i_diam", "DI", "[mm]"}, {"m.magn_fill"},
      {"m.nodedist"}, {"m.middle_line"}},
     {}, {}},
    {"STATOR_BG", 14, "   STATOR_BG (DA>DI) ROTOR_BG (DA<DI)", common(23),
     {{"m.yoke_diam", "DA", "[mm]"}, {"m.inside_diam", "DI", "[mm]"},
      {"m.yoke_diam_ins", "DJ", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h3", "H3", "[mm]"},
      {"m.slot_width"}, {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"},
      {"m.tooth_width", "TW", "[mm]"}, {"m.middle_line"}, {"m.nodedist"}, {"m.airgap"},
      {"m.tip_rad"}, {"m.slottooth", "TT", "[mm]"}},
     {"--"}, {}},
    {"STATOR3_Linear", 15, "  Stator for linear Motor", common(23),
     {{"m.l_corner_x0"}, {"m.l_corner_y0"}, {"m.slot_height", "H", "[mm]"},
      {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"}, {"m.tip_slot"},
      {"m.yoke_height", "HJ", "[mm]"}, {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"},
      {"m.width_bz"}, {"m.tooth_width", "TW", "[mm]"}, {"m.nodedist"}, {"m.cood_system"},
      {"m.airgap"}, {"m.middle_line"}},
     {}, {}},
    {"STATOR_4", 15, " STATOR 4 (Do>Di) or ROTOR (Do<Di)", common(23),
     {{"m.yoke_diam", "DO", "[mm]"}, {"m.slot_height", "H", "[mm]"}, {"m.slot_h1", "H1", "[mm]"},
      {"m.slot_h2", "H2", "[mm]"}, {"m.slot_h3", "H3", "[mm]"}, {"m.slot_h4", "H4", "[mm]"},
      {"m.inside_diam", "DI", "[mm]"}, {"m.slot_r1", "R1", "[mm]"}, {"m.slot_width", "SW", "[mm]"},
      {"m.wedge_width1", "B1", "[mm]"}, {"m.wedge_width2", "B2", "[mm]"},
      {"m.wedge_width3", "B3", "[mm]"}, {"m.num_layer"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"STATOR_KS2", 14, "  STATOR SLOT KS-DEFINITION 2", common(23),
     {{"m.yoke_diam", "DO", "[mm]"}, {"m.inside_diam", "DI", "[mm]"}, {"m.slot_angle"},
      {"m.slot_height", "H", "[mm]"}, {"m.slot_topwidth", "B", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"},
      {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"}, {"m.middle_line"},
      {"m.slot_top_sh"}, {"m.nodedist"}, {"m.airgap"}},
     {"--"}, {}},
    {"STATOR_KS3", 13, "  STATOR SLOT KS-DEFINITION 3", common(23),
     {{"m.yoke_diam", "DO", "[mm]"}, {"m.inside_diam", "DI", "[mm]"}, {"m.slot_angle"},
      {"m.slot_height", "H", "[mm]"}, {"m.slot_topwidth", "B", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_r1", "R1", "[mm]"},
      {"m.slot_r2", "R2", "[mm]"}, {"m.middle_line"}, {"m.slot_top_sh"}, {"m.nodedist"},
      {"m.airgap"}},
     {"--", "--"}, {}},
    {"Stator_OFRUN", 13, "OPEN STATOR 4 SLOT WITH WEDGE", common(23),
     {{"m.yoke_diam", "DO", "[mm]"}, {"m.inside_diam", "DI", "[mm]"},
      {"m.slot_height", "H", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"},
      {"m.slot_r2", "R2", "[mm]"}, {"m.slot_dk", "DK", "[mm]"}, {"m.wedge_b1", "B1", "[mm]"},
      {"m.slot_bs", "BS", "[mm]"}, {"m.slot_bn", "BN", "[mm]"}, {"m.num_layer"}, {"m.nodedist"},
      {"m.airgap"}},
     {"--", "--"}, {}},
    {"STATOR_5", 14, "  Pole with arc and line STATOR 5", common(23),
     {{"m.rexter", "RE", "[mm]"}, {"m.router", "RA", "[mm]"}, {"m.rback", "RP", "[mm]"},
      {"m.rinner", "RI", "[mm]"}, {"m.eccentr1", "E1", "[mm]"}, {"m.rpol1", "R1", "[mm]"},
      {"m.rpolend", "R0", "[mm]"}, {"m.widthpol", "B1", "[mm]"}, {"m.width", "B2", "[mm]"},
      {"m.angle"}, {"m.eccentr2", "E2", "[mm]"}, {"m.rpol2", "R2", "[mm]"}, {"m.nodedist"},
      {"m.airgap"}},
     {"--"}, {}},
    {"STATOR_6_MAGN", 15, "  Permanent Magnet Pole STATOR_6_M", common(23),
     {{"m.magn_r1", "R1", "[mm]"}, {"m.eccentr", "E1", "[mm]"}, {"m.magn_a2"},
      {"m.magn_r2", "R2", "[mm]"}, {"m.magn_r3", "R3", "[mm]"}, {"m.magn_a3"},
      {"m.magn_b1", "B1", "[mm]"}, {"m.magn_h1", "H1", "[mm]"}, {"m.magn_h2", "H2", "[mm]"},
      {"m.yoke_rp", "Rp", "[mm]"}, {"m.magn_a4"}, {"m.magn_r4", "R4", "[mm]"},
      {"m.yoke_height", "D", "[mm]"}, {"m.yoke_b2", "B2", "[mm]"}, {"m.airgap", "Gap", "[mm]"}},
     {}, {}},
    {"STATOR_SR", 8, "  GENERALISED SR-STATOR", common(23),
     {{"m.inside_rad"}, {"m.slot_bottom_r"}, {"m.yoke_rad"}, {"m.tooth_bes"}, {"m.slot_tps"},
      {"m.tip_rad"}, {"m.airgap"}, {"m.nodedist"}},
     {"", "Optimal Airgap-mesh for force:", "Input Air gap value in Stator-SR", "or Rotor_SR",
      "--", "--", "--"}, {}},
    {"STATOR_KS1", 15, "  STATOR SLOT KS-DEFINITION 1", common(23),
     {{"m.yoke_diam", "DO", "[mm]"}, {"m.inside_diam", "DI", "[mm]"}, {"m.slot_angle"},
      {"m.slot_height", "H", "[mm]"}, {"m.slot_topwidth", "B", "[mm]"}, {"m.slot_bk", "BK", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"},
      {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"}, {"m.nodedist"}, {"m.tooth_width"},
      {"m.middle_line"}, {"m.airgap"}},
     {}, {}},
    {"STATOR_7", 15, "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT", common(28),
     {{"m.yoke_diam", "D", "[mm]"}, {"m.gap_diam", "DR", "[mm]"}, {"m.slot_height", "H", "[mm]"},
      {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"}, {"m.slot_h3", "H3", "[mm]"},
      {"m.slot_h4", "H4", "[mm]"}, {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.tooth_width", "B1", "[mm]"},
      {"m.tooth_width2", "B2", "[mm]"}, {"m.tip_width", "B3", "[mm]"}, {"m.nodedist"},
      {"m.airgap"}},
     {}, {}},
    {"QB_RT_extern", 9, "       QB Rotor", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}},
     {"--", "--", "--", "--", "--", "--"}, {}},
    {"PM_DM", 10, "       Rotor embedded PM_DM", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {"--", "--", "--", "--", "--"}, {}},
    {"ROTOR_2", 11, " ROTOR OF SYN- or DC-MACHINES", common(23),
     {{"m.rotor_rad", "RA", "[mm]"}, {"m.inside_rad", "RI", "[mm]"}, {"m.slot_t1", "T1", "[mm]"},
      {"m.slot_t2", "T2", "[mm]"}, {"m.slot_t3", "T3", "[mm]"}, {"m.slot_depth", "HS", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.corner_width", "KW", "[mm]"}, {"m.nodedist"},
      {"m.airgap"}, {"m.num_layer"}},
     {"--", "--", "--", "--"}, {}},
    {"Rotor_FC", 15, "  Rotor with magnets; Flux-con  FC", common(23),
     {{"m.yoke_rad"}, {"m.yoke_height"}, {"m.rotor_rad"}, {"m.iron_h1"}, {"m.iron_h2"},
      {"m.iron_h3"}, {"m.iron_b"}, {"m.magn_width"}, {"m.magn_height"}, {"m.iron_bfe"},
      {"m.iron_shape"}, {"m.iron_hp"}, {"m.magn_num"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"Rotor_FC2", 15, "  Rotor with magnets; Flux-con FC2", common(28),
     {{"m.yoke_rad", "RI", "[mm]"}, {"m.yoke_height"}, {"m.rotor_rad", "RA", "[mm]"},
      {"m.iron_h1", "H1", "[mm]"}, {"m.iron_h2"}, {"m.iron_b", "BS", "[mm]"},
      {"m.magn_width", "BM", "[mm]"}, {"m.magn_height", "HM", "[mm]"}, {"m.magn_num", "NS", ""},
      {"m.iron_bfe"}, {"m.iron_shape"}, {"m.iron_hp"}, {"m.iron_bfo"}, {"m.nodedist"},
      {"m.airgap", "AIG", "[mm]"}},
     {}, {}},
    {"Magnets_EMB", 11, "Rotor with magnets embedded:Magnets_EMB", common(24),
     {{"m.yoke_rad", "RI", "[mm]"}, {"m.rotor_rad", "RA", "[mm]"}, {"m.iron_h1", "H1", "[mm]"},
      {"m.iron_h2", "H2", "[mm]"}, {"m.iron_h3", "H3", "[mm]"}, {"m.iron_h4", "H4", "[mm]"},
      {"m.magn_width", "BM", "[mm]"}, {"m.magn_height", "HM", "[mm]"}, {"m.iron_shape"},
      {"m.nodedist"}, {"m.airgap", "", "[mm]"}},
     {"--", "--", "--", "--"}, {}},
    {"Magnets_EMB1", 13, "  Rotor with magnets embedded", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {"--", "--"}, {}},
    {"ROTOR_3", 15, "   GENERALISED ROTOR 3", kRotor3,
     {{"m.inside_diam", "DI1", "[mm]"}, {"m.inside_diam2", "DI2", "[mm]"},
      {"m.slot_height", "H", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"},
      {"m.rotor_rad", "DR", "[mm]"}, {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.b1_width", "B1", "[mm]"}, {"m.b2_width", "B2", "[mm]"},
      {"m.nodedist"}, {"m.middle_line"}, {"m.slot_only"}, {"m.airgap"}},
     {}, {}},
    {"ROTOR_4", 15, "      GENERALISED ROTOR WITH WEDGE", common(23),
     {{"m.inside_diam", "DI", "[mm]"}, {"m.slot_height", "H", "[mm]"}, {"m.slot_h1", "H1", "[mm]"},
      {"m.slot_h2", "H2", "[mm]"}, {"m.slot_h3", "H3", "[mm]"}, {"m.slot_h4", "H4", "[mm]"},
      {"m.rotor_rad", "DR", "[mm]"}, {"m.slot_r1", "R1", "[mm]"}, {"m.slot_width", "BS", "[mm]"},
      {"m.wedge_width1", "B1", "[mm]"}, {"m.wedge_width2", "B2", "[mm]"},
      {"m.wedge_width3", "B3", "[mm]"}, {"m.num_layer"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"ROTOR_KS2", 13, "  ROTOR SLOT KS-DEFINITION 2", common(17),
     {{"m.rotor_diam", "DO", "[mm]"}, {"m.inside_diam", "DI", "[mm]"}, {"m.slot_angle"},
      {"m.slot_height", "H", "[mm]"}, {"m.slot_topwidth", "B", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"},
      {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"}, {"m.middle_line"}, {"m.nodedist"},
      {"m.airgap"}},
     {"--", "--"}, {}},
    {"ROTOR_KS3", 12, "  ROTOR SLOT KS-DEFINITION 3", common(17),
     {{"m.rotor_rad", "DO", "[mm]"}, {"m.inside_diam", "DI", "[mm]"}, {"m.slot_angle"},
      {"m.slot_height", "H", "[mm]"}, {"m.slot_topwidth", "B", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.slot_h1", "H1", "[mm]"}, {"m.slot_r1", "R1", "[mm]"},
      {"m.slot_r2", "R2", "[mm]"}, {"m.middle_line"}, {"m.nodedist"}, {"m.airgap"}},
     {"--", "--", "--"}, {}},
    {"ROTOR_5", 14, "        PART WITH CIRCLES", common(23),
     {{"m.rotor_re", "RE", "[mm]"}, {"m.rotor_ae", "RA", "[mm]"}, {"m.rotor_ri", "RI", "[mm]"},
      {"m.rotor_ro", "RO", "[mm]"}, {"m.hole_angle1"}, {"m.hole_circle", "RR1", "[mm]"},
      {"m.hole_rad1", "R1", "[mm]"}, {"m.hole_angle2"}, {"m.hole_circle2", "RR2", "[mm]"},
      {"m.hole_rad2", "R2", "[mm]"}, {"m.num_layer"}, {"m.slot_ori"}, {"m.slot_b_ang"},
      {"m.nodedist"}},
     {"--"}, {}},
    {"ROTOR_SR", 11, " SR-ROTOR: RA > Rsh or RA < Rsh", kRotorSr,
     {{"m.shaftrad", "Rsh", "[mm]"}, {"m.slotradius", "Ro", "[mm]"}, {"m.rotradius", "RA", "[mm]"},
      {"m.airgap", "Gap", "[mm]"}, {"m.rotpolarc"}, {"m.rotpolta"}, {"m.topradius", "Fr", "[mm]"},
      {"m.nodedist"}, {"m.begin"}, {"m.single_side"}, {"m.linear"}},
     {"", "Linear machine: y-sh = Rsh; y-ra = RA", "Linear machine: y-ro = Ro"}, {}},
    {"ROT_HSM", 15, "GENERALISED ROTOR HYDRO_GENERATOR", common(23),
     {{"m.inside_diam", "BSH", "[mm]"}, {"m.gap_pol_shaft", "DPOL", "[mm]"},
      {"m.core_height", "HPK", "[mm]"}, {"m.pole_height", "HPO", "[mm]"},
      {"m.pole_rad", "RPS", "[mm]"}, {"m.core_width2", "BPK2", "[mm]"},
      {"m.core_width1", "BPK", "[mm]"}, {"m.pole_width_r", "BPSS", "[mm]"},
      {"m.pole_width", "BPSU", "[mm]"}, {"m.slot_width", "BDNS", "[mm]"},
      {"m.slot_height", "HDNS", "[mm]"}, {"m.damper_diam", "DD", "[mm]"},
      {"m.damper_div", "TAUD", "[mm]"}, {"m.airgap", "DELO", "[mm]"},
      {"m.rotor_diam", "DB", "[mm]"}},
     {}, {}},
    {"ROTOR_7", 15, "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT", common(28),
     {{"m.yoke_diam", "D", "[mm]"}, {"m.gap_diam", "DR", "[mm]"}, {"m.slot_height", "H", "[mm]"},
      {"m.slot_h1", "H1", "[mm]"}, {"m.slot_h2", "H2", "[mm]"}, {"m.slot_h3", "H3", "[mm]"},
      {"m.slot_h4", "H4", "[mm]"}, {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"},
      {"m.slot_width", "SW", "[mm]"}, {"m.tooth_width", "B1", "[mm]"},
      {"m.tooth_width2", "B2", "[mm]"}, {"m.tip_width", "B3", "[mm]"}, {"m.nodedist"},
      {"m.airgap"}},
     {}, {}},
    {"DB-ROTOR", 15, "Not impl double bar KS-DEFINITION", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"ROTOR_8", 15, "  ROTOR SLOT Tarvo-DEFINITION", common(24),
     {{"m.rotor_diam", "DRA", "[mm]"}, {"m.inside_diam", "DS", "[mm]"}, {"m.slot_rz"},
      {"m.slot_hz"}, {"m.slot_width", "SW", "[mm]"}, {"m.tooth_width", "BZ", "[mm]"},
      {"m.slot_r1", "R1", "[mm]"}, {"m.slot_r2", "R2", "[mm]"}, {"m.middle_line"}, {}, {},
      {"m.nodedist"}, {}, {}, {"m.airgap"}},
     {}, {}},
    {"HOLE_TEETH", 8, "  HOLE IN TEETH", common(23),
     {{"m.hole_circle"}, {"m.hole_rad1", "R1", "[mm]"}, {"m.hole_rad2", "R2", "[mm]"},
      {"m.hole_b1", "B1", "[mm]"}, {"m.hole_b2", "B2", "[mm]"}, {"m.hole_r_dist", "", "[mm]"},
      {"m.num_nodes"}, {"m.nodedist"}},
     {"--", "--", "--", "--", "--", "--", "--"}, {}},
    {"HOLE_GENERAL", 12, "  GENERALISED HOLE", common(23),
     {{"m.hole_circle"}, {"m.hole_rad1", "R1", "[mm]"}, {"m.hole_rad2", "R2", "[mm]"},
      {"m.hole_b1", "B1", "[mm]"}, {"m.hole_b2", "B2", "[mm]"}, {"m.hole_r_dist", "", "[mm]"},
      {"m.num_nodes"}, {"m.conn_line"}, {"m.conn_linepos"}, {"m.hole_first"}, {"m.hole_last"},
      {"m.nodedist"}},
     {"--", "--", "--"}, {}},
    {"HOLE_MULTI", 14, "  GENERALISED MULTI-HOLE", common(23),
     {{"m.hole_circle"}, {"m.hole_rad1", "R1", "[mm]"}, {"m.hole_rad2", "R2", "[mm]"},
      {"m.hole_b1", "B1", "[mm]"}, {"m.hole_b2", "B2", "[mm]"}, {"m.hole_r_dist", "", "[mm]"},
      {"m.num_nodes"}, {"m.conn_line"}, {"m.conn_linepos"}, {"m.num_holes"},
      {"m.hole_dist", "", "[mm]"}, {"m.hole_first"}, {"m.hole_last"}, {"m.nodedist"}},
     {"--"}, {}},
    {"MAGNET", 15, "Generalised Permanent Magnet", common(23),
     {{"m.st_diam", "Das", "[mm]"}, {"m.st_ma_height", "hms", "[mm]"},
      {"m.st_ma_width", "bms", "[mm]"}, {"m.st_d4s", "D4s", "[mm]"}, {"m.st_drs", "Drs", "[mm]"},
      {"m.st_ma_num"}, {"m.ro_ma_height", "hmr", "[mm]"}, {"m.ro_ma_width", "bmr", "[mm]"},
      {"m.ro_bmr", "D4r", "[mm]"}, {"m.ro_drr", "Drr", "[mm]"}, {"m.ro_dir", "Dir", "[mm]"},
      {"m.ro_ma_num"}, {"m.nodedist"}, {"m.airgap"}, {}},
     {}, {}},
    {"MAGNET_N", 14, "Subdivided PMs Magnets-New", common(24),
     {{"m.st_diam", "Das", "[mm]"}, {"m.st_ma_height", "hms", "[mm]"},
      {"m.st_ma_width", "bms", "[mm]"}, {"m.st_dss", "Dss", "[mm]"}, {"m.st_ma_num"}, {},
      {"m.ro_ma_height", "hmr", "[mm]"}, {"m.ro_ma_width", "bmr", "[mm]"},
      {"m.ro_drr", "Drr", "[mm]"}, {"m.ro_dir", "Dir", "[mm]"}, {"m.ro_ma_num"},
      {"m.shaft_diam", "Dis", "[mm]"}, {"m.nodedist"}, {"m.airgap"}},
     {"--"}, {}},
    {"MAGNET_SHELL", 15, "Permanent Magnet Pole simple MAGNET_SHELL", common(24),
     {{"m.magn_r1", "R1", "[mm]"}, {"m.magn_r2", "R2", "[mm]"}, {"m.magn_r4", "R4", "[mm]"},
      {"m.eccentr", "E1", "[mm]"}, {"m.magn_r3", "R3", "[mm]"}, {"m.magn_len"},
      {"m.magn_b1", "B1", "[mm]"}, {"m.magn_h1", "H1", "[mm]"}, {"m.magn_h2", "H2", "[mm]"},
      {"m.magn_rp", "Rp", "[mm]"}, {"m.magn_a4"}, {"m.magn_rem"}, {"m.yoke_height", "D", "[mm]"},
      {"m.magn_ori"}, {"m.airgap"}},
     {}, {}},
    {"Konussystem 1", 15, "  Konussystem 1", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"Mantel+Pol_R1", 15, "  Mantel+Polrohrsystem 1", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"Konussystem 2", 15, "  Konussystem 1", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"Mantel+Pol_R2", 15, "  Mantel+Polrohrsystem 1", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"Konussystem 3", 15, "  Konussystem 1", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"Mantel+Pol_R3", 15, "  Mantel+Polrohrsystem 1", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"Magnet-Sector", 15, "Magnet:Rotor:RA>RI; Stator:RA<RI", common(23),
     {{"m.magn_rad"}, {"m.yoke_rad"}, {"m.magn_height"}, {"m.magn_width"}, {"m.airgap"},
      {"m.nodedist"}, {"m.condshaft_r"}, {"m.magn_num"}, {"m.magn_perm"}, {"m.magn_l"},
      {"m.magn_ori"}, {"m.magn_type"}, {"m.magn_shape"}, {"m.br_height"}, {"m.br_width"}},
     {}, {}},
    {"ROTOR_SR_ASYN", 15, "     ASYN ROTOR NUT", common(23),
     {{"m.yoke_diam"}, {"m.inside_diam"}, {"m.slot_hs"}, {"m.wedge_width1"}, {"m.wedge_height"},
      {"m.wedge_width2"}, {"m.slot_bns"}, {"m.slot_hkr"}, {"m.slot_ho"}, {"m.slot_hcuo"},
      {"m.slot_hzw"}, {"m.slot_hcuu"}, {"m.num_layer"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    // The cage rotor: each line names what its reader takes into par at that place.
    {"ROTOR_KL_ASYN", 28, "     ASYN ROTOR KAEFIGNUT", kGerman,
     {{"m.outside_diam", "DA2", "[mm]"}, {"m.inside_diam", "DI2", "[mm]"},
      {"m.AK_bs2", "BS2", "[mm]"}, {"m.AK_hs2", "HS2", "[mm]"}, {"m.AK_b12", "B12", "[mm]"},
      {"m.AK_h22", "H22", "[mm]"}, {"m.AK_b22", "B22", "[mm]"}, {"m.AK_b32", "B32", "[mm]"},
      {"m.AK_h32", "H32", "[mm]"}, {"m.AK_b42", "B42", "[mm]"}, {"m.AK_h42", "H42", "[mm]"},
      {"m.AK_bstr52", "B'52", "[mm]"}, {"m.AK_h52", "H52", "[mm]"}, {"m.AK_b52", "B52", "[mm]"},
      {"m.AK_h62", "H62", "[mm]"}, {"m.AK_b62", "B62", "[mm]"}, {"m.AK_bstr62", "B'62", "[mm]"},
      {"m.AK_h72", "H72", "[mm]"}, {"m.nodedist"}, {"m.airgap", nullptr, "[mm]"},
      {"m.AK_kappa2"}, {"m.AK_kappa3"}, {"m.AK_kappa4"}, {"m.AK_kappa5"}, {"m.AK_kappa6"},
      {"m.AK_kappa7"}, {"m.muerKeil"}, {"m.lfedivliR"}},
     {}, {}},
    {"JOCH_WELLE", 13, "     JOCH UND WELLE", kGerman,
     {{"m.JW_typeV2"}, {"m.JW_raJ2"}, {"m.JW_riJ2", "RIJ2", "[mm]"},
      {"m.JW_raVo2", "RAVO2", "[mm]"}, {"m.JW_raVu2", "RAVU2", "[mm]"},
      {"m.JW_bVo2", "BVO2", "[mm]"}, {"m.JW_bVi2", "BVI2", "[mm]"}, {"m.JW_bVu2", "BVU2", "[mm]"},
      {"m.JW_hVo2"}, {"m.JW_hVu2"}, {"m.JW_bSWo2", "BSWO2", "[mm]"},
      {"m.JW_bSWu2", "BSWU2", "[mm]"}, {"m.JW_nodedistJW2"}},
     {"--", "--"}, {{2, 38}, {9, 38}, {10, 38}}},
    {"ROTOR_1", 11, "       ROTOR OF UNIVERSAL MOTOR", kOlder,
     {{"m.inside_rad"}, {"m.inside_rad2"}, {"m.slot_rf1"}, {"m.slot_rf2"}, {"m.tip_rh1"},
      {"m.tip_rh2"}, {"m.rotor_rad"}, {"m.slot_width"}, {"m.tooth_width"}, {"m.airgap"},
      {"m.nodedist"}},
     {"--", "--", "--", "--"}, {}},
    {"QB_ST_intern", 14, "       QB Stator", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {"--"}, {}},
    {"Magnet_ebm1", 30, "Magnet+Rotor S-Phase: Magnet_ebm1", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
      {}, {}, {}, {}, {}, {}, {}},
     {}, {}},
    {"M-Sector-Lin", 15, "Linear Magnet Sector 1 to 4", common(23),
     {{"m.l_corner_x0", "", "[mm]"}, {"m.l_corner_y0", "", "[mm]"}, {"m.magn_height", "HM", "[mm]"},
      {"m.magn_width"}, {"m.pole_width", "TP", "[mm]"}, {"m.yoke_heigth", "HJ", "[mm]"},
      {"m.magn_len", "LM", "[%]"}, {"m.magn_rem", "Br", "[T]"}, {"m.gap_ma_yoke", "", "[mm]"},
      {"m.magn_ori"}, {"m.airgap_shape"}, {"m.magn_type"}, {"m.cood_system"}, {"m.nodedist"},
      {"m.airgap"}},
     {}, {}},
    {"Magnet-VAC", 15, "Magnet Sector Type VAC neu !!", common(24),
     {{"m.rotor_rad", "RA", "[mm]"}, {"m.yoke_rad"}, {"m.magn_hm5", "HM5", "[mm]"},
      {"m.magn_width"}, {"m.magn_height"}, {"m.magn_ra1", "Ra1", "[mm]"}, {"m.magn_ra2"},
      {"m.magn_rem", "Br", "[T]"}, {"m.magn_len", "", "[%]"}, {"m.magn_ori"}, {"m.nodedist"},
      {"m.shaft_rad"}, {"m.bridge_height", "BH", "[mm]"}, {"m.bridge_width", "BW", "[mm]"},
      {"m.airgap"}},
     {}, {}},
    {"Magnet in Iron", 15, "Magnet in iron: Rotor:Ra>RI;Stator:RI>Ra", common(23),
     {{"m.magn_rad"}, {"m.yoke_rad"}, {"m.magn_height"}, {"m.magn_width"}, {"m.gap_ma_iron"},
      {"m.air_triangle"}, {"m.iron_height"}, {"m.magn_rem"}, {"m.shaft_rad"}, {"m.magn_ori"},
      {"m.iron_shape"}, {"m.bridge_height"}, {"m.bridge_width"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"Magnet Iron 2", 15, "Magnet in iron 2 : Rotor", common(23),
     {{"m.magn_rad", "RA", "[mm]"}, {"m.yoke_rad"}, {"m.magn_height", "HM", "[mm]"},
      {"m.magn_width", "BM", "[mm]"}, {"m.gap_ma_iron"}, {"m.air_triangle"},
      {"m.iron_height", "HS", "[mm]"}, {"m.gap_ma_rigth", "BR", "[mm]"},
      {"m.gap_ma_left", "BL", "[mm]"}, {"m.magn_rem", "Br", "[T]"}, {"m.shaft_rad"}, {"m.magn_ori"},
      {"m.iron_shape", "HA", "[mm]"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {{10, 40}}},
    {"Magnet Iron 3", 15, "Magnet in iron 3 : Rotor", common(23),
     {{"m.magn_rad", "RA", "[mm]"}, {"m.yoke_rad"}, {"m.magn_height", "HM", "[mm]"},
      {"m.iron_bfe", "BFE", "[mm]"}, {"m.gap_ma_iron"}, {"m.air_triangle"},
      {"m.iron_height", "HS", "[mm]"}, {"m.gap_ma_rigth", "BR", "[mm]"},
      {"m.gap_ma_left", "BL", "[mm]"}, {"m.shaft_rad"}, {"m.magn_num"}, {"m.magn_ori"},
      {"m.iron_shape", "HA", "[mm]"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"Magnet Iron 4", 15, "Magnet in iron 4 : Rotor", common(26),
     {{"m.magn_rad", "RA", "[mm]"}, {"m.yoke_rad"}, {"m.magn_height", "HM", "[mm]"},
      {"m.magn_width", "BM", "[mm]"}, {"m.magn_di_ra", "DM", "[mm]"}, {"m.gap_ma_iron"},
      {"m.iron_bfe", "BFE", "[mm]"}, {"m.air_space_h", "H_air", "[mm]"},
      {"m.corner_r", "R1", "[mm]"}, {"m.air_sp_ori"}, {"m.magn_num"}, {"m.magn_ori"},
      {"m.iron_shape", "HA", "[mm]"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"Magnet Iron 5", 15, "Magnet in iron 5 : Rotor", common(26),
     {{"m.magn_rad", "RA", "[mm]"}, {"m.yoke_rad"}, {"m.magn_height", "HM", "[mm]"},
      {"m.magn_width", "BM", "[mm]"}, {"m.magn_di_ra", "DM", "[mm]"}, {"m.gap_ma_iron"},
      {"m.iron_bfe", "BFE", "[mm]"}, {"m.air_space_h", "H_air", "[mm]"},
      {"m.corner_r", "R1", "[mm]"}, {"m.air_sp_ori"}, {"m.magn_num"},
      {"m.iron_shape", "HA", "[mm]"}, {"m.air_space_b"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"Magnet+Reluct", 15, "Rotor: Magnet + Reluctance", common(23),
     {{"m.rotor_rad", "RA", "[mm]"}, {"m.inside_rad"}, {"m.magn_height", "HM", "[mm]"},
      {"m.magn_width"}, {"m.magn_dm", "DM", "[mm]"}, {"m.magn_dm1", "DM1", "[mm]"},
      {"m.gap_ma_iron", "DE_M", "[mm]"}, {"m.iron_height", "H1", "[mm]"},
      {"m.corner_rad", "R1", "[mm]"}, {"m.circle_num", "NC", ""}, {"m.slot_num"},
      {"m.magn_num", "NM", ""}, {"m.iron_shape"}, {"m.nodedist"}, {"m.airgap"}},
     {}, {}},
    {"Magnet Iron V", 15, "Magnet in iron V-shape Rotor/Stator", common(23),
     {{"m.rotor_rad", "", "[mm]"}, {"m.yoke_rad"}, {"m.magn_height", "HM", "[mm]"},
      {"m.magn_width", "BM", "[mm]"}, {"m.magn_angle", "ALPHA", "[Grad]"},
      {"m.iron_hs", "HS", "[mm]"}, {"m.iron_height", "BR", "[mm]"}, {"m.gap_ma_iron"},
      {"m.air_triangle"}, {"m.iron_shape"}, {"m.magn_num", "NM", ""}, {"m.magn_rem", "Br", "[T]"},
      {"m.nodedist"}, {"m.shaft_rad"}, {"m.airgap"}},
     {}, {}},
    {"Magnet_BG", 15, " Magnet BG-shape", common(23),
     {{"m.iron_da", "DA", "[mm]"}, {"m.iron_di", "DI", "[mm]"}, {"m.iron_db", "DB", "[mm]"},
      {"m.iron_ma_angle", "AP", "[Grad]"}, {"m.hole_diam", "DR", "[mm]"},
      {"m.hole_angle", "AH", "[Grad]"}, {"m.hole_circle", "DK", "[mm]"},
      {"m.magn_height", "HM", "[mm]"}, {"m.magn_width", "BM", "[mm]"},
      {"m.magn_dbm", "DBM", "[mm]"}, {"m.magn_rad", "RM", "[mm]"}, {"m.magn_displ", "DYM", "[mm]"},
      {"m.magn_len", "", "[%]"}, {"m.magn_rmc", "RM_C", "[mm]"},
      {"m.magn_ori_ang", "AM", "[Grad]"}},
     {}, {}},
    {"K3_63", 13, "Eingabe Statorpol K3 MG 63", common(23),
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
     {"--", "--"}, {}},
};

// Label fields (columns 1 to 38) as printed.
struct PrintedText {
  // Entry name to ask for. Rows of the same entry follow each other for reading only; each row
  // asks again, so their order has no effect.
  const char* name;
  // Line number counted from 1, as on the mask. The fixture's line() turns it into an index.
  int k;
  // Expected text without trailing blanks. The label test trims the blanks from the answer, and
  // the whole-line test pads this text instead, so the inner spacing is compared exactly in both.
  const char* text;
};
// Covers the labels that the symbol and unit columns cannot describe, such as choices and limits
// written as text. The variable behind the label is left to the first test. Rows belong here if
// the entry's variable starts at 39 or later; with an earlier column, the 38 characters taken by
// the test would include the start of the variable.
const PrintedText kLabelFields[] = {
    {"STATOR_1", 10, "Mesh height (2/3 airgap)         [mm]"},
    {"STATOR_KW", 11, "Rel. node distance in iron > 0.5"},
    {"STATOR_KW", 12, "Mesh height (2/3 airgap)         [mm]"},
    {"STATOR_KW", 13, "Slot closing // air gap = 1 else 0"},
    {"STATOR_2", 9, "Rel. node distance in iron > 0.5"},
    {"STATOR_2", 10, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"STATOR_flswi", 1, "Inner radius RI<RA stator        [mm]"},
    {"STATOR_flswi", 2, "Outer radius RA<RI rotor         [mm]"},
    {"STATOR_flswi", 8, "Winding shape: 1: parallel; 0: Vshape"},
    {"STATOR_flswi", 9, "Rel. node distance in iron > 0.5"},
    {"STATOR_flswi", 10, "Mesh height (2/3 airgap)         [mm]"},
    {"STATOR_flswi", 11, "Single: SI = 0; Two side: SI > 0"},
    {"STATOR_flswi", 12, "Linear machine: pol distance > 0 [mm]"},
    {"Linmot 4", 1, "Armature length LA: r/z: =1      [mm]"},
    {"Linmot 4", 12, "Magnet pole width:           TP  [mm]"},
    {"Linmot 4", 13, "Magnet width: > 0: [%]; < 0: BM  [mm]"},
    {"Linmot 4", 16, "Magnet Fill factor r/z           [%]"},
    {"Linmot 4", 17, "Rel. node distance in iron > 0.5"},
    {"Linmot 4", 18, "Centerline: no: 0; vertical: 1"},
    {"STATOR_BG", 6, "Slot width SW; SW<0groove in slot[mm]"},
    {"STATOR_BG", 10, "Centerline: no: 0; vertic: 1; horiz:2"},
    {"STATOR_BG", 11, "Rel. node distance in iron > 0.5"},
    {"STATOR_BG", 12, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"STATOR_BG", 13, "Radius tooth RZ:>0 outside;<0:ins[mm]"},
    {"STATOR3_Linear", 1, "Left lower Corner     XO (ZO)    [mm]"},
    {"STATOR3_Linear", 2, "Left lower corner     YO (Ro)    [mm]"},
    {"STATOR3_Linear", 6, "Slot o-width SW <0 groove in slot[mm]"},
    {"STATOR3_Linear", 10, "Stator width(slot+tooth width) BZ[mm]"},
    {"STATOR3_Linear", 12, "Rel. node distance in iron > 0.5"},
    {"STATOR3_Linear", 13, "Coordinate System x/y (1) or r/z (2)"},
    {"STATOR3_Linear", 14, "Mesh height (2/3 airgap)         [mm]"},
    {"STATOR3_Linear", 15, "Centerline: no: 0; vertical: 1"},
    {"STATOR_4", 13, ">0:No Wdg.Layers horiz <0:vertical"},
    {"STATOR_4", 14, "Rel.nod-dist > 0 begin tooth;< 0 slot"},
    {"STATOR_4", 15, "Airgap 2/3 height:>0; <0:no ndchn[mm]"},
    {"STATOR_KS2", 3, "Angle                 ALPHA    [degr]"},
    {"STATOR_KS2", 11, "Centerline: no: 0; vertic: 1; horiz:2"},
    {"STATOR_KS2", 12, "Typ of top of slot: line = 1; arc = 0"},
    {"STATOR_KS2", 13, "Rel. node distance in iron > 0.5"},
    {"STATOR_KS2", 14, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"STATOR_KS3", 3, "Angle                 ALPHA    [degr]"},
    {"STATOR_KS3", 10, "Centerline: no: 0; vertic: 1; horiz:2"},
    {"STATOR_KS3", 11, "Typ of top of slot: line = 1; arc = 0"},
    {"STATOR_KS3", 12, "Rel. node distance in iron > 0.5"},
    {"STATOR_KS3", 13, "Mesh height (2/3 airgap)         [mm]"},
    {"Stator_OFRUN", 12, "Rel. node distance in iron > 0.5"},
    {"Stator_OFRUN", 13, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"STATOR_5", 10, "Angle Windings        A3       [Grad]"},
    {"STATOR_5", 13, "Rel. node distance in iron > 0.5"},
    {"STATOR_5", 14, "Mesh height (2/3 airgap)         [mm]"},
    {"STATOR_6_MAGN", 3, "Angle of R2           A2       [Grad]"},
    {"STATOR_6_MAGN", 6, "Angle  Pole-end       A3       [Grad]"},
    {"STATOR_6_MAGN", 11, "Angle of R4           A4       [Grad]"},
    {"STATOR_SR", 1, "Inner radius stator  RI  [mm]  ="},
    {"STATOR_SR", 2, "Slot bottom radius   R2  [mm]  ="},
    {"STATOR_SR", 3, "Stator outer radius  R3  [mm]  ="},
    {"STATOR_SR", 4, "Stator pol arc       BeS [Deg] ="},
    {"STATOR_SR", 5, "Stator pol taper     TpS [Deg] ="},
    {"STATOR_SR", 6, "Top radius           Fr  [mm]  ="},
    {"STATOR_SR", 7, "Air gap              Gap [mm]  ="},
    {"STATOR_SR", 8, "Rel. Node distance  > 0.5"},
    {"STATOR_KS1", 3, "Angle                 ALPHA    [degr]"},
    {"STATOR_KS1", 12, "Rel. node distance in iron > 0.5"},
    {"STATOR_KS1", 13, "Tooth width           B1 [facult][mm]"},
    {"STATOR_KS1", 14, "Centerline: no: 0; vertic: 1; horiz:2"},
    {"STATOR_KS1", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"STATOR_7", 14, "Rel. node distance in iron > 0.5"},
    {"STATOR_7", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"ROTOR_2", 9, "Rel. node distance in iron > 0.5"},
    {"ROTOR_2", 10, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"ROTOR_2", 11, "Number of winding layers"},
    {"Rotor_FC2", 2, "Inner yoke height:  >= 0   HJ    [mm]"},
    {"Rotor_FC2", 5, "Bridge width:       >= 0   H2    [mm]"},
    {"Rotor_FC2", 10, "Bottom width  BFE   >= 0   BFE   [mm]"},
    {"Rotor_FC2", 11, "Radius airgap (>RAI:cos)   RAI   [mm]"},
    {"Rotor_FC2", 12, "Iron top height:    >= 0   HP    [mm]"},
    {"Rotor_FC2", 13, "Iron top width:     >= 0   BFO   [mm]"},
    {"Rotor_FC2", 14, "Rel. node distance > 0.5   COF"},
    {"Magnets_EMB", 9, "Radius Airgap RAI (>RA:cos)      [mm]"},
    {"Magnets_EMB", 10, "Rel. node distance in iron > 0.5"},
    {"ROTOR_3", 12, "Rel. node distance in iron > 0.5"},
    {"ROTOR_3", 13, "Slot center line: Yes=1.0; No=0.0"},
    {"ROTOR_3", 14, "Generate Slot only: 0; all: 1.0"},
    {"ROTOR_3", 15, "Mesh height (2/3 airgap)       [mm]"},
    {"ROTOR_4", 14, "Rel. node distance in iron > 0.5"},
    {"ROTOR_4", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"ROTOR_KS2", 3, "Angle           ALPHA          [degr]"},
    {"ROTOR_KS2", 11, "Centerline: no: 0; vertic: 1; horiz:2"},
    {"ROTOR_KS2", 12, "Rel. node distance in iron > 0.5"},
    {"ROTOR_KS2", 13, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"ROTOR_KS3", 3, "Angle           ALPHA          [degr]"},
    {"ROTOR_KS3", 10, "Centerline: no: 0; vertic: 1; horiz:2"},
    {"ROTOR_KS3", 11, "Rel. node distance in iron > 0.5"},
    {"ROTOR_KS3", 12, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"ROTOR_5", 5, "Angle                 A1       [Grad]"},
    {"ROTOR_5", 8, "Angle                 A2       [Grad]"},
    {"ROTOR_5", 12, "Slot 0 = parallel / 1 = radial"},
    {"ROTOR_5", 13, "Width B or Angle A0 [mm/Grad]"},
    {"ROTOR_5", 14, "Rel. node distance in iron > 0.5"},
    {"ROTOR_SR", 2, "Slot bottom radius Ro    [mm]"},
    {"ROTOR_SR", 5, "Rotor pol arc      BeR   [%]"},
    {"ROTOR_SR", 6, "Rotor  pol taper   TpR   [Deg]"},
    {"ROTOR_SR", 8, "Rel. Node distance  > 0.5"},
    {"ROTOR_SR", 9, "Begin tooth: 0; slot: 1"},
    {"ROTOR_SR", 10, "Single side: 0; double side  1"},
    {"ROTOR_SR", 11, "Linear machine: pol distance > 0 [mm]"},
    {"ROTOR_7", 14, "Rel. node distance in iron > 0.5"},
    {"ROTOR_7", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"ROTOR_8", 3, "Dist. 0;0-Tooth Ground RZ        [mm]"},
    {"ROTOR_8", 4, "Dist. 0;0-Tooth Head   HZ        [mm]"},
    {"ROTOR_8", 9, "Layers: 0;vert:1;horiz:2;vert+horiz:3"},
    {"ROTOR_8", 12, "Rel. node distance in iron > 0.5"},
    {"ROTOR_8", 15, "Airgap 2/3 height:>0:3; <0:4 rows[mm]"},
    {"HOLE_TEETH", 1, "Radius 0;0 - R1-center           [mm]"},
    {"HOLE_TEETH", 8, "Rel. Node distance  > 0.5"},
    {"HOLE_GENERAL", 1, "Radius 0;0 - R1-center           [mm]"},
    {"HOLE_GENERAL", 8, "Generate connecting line (no = 0)"},
    {"HOLE_GENERAL", 9, "Connecting line:down = 0; up = 1"},
    {"HOLE_GENERAL", 10, "First hole: full = 0; half = 1"},
    {"HOLE_GENERAL", 11, "Last hole:  full = 0; half = 1"},
    {"HOLE_GENERAL", 12, "Rel. Node distance  > 0.5"},
    {"HOLE_MULTI", 1, "Radius 0;0 - R1-center           [mm]"},
    {"HOLE_MULTI", 8, "Generate connecting line (no = 0)"},
    {"HOLE_MULTI", 9, "Connecting line:down = 0; up = 1"},
    {"HOLE_MULTI", 10, "Number of holes/section >= 1"},
    {"HOLE_MULTI", 12, "First hole: full = 0; half = 1"},
    {"HOLE_MULTI", 13, "Last hole:  full = 0; half = 1"},
    {"HOLE_MULTI", 14, "Rel. Node distance  > 0.5"},
    {"MAGNET", 13, "Rel.node-ch. dens. airgap (<4)"},
    {"MAGNET", 14, "Mesh height (2/3 airgap)         [mm]"},
    {"MAGNET_N", 13, "Rel. node distance in iron > 0.5"},
    {"MAGNET_N", 14, "Mesh height (2/3 airgap)         [mm]"},
    {"MAGNET_SHELL", 6, "Magnet Length                     [%]"},
    {"MAGNET_SHELL", 11, "Angle of R4            A4      [Grad]"},
    {"MAGNET_SHELL", 12, "Remanence              Br         [T]"},
    {"MAGNET_SHELL", 14, "Orientation: par:1; Pol:2; cos:3"},
    {"MAGNET_SHELL", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"M-Sector-Lin", 4, "Magnet width BM: >0:[%]; <0:     [mm]"},
    {"M-Sector-Lin", 10, "Orient: parallel = 0; halbach = 1"},
    {"M-Sector-Lin", 11, "D-Airgap:=0:const;>0:D-Airgap/cos x"},
    {"M-Sector-Lin", 12, "Surface Magnet: 1; Flux concentr: 2"},
    {"M-Sector-Lin", 13, "Coordinate System x/y (1) or r/z (2)"},
    {"M-Sector-Lin", 14, "Rel.node-ch. dens. airgap (<4)"},
    {"M-Sector-Lin", 15, "Airgap 2/3 height:>0; <0:no ndchn[mm]"},
    {"Magnet-VAC", 2, "Radius RI<RA:Rotor;RI>RA:Stator  [mm]"},
    {"Magnet-VAC", 4, "Magnet width BM: >0:[%];<0:      [mm]"},
    {"Magnet-VAC", 5, "Ma-height    HM (= 0 no gap)     [mm]"},
    {"Magnet-VAC", 7, "Radius Ra2  (Ra2=0: Ra2=RA-HM5)  [mm]"},
    {"Magnet-VAC", 10, "Orientation:1:para;2:Polar;3:halbach"},
    {"Magnet-VAC", 11, "Rel. node distance in iron > 0.5"},
    {"Magnet-VAC", 12, "Conducting Shaft Radius < RI     [mm]"},
    {"Magnet-VAC", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"Magnet in Iron", 1, "Radius              RA           [mm]"},
    {"Magnet in Iron", 2, "Radius RI<RA:Rotor;>RA:Stator    [mm]"},
    {"Magnet in Iron", 3, "Magnet height       HM           [mm]"},
    {"Magnet in Iron", 4, "Magnet width        BM           [mm]"},
    {"Magnet in Iron", 5, "Gap magnet-iron     DE_FEM > 0.1 [mm]"},
    {"Magnet in Iron", 6, "Air triangle        BS > 0"},
    {"Magnet in Iron", 7, "Iron height         HS           [mm]"},
    {"Magnet in Iron", 8, "Remanence           Br            [T]"},
    {"Magnet in Iron", 9, "Conducting Shaft Radius < RI     [mm]"},
    {"Magnet in Iron", 10, "Orientation:1:para;2:Polar;3:halbach"},
    {"Magnet in Iron", 11, "Airgap shape        HA           [mm]"},
    {"Magnet in Iron", 12, "Bridge height       BH           [mm]"},
    {"Magnet in Iron", 13, "Bridge width        BW           [mm]"},
    {"Magnet in Iron", 14, "Rel. node distance in iron > 0.5"},
    {"Magnet in Iron", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"Magnet Iron 2", 2, "Radius                RI < RA    [mm]"},
    {"Magnet Iron 2", 5, "Gap magnet-iron DE_FEM > 0.1     [mm]"},
    {"Magnet Iron 2", 6, "Air triangle          BS > 0"},
    {"Magnet Iron 2", 11, "Conducting Shaft Radius < RI     [mm]"},
    {"Magnet Iron 2", 12, "Orientation:1:para;2:Polar;3:halbach"},
    {"Magnet Iron 2", 14, "Rel. Node distance > 0.2"},
    {"Magnet Iron 2", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"Magnet Iron 3", 2, "Radius                RI < RA    [mm]"},
    {"Magnet Iron 3", 5, "Gap magnet-iron DE_FEM > 0.1     [mm]"},
    {"Magnet Iron 3", 6, "Air triangle          BS > 0"},
    {"Magnet Iron 3", 10, "Conducting Shaft Radius < RI     [mm]"},
    {"Magnet Iron 3", 11, "Number of Magnets: 1 or 2"},
    {"Magnet Iron 3", 12, "Orientation:1:para;2:Polar;3:halbach"},
    {"Magnet Iron 3", 14, "Rel. Node distance > 0.2"},
    {"Magnet Iron 3", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"Magnet Iron 4", 2, "Radius  < RA             RI      [mm]"},
    {"Magnet Iron 4", 6, "Gap magnet-iron > 0.1    DE_M    [mm]"},
    {"Magnet Iron 4", 10, "Air space orient: 0 lin; 1 par RA"},
    {"Magnet Iron 4", 11, "Number of Magnets: 1 or 2"},
    {"Magnet Iron 4", 12, "Orientation:1:para;2:Polar;3:halbach"},
    {"Magnet Iron 4", 14, "Rel. Node distance > 0.2"},
    {"Magnet Iron 4", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"Magnet Iron 5", 2, "Radius < RA              RI      [mm]"},
    {"Magnet Iron 5", 6, "Gap magnet-iron > 0.1    DE_M    [mm]"},
    {"Magnet Iron 5", 10, "Air space orient: 0 lin; 1 par RA"},
    {"Magnet Iron 5", 11, "Number of Magnets: 1 or 2"},
    {"Magnet Iron 5", 13, "Air pocket width:        B_air   [mm]"},
    {"Magnet Iron 5", 14, "Rel. Node distance > 0.2"},
    {"Magnet Iron 5", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"Magnet+Reluct", 2, "Inner Radius; <0:holes uneven RI [mm]"},
    {"Magnet+Reluct", 4, "Inner Magnet width;< 0 #      BM [mm]"},
    {"Magnet+Reluct", 11, "Number of Slots per Pole NS < NC/2"},
    {"Magnet+Reluct", 13, "Airgap shape radius HA:<= RA     [mm]"},
    {"Magnet+Reluct", 14, "Rel. Node distance > 0.2"},
    {"Magnet+Reluct", 15, "Mesh height (2/3 airgap)         [mm]"},
    {"Magnet Iron V", 2, "Rad. RI<RA:Rotor;RI>RA:Stator    [mm]"},
    {"Magnet Iron V", 8, "Gap magnet-iron DE_FEM > 0.1     [mm]"},
    {"Magnet Iron V", 9, "Triangles: Air: BS>0; Iron: BS=0"},
    {"Magnet Iron V", 10, "Airgap shape radius HA:<= RA     [mm]"},
    {"Magnet Iron V", 13, "Rel. Node distance > 0.2"},
    {"Magnet Iron V", 14, "Conducting Shaft Radius < RI     [mm]"},
    {"Magnet Iron V", 15, "Mesh height (2/3 airgap)         [mm]"},
};

// Whole lines as printed (the entries given in full, fillers, value-entry and German lines).
const PrintedText kWholeLines[] = {
    {"STATOR_3", 1, "Outer diameter yoke   DAS        [mm] m.yoke_diam"},
    {"STATOR_3", 2, "Inner diameter        DIS        [mm] m.inside_diam"},
    {"STATOR_3", 3, "Total slot height     HSL        [mm] m.slot_height"},
    {"STATOR_3", 4, "Slot opening height   H1S        [mm] m.slot_h1"},
    {"STATOR_3", 5, "Slot head height      H2S        [mm] m.slot_h2"},
    {"STATOR_3", 6, "Slot width SWI;< 0 groove in Slot[mm] m.slot_width"},
    {"STATOR_3", 7, "Upper Radius          R1S        [mm] m.slot_r1"},
    {"STATOR_3", 8, "Lower Radius          R2S        [mm] m.slot_r2"},
    {"STATOR_3", 9, "Distance middlepoints B1S        [mm] m.wedge_width1"},
    {"STATOR_3", 10, "Distance middlepoints B2S        [mm] m.wedge_width2"},
    {"STATOR_3", 11, "Rel.nod-dist > 0 begin tooth;< 0 slot m.nodedist"},
    {"STATOR_3", 12, "Layers: 0;vert:1;horiz:2;vert+horiz:3 m.middle_line"},
    {"STATOR_3", 13, "Tooth width TW (replaces B1; B2) [mm] m.tooth_width"},
    {"STATOR_3", 14, "Top of slot: corner=2; line=1; arc=0  m.slot_top_sh"},
    {"STATOR_3", 15, "Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap"},
    {"QB_RT_extern", 1, "Inner radius  RI         [mm]  ="},
    {"QB_RT_extern", 2, "Outer radius  RA         [mm]  ="},
    {"QB_RT_extern", 3, "Rt_Can radius  RR        [mm]  ="},
    {"QB_RT_extern", 4, "Neutral Zone  NZ         [mm]  ="},
    {"QB_RT_extern", 5, "PM_edge       Med        [mm]  ="},
    {"QB_RT_extern", 6, "Magnet Angle  Beta_RI [dgree]  ="},
    {"QB_RT_extern", 7, "Mesh height (2/3 airgap) [mm]  ="},
    {"QB_RT_extern", 8, "Remanence Br             [T]   ="},
    {"QB_RT_extern", 9, "Rel. Permeabiliy muer          ="},
    {"PM_DM", 1, "Inner radius  Ri         [mm]  ="},
    {"PM_DM", 2, "Outer radius  RA         [mm]  ="},
    {"PM_DM", 3, "Head  Steg    H1         [mm]  ="},
    {"PM_DM", 4, "Magnet width  BM         [mm]  ="},
    {"PM_DM", 5, "Slot width    BN         [mm]  ="},
    {"PM_DM", 6, "Magnet height H2         [mm]  ="},
    {"PM_DM", 7, "Corner Radius Ro         [mm]  ="},
    {"PM_DM", 8, "Shaft radius   Rw        [mm]  ="},
    {"PM_DM", 9, "Rel. node distance in iron: >0.5"},
    {"PM_DM", 10, "Mesh height (2/3 airgap) [mm]  ="},
    {"Rotor_FC", 1, "Inner radius          RI         [mm] m.yoke_rad"},
    {"Rotor_FC", 2, "Inner Yoke height     HJ         [mm] m.yoke_height"},
    {"Rotor_FC", 3, "Outer radius          RA         [mm] m.rotor_rad"},
    {"Rotor_FC", 4, "Slot depth            H1         [mm] m.iron_h1"},
    {"Rotor_FC", 5, "Slot depth            H2         [mm] m.iron_h2"},
    {"Rotor_FC", 6, "Slot depth            H3         [mm] m.iron_h3"},
    {"Rotor_FC", 7, "Slot WIDTH            B          [mm] m.iron_b"},
    {"Rotor_FC", 8, "Magnet width          BM         [mm] m.magn_width"},
    {"Rotor_FC", 9, "Magnet height         HM         [mm] m.magn_height"},
    {"Rotor_FC", 10, "Bottom width          BFE        [mm] m.iron_bfe"},
    {"Rotor_FC", 11, "Radius Airgap RAI (>RA:cos)      [mm] m.iron_shape"},
    {"Rotor_FC", 12, "Iron top height       HP         [mm] m.iron_hp"},
    {"Rotor_FC", 13, "Number of Magnets                     m.magn_num"},
    {"Rotor_FC", 14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {"Rotor_FC", 15, "2/3 Airgap                       [mm] m.airgap"},
    {"MAGNET", 1, "Stator outer diameter Das        [mm] m.st_diam"},
    {"MAGNET", 2, "Stator magnet height  hms        [mm] m.st_ma_height"},
    {"MAGNET", 3, "Stator magnet width   bms        [mm] m.st_ma_width"},
    {"MAGNET", 4, "Stator iron diameter  D4s        [mm] m.st_d4s"},
    {"MAGNET", 5, "Stator inner diameter Drs        [mm] m.st_drs"},
    {"MAGNET", 6, "Number of magnets per stator pole     m.st_ma_num"},
    {"MAGNET", 7, "Rotor magnet height   hmr        [mm] m.ro_ma_height"},
    {"MAGNET", 8, "Rotor magnet width    bmr        [mm] m.ro_ma_width"},
    {"MAGNET", 9, "Rotor iron diameter   D4r        [mm] m.ro_bmr"},
    {"MAGNET", 10, "Rotor airgap diameter Drr        [mm] m.ro_drr"},
    {"MAGNET", 11, "Rotor inner diameter  Dir        [mm] m.ro_dir"},
    {"MAGNET", 12, "Number of magnets per rotor pole      m.ro_ma_num"},
    {"MAGNET", 13, "Rel.node-ch. dens. airgap (<4)        m.nodedist"},
    {"MAGNET", 14, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {"MAGNET", 15, "--"},
    {"Magnets_EMB1", 1, "Inner radius yoke Y RI [mm]  ="},
    {"Magnets_EMB1", 2, "Outer radius  RA         [mm]  ="},
    {"Magnets_EMB1", 3, "airgap depth  H1         [mm]  ="},
    {"Magnets_EMB1", 4, "iron  height  H2         [mm]  ="},
    {"Magnets_EMB1", 5, "iron  width top H3       [mm]  ="},
    {"Magnets_EMB1", 6, "iron  width bot H4       [mm]  ="},
    {"Magnets_EMB1", 7, "Magnet M width BM        [mm]  ="},
    {"Magnets_EMB1", 8, "Magnet M height HM       [mm]  ="},
    {"Magnets_EMB1", 9, "Radius Airgap RAI (>RA:cos)[mm]="},
    {"Magnets_EMB1", 10, "Rel. node distance in iron > 0.5"},
    {"Magnets_EMB1", 11, "airgap                   [mm]  ="},
    {"Magnets_EMB1", 12, "width  path between M & Y[mm]  ="},
    {"Magnets_EMB1", 13, "height of air betwe M & Y[mm]  ="},
    {"DB-ROTOR", 1, "Outer diameter  Do       [mm]  ="},
    {"DB-ROTOR", 2, "Inner Diameter  Di       [mm]  ="},
    {"DB-ROTOR", 3, "Angle           ALPHA  [degr]  ="},
    {"DB-ROTOR", 4, "Total height    h        [mm]  ="},
    {"DB-ROTOR", 5, "Slot width top  b        [mm]  ="},
    {"DB-ROTOR", 6, "Slot width top  bk       [mm]  ="},
    {"DB-ROTOR", 7, "Slot width      Sw       [mm]  ="},
    {"DB-ROTOR", 8, "Distance        H1       [mm]  ="},
    {"DB-ROTOR", 9, "Distance        H2       [mm]  ="},
    {"DB-ROTOR", 10, "Radius          R1       [mm]  ="},
    {"DB-ROTOR", 11, "Radius          R2       [mm]  ="},
    {"DB-ROTOR", 12, "Rel. node distance in iron> 0.5"},
    {"DB-ROTOR", 13, "--"},
    {"DB-ROTOR", 14, "--"},
    {"DB-ROTOR", 15, "Mesh height (2/3 airgap) [mm]  ="},
    {"ROTOR_8", 10, "---------------------------------"},
    {"ROTOR_8", 11, "---------------------------------"},
    {"ROTOR_8", 13, "---------------------------------"},
    {"ROTOR_8", 14, "---------------------------------"},
    {"MAGNET", 15, "--"},
    {"MAGNET_N", 1, "Stator outer diameter  Das       [mm] m.st_diam"},
    {"MAGNET_N", 4, "Stator airgap diameter Dss       [mm] m.st_dss"},
    {"MAGNET_N", 5, "Number of magnets per stator pole     m.st_ma_num"},
    {"MAGNET_N", 6, ""},
    {"MAGNET_N", 9, "Rotor airgap diameter  Drr       [mm] m.ro_drr"},
    {"MAGNET_N", 11, "Number of magnets per rotor pole      m.ro_ma_num"},
    {"MAGNET_N", 12, "Rotor shaft diameter   Dis       [mm] m.shaft_diam"},
    {"Magnet-VAC", 1, "Radius                 RA        [mm] m.rotor_rad"},
    {"Magnet-VAC", 3, "Magnet height          HM5       [mm] m.magn_hm5"},
    {"Magnet-VAC", 6, "Radius                 Ra1       [mm] m.magn_ra1"},
    {"Magnet-VAC", 8, "Remanence              Br         [T] m.magn_rem"},
    {"Magnet-VAC", 9, "Magnet Length                     [%] m.magn_len"},
    {"Magnet-VAC", 13, "Bridge height          BH        [mm] m.bridge_height"},
    {"Magnet-VAC", 14, "Bridge width           BW        [mm] m.bridge_width"},
    {"Konussystem 1", 1, "Kernbohrungsradius       [mm]  ="},
    {"Konussystem 1", 2, "Kerngrundlaenge          [mm]  ="},
    {"Konussystem 1", 3, "Kerngrundradius          [mm]  ="},
    {"Konussystem 1", 4, "Kerntiefe                [mm]  ="},
    {"Konussystem 1", 5, "Kernrand                 [mm]  ="},
    {"Konussystem 1", 6, "Kernwinkel              [Grad] ="},
    {"Konussystem 1", 7, "Kernaussenradius         [mm]  ="},
    {"Konussystem 1", 8, "Mantellage               [mm]  ="},
    {"Konussystem 1", 9, "Mantelhoehe oben         [mm]  ="},
    {"Konussystem 1", 10, "Radius_AB vorne          [mm]  ="},
    {"Konussystem 1", 11, "Tiefe_AB vorne           [mm]  ="},
    {"Konussystem 1", 12, "Radius_AB hinten         [mm]  ="},
    {"Konussystem 1", 13, "Tiefe_AB hinten          [mm]  ="},
    {"Konussystem 1", 14, "Ankerradius              [mm]  ="},
    {"Konussystem 1", 15, "Ankerlaenge              [mm]  ="},
    {"Mantel+Pol_R1", 1, "Lage Polrohrspitze       [mm]  ="},
    {"Mantel+Pol_R1", 2, "Polrohrlaenge   [mm]  ="},
    {"Mantel+Pol_R1", 3, "Mantellaenge             [mm]  ="},
    {"Mantel+Pol_R1", 4, "Mantelhoehe unten       [mm]  ="},
    {"Mantel+Pol_R1", 5, "Polrohrdicke             [mm]  ="},
    {"Mantel+Pol_R1", 6, "Winkel Polrohrspitze    [Grad] ="},
    {"Mantel+Pol_R1", 7, "Mantellage               [mm]  ="},
    {"Mantel+Pol_R1", 8, "Mantelhoehe oben        [mm]  ="},
    {"Mantel+Pol_R1", 9, "Mantelradius oben        [mm]  ="},
    {"Mantel+Pol_R1", 10, "Mantelradius unten       [mm]  ="},
    {"Mantel+Pol_R1", 11, "Aussenradius             [mm]  ="},
    {"Mantel+Pol_R1", 12, "Manteldicke              [mm]  ="},
    {"Mantel+Pol_R1", 13, "Rueckschlusslage         [mm]  ="},
    {"Mantel+Pol_R1", 14, "Rueckschlusshoehe       [mm]  ="},
    {"Mantel+Pol_R1", 15, "Rueckschlussradius       [mm]  ="},
    {"Konussystem 2", 1, "Kernbohrungsradius       [mm]  ="},
    {"Konussystem 2", 2, "Kerngrundlaenge          [mm]  ="},
    {"Konussystem 2", 3, "Kerngrundradius          [mm]  ="},
    {"Konussystem 2", 4, "Kerntiefe               [mm]  ="},
    {"Konussystem 2", 5, "Kernrand                 [mm]  ="},
    {"Konussystem 2", 6, "Kernwinkel              [Grad] ="},
    {"Konussystem 2", 7, "Kernaussenradius         [mm]  ="},
    {"Konussystem 2", 8, "Mantellage      [mm]  ="},
    {"Konussystem 2", 9, "Mantelhoehe oben         [mm]  ="},
    {"Konussystem 2", 10, "Radius_AB vorne          [mm]  ="},
    {"Konussystem 2", 11, "Tiefe_AB vorne           [mm]  ="},
    {"Konussystem 2", 12, "Radius_AB hinten         [mm]  ="},
    {"Konussystem 2", 13, "Tiefe_AB hinten          [mm]  ="},
    {"Konussystem 2", 14, "Ankerradius     [mm]  ="},
    {"Konussystem 2", 15, "Ankerlaenge              [mm]  ="},
    {"Mantel+Pol_R2", 1, "Lage Polrohrspitze       [mm]  ="},
    {"Mantel+Pol_R2", 2, "Polrohrlaenge   [mm]  ="},
    {"Mantel+Pol_R2", 3, "Mantellaenge             [mm]  ="},
    {"Mantel+Pol_R2", 4, "Mantelhoehe unten       [mm]  ="},
    {"Mantel+Pol_R2", 5, "Polrohrdicke             [mm]  ="},
    {"Mantel+Pol_R2", 6, "Winkel Polrohrspitze    [Grad] ="},
    {"Mantel+Pol_R2", 7, "Mantellage               [mm]  ="},
    {"Mantel+Pol_R2", 8, "Mantelhoehe oben        [mm]  ="},
    {"Mantel+Pol_R2", 9, "Mantelradius oben        [mm]  ="},
    {"Mantel+Pol_R2", 10, "Mantelradius unten       [mm]  ="},
    {"Mantel+Pol_R2", 11, "Aussenradius             [mm]  ="},
    {"Mantel+Pol_R2", 12, "Manteldicke              [mm]  ="},
    {"Mantel+Pol_R2", 13, "Rueckschlusslage         [mm]  ="},
    {"Mantel+Pol_R2", 14, "Rueckschlusshoehe       [mm]  ="},
    {"Mantel+Pol_R2", 15, "Rueckschlussradius       [mm]  ="},
    {"Konussystem 3", 1, "Kernbohrungsradius       [mm]  ="},
    {"Konussystem 3", 2, "Kerngrundlaenge          [mm]  ="},
    {"Konussystem 3", 3, "Kerngrundradius          [mm]  ="},
    {"Konussystem 3", 4, "Kerntiefe               [mm]  ="},
    {"Konussystem 3", 5, "Kernrand                 [mm]  ="},
    {"Konussystem 3", 6, "Kernwinkel              [Grad] ="},
    {"Konussystem 3", 7, "Kernaussenradius         [mm]  ="},
    {"Konussystem 3", 8, "Mantellage              [mm]  ="},
    {"Konussystem 3", 9, "Mantelhoehe oben         [mm]  ="},
    {"Konussystem 3", 10, "Radius_AB vorne          [mm]  ="},
    {"Konussystem 3", 11, "Tiefe_AB vorne           [mm]  ="},
    {"Konussystem 3", 12, "Radius_AB hinten         [mm]  ="},
    {"Konussystem 3", 13, "Tiefe_AB hinten          [mm]  ="},
    {"Konussystem 3", 14, "Ankerradius     [mm]  ="},
    {"Konussystem 3", 15, "Ankerlaenge              [mm]  ="},
    {"Mantel+Pol_R3", 1, "Lage Polrohrspitze       [mm]  ="},
    {"Mantel+Pol_R3", 2, "Polrohrlaenge   [mm]  ="},
    {"Mantel+Pol_R3", 3, "Mantellaenge             [mm]  ="},
    {"Mantel+Pol_R3", 4, "Mantelhoehe unten       [mm]  ="},
    {"Mantel+Pol_R3", 5, "Polrohrdicke             [mm]  ="},
    {"Mantel+Pol_R3", 6, "Winkel Polrohrspitze    [Grad] ="},
    {"Mantel+Pol_R3", 7, "Mantellage               [mm]  ="},
    {"Mantel+Pol_R3", 8, "Mantelhoehe oben        [mm]  ="},
    {"Mantel+Pol_R3", 9, "Mantelradius oben        [mm]  ="},
    {"Mantel+Pol_R3", 10, "Mantelradius unten       [mm]  ="},
    {"Mantel+Pol_R3", 11, "Aussenradius             [mm]  ="},
    {"Mantel+Pol_R3", 12, "Manteldicke              [mm]  ="},
    {"Mantel+Pol_R3", 13, "Rueckschlusslage         [mm]  ="},
    {"Mantel+Pol_R3", 14, "Rueckschlusshoehe       [mm]  ="},
    {"Mantel+Pol_R3", 15, "Rueckschlussradius       [mm]  ="},
    {"Magnet-Sector", 1, "Radius Magnet airgap side    RA  [mm] m.magn_rad"},
    {"Magnet-Sector", 2, "Radius iron yoke inside      RI  [mm] m.yoke_rad"},
    {"Magnet-Sector", 3, "Magnet height                HM  [mm] m.magn_height"},
    {"Magnet-Sector", 4, "Magnet width: > 0: [%]; < 0:[mm]      m.magn_width"},
    {"Magnet-Sector", 5, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {"Magnet-Sector", 6, "Rel. Node distance > 0.5 ..           m.nodedist"},
    {"Magnet-Sector", 7, "Conduct. Shaft Radius:< yoke_rad [mm] m.condshaft_r"},
    {"Magnet-Sector", 8, "Number Magnet sections:   > = 1       m.magn_num"},
    {"Magnet-Sector", 9, "Radius Iron RFE between magnets  [mm] m.magn_perm"},
    {"Magnet-Sector", 10, "Magnet Length: < 150 % air gap length m.magn_l"},
    {"Magnet-Sector", 11, "Magnet:par = +/-1;Pol = 2;halb = +/-3 m.magn_ori"},
    {"Magnet-Sector", 12, "MagnType:Ac:1;Acp:2;Rc:3; Rcp:4;AAp:5 m.magn_type"},
    {"Magnet-Sector", 13, "Magnet surface radius <= RA    HA[mm] m.magn_shape"},
    {"Magnet-Sector", 14, "Iron bridge height: = 0: none  BH[mm] m.br_height"},
    {"Magnet-Sector", 15, "Iron bridge width : = 0: none  BW[mm] m.br_width"},
    {"ROTOR_SR_ASYN", 1, "Aussendurchmesser Rotor   DA2   [mm]  m.yoke_diam"},
    {"ROTOR_SR_ASYN", 2, "Innendurchmesser Rotor    DI2   [mm]  m.inside_diam"},
    {"ROTOR_SR_ASYN", 3, "Hoehe des Streusteges     HS2   [mm]  m.slot_hs"},
    {"ROTOR_SR_ASYN", 4, "Breite des Streusteges    BS2   [mm]  m.wedge_width1"},
    {"ROTOR_SR_ASYN", 5, "Hoehe des Keilbereiches   HK2   [mm]  m.wedge_height"},
    {"ROTOR_SR_ASYN", 6, "Breite der Nut oben       BN2   [mm]  m.wedge_width2"},
    {"ROTOR_SR_ASYN", 7, "Breite der Nut unten      BN2S  [mm]  m.slot_bns"},
    {"ROTOR_SR_ASYN", 8, "Hoehe untere Rundung      HKR2  [mm]  m.slot_hkr"},
    {"ROTOR_SR_ASYN", 9, "Hoehe Streuraum (Bohrung) HO2   [mm]  m.slot_ho"},
    {"ROTOR_SR_ASYN", 10, "Hoehe Wicklungsoberlage   HCUO2 [mm]  m.slot_hcuo"},
    {"ROTOR_SR_ASYN", 11, "Hoehe Zwischenlage        HZW2  [mm]  m.slot_hzw"},
    {"ROTOR_SR_ASYN", 12, "Hoehe Wicklungsunterlage  HCUU2 [mm]  m.slot_hcuu"},
    {"ROTOR_SR_ASYN", 13, "Number of winding layers              m.num_layer"},
    {"ROTOR_SR_ASYN", 14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {"ROTOR_SR_ASYN", 15, "Mesh height (2/3 airgap)        [mm]  m.airgap"},
    {"JOCH_WELLE", 1, "Kanaltyp (0=keine;1=6-Eck;2;3=rund    m.JW_typeV2"},
    {"JOCH_WELLE", 2, "Auenradius Joch          RAJ2  [mm]  m.JW_raJ2"},
    {"JOCH_WELLE", 3, "Innenradius Joch          RIJ2  [mm]  m.JW_riJ2"},
    {"JOCH_WELLE", 4, "Abs.Kanaloberkante (oben) RAVO2 [mm]  m.JW_raVo2"},
    {"JOCH_WELLE", 5, "Abs.Kanaloberkante(unten) RAVU2 [mm]  m.JW_raVu2"},
    {"JOCH_WELLE", 6, "Kanalbreite oben          BVO2  [mm]  m.JW_bVo2"},
    {"JOCH_WELLE", 7, "Kanalbreite mittig        BVI2  [mm]  m.JW_bVi2"},
    {"JOCH_WELLE", 8, "Kanalbreite unten         BVU2  [mm]  m.JW_bVu2"},
    {"JOCH_WELLE", 9, "obere Kanalhhe/Durchm.   HVO2  [mm]  m.JW_hVo2"},
    {"JOCH_WELLE", 10, "untere Kanalhhe/Durchm.  HVU2  [mm]  m.JW_hVu2"},
    {"JOCH_WELLE", 11, "Sternwellenbreite oben    BSWO2 [mm]  m.JW_bSWo2"},
    {"JOCH_WELLE", 12, "Sternwellenbreite unten   BSWU2 [mm]  m.JW_bSWu2"},
    {"JOCH_WELLE", 13, "Rel. node distance in iron > 0.5      m.JW_nodedistJW2"},
    {"ROTOR_1", 1, "Inner radius          RI1  [mm] m.inside_rad"},
    {"ROTOR_1", 2, "Inner radius          RI2  [mm] m.inside_rad2"},
    {"ROTOR_1", 3, "Foot  radius          RF1  [mm] m.slot_rf1"},
    {"ROTOR_1", 4, "Foot  radius          RF2  [mm] m.slot_rf2"},
    {"ROTOR_1", 5, "Head  radius          RH1  [mm] m.tip_rh1"},
    {"ROTOR_1", 6, "Head  radius          RH2  [mm] m.tip_rh2"},
    {"ROTOR_1", 7, "Outer rotor radius    RO   [mm] m.rotor_rad"},
    {"ROTOR_1", 8, "Slot  width           SW   [mm] m.slot_width"},
    {"ROTOR_1", 9, "Tooth width           TW   [mm] m.tooth_width"},
    {"ROTOR_1", 10, "Mesh height (2/3 airgap)   [mm] m.airgap"},
    {"ROTOR_1", 11, "Rel. node distance >0.5         m.nodedist"},
    {"QB_ST_intern", 1, "Inner radius  RI         [mm]  ="},
    {"QB_ST_intern", 2, "Outer radius  RA         [mm]  ="},
    {"QB_ST_intern", 3, "Outer radius  R_ST_HaZ   [mm]  ="},
    {"QB_ST_intern", 4, "Tooth head    HT_NeZ     [mm]  ="},
    {"QB_ST_intern", 5, "Tooth Head    HT_HaZ     [mm]  ="},
    {"QB_ST_intern", 6, "Radius Bottom RB         [mm]  ="},
    {"QB_ST_intern", 7, "Tooth Width  TW_NeZ      [mm]  ="},
    {"QB_ST_intern", 8, "Tooth Width  TW_HaZ      [mm]  ="},
    {"QB_ST_intern", 9, "Slot  width   Sw         [mm]  ="},
    {"QB_ST_intern", 10, "Head  width HW_NeZ       [mm]  ="},
    {"QB_ST_intern", 11, "Weidth BA                [mm]  ="},
    {"QB_ST_intern", 12, "Height HA                [mm]  ="},
    {"QB_ST_intern", 13, "Tooth Tip Height HTIP_Z  [mm]  ="},
    {"QB_ST_intern", 14, "Mesh height (2/3 airgap) [mm]  ="},
    {"Magnet_ebm1", 1, "Stator Radius      RI"},
    {"Magnet_ebm1", 2, "Stator Yoke Height HJ"},
    {"Magnet_ebm1", 3, "Corner Radius      R1"},
    {"Magnet_ebm1", 4, "Corner Radius      R2"},
    {"Magnet_ebm1", 5, "Corner Radius      R3"},
    {"Magnet_ebm1", 6, "Corner Radius      R4"},
    {"Magnet_ebm1", 7, "Stator Tooth Width TW"},
    {"Magnet_ebm1", 8, "Stator Tooth Height H"},
    {"Magnet_ebm1", 9, "Stator Tooth Dip   H2"},
    {"Magnet_ebm1", 10, "Stator Tooth Dip   H3"},
    {"Magnet_ebm1", 11, "Slot   Width       SW"},
    {"Magnet_ebm1", 12, "Stator Radius      RA"},
    {"Magnet_ebm1", 13, "Stator Delta Rad.  DR1"},
    {"Magnet_ebm1", 14, "Stator Delta Rad.  DR2"},
    {"Magnet_ebm1", 15, "Stator Delta Rad.  DR3"},
    {"Magnet_ebm1", 16, "Stator Angle BETA2[deg]"},
    {"Magnet_ebm1", 17, "Stator Tooth Dipw. BK"},
    {"Magnet_ebm1", 18, "Rotor  Radius      RM"},
    {"Magnet_ebm1", 19, "Magnet height      HM"},
    {"Magnet_ebm1", 20, "Magnet Angle BM [deg]"},
    {"Magnet_ebm1", 21, "Magnet Length  LM [%]"},
    {"Magnet_ebm1", 22, "Magnet Rel. Permeabil."},
    {"Magnet_ebm1", 23, "Magnet Remanence BR[T]"},
    {"Magnet_ebm1", 24, "MP:par:1;pol:2;halba:3"},
    {"Magnet_ebm1", 25, "Rotor  Yoke Height HR"},
    {"Magnet_ebm1", 26, "Rotor Yoke Length L[%]"},
    {"Magnet_ebm1", 27, "External Radius    RU"},
    {"Magnet_ebm1", 28, "Rel. N-Density:0.2 - 2"},
    {"Magnet_ebm1", 29, "Number Turns per Coil"},
    {"Magnet_ebm1", 30, "Current Peak       [A]"},
    {"K3_63", 1, "Durchmesser Da           [mm]  ="},
    {"K3_63", 2, "Durchmesser Di           [mm]  ="},
    {"K3_63", 3, "Radius Polaufweitung Rp  [mm]  ="},
    {"K3_63", 4, "Nutoeffnung Bno          [mm]  ="},
    {"K3_63", 5, "Hoehe Nutschlitz Hns     [mm]  ="},
    {"K3_63", 6, "Zahnbreite Bz            [mm]  ="},
    {"K3_63", 7, "Jochhoehe Hj             [mm]  ="},
    {"K3_63", 8, "Hoehe Abflachung Habf    [mm]  ="},
    {"K3_63", 9, "Luftspaltweite Airgap    [mm]  ="},
    {"K3_63", 10, "Schrittweite Sw        [Grad]  ="},
    {"K3_63", 11, "Wickl. par = 1; schraeg = 0    ="},
    {"K3_63", 12, "Wicklungshoehe Wh        [mm]  ="},
    {"K3_63", 13, "Rel. Knotendichte              ="},
};
// clang-format on

class CatalogueTexts : public testing::Test {
 protected:
  // Runs once before each test through googletest and is also called by hand inside loops, because
  // one test asks for many entries with the same fixture. It can be repeated at will: it sets the
  // values again and replaces the message log.
  void SetUp() override {
    // Without this, messages of an earlier round of a loop would still be in the list, and the
    // last test, which expects exactly one message per place, would count them too.
    said.clear();
    // Puts a log in the program state that writes into said, so a message given during input_text
    // can be compared in the tests. The log works on the fixture's list, which is why said is a
    // member and not a local variable.
    state().base.messages = std::make_unique<test::MessageLineLog>(said);
    // Fills the lines with a text that no entry contains. A line that input_text leaves untouched
    // then reads "kept" and fails the comparison with its text or its blanks, where an empty start
    // value would tell less.
    for (std::string& l : lines) l = "kept";
    // A recognisable title, so that a test can tell a title that was kept from one that was
    // blanked or replaced. The test with places outside the table expects exactly this text back,
    // without padding.
    title = "caller's title";
    // No answer has a negative count, so -1 shows that nlines was not set. An answer of 0, as for
    // a place outside the table, can thereby be told from no answer.
    nlines = -1;
  }
  // Asks for one entry by name in two steps: the name is stored in the table, then input_text is
  // called with that place and not with the name. The results land in lines, title and nlines and
  // replace those of the question before, so a test that compares two answers has to copy the
  // first. The sentinels of SetUp are not renewed here. The default lengths are wide enough to
  // return texts uncut.
  void ask(std::string_view name, int line_len = kWholeLine, int title_len = kWholeTitle) {
    // The name must be in the table before input_text runs, since the call below passes just group
    // and entry. The same place is used for each question and the old name is not put back, so the
    // last name asked stays there. The parameter table must already exist in the state, as SetUp
    // does not create it.
    state().model.cad_params->name(kFreeGroup, kFreeEntry) = name;
    // lines, title and nlines are the outputs; the two lengths set the width to which lines and
    // title are filled or cut. Asking with a line length of 40, for example, gives strings of 40
    // characters, padded with blanks if the text is shorter.
    input_text(kFreeGroup, kFreeEntry, lines, title, nlines, line_len, title_len);
  }
  // Takes the 1-based line number of the mask, so line(1) reads index 0. The use of at() makes a
  // number outside the range fail instead of reading past the end; for k = 0 the subtraction gives
  // -1, which the cast turns into a huge index. A copy is returned, so the text stays valid after
  // the next ask().
  std::string line(int k) const { return lines.at(static_cast<std::size_t>(k - 1)); }

  // The messages given since the last SetUp. It must outlive the calls that write to it through
  // the log set in the program state.
  std::vector<std::string> said;
  // Holds at least the 30 lines that the tests read, counted lines first and then the lines after
  // the count.
  ParamLines lines;
  std::string title;
  int nlines = -1;
};

int var_col(const EntryCase& c, int k) {
  // A linear search is enough, since the longest list has three pairs. The first pair for a line
  // counts, so a second one for the same line would have no effect.
  for (auto [line, col] : c.var_cols)
    if (line == k) return col;
  // Reached for entries with an empty list as well, which is the case for all but JOCH_WELLE and
  // Magnet Iron 2.
  return c.layout.var_col;
}

// A token at a 1-based column, standing apart from what is before it.
void expect_at(const std::string& text, const char* token, int col, const char* what) {
  // Columns count from 1 and string positions from 0, so column 23 is position 22. The column must
  // be at least 1 and must not lie past the end of the text; substr throws if the position is
  // greater than the length. With lines of 56 characters and columns up to 40 this holds.
  const std::size_t pos = static_cast<std::size_t>(col - 1);
  // Compares just as many characters as the token has, so a longer word that begins with the token
  // would pass. Callers that need the exact word check what follows it themselves, for the symbol
  // by the next character and for the variable by the length of the line.
  EXPECT_EQ(text.substr(pos, std::strlen(token)), token) << what << " at column " << col << ": "
                                                        << text;
  // A token in column 1 has nothing before it, and pos - 1 would wrap around to a huge position.
  if (pos > 0) {
    // Rejects a token that is merely the end of a longer word. If "RI" is expected at column 23
    // and the line has "DRI" from column 22, the text at 23 matches but the letter at 22 gives the
    // failure.
    EXPECT_EQ(text[pos - 1], ' ') << what << ": " << text;
  }
}

// Walks the whole expectation table and checks count, title, messages and then the 30 lines of
// each entry. Counted lines are checked by columns, the remaining ones as complete text. The
// wording of the labels is not compared here, which is why the two printed-text tests below are
// needed as well.
TEST_F(CatalogueTexts, EveryEntryGivesItsCountTitleVariablesAndColumns) {
  for (const EntryCase& c : kEntryCases) {
    SCOPED_TRACE(c.name);
    // googletest calls SetUp once for the whole test, so the loop has to renew the start values
    // itself. Otherwise the results of the entry before would stand in lines, title and nlines,
    // and an entry that leaves something unset could pass with them.
    SetUp();
    ask(c.name);
    // Checks the table row itself, not the answer of input_text. It has to be an ASSERT and to
    // stand before the loop over the lines: c.lines is indexed up to count without a range check,
    // so a row with too few elements would be read past its end. A failure ends the test, and the
    // entries behind it are not checked.
    ASSERT_EQ(c.lines.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(nlines, c.count);
    // The title comes back filled with blanks to the asked length, so "  HOLE IN TEETH" is
    // compared as 45 characters. Leading blanks count, and any text behind the expected title
    // would be found too.
    EXPECT_EQ(title, blank_pad(c.title, kWholeTitle));
    // A known name must be answered without a message. A name that is not found would otherwise
    // show up merely as a wrong count.
    EXPECT_TRUE(said.empty());
    for (int k = 1; k <= c.count; ++k) {
      // Adds the line number to the entry name of the outer trace. The checks inside expect_at
      // need it, since their own text gives a column but neither entry nor line number.
      SCOPED_TRACE("line " + std::to_string(k));
      const Counted& l = c.lines[static_cast<std::size_t>(k - 1)];
      // Works on the line in full width, with its trailing blanks. The symbol check further down
      // reads the character behind the symbol and depends on the line not being trimmed first.
      const std::string text = line(k);
      if (!l.var) {
        // The search includes the blank before "m.", because variables stand apart from the label.
        // An abbreviation that ends in "m." within a word, such as "Durchm.", is thus not taken
        // for a variable.
        EXPECT_EQ(text.find(" m."), std::string::npos) << text;
        // Leaves out the remaining checks, which would read the null variable. The blank line of
        // MAGNET_N would also fail the check that a label starts in column 1.
        continue;
      }
      EXPECT_NE(text[0], ' ') << text;  // the label from column 1
      // Kept in a variable because both the position check and the length check below use it. Both
      // have to follow the same exception from var_cols.
      const int col = var_col(c, k);
      expect_at(text, l.var, col, l.var);
      EXPECT_EQ(trimmed(text).size(), static_cast<std::size_t>(col - 1) + std::strlen(l.var))
          << "the variable ends the line: " << text;
      // The pointer is tested before its first character is read, since most rows without a symbol
      // leave it null. The empty string ends here too.
      if (l.symbol && *l.symbol) {
        expect_at(text, l.symbol, c.layout.symbol_col, "symbol");
        // Together with the blank that expect_at wants in front, this makes the symbol a complete
        // word. For "R1" at column 23 the character at column 25 must be a blank, so "R1S" would
        // not pass. The position stays inside the line because the text is 56 characters wide and
        // the symbols end long before that.
        EXPECT_EQ(text[static_cast<std::size_t>(c.layout.symbol_col - 1) + std::strlen(l.symbol)],
                  ' ') << text;
      }
      // The same two ways of leaving the check out as for the symbol. Nothing is checked behind
      // the unit here: the closing bracket ends it, and the blank before the variable is already
      // covered by the check of the variable.
      if (l.unit && *l.unit) {
        // Taken as int because the column arithmetic below subtracts it. With an unsigned length
        // the result would become unsigned as well.
        const int len = static_cast<int>(std::strlen(l.unit));
        // Turns the closing column into a starting one unless the layout gives the opening column.
        // "[mm]" closing at 37 starts at 37 - 4 + 1 = 34 and "[Grad]" at 37 - 6 + 1 = 32. For
        // ROTOR_SR unit_begin is 26 and is used as it stands.
        const int start =
            c.layout.unit_begin ? c.layout.unit_begin : c.layout.unit_end - len + 1;
        expect_at(text, l.unit, start, "unit");
      }
    }
    for (int k = c.count + 1; k <= 30; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - c.count - 1);
      // Past the end of the list a blank line is expected, so the rows need not spell out the
      // blank lines up to 30.
      const char* expected = i < c.after.size() ? c.after[i] : "";
      // Compares the full width, so a blank line must really be 56 blanks. An empty string or the
      // start value "kept" does not pass.
      EXPECT_EQ(line(k), blank_pad(expected, kWholeLine)) << "line " << k;
    }
    // No line runs past the 53 characters of the mask but line 13 of JOCH_WELLE.
    for (int k = 1; k <= 30; ++k) {
      // A variable at column 39 may have 15 characters to end at 53, as "m.slot_topwidth" does.
      // "m.JW_nodedistJW2" has 16 and ends at 54. The name is wrapped in a string_view so that the
      // characters are compared and not the pointers.
      const std::size_t limit =
          std::string_view(c.name) == "JOCH_WELLE" && k == 13 ? 54 : 53;
      // The limit can be checked because the question was asked with 56 columns. With a line
      // length of 53 a text that is too long would arrive already cut and pass. The trailing
      // blanks are removed first, since they belong to the padding.
      EXPECT_LE(trimmed(line(k)).size(), limit) << "line " << k;
    }
  }
}

// Compares the wording and inner spacing of labels whose lines the column checks of the first test
// describe incompletely. It looks at the first 38 columns alone, so the rows need not repeat the
// variable.
TEST_F(CatalogueTexts, LabelFieldsAsPrinted) {
  for (const PrintedText& p : kLabelFields) {
    // Asked again for each row, also for rows of the same entry. A failing row therefore does not
    // depend on the row before it, at the cost of repeated calls.
    ask(p.name);
    // The cut comes before the trim. "Rel. node distance in iron > 0.5" has 32 characters and is
    // followed by 6 blanks up to column 38, which the trim removes. In the other order the
    // variable would still be behind the label, and the blanks between them would remain at the
    // end of the cut text.
    EXPECT_EQ(trimmed(line(p.k).substr(0, 38)), p.text) << p.name << " line " << p.k;
  }
}

// Compares label, symbol, unit and variable in one string. This is the only place where the
// counted lines without a variable have their text compared, so a new {} in kEntryCases needs a
// row in kWholeLines.
TEST_F(CatalogueTexts, WholeLinesAsPrinted) {
  for (const PrintedText& p : kWholeLines) {
    ask(p.name);
    EXPECT_EQ(line(p.k), blank_pad(p.text, kWholeLine)) << p.name << " line " << p.k;
  }
}

// Names that share an entry, and ROTOR_7 with an entry of its own holding the texts of STATOR_7.
TEST_F(CatalogueTexts, NamesWithTheSameTextsAnswerIdentically) {
  // Left the name to check, right a name whose texts are in kEntryCases. Since the right-hand
  // answers are compared with the table by the first test, equality is enough here and the texts
  // need not be listed twice. A new pair should therefore name an entry of that table on the
  // right.
  const std::pair<const char*, const char*> same[] = {
      {"STA/ROT_3", "STATOR_3"},  {"Stator_HAOFN", "STATOR_3"}, {"STA/ROT_4", "STATOR_4"},
      {"Stator_OFREN", "STATOR_4"}, {"Stator_S41", "Stator_OFRUN"}, {"STAT/ROT_7", "STATOR_7"},
      {"ROTOR_7", "STATOR_7"}};
  for (auto [name, model] : same) {
    // The model is asked first and its answer put aside, because both names go through the same
    // place of the name table and the same result members.
    ask(model);
    // A copy is needed, not a reference: the next ask() writes into the same lines, and a
    // reference would compare the second answer with itself.
    const ParamLines model_lines = lines;
    const std::string model_title = title;
    const int model_count = nlines;
    // Replaces the name in the table and then the results. From here on the members belong to the
    // name under test and the model_ variables to the one it is compared with.
    ask(name);
    // Compares the counted lines and those behind them in one step, at the full width of 56
    // columns.
    EXPECT_EQ(lines, model_lines) << name;
    EXPECT_EQ(title, model_title) << name;
    // Needed besides the lines, since the lines hold the same text whatever the count says: a
    // wrong count would make a caller treat a note behind the count as a parameter or miss the
    // last one.
    EXPECT_EQ(nlines, model_count) << name;
  }
}

// What a caller with short lines receives: the label field, the start of the variable or all of
// it, cut without a message.
TEST_F(CatalogueTexts, ShortLinesCutTheTexts) {
  // The expected texts have exactly line_len characters and are compared without padding. Three
  // cases are cut within or right behind the start of the variable, and the QB_ST_intern line is
  // shorter than 40, so its text must be filled up with blanks.
  struct Case {
    const char* name;
    // At 40 columns a variable from column 39 keeps just "m.", while ROTOR_1, which starts it at
    // 33, keeps eight characters, "m.inside". JOCH_WELLE is asked with 53, one less than its
    // longest line needs.
    int line_len;
    int k;
    // Includes the trailing blanks. The text of QB_ST_intern has 32 characters up to "=" and 8
    // blanks behind it, which gives the 40 asked for.
    const char* text;
  } cases[] = {
      {"ROTOR_SR_ASYN", 40, 1, "Aussendurchmesser Rotor   DA2   [mm]  m."},
      {"ROTOR_1", 40, 1, "Inner radius          RI1  [mm] m.inside"},
      {"JOCH_WELLE", 53, 13, "Rel. node distance in iron > 0.5      m.JW_nodedistJW"},
      {"QB_ST_intern", 40, 13, "Tooth Tip Height HTIP_Z  [mm]  =        "},
  };
  for (const Case& c : cases) {
    ask(c.name, c.line_len);
    // Checks the length of the answer along with its text, because no blanks are added or removed
    // on either side.
    EXPECT_EQ(line(c.k), c.text) << c.name;
    // said is not cleared between the cases, so this also covers the questions asked before in
    // this test. A cut text must not be reported as an error.
    EXPECT_TRUE(said.empty());
  }

  // The longest lines fill a mask line exactly; one character less cuts the variable.
  const std::pair<const char*, int> full[] = {
      {"STATOR_KS1", 5}, {"ROT_HSM", 2}, {"ROTOR_KS2", 5}, {"ROTOR_KS3", 5}};
  // In these four lines a variable of 15 characters starts at column 39 and ends at 38 + 15 = 53.
  // Examples are "m.slot_topwidth" and "m.gap_pol_shaft".
  for (auto [name, k] : full) {
    ask(name, 53);
    // At a length of 53 the last character must belong to the variable. A blank there would mean
    // that the text was cut or shifted before it reached the edge. The full names are compared by
    // the first test, so the last character is enough here.
    EXPECT_NE(line(k).back(), ' ') << name;
  }
  // With 52 columns 14 characters are left for the variable, so "m.slot_topwidth" must lose its
  // final "h".
  ask("STATOR_KS1", 52);
  // The end of the line is compared, because the cut must take the last character and leave the
  // columns before it as they were.
  EXPECT_TRUE(line(5).ends_with("m.slot_topwidt")) << line(5);
}

// With 38 characters a caller receives the label fields and no variable.
TEST_F(CatalogueTexts, ThirtyEightCharactersHoldTheLabelFieldsOnly) {
  // Asks for each suitable entry twice, once in full width and once with 38 columns, and compares
  // the two answers. Since the expected text comes from the wide answer, no further table is
  // needed.
  for (const EntryCase& c : kEntryCases) {
    if (c.layout.var_col < 39 || !c.var_cols.empty()) continue;  // ROTOR_1, JOCH_WELLE
    ask(c.name);
    // A copy for the same reason as in the test of equal names: the second question overwrites the
    // member.
    const ParamLines whole = lines;
    ask(c.name, 38);
    for (int k = 1; k <= 30; ++k) {
      // Searches for "m." without a blank in front, which is stricter than the first test. That
      // works because the label with "Durchm." belongs to JOCH_WELLE, which is skipped above. An
      // entry with such an abbreviation in its label would need the search with the blank.
      EXPECT_EQ(line(k).find("m."), std::string::npos) << c.name << " line " << k;
      // The short answer must be the beginning of the wide one, with the same spacing and no
      // rearranging. This includes the lines after the count: "Linear machine: y-RI = RI; M-height
      // = RA - RI" of STATOR_flswi has 45 characters and is cut like the others.
      EXPECT_EQ(line(k), whole.at(static_cast<std::size_t>(k - 1)).substr(0, 38))
          << c.name << " line " << k;
    }
  }
}

// Covers the three cases of a title against 40 columns: one character too long, an exact fit and
// shorter. The title of MAGNET_SHELL has 41 characters and loses its final "L", those of STATOR_KW
// and Magnet in Iron fill the 40 exactly, and that of Magnet_BG has 16 and gets 24 blanks.
TEST_F(CatalogueTexts, FortyCharacterTitles) {
  const std::pair<const char*, const char*> cases[] = {
      {"MAGNET_SHELL", "Permanent Magnet Pole simple MAGNET_SHEL"},
      {"STATOR_KW", "Stator(Ra>RI) or Rotor(Ra<RI);conc. wdgs"},
      {"Magnet in Iron", "Magnet in iron: Rotor:Ra>RI;Stator:RI>Ra"},
      {"Magnet_BG", " Magnet BG-shape                        "},
  };
  for (auto [name, expected] : cases) {
    // The line length has no part in the check but must be given, because the title length is the
    // last argument of ask().
    ask(name, 53, 40);
    // Compared without padding, so the expected texts are written out with 40 characters,
    // including the blanks behind the title of Magnet_BG.
    EXPECT_EQ(title, expected) << name;
  }
}

// A place outside the name table is never read: count 0, blank lines, the title kept.
TEST_F(CatalogueTexts, PlacesOutsideTheNameTableAnswerNothing) {
  // Both numbers are tested just below and just above the range 1 to 30 while the other one is
  // valid, so that each limit is checked by itself. The last pair has both far outside, one of
  // them negative.
  const std::pair<int, int> places[] = {{0, 1}, {31, 1}, {1, 0}, {1, 31}, {-7, 400}};
  for (auto [group, entry] : places) {
    // Needed in each round: the title and count must have their start values to show what the call
    // changed, and the message list must be empty so that exactly one message is expected.
    SetUp();
    // Called directly, because ask() stores a name at the fixed free place and passes that place
    // on. Here the place itself is what is tested, and no name may be written to a place outside
    // the table.
    input_text(group, entry, lines, title, nlines, 53, 40);
    // The start value is -1, so a 0 shows that the count was set by the call. A caller that loops
    // up to the count then does nothing.
    EXPECT_EQ(nlines, 0) << group << "," << entry;
    // Unlike the lines, the title is neither blanked nor padded: it stays at its 14 characters
    // although 40 were asked for.
    EXPECT_EQ(title, "caller's title");
    // The lines are replaced even though nothing was found. The start text "kept" must be gone and
    // each line must have the asked width of 53, so a caller can use the lines without looking at
    // the count first.
    for (const std::string& l : lines) EXPECT_EQ(l, std::string(53, ' '));
    // The whole list is compared, so the message must come once and alone. A second message or a
    // different wording fails.
    EXPECT_EQ(said, std::vector<std::string>{"Mask not found"});
  }
}

}  // namespace
}  // namespace quelm::model::param_text_catalogue_test
