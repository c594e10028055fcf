// MAKRO_AUTO on the design file of the pre-dimensioning's example machine (36 slots, 4 poles,
// magnets in the rotor, a full model): the first run builds stator, magnet rotor and winding;
// later runs rebuild only what the file changed, after the question that the model goes; a part
// that is not built fails the run with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/db/model_db.h"
#include "model/db/db_superelements.h"
#include "model/regions/se_label_points.h"
#include "model/windings/winding_tables.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"
#include "ui/makro/makro_run_hooks.h"
#include "calc/makro/makro_auto_state.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {
namespace makro_auto_run_test {
namespace {

// Records the messages and the questions; answers each question with `answer`.
class DesignSink : public MessageSink {
 public:
  void write_mess(std::string_view text) override { said.emplace_back(text); }
  // The deletion question is recorded and answered; other questions keep their proposal.
  void choice_dialog(std::string_view question, int, int& a) override {
    if (question.find("nodechains") == std::string_view::npos) return;
    asked.emplace_back(question);
    a = answer;
  }
  bool unattended_run() override { return unattended; }
  bool script_running() override { return false; }
  std::vector<std::string> said, asked;
  int answer = 2;
  bool unattended = true;
};

const float kExample[] = {10, 400, 50, 2, 3, 36, 20, 1, 0.8f, 1.6f, 1.4f, 0, 2, 1,
                          90, 0.9f, 0.4f, 1, 1, 1.2f, 900, 80, 0.9f, 5, 1.5f, 1};

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::trunc);
  for (const std::string& l : lines) out << l << '\n';
}

int in_use(const model::DbTable& t) {
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k) n += t.in_use(k) ? 1 : 0;
  return n;
}

// The design file as the pre-dimensioning writes it for the example machine.
class MakroAutoDesign : public testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<DesignSink>();
    sink = s.get();
    state().base.messages = std::move(s);
    dir.enter();
    const std::string folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out, in_form, out_form);
    state().io.model_file->model_name = "motor";
    // The pre-dimensioning writes the design file.
    TplPar par{};
    TplGpar gpar{};
    TplIpar ipar{};
    for (std::size_t k = 0; k < std::size(kExample); ++k) par[k] = kExample[k];
    MaskTexts texts;
    for (std::string& l : texts.lines) l = std::string(53, ' ');
    for (std::string& l : texts.count_lines) l = std::string(53, ' ');
    texts.history_text = std::string(40, ' ');
    texts.script_name = std::string(255, ' ');
    texts.heading = std::string(40, ' ');
    int group = 10, entry = 7, ierr = 0;
    makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
    ASSERT_EQ(ierr, 0);
    design = lines_of("MAKRO_AUTO.dat");
    ASSERT_GE(design.size(), 227u);
    sink->said.clear();
  }
  void set_value(int line, const std::string& value) {
    std::string& l = design[static_cast<std::size_t>(line - 1)];
    l = blank_pad(l, 45).substr(0, 25) + std::string(20 - value.size(), ' ') + value +
        (l.size() > 45 ? l.substr(45) : std::string("! "));
  }
  void save() { write_lines("MAKRO_AUTO.dat", design); }
  int elements() const { return in_use(model::db().ele_table); }
  int chains() const { return in_use(model::db().ndchn_table); }

  quelm::test::ScratchDir dir;
  DesignSink* sink = nullptr;
  std::vector<std::string> design;
};

// The file as written (1 mm air gap, node-chain coefficients 3, a slot head 0.3 mm above the
// opening with a lining of 1 mm): stator and magnet rotor of the whole machine, about 43,900
// elements, and the single-layer winding, each phase in a third of the 36 slots with coil sides
// of one area.
TEST_F(MakroAutoDesign, TheUntouchedFileBuildsWithItsWinding) {
  const MakroOutcome built = makro_auto_run("MAKRO_AUTO.dat");
  ASSERT_EQ(built.status, 0) << built.message;
  EXPECT_GT(elements(), 40000);
  const model::SrTable& sr = model::db().sr_table;
  std::array<int, 3> sides{};
  std::array<double, 3> area{};
  for (int k = 1; k <= sr.hwm; ++k) {
    const int w = sr.in_use(k) ? sr.wbkey[static_cast<std::size_t>(k)] : 0;
    if (w < 1 || w > 3) continue;
    ++sides[static_cast<std::size_t>(w - 1)];
    area[static_cast<std::size_t>(w - 1)] += sr.area[static_cast<std::size_t>(k)];
  }
  EXPECT_EQ(in_use(model::db().wb_table), 3);
  for (std::size_t w = 0; w < 3; ++w) {
    EXPECT_EQ(sides[w], 12) << w;
    EXPECT_NEAR(area[w], area[0], 1e-6 * area[0]) << w;
  }
  EXPECT_GT(area[0], 12 * 100e-6) << "a coil side fills most of its slot";
}

