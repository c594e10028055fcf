#include "model/templates/param_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_text_catalogue.h"
#include "model/transform/message_log.h"

namespace quelm::model::param_texts_test {
namespace {

// A place of the name table that the catalogue leaves free, for names of the tests' own.
constexpr int kFreeGroup = 30;
constexpr int kFreeEntry = 30;

class ParamTexts : public testing::Test {
 protected:
  void SetUp() override {
    said.clear();
    state().base.messages = std::make_unique<test::MessageLineLog>(said);
    for (std::string& l : lines) l = "kept";
    title = "caller's title";
  }
  void name_free_place(std::string_view name) {
    state().model.cad_params->name(kFreeGroup, kFreeEntry) = name;
  }
  void ask(int group, int entry, int line_len = 53, int title_len = 40) {
    input_text(group, entry, lines, title, nlines, line_len, title_len);
  }
  std::string line(int k) const { return lines.at(static_cast<std::size_t>(k - 1)); }

  std::vector<std::string> said;
  ParamLines lines;
  std::string title;
  int nlines = -1;
};

// The macros without parameter texts (pm_motor_d, GWStator_auto, ROTOR_ID) are there: they
// answer no lines and no message, not "Not yet implemented".
TEST_F(ParamTexts, UnknownAndRefusedNamesAnswerNothingButTheirMessage) {
  struct Case {
    const char* name;
    const char* message;  // nullptr: none
  } cases[] = {
      {"NO_SUCH_MACRO", "Mask not found"},
      {"undo_disp", "Mask not found"},  // an edit macro without texts of its own
      {"stator_3", "Mask not found"},   // case counts
      {" STATOR_3", "Mask not found"},  // leading blanks count
      {"", "Not yet implemented"},
      {"pm_motor_d", nullptr},
      {"GWStator_auto", nullptr},
      {"ROTOR_ID", nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    name_free_place(c.name);
    ask(kFreeGroup, kFreeEntry);
    EXPECT_EQ(nlines, 0) << c.name;
    EXPECT_EQ(title, "caller's title") << c.name;
    for (const std::string& l : lines) EXPECT_EQ(l, std::string(53, ' ')) << c.name;
    EXPECT_EQ(said, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.name;
  }
}

TEST_F(ParamTexts, AnEntryGivesItsCountTitleAndBlankPaddedLines) {
  ask(1, 3);  // STATOR_3
  EXPECT_EQ(nlines, 15);
  EXPECT_EQ(title, blank_pad("STATOR 3 (DAS>DIS) or ROTOR 3 (DAS<DIS)", 40));
  EXPECT_EQ(line(1), blank_pad("Outer diameter yoke   DAS        [mm] m.yoke_diam", 53));
  EXPECT_EQ(line(15), blank_pad("Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap", 53));
  EXPECT_EQ(line(16), std::string(53, ' '));
  EXPECT_TRUE(said.empty());
}

// The templates reached only through the mask keep the mask's own lines (no script variable).
TEST_F(ParamTexts, MaskOnlyRotorsShowTheirMaskLines) {
  struct Case {
    const char* name;
    int count;
    int k;
    const char* text;
  } cases[] = {
      {"QB_RT_extern", 9, 1, "Inner radius  RI         [mm]  = "},
      {"QB_RT_extern", 9, 6, "Magnet Angle  Beta_RI [dgree]  = "},
      {"QB_RT_extern", 9, 9, "Rel. Permeabiliy muer          = "},
      {"PM_DM", 10, 3, "Head  Steg    H1         [mm]  = "},
      {"PM_DM", 10, 9, "Rel. node distance in iron: >0.5 "},
      {"PM_DM", 10, 10, "Mesh height (2/3 airgap) [mm]  = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.k));
    SetUp();
    name_free_place(c.name);
    ask(kFreeGroup, kFreeEntry);
    EXPECT_EQ(nlines, c.count);
    EXPECT_EQ(line(c.k), blank_pad(c.text, 53));
    EXPECT_EQ(line(c.count + 1), blank_pad("--", 53));  // fillers up to line 15
    EXPECT_EQ(line(15), blank_pad("--", 53));
    EXPECT_EQ(line(16), std::string(53, ' '));
  }
}

TEST_F(ParamTexts, NamesOfOneEntryGiveIdenticalAnswers) {
  ask(1, 3);  // STATOR_3
  const ParamLines first = lines;
  const std::string first_title = title;
  for (auto [group, entry] : {std::pair{2, 12}, std::pair{8, 8}}) {  // STA/ROT_3, Stator_HAOFN
    ask(group, entry);
    EXPECT_EQ(nlines, 15);
    EXPECT_EQ(lines, first);
    EXPECT_EQ(title, first_title);
  }
}

TEST_F(ParamTexts, ZeroLengthsLeaveLinesOrTitleAlone) {
  ask(1, 3, 0, 40);
  EXPECT_EQ(nlines, 15);
  for (const std::string& l : lines) EXPECT_EQ(l, "kept");
  EXPECT_EQ(title, blank_pad("STATOR 3 (DAS>DIS) or ROTOR 3 (DAS<DIS)", 40));

  title = "caller's title";
  ask(1, 3, 53, 0);
  EXPECT_EQ(nlines, 15);
  EXPECT_EQ(title, "caller's title");
  EXPECT_EQ(line(2), blank_pad("Inner diameter        DIS        [mm] m.inside_diam", 53));
}

TEST_F(ParamTexts, ShortFieldsCutLinesAndTitles) {
  ask(1, 3, 40, 40);
  EXPECT_EQ(line(1), "Outer diameter yoke   DAS        [mm] m.");
  ask(2, 1, 40, 40);  // ROTOR_1 keeps its older layout with the variable from column 33
  EXPECT_EQ(line(1), "Inner radius          RI1  [mm] m.inside");
  ask(3, 6, 53, 40);  // MAGNET_SHELL
  EXPECT_EQ(title, "Permanent Magnet Pole simple MAGNET_SHEL");
}

TEST_F(ParamTexts, CataloguedNamesWithTrailingBlanksMatch) {
  struct Case {
    int group, entry, count;
  } cases[] = {{11, 6, 15}, {12, 1, 8}};  // time_step, MAGCRV
  for (const Case& c : cases) {
    ask(c.group, c.entry);
    EXPECT_EQ(nlines, c.count);
  }
  EXPECT_TRUE(said.empty());
}

TEST_F(ParamTexts, FillersHintsAndBlankTitlesAfterTheCount) {
  ask(1, 1);  // STATOR_1: count 10, fillers up to 15
  EXPECT_EQ(nlines, 10);
  EXPECT_EQ(line(10), blank_pad("Mesh height (2/3 airgap)         [mm] m.airgap", 53));
  for (int k = 11; k <= 15; ++k) EXPECT_EQ(line(k), blank_pad("--", 53)) << k;
  EXPECT_EQ(line(16), std::string(53, ' '));

  ask(4, 5);  // Displ_Stat/Rot: a remark among the fillers and a title of blanks
  EXPECT_EQ(nlines, 4);
  EXPECT_EQ(title, std::string(40, ' '));
  EXPECT_EQ(line(6), blank_pad("--", 53));
  EXPECT_EQ(line(7), blank_pad("-- Displacement: polar :r;phi only", 53));

  ask(4, 7);  // rotate_angle: lines 5 and 6 name the same variable
  EXPECT_EQ(nlines, 14);
  EXPECT_EQ(line(5), line(6));
  EXPECT_TRUE(trimmed(line(5)).ends_with("m.disp_x"));
  EXPECT_EQ(line(15), blank_pad("--", 53));
}

TEST_F(ParamTexts, ThePhaseCountLineOfTheWindingIsFormatted) {
  ask(13, 1);  // Gen_winding
  EXPECT_EQ(nlines, 15);
  EXPECT_EQ(line(3), blank_pad("Number of Phases m  <=  200           m.num_phases", 53));
}

TEST_F(ParamTexts, TitlesThatDependOnTheCoordinateSystemOrTheName) {
  control().coord_system = kCoordPolar;
  ask(11, 4);  // cogg_calc
  EXPECT_EQ(title, blank_pad(" Cogging torque Calculation T(x)", 40));
  control().coord_system = kCoordCartesian;
  ask(11, 4);
  EXPECT_EQ(title, blank_pad(" Cogging Force Calculation F(x)", 40));
  EXPECT_EQ(nlines, 13);

  ask(8, 2);  // ROTOR_1PM
  EXPECT_EQ(title, blank_pad("   Rotor RZV ein Magnet", 40));
  ask(8, 3);  // ROTOR_3PM
  EXPECT_EQ(title, blank_pad("   Rotor RZV drei Magnete", 40));
}

// The flat-magnet rotor masks keep their German labels; the new lists move B1 to the end and
// ROTOR_31PM has a D3 label of its own.
TEST_F(ParamTexts, TheFlatMagnetRotorMasksKeepTheirLabels) {
  struct Case {
    int entry, count, k;
    const char* text;
  } cases[] = {
      {2, 15, 3, "Breite Stegfuss z.Magnet    B1   [mm]="},
      {3, 15, 13, "Hoehe Luftkanal 2           H3   [mm]="},
      {4, 14, 8, "Diff. Magnethoehe zu Nuthoehe D3 [mm]="},
      {4, 14, 12, "Hoehe Luftkanal < 0:2 Kanaele H2 [mm]="},
      {5, 15, 8, "Diff. Magnehoehe zu Nuthoehe  D3 [mm]="},
      {5, 15, 15, "Breite Stegfuss z.Magnet      B1 [mm]="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ask(8, c.entry);
    EXPECT_EQ(nlines, c.count);
    EXPECT_EQ(line(c.k), blank_pad(c.text, 53));
  }
}

// The catalogue data: 142 entries carrying 149 different names, counts 1..30, and every line of
// the common layout with its script variable from column 39.
TEST(ParamTextCatalogue, EntriesAreWellFormed) {
  std::set<std::string> names;
  int name_count = 0;
  for (const CatalogueEntry& e : param_text_catalogue()) {
    ASSERT_NE(e.names[0], nullptr);
    for (const char* n : e.names)
      if (n) {
        ++name_count;
        EXPECT_LE(std::string_view(n).size(), 15u) << n;
        EXPECT_TRUE(names.insert(std::string(trimmed(n))).second) << n;
      }
    EXPECT_GE(e.count, 1) << e.names[0];
    EXPECT_LE(e.count, 30) << e.names[0];
    EXPECT_LE(std::string_view(e.title).size(), 45u) << e.names[0];
    EXPECT_LE(e.filler_last, 30) << e.names[0];
    std::set<int> numbers;
    for (const CatalogueLine& l : e.lines) {
      EXPECT_TRUE(l.number >= 1 && l.number <= 30) << e.names[0];
      EXPECT_TRUE(numbers.insert(l.number).second) << e.names[0] << " line " << l.number;
      const std::string_view t = l.text;
      EXPECT_LE(t.size(), 56u) << e.names[0] << " line " << l.number;
      // The variable from column 39, but for the lines of other layouts: ROTOR_1 (column 33),
      // the short German labels of JOCH_WELLE (column 38) and line 10 of Magnet Iron 2 (40).
      const std::string_view name = e.names[0];
      std::size_t column = 39;
      if (name == "ROTOR_1") column = 33;
      if (name == "JOCH_WELLE" && (l.number == 2 || l.number == 9 || l.number == 10)) column = 38;
      if (name == "Magnet Iron 2" && l.number == 10) column = 40;
      // The magnet and conductor sheets, and the linear-machine lines with a 38-column label
      // field (held as the plain text, the polar text beside them).
      if (name == "Magnet-data" || name == "conduct-data") column = 40;
      if (name == "pm_sym_fast" && ((l.number >= 4 && l.number <= 6) || l.number == 14))
        column = 40;
      if ((name == "pm_sym_f_cur" || name == "pm_sym_noload") && l.number >= 4 && l.number <= 6)
        column = 40;
      if ((name == "psd_psq_fast" || name == "psd_psq_f_cur") && l.number >= 3 && l.number <= 5)
        column = 40;
      const auto m = t.find(" m.");
      if (m != std::string_view::npos) {
        EXPECT_EQ(m + 2, column) << name << " line " << l.number << ": " << t;
      }
    }
  }
  EXPECT_EQ(param_text_catalogue().size(), 142u);
  EXPECT_EQ(name_count, 149);
}

}  // namespace
}  // namespace quelm::model::param_texts_test