// An air gap of 0.2 mm: the magnet rotor's copies take the gap's fine step and pass the element
// table (coarse node chains of the stator, coefficient 30, keep the stator, built first, within
// it). The refusal names the table as the mesh commands do and the rotor's node-chain
// coefficient as the file gives it (3), not the value the template turned it into. With 32
// poles the one pole the template meshes before its copies is an eighth of the 4-pole
// machine's, and the copies pass the table all the same. The run puts the model back as it
// found it, and the refusal gives the count of that model, on the message line and in the
// outcome; it once gave the elements the rotor's copies would have needed on the stator the
// run built before it, said before the model was put back.
TEST_F(MakroAutoDesign, ARotorBeyondTheElementTableNamesTheNodeDistanceAsGiven) {
  set_value(73, "16.000");
  set_value(14, "0.200");
  set_value(82, "30.000");
  save();
  const MakroOutcome refused = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_NE(refused.status, 0);
  EXPECT_EQ(refused.message, " MAKRO_AUTO: the magnet rotor (template Magnet-Sector, from "
                             "pm_dimens_sector.SEC) was not built: Model limit reached: "
                             "elements (70000 at most, " +
                                 std::to_string(elements()) + " in use): m.nodedist = 3 ");
  ASSERT_FALSE(sink->said.empty());
  EXPECT_EQ(sink->said.back(), refused.message);
}

// A smaller machine of the file's layout for the runs.
class MakroAutoRun : public MakroAutoDesign {
 protected:
  void SetUp() override {
    MakroAutoDesign::SetUp();
    // The magnet data are left to the magnet data sheet.
    for (int n = 64; n <= 67; ++n) set_value(n, "0.000");
    // A smaller machine of the same layout keeps the runs short: 12 slots (coil span 3, the
    // set's tooth width kept), a 6 mm air gap, whose mesh step follows the gap, and coarse
    // node chains.
    set_value(14, "6.000");
    set_value(18, "12.000");
    set_value(19, "12.000");
    set_value(72, "3.000");
    set_value(82, "12.000");
    set_value(83, "6.000");
    save();
    sink->said.clear();
    sink->unattended = false;  // someone answers the macro's question
  }
};

// The template runs write each block to its file with the dimensions the choice menus derive
// for the template merged in: the stator's bore and outer diameter, the rotor's magnet radius
// on the rotor surface (Di1 - 2 delta) and its mesh height 2/3 delta; the counts of the whole
// machine.
TEST_F(MakroAutoRun, TheFirstRunMergesTheChoiceIntoTheSetsAndClearsItsFlags) {
  makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_TRUE(sink->asked.empty()) << "an empty model is built without a question";
  EXPECT_GT(elements(), 1000);
  EXPECT_EQ(calc::makro_auto_state().active, 0);
  EXPECT_EQ(calc::makro_auto_state().rebuild, 0);
  EXPECT_EQ(calc::makro_auto_state().last_input.lamination[4], 12.0f);
  const std::vector<std::string> stator =
      lines_of(std::string(trimmed(left_adjust(design[95]))));
  const std::vector<std::string> rotor = lines_of(std::string(trimmed(left_adjust(design[125]))));
  ASSERT_EQ(stator.size(), 23u);
  ASSERT_EQ(rotor.size(), 23u);
  EXPECT_EQ(std::stoi(stator[5].substr(49)), 12);
  EXPECT_EQ(std::stoi(stator[6].substr(49)), 12) << "the whole machine";
  EXPECT_NEAR(std::stod(stator[8].substr(49)), 234.182, 1e-3);
  EXPECT_NEAR(std::stod(stator[9].substr(49)), 137.156, 1e-3);
  EXPECT_EQ(std::stoi(rotor[6].substr(49)), 4) << "all poles of a magnet machine";
  EXPECT_NEAR(std::stod(rotor[8].substr(49)), (137.156 - 2 * 6.0) / 2, 1e-3);
  EXPECT_NEAR(std::stod(rotor[12].substr(49)), 2.0 / 3.0 * 6.0, 1e-5);
}

// The model the smaller machine's file builds, pinned: the counts of its tables and the coil
// sides of its three phases (a change of the build's order or of a template's input shows
// here before it shows in a field result).
TEST_F(MakroAutoRun, TheSmallerMachineBuildsThePinnedModel) {
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  const model::ModelDb& d = model::db();
  EXPECT_EQ(elements(), 8100);
  EXPECT_EQ(in_use(d.nod_table), 5538);
  EXPECT_EQ(chains(), 3559);
  EXPECT_EQ(in_use(d.wb_table), 3);
  double area = 0.0;
  int sides = 0;
  for (int k = 1; k <= d.sr_table.hwm; ++k) {
    if (!d.sr_table.in_use(k) || d.sr_table.wbkey[static_cast<std::size_t>(k)] < 1) continue;
    ++sides;
    area += d.sr_table.area[static_cast<std::size_t>(k)];
  }
  EXPECT_EQ(sides, 12);
  EXPECT_NEAR(area, 0.0089590418501757, 1e-10);
}

TEST_F(MakroAutoRun, TheSameFileTwiceBuildsAndAsksNothing) {
  makro_auto_run("MAKRO_AUTO.dat");
  const int e = elements(), c = chains();
  makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_TRUE(sink->asked.empty());
  EXPECT_EQ(elements(), e);
  EXPECT_EQ(chains(), c);
}

TEST_F(MakroAutoRun, ANewRatedCurrentRegeneratesTheWindingAlone) {
  makro_auto_run("MAKRO_AUTO.dat");
  const int e = elements();
  set_value(74, "20.000");
  save();
  makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_TRUE(sink->asked.empty());
  EXPECT_EQ(elements(), e);
  EXPECT_EQ(calc::makro_auto_state().last_input.winding[3], 20.0f);
  EXPECT_GT(in_use(model::db().wb_table), 2);
}

TEST_F(MakroAutoRun, MagnetValuesAndTheFundamentalWaveStatorAskBeforeTheModelGoes) {
  makro_auto_run("MAKRO_AUTO.dat");
  const int e = elements();
  sink->answer = 1;  // No
  set_value(64, "1.200");
  save();
  makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_EQ(sink->asked, std::vector<std::string>{"Delete all existing nodechains ( Yes/No )"});
  EXPECT_EQ(elements(), e) << "declined: the model is unchanged";
  makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_EQ(sink->asked.size(), 2u) << "a declined change asks again";

  set_value(64, "0.000");
  set_value(92, "1.000");
  save();
  makro_auto_run("MAKRO_AUTO.dat");
  makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_EQ(sink->asked.size(), 4u) << "GW_STATOR 1 rebuilds on every run";
  set_value(92, "2.000");
  save();
  // The previous run was declined, so the stored GW_STATOR is still 0: 2 does not ask by itself
  // only once the rest is unchanged.
  sink->asked.clear();
  EXPECT_EQ(calc::makro_auto_state().active, 0);
}

// The file as the pre-dimensioning writes it carries the magnet data (Br 1.2 T, HC 900 kA/m,
// permeability 1.05, orientation 2). A change of them asks before the model goes; once built
// with them, the unchanged file is no change: the next run neither asks nor refuses.
TEST_F(MakroAutoRun, MagnetValuesOfAnUnchangedFileAskNothing) {
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  set_value(64, "1.200");
  set_value(65, "900.000");
  set_value(66, "1.050");
  set_value(67, "2.000");
  save();
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  EXPECT_EQ(sink->asked.size(), 1u) << "new magnet values: the model goes after the question";
  const int e = elements();
  sink->unattended = true;  // a question would end the run
  sink->said.clear();
  const MakroOutcome again = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_EQ(again.status, 0) << again.message;
  EXPECT_EQ(sink->asked.size(), 1u);
  for (const std::string& said : sink->said)
    EXPECT_EQ(said.find("design file changed"), std::string::npos) << said;
  EXPECT_EQ(elements(), e);
}

// A part that cannot be built fails the run with the part's name: a stator slot of no height,
// which the slot generator refuses. No half-built model stays (no rotor without its stator, no
// winding on it): the model the run found is back, and the file, unchanged, is still a change
// that the next run builds again instead of taking it as built.
TEST_F(MakroAutoRun, APartNotBuiltFailsTheRunWithItsReason) {
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  const int e = elements(), c = chains();
  const int windings = in_use(model::db().wb_table);
  for (std::size_t k = 93; k < 116; ++k)
    if (design[k].find("m.slot_heig") != std::string::npos)
      design[k] = design[k].substr(0, 49) + "       0.00000";
  save();
  sink->answer = 2;  // Yes
  sink->said.clear();
  const MakroOutcome failed = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_NE(failed.status, 0);
  EXPECT_NE(failed.message.find("stator (template STATOR_3"), std::string::npos) << failed.message;
  ASSERT_FALSE(sink->said.empty());
  EXPECT_EQ(sink->said.back(), failed.message);
  EXPECT_EQ(elements(), e);
  EXPECT_EQ(chains(), c);
  EXPECT_EQ(in_use(model::db().wb_table), windings);
  EXPECT_EQ(calc::makro_auto_state().active, 0);
  EXPECT_EQ(calc::makro_auto_state().rebuild, 0);

  const MakroOutcome again = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_EQ(sink->asked.size(), 2u) << "the file is a change again";
  EXPECT_NE(again.status, 0) << "and fails again";
  EXPECT_EQ(elements(), e);
}

TEST_F(MakroAutoRun, TheAutomaticFundamentalWaveStatorNeverAsksByItself) {
  makro_auto_run("MAKRO_AUTO.dat");
  sink->unattended = true;  // a question would end the run
  set_value(92, "2.000");
  save();
  makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_TRUE(sink->asked.empty());
  EXPECT_EQ(calc::makro_auto_state().last_input.gw_stator, 2.0f);
  EXPECT_EQ(calc::makro_auto_state().active, 0);
  EXPECT_EQ(calc::makro_auto_state().rebuild, 0);
}

TEST_F(MakroAutoRun, AnUnattendedRunThatWouldDeleteTheModelNamesWhyAndKeepsIt) {
  makro_auto_run("MAKRO_AUTO.dat");
  const int e = elements();
  set_value(15, "240.000");
  save();
  sink->unattended = true;
  sink->said.clear();
  const MakroOutcome refused = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_NE(refused.status, 0);
  EXPECT_TRUE(sink->asked.empty());
  EXPECT_EQ(elements(), e);
  ASSERT_FALSE(sink->said.empty());
  EXPECT_NE(sink->said.back().find("nothing is built"), std::string::npos) << sink->said.back();
  EXPECT_EQ(refused.message, sink->said.back());
  EXPECT_EQ(calc::makro_auto_state().last_input.lamination[1], 234.182f) << "not taken as the previous input";
}

// A design whose stator slot does not fit between bore and outer diameter (room 48.5 mm of
// (234.182 - 137.156) / 2): a slot of 50 mm, or the slot of 24.8 mm in an outer diameter of
// 180 mm (room 21.4 mm). The template refuses it as the script road does, with the slot height
// and the deepest slot that leaves the yoke its own area; the macro fails with that reason and
// builds nothing (no rotor without its stator).
TEST_F(MakroAutoRun, AStatorSlotDeeperThanTheRoomIsRefusedByItsDimensions) {
  struct Case {
    const char* what;
    int line;           // the design line changed
    const char* value;  // its value field (a block line: the columns from 50 on)
    const char* reason;
  };
  const Case cases[] = {
      {"slot of 50 mm", 104, "50.000000", "m.slot_height = 50 mm, at most 46.37 mm"},
      {"Da1 of 180 mm", 15, "180.000", "m.slot_height = 24.7869 mm, at most 19.88 mm"},
  };
  const std::vector<std::string> as_written = design;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    design = as_written;
    std::string& l = design[static_cast<std::size_t>(c.line - 1)];
    if (c.line >= 94)
      l = l.substr(0, 49) + c.value;
    else
      set_value(c.line, c.value);
    save();
    sink->said.clear();
    const MakroOutcome refused = makro_auto_run("MAKRO_AUTO.dat");
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.message,
              std::string(" MAKRO_AUTO: the stator (template STATOR_3, from pm_dimens_stat3.CS3) "
                          "was not built: height slot greater ABS(RA - RI)/2: ") +
                  c.reason + " ");
    ASSERT_FALSE(sink->said.empty());
    EXPECT_EQ(sink->said.back(), refused.message);
    EXPECT_EQ(elements(), 0);
    EXPECT_EQ(chains(), 0);
    EXPECT_EQ(in_use(model::db().wb_table), 0);
  }
}

// The stator block's air-gap mesh height far above the 6 mm gap: the band the stator lays would
// reach into the rotor. The refusal names the overlap, not the step of the build that failed;
// nothing is built. (The heights the search tries below it lay a band whose layer finds the
// rotor's mesh at its seed: none of them builds, so no height is named.)
TEST_F(MakroAutoRun, AStatorBandDeeperThanTheGapIsRefusedAsAnOverlap) {
  for (std::size_t k = 93; k < 116; ++k)
    if (design[k].find("m.airgap") != std::string::npos)
      design[k] = design[k].substr(0, 49) + "      20.00000";
  save();
  const MakroOutcome refused = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.message.find(" MAKRO_AUTO: the stator (template STATOR_3"), std::string::npos)
      << refused.message;
  EXPECT_NE(refused.message.find("STATOR_3: Overlaps the model: would remove 552 of its 1072 "
                                 "elements; nothing built"),
            std::string::npos)
      << refused.message;
  EXPECT_EQ(refused.message.find("Error in"), std::string::npos) << refused.message;
  EXPECT_EQ(elements(), 0);
}

// A rotor of slots (rotor type 0: the slotted rotor STA/ROT_4) with the pole field winding of line 78, its ampere-turns per pole. A new
// value of line 78 alone changes no geometry: the run rebuilds nothing and asks nothing, and
// the winding carries the new ampere-turns as the model that the file builds afresh does (it
// kept those of the first build); 0 takes the winding away.
TEST_F(MakroAutoRun, TheFieldWindingTakesNewAmpereTurnsWithoutARebuild) {
  set_value(28, "0.000");
  set_value(120, "2.000");
  set_value(121, "13.000");
  set_value(123, "1.000");
  // STATOR_4's set as a rotor: both diameters, the node distance and the band height come from
  // the design (0 here); slots 15 mm deep, one layer.
  const char* dims[15] = {"0.0000000", "15.000000", "0.8000000", "1.2000000", "1.4000000",
                          "2.0000000", "0.0000000", "0.9000000", "8.0000000", "9.4000000",
                          "7.2000000", "7.2000000", "1.0000000", "0.0000000", "0.0000000"};
  for (std::size_t k = 0; k < 23; ++k) {
    std::string line = design[93 + k];
    if (k == 1) line = "         2";
    if (k == 2) line = "pm_dimens_rot4.CS4";
    if (k == 4) line = " STATOR 4 (Do>Di) or ROTOR (Do<Di)";
    if (k >= 8) line = blank_pad(line, 49).substr(0, 49) + "     " + dims[k - 8];
    design[123 + k] = line;
  }
  // The ampere-turns of the superelements outside the stator winding's coil sides that carry a
  // current density, in key order.
  auto field = [] {
    std::vector<double> turns;
    const auto& se = model::db().se_table;
    const auto& sr = model::db().sr_table;
    for (int k = 1; k <= se.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      const int side = se.srkey[u];
      if (side > 0 && sr.in_use(side) && sr.wbkey[static_cast<std::size_t>(side)] > 0) continue;
      if (se.in_use(k) && se.curd_re[u] != 0.0f)
        turns.push_back(static_cast<double>(se.curd_re[u]) * model::calc_se_area(k));
    }
    return turns;
  };
  // The file built from nothing (the run before it forgotten: a rebuild after the question).
  auto afresh = [&] {
    calc::makro_auto_state().last_input = calc::MakroLastInput{};
    EXPECT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
    return field();
  };
  set_value(78, "2500.000");
  save();
  const std::vector<double> built_at_2500 = afresh();
  ASSERT_FALSE(built_at_2500.empty());

  set_value(78, "1000.000");
  save();
  const std::vector<double> first = afresh();
  ASSERT_EQ(first.size(), built_at_2500.size());
  const int e = elements();
  sink->asked.clear();
  set_value(78, "2500.000");
  save();
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  EXPECT_TRUE(sink->asked.empty()) << "no geometry changed";
  EXPECT_EQ(elements(), e);
  const std::vector<double> second = field();
  ASSERT_EQ(second.size(), built_at_2500.size());
  for (std::size_t k = 0; k < second.size(); ++k) {
    EXPECT_NEAR(second[k], built_at_2500[k], 1e-3 * std::fabs(built_at_2500[k])) << k;
    EXPECT_NEAR(second[k], 2.5 * first[k], 1e-3 * std::fabs(second[k])) << k;
  }

  set_value(78, "0.000");
  save();
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  EXPECT_TRUE(field().empty());
  EXPECT_TRUE(afresh().empty());
}

// The slotted-rotor machine with a pole field winding of 2500 ampere-turns for each stator and
// rotor slot template the macro offers for it: STATOR_3 or STATOR_4 round a STA/ROT_3 or
// STA/ROT_4 rotor, the rotor built first. The 12-slot machine of 4 poles models one pole (3
// stator and 3 rotor slots); with 8 poles and a coil span of 1 it models two, the stator winding
// in two layers.
class MakroAutoFieldWinding : public MakroAutoRun {
 protected:
  struct Pair {
    int stator, rotor;  // 3 or 4: STATOR_3 / STATOR_4, STA/ROT_3 / STA/ROT_4
    int pole_pairs;
    std::string name() const {
      return "STATOR_" + std::to_string(stator) + ", STA/ROT_" + std::to_string(rotor) +
             ", p = " + std::to_string(pole_pairs);
    }
  };
  // STATOR_4's set (diameters, node distance and band height from the design, 0 here): slots
  // 15 mm deep and 8 mm wide, one layer.
  static constexpr const char* kSet4[15] = {
      "0.0000000", "15.000000", "0.8000000", "1.2000000", "1.4000000",
      "2.0000000", "0.0000000", "0.9000000", "8.0000000", "9.4000000",
      "7.2000000", "7.2000000", "1.0000000", "0.0000000", "0.0000000"};
  static constexpr double kBore = 0.5e-3 * 137.156;  // m
  // The block of side `first` (93 stator, 123 rotor) from the stator block as written: template
  // 3 keeps its dimensions, template 4 takes STATOR_4's set; the file name the side's own.
  void set_block(std::size_t first, int tpl, const std::vector<std::string>& written) {
    for (std::size_t k = 0; k < 23; ++k) {
      std::string line = written[k];
      if (k == 1 && first == 123) line = "         2";
      if (k == 2)
        line = std::string(first == 123 ? "pm_dimens_rot" : "pm_dimens_stat") +
               (tpl == 3 ? "3.CS3" : "4.CS4");
      if (tpl == 4 && k >= 8) line = blank_pad(line, 49).substr(0, 49) + "     " + kSet4[k - 8];
      design[first + k] = line;
    }
  }
  // The design of the pair built from nothing.
  MakroOutcome build(const Pair& c) {
    const std::vector<std::string> written(design.begin() + 93, design.begin() + 116);
    set_value(28, "0.000");
    set_value(73, std::to_string(c.pole_pairs) + ".000");
    if (c.pole_pairs == 4) set_value(72, "1.000");
    set_value(91, c.stator == 3 ? "3.000" : "4.000");
    set_value(120, "2.000");
    set_value(121, c.rotor == 3 ? "12.000" : "13.000");
    set_value(123, "1.000");
    set_value(78, "2500.000");
    set_block(93, c.stator, written);
    set_block(123, c.rotor, written);
    save();
    return makro_auto_run("MAKRO_AUTO.dat");
  }
  // The centre radius and angle of superelement `k`.
  static std::pair<double, double> centre(int k) {
    float x = 0, y = 0;
    model::get_se_center(k, x, y);
    return {std::hypot(x, y), std::atan2(y, x)};
  }
  static bool coil_side(int se) {
    const int side = model::db().se_table.srkey[static_cast<std::size_t>(se)];
    const model::SrTable& sr = model::db().sr_table;
    return side > 0 && sr.in_use(side) && sr.wbkey[static_cast<std::size_t>(side)] > 0;
  }
};

// The stator's three-phase winding goes into the stator's own slots, whichever template built
// the rotor before it: one coil side a slot and layer of the stator slots in the model.
TEST_F(MakroAutoFieldWinding, TheStatorWindingLiesInTheStatorsOwnSlots) {
  struct Case {
    Pair pair;
    int sides;
  };
  const Case cases[] = {{{3, 3, 2}, 3}, {{3, 4, 2}, 3}, {{4, 3, 2}, 3}, {{4, 4, 2}, 3}, {{3, 3, 4}, 6}};
  const std::vector<std::string> as_written = design;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair.name());
    design = as_written;
    const MakroOutcome built = build(c.pair);
    ASSERT_EQ(built.status, 0) << built.message;
    EXPECT_EQ(in_use(model::db().wb_table), 3);
    int sides = 0;
    const auto& se = model::db().se_table;
    for (int k = 1; k <= se.hwm; ++k) {
      if (!se.in_use(k) || !coil_side(k)) continue;
      ++sides;
      EXPECT_GT(centre(k).first, kBore) << "a stator coil side in the rotor, superelement " << k;
    }
    EXPECT_EQ(sides, c.sides);
  }
}

// The stators the macro builds round the slotted rotor (STA/ROT_3, built first) without the slot
// generator: the current sheet of GW_STATOR 1 and the concentrated-coil stator STATOR_KW (12
// teeth, slots 15 mm deep), which leave no coil points of their own. Neither takes another
// part's points: the current sheet kept the points an earlier part left on the stator's side,
// and STATOR_KW, built after the model went, wound its three phases in the rotor's slots (at
// 50.9 mm). STATOR_KW's winding needs its first coil side picked, which nobody does in this
// run: the run is refused and the model put back; the current sheet carries its own winding,
// in its cells at the bore.
TEST_F(MakroAutoFieldWinding, AStatorWithoutSlotPointsTakesNoOtherPartsPoints) {
  static constexpr const char* kSetKw[15] = {
      "0.0000000", "0.0000000", "0.5000000", "1.0000000", "0.5000000",
      "15.000000", "6.0000000", "7.0000000", "10.000000", "10.000000",
      "0.0000000", "4.0000000", "1.0000000", "0.0000000", "0.0000000"};
  struct Case {
    const char* what;
    const char* gw_stator;
    int status;
    int windings;  // of a run that builds (a refused one leaves those of the model it found)
  };
  const Case cases[] = {{"GWStator", "1.000", 0, 19}, {"STATOR_KW", "0.000", 1, 3}};
  const std::vector<std::string> as_written = design;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    design = as_written;
    const std::vector<std::string> written(design.begin() + 93, design.begin() + 116);
    set_value(72, "0.000");
    set_value(92, c.gw_stator);
    for (std::size_t k = 0; k < 23; ++k) {
      std::string line = written[k];
      if (k == 2) line = "pm_dimens_statkw.CSK";
      if (k >= 8) line = blank_pad(line, 49).substr(0, 49) + "     " + kSetKw[k - 8];
      design[93 + k] = line;
    }
    set_value(91, "11.000");
    calc::makro_auto_state().last_input = calc::MakroLastInput{};
    // Points of another part on the stator's side, as a template run before the macro leaves
    // them.
    model::CoilRefPoints::Block& left = model::windings().coil_ref_points.stator_block;
    left.x[0] = 0.0811612f;
    left.y[0] = 0.0071007f;
    const std::vector<std::string> kw_block(design.begin() + 93, design.begin() + 116);
    set_block(123, 3, written);
    set_value(28, "0.000");
    set_value(120, "2.000");
    set_value(121, "12.000");
    set_value(123, "1.000");
    save();
    const int found = in_use(model::db().wb_table);
    const MakroOutcome built = makro_auto_run("MAKRO_AUTO.dat");
    EXPECT_EQ(built.status, c.status) << built.message;
    if (c.status != 0) {
      EXPECT_EQ(built.message, " MAKRO_AUTO: the stator winding was not generated! ");
    }
    EXPECT_EQ(in_use(model::db().wb_table), c.status == 0 ? c.windings : found);
    if (c.status == 0) {
      EXPECT_TRUE(model::windings().coil_ref_points.stator_block == model::CoilRefPoints::Block{})
          << "the current sheet leaves no coil points";
    }
    const auto& se = model::db().se_table;
    for (int k = 1; k <= se.hwm; ++k) {
      if (!se.in_use(k) || !coil_side(k)) continue;
      const double r = centre(k).first;
      EXPECT_GT(r, kBore - 6e-3) << "a stator coil side in the rotor, superelement " << k;
      EXPECT_LT(r, kBore + 0.5e-3) << "a stator coil side off the bore, superelement " << k;
    }
  }
}

// GW_STATOR 2: the first run builds the template stator as GW_STATOR 0 does, with its slot
// winding; the next run on the unchanged file puts GWStator_auto's calibrated current sheet in
// its place, whose winding is the cells of the sheet, one circle of them; a further run keeps
// the sheet. The run keeps it: it once generated the
// design's slot winding over the sheet, found no slots ("No Mesh in slot") and failed, the
// slotted stator put back.
TEST_F(MakroAutoRun, TheAutomaticFundamentalWaveStatorKeepsTheWindingOfItsCurrentSheet) {
  set_value(92, "2.000");
  save();
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  EXPECT_EQ(in_use(model::db().wb_table), 3) << "the template stator's slot winding";
  sink->unattended = true;  // the set of GWStator_auto is saved as proposed
  const MakroOutcome substituted = makro_auto_run("MAKRO_AUTO.dat");
  ASSERT_EQ(substituted.status, 0) << substituted.message;
  EXPECT_TRUE(sink->asked.empty());
  EXPECT_GT(in_use(model::db().wb_table), 3) << "the cells of the current sheet";
  const auto& se = model::db().se_table;
  const model::SrTable& sr = model::db().sr_table;
  int sides = 0;
  double sheet = 0.0;  // the radius of the first cell
  for (int k = 1; k <= se.hwm; ++k) {
    const int side = se.in_use(k) ? se.srkey[static_cast<std::size_t>(k)] : 0;
    if (side <= 0 || !sr.in_use(side) || sr.wbkey[static_cast<std::size_t>(side)] <= 0) continue;
    ++sides;
    float x = 0, y = 0;
    model::get_se_center(k, x, y);
    if (sheet == 0.0) sheet = std::hypot(x, y);
    EXPECT_NEAR(std::hypot(x, y), sheet, 1e-5) << "a coil side off the sheet, superelement " << k;
  }
  EXPECT_GT(sides, 3);
  // The file once more, unchanged: the sheet stays as it is (a second substitution found no
  // air-gap elements at its force path, " GWStator_auto: the d axis could not be found", and
  // failed the run).
  const int windings = in_use(model::db().wb_table), e = elements();
  const MakroOutcome again = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_EQ(again.status, 0) << again.message;
  EXPECT_TRUE(sink->asked.empty());
  EXPECT_EQ(in_use(model::db().wb_table), windings);
  EXPECT_EQ(elements(), e);
}

// GW_STATOR 2 on the unchanged file goes by the model held: a model whose stator is still the
// template's slotted one gets the calibrated current sheet, one that holds the sheet keeps it,
// whichever the program held before it was loaded. The run once went by what the program did
// last: with the slotted model loaded after a substitution it kept the slots (3 windings, no
// sheet); with the sheet loaded where the program's last run had built the slotted stator it
// substituted the sheet once more, found no slots to calibrate against and failed
// (" MAKRO_AUTO: the automatic fundamental-wave stator (GWStator_auto) was not built! ").
TEST_F(MakroAutoRun, TheAutomaticFundamentalWaveStatorGoesByTheModelLoaded) {
  constexpr int kBinary = 1;
  set_value(92, "2.000");
  save();
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  ASSERT_EQ(in_use(model::db().wb_table), 3) << "the template stator's slot winding";
  ASSERT_EQ(store::write_model_file("slotted.I7", kBinary), store::kModelFileOk);
  sink->unattended = true;  // the set of GWStator_auto is saved as proposed
  ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0);
  const int sheet = in_use(model::db().wb_table);
  ASSERT_GT(sheet, 3) << "the cells of the current sheet";
  ASSERT_EQ(store::write_model_file("sheet.I7", kBinary), store::kModelFileOk);
  struct Case {
    const char* loaded;
    int windings_before;
  };
  const Case cases[] = {{"slotted.I7", 3}, {"sheet.I7", sheet}, {"sheet.I7", sheet}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    ASSERT_EQ(store::read_model_file(c.loaded, kBinary), store::kModelFileOk);
    ASSERT_EQ(in_use(model::db().wb_table), c.windings_before);
    const MakroOutcome run = makro_auto_run("MAKRO_AUTO.dat");
    EXPECT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(in_use(model::db().wb_table), sheet) << "the current sheet in the stator's place";
  }
  // The program rebuilds the model (the air gap changed, and back): its last run built the
  // slotted stator. The sheet loaded then stays.
  sink->unattended = false;
  for (const char* gap : {"6.500", "6.000"}) {
    set_value(14, gap);
    save();
    ASSERT_EQ(makro_auto_run("MAKRO_AUTO.dat").status, 0) << gap;
  }
  ASSERT_EQ(in_use(model::db().wb_table), 3);
  sink->unattended = true;
  ASSERT_EQ(store::read_model_file("sheet.I7", kBinary), store::kModelFileOk);
  const MakroOutcome kept = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_EQ(kept.status, 0) << kept.message;
  EXPECT_EQ(in_use(model::db().wb_table), sheet);
}

// GW_STATOR 2 round the slotted rotor (STA/ROT_3 under STATOR_3): the first run builds the slotted
// stator, the next one puts the calibrated current sheet in its place. The rotor, turned to each
// of the rotor positions of the calibration, comes back to where it was: it once stayed turned
// by -15.4 degrees, so that the sheet was not joined to it (the loop round the centre not found)
// and the run went on without the join, the magnets gave no fundamental on the ring and the
// scaled air gap pulled the band into the rotor (" Negative determ. occured in FELDEL", 303).
TEST_F(MakroAutoFieldWinding, TheAutomaticFundamentalWaveStatorIsJoinedToASlottedRotor) {
  set_value(92, "2.000");
  const MakroOutcome slotted = build({3, 3, 2});
  ASSERT_EQ(slotted.status, 0) << slotted.message;
  ASSERT_EQ(in_use(model::db().wb_table), 3) << "the slot winding";
  sink->unattended = true;  // the set of GWStator_auto is saved as proposed
  sink->said.clear();
  const MakroOutcome substituted = makro_auto_run("MAKRO_AUTO.dat");
  std::string said_all;
  for (const std::string& said : sink->said) {
    EXPECT_EQ(said.find("Negative determ"), std::string::npos) << said;
    if (said.find("GWStator_auto") != std::string::npos) said_all += said + '\n';
  }
  ASSERT_EQ(substituted.status, 0) << substituted.message << '\n' << said_all;
  EXPECT_GT(in_use(model::db().wb_table), 3) << "the cells of the current sheet";
}

// Every pole's field winding has its two sides in the rotor slots beside its edges, +Theta and
// -Theta (the even pole the reverse): of the 3 slots of one pole the outer two, the middle one
// free; of two poles in 3 slots the middle one carries a side of each, -2 Theta.
TEST_F(MakroAutoFieldWinding, EachPoleCarriesItsAmpereTurnsInTheSlotsBesideIt) {
  struct Case {
    Pair pair;
    std::vector<std::pair<double, double>> sides;  // slot angle (degrees), ampere-turns
  };
  const std::vector<Case> cases = {
      {{3, 3, 2}, {{15, 2500}, {75, -2500}}},
      {{3, 4, 2}, {{15, 2500}, {75, -2500}}},
      {{4, 3, 2}, {{15, 2500}, {75, -2500}}},
      {{4, 4, 2}, {{15, 2500}, {75, -2500}}},
      {{3, 3, 4}, {{15, 2500}, {45, -5000}, {75, 2500}}},
  };
  const std::vector<std::string> as_written = design;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair.name());
    design = as_written;
    const MakroOutcome built = build(c.pair);
    ASSERT_EQ(built.status, 0) << built.message;
    // The ampere-turns of the superelements outside the stator winding by slot.
    std::vector<std::pair<double, double>> sides;
    const auto& se = model::db().se_table;
    for (int k = 1; k <= se.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!se.in_use(k) || coil_side(k) || se.curd_re[u] == 0.0f) continue;
      const auto [r, a] = centre(k);
      EXPECT_LT(r, kBore) << "field ampere-turns in the stator, superelement " << k;
      const double deg = std::round(a * 180.0 / kPiDouble / 15.0) * 15.0;
      const double turns = static_cast<double>(se.curd_re[u]) * model::calc_se_area(k);
      auto in = std::find_if(sides.begin(), sides.end(), [&](const auto& s) { return s.first == deg; });
      if (in == sides.end())
        sides.emplace_back(deg, turns);
      else
        in->second += turns;
    }
    std::sort(sides.begin(), sides.end());
    ASSERT_EQ(sides.size(), c.sides.size());
    for (std::size_t k = 0; k < sides.size(); ++k) {
      EXPECT_EQ(sides[k].first, c.sides[k].first) << k;
      EXPECT_NEAR(sides[k].second, c.sides[k].second, 1e-3 * std::fabs(c.sides[k].second)) << k;
    }
  }
}

// "12" for 12 stator slots reads as 0.012 under the file's "( F20.3 )": the run says so, naming
// the line and its label, before the slot checks refuse the count.
TEST_F(MakroAutoRun, AValueWithoutADecimalPointIsSaidBeforeTheChecks) {
  set_value(18, "12");
  save();
  sink->said.clear();
  const MakroOutcome refused = makro_auto_run("MAKRO_AUTO.dat");
  EXPECT_NE(refused.status, 0);
  ASSERT_FALSE(sink->said.empty());
  EXPECT_EQ(sink->said.front(),
            " Line 18 of MAKRO_AUTO.dat, N1: 12 has no decimal point and is read as 0.012 (F20.3) ");
  EXPECT_EQ(elements(), 0);
}

}  // namespace
}  // namespace makro_auto_run_test
}  // namespace quelm::ui
