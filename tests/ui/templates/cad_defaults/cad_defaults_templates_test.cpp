// The default sets of the rotor, stator, hole and magnet templates and of the curve macros:
// for every block its heading word, the stored value that decides, the kind of its set, its
// counts and angle, and the rules some blocks add.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_records.h"
#include "model/templates/tpl_param_rec.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"
#include "ui/templates/cad_fetch_support.h"

namespace quelm::ui::cad_fetch_test {
namespace templates_test {

using cad_defaults::FetchBlock;

// What a row expects of a block. `test` 0: the block has no test (stored values never count).
// A count or angle of kKeep is not written by the default set.
enum class Kind { Cleared, Partial, None };
// What a stored set gives: everything; par alone; par with the first counts and angles; all
// but the counts and angle, which the block fixes.
enum class Stored { All, Par, ParCounts, FixedCounts };
constexpr int kKeep = 99;

struct Row {
  const char* name;
  const char* title;
  int test;
  Kind kind;
  int ipar1, ipar2;
  float gpar3;
  Stored stored = Stored::All;
};

int line_count(const Fetched& f) {
  model::ParamLines lines;
  std::string heading;
  int n = 0;
  model::input_text(f.group, f.entry, lines, heading, n, 53, 40);
  return n;
}

// Every stored plane holds 5, except the test plane when `default_branch` asks for the set.
void store_planes(const char* name, int test, bool default_branch) {
  for (int k = 1; k <= 30; ++k) store_value(name, k, k == test && default_branch ? 0.0f : 5.0f);
  for (int k = 1; k <= 10; ++k) {
    store_gvalue(name, k, 5.0f);
    store_ivalue(name, k, 5);
  }
}

void check_row(const Row& r) {
  SCOPED_TRACE(r.name);
  reset_state();
  // The default branch: the test plane 0 decides however meaningful the other planes are.
  store_planes(r.name, r.test, true);
  const Fetched d = fetch(r.name, 99.0f);
  EXPECT_EQ(word(d), r.title);
  if (r.kind == Kind::Cleared) {
    EXPECT_EQ(d.p(30), 0.0f);
    EXPECT_EQ(d.g(10), 0.0f);
    EXPECT_EQ(d.i(9), 0);
    EXPECT_EQ(d.i(10), 0);
  } else {
    EXPECT_EQ(d.p(30), 99.0f);
    EXPECT_EQ(d.g(10), 99.0f);
    EXPECT_EQ(d.i(9), 99);
    EXPECT_EQ(d.i(10), line_count(d));
  }
  if (r.kind == Kind::None) {
    EXPECT_EQ(d.p(1), 99.0f);
  }
  EXPECT_EQ(d.i(1), r.ipar1);
  EXPECT_EQ(d.i(2), r.ipar2);
  EXPECT_EQ(d.g(3), r.gpar3);

  // The stored branch: every plane 5, the test plane included.
  reset_state();
  store_planes(r.name, r.test, false);
  const Fetched s = fetch(r.name, 99.0f);
  EXPECT_EQ(word(s), r.title);
  if (r.test == 0) {
    EXPECT_EQ(s.par, d.par);
    return;
  }
  EXPECT_EQ(s.p(30), 5.0f);
  const bool all = r.stored == Stored::All || r.stored == Stored::FixedCounts;
  EXPECT_EQ(s.g(10), all ? 5.0f : 99.0f);
  EXPECT_EQ(s.i(9), all ? 5 : 99);
  if (r.stored == Stored::FixedCounts) {
    EXPECT_EQ(s.g(3), 0.0f);
    EXPECT_EQ(s.i(1), r.ipar1);
    EXPECT_EQ(s.i(2), r.ipar2);
  } else {
    EXPECT_EQ(s.g(3), r.stored == Stored::Par ? 99.0f : 5.0f);
  }
}

// Rotor templates. Counts on a new model: 12 slots of which 3 are generated, no pole pairs.
const Row kRotorRows[] = {
    {"ROTOR_SR", "ROTOR_SR", 8, Kind::Cleared, 6, 1, 0},
    {"SP_ROTOR", "SP_ROTOR", 0, Kind::Partial, kKeep, kKeep, kKeep},
    {"ROT_HSM", "ROT_HSM", 8, Kind::Cleared, 6, 1, 60},
    {"ROTOR_2", "ROTOR_2", 1, Kind::Cleared, 6, 1, 0},
    {"ROTOR_4", "ROTOR_4", 1, Kind::Cleared, 12, 1, 0},
    {"ROTOR_8", "ROTOR_8", 12, Kind::Cleared, 8, 1, 0},
    {"ROTOR_1", "ROTOR_1", 9, Kind::Cleared, 12, 3, 0},
    {"ROTOR_3", "ROTOR_3", 1, Kind::Cleared, 18, 1, 0},
    {"ROTOR_5", "ROTOR_5", 1, Kind::Cleared, 10, 1, 0},
    {"ROTOR_ASYN", "ROTOR_ASYN", 12, Kind::Partial, 18, 1, 0},
    {"ROTOR_1PM", "ROTOR_1PM", 1, Kind::None, kKeep, kKeep, kKeep},
    {"ROTOR_3PM", "ROTOR_1PM", 1, Kind::None, kKeep, kKeep, kKeep},
    {"ROTOR_11PM", "ROTOR_1PM", 1, Kind::None, kKeep, kKeep, kKeep},
    {"ROTOR_31PM", "ROTOR_1PM", 1, Kind::None, kKeep, kKeep, kKeep},
    {"ROTOR_KS2", "ROTOR_KS2", 1, Kind::Cleared, 12, 1, 0},
    {"ROTOR_KS3", "ROTOR_KS3", 1, Kind::Cleared, 9, 1, 0},
    {"ROTOR_SR_ASYN", "ROTOR_SR_ASYN", 1, Kind::Cleared, 0, 0, 0},
    {"Rotor_FC2", "Rotor_FC2", 1, Kind::Partial, 10, 1, 0},
    {"leak_tooth_wind", "leak_tooth_wind", 1, Kind::Partial, kKeep, kKeep, kKeep},
    {"Rotor_FC", "Rotor_FC", 1, Kind::Partial, 38, 1, 0},
};

const Row kStatorRows[] = {
    {"STATOR_SR", "STATOR_SR", 8, Kind::Cleared, 6, 1, 0},
    {"STATOR_1", "STATOR_1", 9, Kind::Cleared, 10, 3, 0},
    {"STATOR_2", "STATOR_2", 1, Kind::Cleared, 10, 2, 0},
    {"STATOR_3", "STATOR_3", 1, Kind::Cleared, 12, 3, 0},
    {"STA/ROT_3", "STATOR_3", 1, Kind::Cleared, 12, 3, 0},
    {"Stator_HAOFN", "STATOR_3", 1, Kind::Cleared, 12, 3, 0},
    {"STATOR_flswi", "STATOR_flswi", 1, Kind::Cleared, 12, 1, 0},
    {"Linmot 4", "Linmot 4", 1, Kind::Cleared, 6, 5, 0, Stored::FixedCounts},
    {"STATOR_BG", "STATOR_BG", 1, Kind::Cleared, 6, 1, 0},
    {"STATOR_7", "STATOR_7", 1, Kind::Partial, 8, 1, 0},
    {"STAT/ROT_7", "STAT/ROT_7", 1, Kind::Partial, 6, 1, 60},
    {"STATOR_5", "STATOR_5", 1, Kind::Cleared, 2, 2, 0},
    {"STATOR_6_MAGN", "STATOR_6_MAGN", 1, Kind::Partial, 2, 1, 0},
    {"HOLE_TEETH", "HOLE_TEETH", 1, Kind::Cleared, 24, 6, 0},
    {"HOLE_MULTI", "HOLE_MULTI", 1, Kind::Cleared, 24, 6, 0, Stored::Par},
    {"HOLE_GENERAL", "HOLE_GENERAL", 1, Kind::Cleared, 24, 6, 0, Stored::Par},
    {"STATOR_ASYN", "STATOR_ASYN", 12, Kind::Partial, 24, 1, 0},
    {"STATOR_4", "STATOR_4", 1, Kind::Partial, 12, 3, 0},
    {"STA/ROT_4", "STATOR_4", 1, Kind::Partial, 12, 3, 0},
    {"Stator_OFREN", "STATOR_4", 1, Kind::Partial, 12, 3, 0},
    {"STATOR_KS1", "STATOR_KS1", 1, Kind::Partial, 12, 1, 0},
    {"STATOR_KS2", "STATOR_KS2", 1, Kind::Cleared, 12, 1, 0},
    {"STATOR_KS3", "STATOR_KS3", 1, Kind::Cleared, 9, 1, 0},
    {"Stator_OFRUN", "Stator_S41", 1, Kind::Cleared, 12, 1, 0},
    {"Stator_S41", "Stator_S41", 1, Kind::Cleared, 12, 1, 0},
    {"STATOR3_Linear", "STATOR3_Linear", 11, Kind::Partial, 1, 1, 0},
    {"STATOR_KW", "STATOR_KW", 1, Kind::Cleared, 48, 1, 0},
    {"GWStator", "GWStator", 0, Kind::Partial, 6, 1, kKeep},
    {"GWStator_auto", "GWStator_auto", 0, Kind::Partial, 0, 1, kKeep},
};

const Row kMagnetRows[] = {
    {"MAGNET", "MAGNET", 1, Kind::Cleared, 6, 1, 0},
    {"MAGNET_N", "MAGNET_N", 13, Kind::Cleared, 4, 1, 0, Stored::ParCounts},
    {"Magnets_EMB", "Magnets_EMB", 1, Kind::Cleared, 4, 1, 0},
    {"Magnet-Sector", "Magnet-Sector", 1, Kind::Partial, 4, 1, 0},
    {"Magnet in Iron", "Magnet in Iron", 1, Kind::Partial, 4, 1, 0},
    {"Magnet Iron 2", "Magnet Iron 2", 1, Kind::Partial, 4, 1, 0},
    {"Magnet Iron 3", "Magnet Iron 3", 1, Kind::Partial, 4, 1, 0},
    {"Magnet Iron 4", "Magnet Iron 4", 1, Kind::Partial, 20, 1, kKeep},
    {"Magnet Iron 5", "Magnet Iron 5", 1, Kind::Partial, 20, 1, 0},
    {"Magnet Iron V", "Magnet Iron V", 1, Kind::Partial, 4, 1, 0},
    {"Magnet+Reluct", "Magnet+Reluct", 1, Kind::Partial, 4, 1, 0},
    {"Magnet-VAC", "Magnet-VAC", 1, Kind::Partial, 6, 1, 0},
    {"MAGNET_SHELL", "MAGNET_SHELL", 1, Kind::Partial, 2, 1, 0},
    {"Magnet_BG", "Magnet_BG", 1, Kind::Partial, 10, 1, 0},
    {"M-Sector-Lin", "M-Sector-Lin", 1, Kind::Partial, 1, 1, 0},
    {"Magnet_ebm1", "Magnet_ebm1", 1, Kind::Partial, 2, kKeep, kKeep},
    {"MAGCRV", "B(H)-characteristics", 1, Kind::Partial, 0, 3, 1},
    {"DEMCRV", "B(H)-characteristics", 1, Kind::Partial, 0, 3, 1},
    {"DEMCRV_BR", "B(H)-characteristics", 1, Kind::Partial, 0, 3, 20},
    {"3D-Ber", "3D-Ber", 0, Kind::Partial, kKeep, kKeep, kKeep},
    {"polzahl", "", 0, Kind::Cleared, 0, 0, 0},
};

TEST(TemplateDefaults, EachTableHoldsItsBlocksAndNames) {
  struct Case {
    std::span<const FetchBlock> blocks;
    std::size_t count;
    std::span<const Row> rows;
  } cases[] = {{cad_defaults::rotor_blocks(), 17, kRotorRows},
               {cad_defaults::stator_blocks(), 24, kStatorRows},
               {cad_defaults::magnet_blocks(), 19, kMagnetRows}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.blocks.size(), c.count);
    std::set<std::string> rows;
    for (const Row& r : c.rows) rows.insert(r.name);
    EXPECT_EQ(names_of(c.blocks), rows);
  }
}

TEST(TemplateDefaults, RotorBlocksGiveTheirTitleTestSetCountsAndAngle) {
  for (const Row& r : kRotorRows) check_row(r);
}

TEST(TemplateDefaults, StatorAndHoleBlocksGiveTheirTitleTestSetCountsAndAngle) {
  for (const Row& r : kStatorRows) check_row(r);
}

TEST(TemplateDefaults, MagnetAndCurveBlocksGiveTheirTitleTestSetCountsAndAngle) {
  for (const Row& r : kMagnetRows) check_row(r);
}

// Every name of a template takes its template's set, both the default and the stored one,
// unless its record gives it a set of its own or none: the data sheet's slot generators
// Stator_HAOFN and Stator_OFREN show STATOR_3's and STATOR_4's, their rotor names theirs,
// ROTOR_3PM ... ROTOR_1PM's; STAT/ROT_7 keeps its own; JOCH_WELLE and ROTOR_KL_ASYN have none.
TEST(TemplateDefaults, EveryNameOfATemplateTakesTheSetItsRecordGivesIt) {
  std::vector<const FetchBlock*> blocks;
  for (auto table : {cad_defaults::rotor_blocks(), cad_defaults::stator_blocks(),
                     cad_defaults::magnet_blocks(), cad_defaults::calc_blocks(),
                     cad_defaults::machine_blocks()})
    for (const FetchBlock& b : table) blocks.push_back(&b);
  // The outputs of a fetch of the name from stored planes all above 0 (the stored set), or all
  // 0 (the default set).
  const auto fetched = [](std::string_view name, bool stored) {
    reset_state();
    for (int k = 1; k <= 30; ++k)
      store_value(name, k, stored ? 5.0f + static_cast<float>(k) : 0.0f);
    for (int k = 1; k <= 10; ++k) {
      store_gvalue(name, k, stored ? 2.0f : 0.0f);
      store_ivalue(name, k, stored ? 3 : 0);
    }
    Fetched f = fetch(name, 99.0f);
    f.ipar[9] = 0;  // the line count: the name's own entry of the catalogue
    return f;
  };
  for (const model::TemplateRecord& r : model::template_records()) {
    for (const model::TemplatePlace& p : r.places) {
      SCOPED_TRACE(p.name);
      std::vector<const FetchBlock*> serving;
      for (const FetchBlock* b : blocks)
        if (b->matches(p.name)) serving.push_back(b);
      if (p.dialog_set == model::DialogSet::None) {
        EXPECT_TRUE(serving.empty());
        continue;
      }
      ASSERT_EQ(serving.size(), 1u);
      const bool own_set = p.dialog_set == model::DialogSet::Own;
      EXPECT_EQ(serving.front()->template_name, own_set ? p.name : r.name());
      if (own_set || p.name == r.name()) continue;
      for (bool stored : {false, true}) {
        const Fetched own = fetched(r.name(), stored);
        const Fetched further = fetched(p.name, stored);
        EXPECT_EQ(further.title, own.title) << stored;
        EXPECT_EQ(further.par, own.par) << stored;
        EXPECT_EQ(further.gpar, own.gpar) << stored;
        EXPECT_EQ(further.ipar, own.ipar) << stored;
      }
    }
  }
}

// The decision value: 0, negative and not a number give the defaults, the least positive value
// the stored set.
TEST(TemplateDefaults, OnlyATestValueAboveZeroSelectsTheStoredSet) {
  struct Case {
    float test_value;
    bool stored;
  } cases[] = {{0.0f, false}, {-1.0f, false}, {kNan, false}, {1e-6f, true}, {0.001f, true}};
  for (const char* name : {"ROTOR_SR", "STATOR_1", "STATOR_ASYN", "MAGNET_N", "MAGCRV"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(c.test_value));
      reset_state();
      const int plane = std::string(name) == "ROTOR_SR" ? 8
                        : std::string(name) == "STATOR_1" ? 9
                        : std::string(name) == "STATOR_ASYN" ? 12
                        : std::string(name) == "MAGNET_N" ? 13
                                                          : 1;
      store_value(name, plane, c.test_value);
      store_value(name, 2, 77.0f);
      const Fetched f = fetch(name);
      EXPECT_EQ(f.p(2) == 77.0f, c.stored);
    }
  }
}

// A partial set leaves the outputs it does not name as the caller passed them; a cleared set
// zeroes them.
TEST(TemplateDefaults, PartialSetsKeepTheCallersValuesClearedSetsZeroThem) {
  for (const char* name : {"STATOR_7", "Magnet in Iron", "STATOR_1", "MAGNET"}) {
    SCOPED_TRACE(name);
    const bool partial = std::string(name) == "STATOR_7" || std::string(name) == "Magnet in Iron";
    const Fetched f = fetch(name, 99.0f);
    const float kept = partial ? 99.0f : 0.0f;
    for (int k = 16; k <= 30; ++k) EXPECT_EQ(f.p(k), kept) << k;
    for (int k : {1, 2, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(f.g(k), kept) << k;
    for (int k = 3; k <= 9; ++k) EXPECT_EQ(f.i(k), static_cast<std::int32_t>(kept)) << k;
    EXPECT_EQ(f.i(10), partial ? line_count(f) : 0);
  }
  EXPECT_EQ(line_count(fetch("STATOR_7")), 15);
}

TEST(TemplateDefaults, WholeSetsComeValueByValue) {
  struct Case {
    const char* name;
    std::vector<float> par;
    int ipar1, ipar2;
    float gpar3;
  } cases[] = {
      {"ROTOR_SR", {12, 28, 33.5f, 1, 30, 0, 1, 1, 0, 0, 0}, 6, 1, 0},
      {"ROT_HSM", {60, 1, 20, 16, 42, 40, 40, 50, 52, 2, 2, 4, 7, 1, 200}, 6, 1, 60},
      {"ROTOR_8", {24, 4, 5.8f, 10.7f, 1.8f, 1.95f, 0.5f, 0.5f, 1, 0, 0, 1, 0, 0, 0.2f}, 8, 1, 0},
      {"STATOR_3", {130, 70, 20, 2, 4, 3, 0, 0, 0, 0, 1, 0, 9, 0, 1}, 12, 3, 0},
      {"Linmot 4", {100, 6, 2, 0.8f, 10, 1.95f, 2, 6, 2, 20, 3, 10, 90, 3, 4, 0, 1, 1}, 6, 5, 0},
      {"Magnet-VAC", {100, 20, 35, -70, 25, 42, 48, 1.2f, 100, 1, 1, 20, 15, 7.5f, 2}, 6, 1, 0},
      {"MAGCRV", {1.15f, 1.05f, 25, 0.65f, 0.35f, 110, 10, 1}, 0, 3, 1},
      {"DEMCRV", {1.15f, 1.05f, 20, 1500, -0.1f, -0.6f, 20, 0}, 0, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Fetched f = fetch(c.name);
    for (std::size_t k = 0; k < c.par.size(); ++k) EXPECT_EQ(f.par[k], c.par[k]) << k + 1;
    EXPECT_EQ(f.i(1), c.ipar1);
    EXPECT_EQ(f.i(2), c.ipar2);
    EXPECT_EQ(f.g(3), c.gpar3);
  }
}

TEST(TemplateDefaults, RotorSrForcesItsShaftRadiusAndFollowsTheCoordinateSystem) {
  for (int coord : {kCoordCartesian, kCoordPolar}) {
    reset_state();
    control().coord_system = coord;
    store_value("ROTOR_SR", 8, 1.0f);
    store_value("ROTOR_SR", 1, 25.0f);
    store_value("ROTOR_SR", 2, 29.0f);
    const Fetched f = fetch("ROTOR_SR");
    EXPECT_EQ(f.p(1), 12.0f);
    EXPECT_EQ(f.p(2), 29.0f);
    EXPECT_EQ(f.p(11), coord == kCoordCartesian ? 1.0f : 0.0f);
  }
}

// The node-distance rule of STATOR_3 and STA/ROT_3 keeps the sign (negative: start at a slot
// centre); the flux-switching stator and Linmot 4 keep what is stored in par(11).
TEST(TemplateDefaults, StoredNodeDistanceRuleAppliesToStator3Only) {
  struct Case {
    const char* name;
    float stored;
    float returned;
  } cases[] = {
      {"STATOR_3", 0.0f, 1.0f},       {"STATOR_3", 0.5f, 1.0f},  {"STATOR_3", -0.3f, -1.0f},
      {"STATOR_3", -1.0f, -1.0f},     {"STATOR_3", 0.6f, 0.6f},  {"STA/ROT_3", -0.5f, -1.0f},
      {"STATOR_flswi", 0.0f, 0.0f},   {"Linmot 4", 0.2f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
    reset_state();
    store_value(c.name, 1, 100.0f);
    store_value(c.name, 11, c.stored);
    EXPECT_EQ(fetch(c.name).p(11), c.returned);
  }
  reset_state();
  store_value("STATOR_3", 1, 100.0f);
  store_value("STATOR_3", 11, kNan);
  EXPECT_TRUE(std::isnan(fetch("STATOR_3").p(11)));
}

TEST(TemplateDefaults, Stator3WritesItsDefaultCountsBackButReturnsTheThirdCountAsOne) {
  for (const char* name : {"STATOR_3", "STATOR_flswi"}) {
    SCOPED_TRACE(name);
    reset_state();
    state().base.machine->tot_num_slot = 36;
    const Place p = place_of(name);
    const bool stator_3 = std::string(name) == "STATOR_3";
    const Fetched f = fetch(name, 99.0f);
    EXPECT_EQ(f.i(3), 1);
    EXPECT_EQ(tables().ivalue[0][p.cell()], stator_3 ? 36 : 12);
    EXPECT_EQ(tables().ivalue[1][p.cell()], stator_3 ? 3 : 1);
    EXPECT_EQ(tables().ivalue[2][p.cell()], 0);
    EXPECT_EQ(tables().gvalue[2][p.cell()], 0.0f);
    EXPECT_EQ(tables().value[0][p.cell()], 0.0f);  // the next fetch is a default one again
    // A stored set returns the third count as 1 too.
    store_value(name, 1, 100.0f);
    store_ivalue(name, 3, 7);
    EXPECT_EQ(fetch(name).i(3), 1);
  }
}

TEST(TemplateDefaults, Linmot4NeverReturnsStoredCountsOrAngle) {
  store_value("Linmot 4", 1, 100.0f);
  store_ivalue("Linmot 4", 1, 12);
  store_ivalue("Linmot 4", 2, 8);
  store_gvalue("Linmot 4", 3, 15.0f);
  const Fetched f = fetch("Linmot 4");
  EXPECT_EQ(f.p(1), 100.0f);
  EXPECT_EQ(f.i(1), 6);
  EXPECT_EQ(f.i(2), 5);
  EXPECT_EQ(f.g(3), 0.0f);
}

TEST(TemplateDefaults, GwStatorsAlwaysWriteTheirSet) {
  store_value("GWStator", 1, 55.0f);
  const Fetched f = fetch("GWStator", 99.0f);
  const std::vector<float> gw = {120, 75, 2, 2, 1, 100, 1};
  for (std::size_t k = 0; k < gw.size(); ++k) EXPECT_EQ(f.par[k], gw[k]);
  EXPECT_EQ(f.p(8), 99.0f);
  EXPECT_EQ(f.i(3), 0);
  EXPECT_EQ(f.i(10), 8);
  state().base.machine->num_pol_pair = 3;
  const Fetched a = fetch("GWStator_auto", 99.0f);
  EXPECT_EQ(a.i(1), 6);
  EXPECT_EQ(a.i(2), 1);   // a sector: one pole pitch in the model
  EXPECT_EQ(a.p(1), 33.5f);
  EXPECT_EQ(a.i(10), 0);  // the catalogue has no lines for it
  // A whole machine has all its poles in the model (the pitch count of 1 made its substitute
  // a sector that did not fit the rotor).
  state().base.machine->npols_gen = 6;
  EXPECT_EQ(fetch("GWStator_auto", 99.0f).i(2), 6);
}

TEST(TemplateDefaults, MagnetSectorRoundsItsSectionsAndTakesTheRecordsAirGap) {
  struct Case {
    float sections, iron_radius;
    float returned_sections, returned_radius;
  } cases[] = {{2.5f, 0.0f, 3.0f, 34.0f},
               {2.49f, 1.1f, 2.0f, 1.1f},
               {-2.5f, 1.09f, -3.0f, 34.0f}};
  for (const Case& c : cases) {
    reset_state();
    state().model.tpl_params->airgap = 0.7f;
    store_value("Magnet-Sector", 1, 40.0f);
    store_value("Magnet-Sector", 3, 6.0f);
    store_value("Magnet-Sector", 5, 9.0f);
    store_value("Magnet-Sector", 8, c.sections);
    store_value("Magnet-Sector", 9, c.iron_radius);
    const Fetched f = fetch("Magnet-Sector");
    EXPECT_EQ(f.p(8), c.returned_sections);
    EXPECT_EQ(f.p(9), c.returned_radius);
    EXPECT_EQ(f.p(5), 0.7f);
  }
}

TEST(TemplateDefaults, MagnetSectorDefaultsBecomeTheTemplateRecords) {
  model::TplParamRec& r = *state().model.tpl_params;
  r.num_poles = 8.0f;
  r.magn_rad = 50.0f;
  r.mcvkey_yoke = 3;
  const Fetched f = fetch("Magnet-Sector", 99.0f);
  EXPECT_EQ(f.p(16), 0.0f);
  EXPECT_EQ(f.p(17), 99.0f);
  EXPECT_EQ(f.i(3), 0);
  EXPECT_EQ(r.num_poles, 4.0f);
  EXPECT_EQ(r.magn_rad, 33.5f);
  EXPECT_EQ(r.magn_perm, 28.5f);
  EXPECT_EQ(r.magn_type, 2.0f);
  EXPECT_EQ(r.mcvkey_yoke, 0);
  EXPECT_EQ(r.mcvkey_mshaft, 0);
}

TEST(TemplateDefaults, MagnetNStoredSetKeepsTheFurtherGeneralValuesAndCounts) {
  store_value("MAGNET_N", 13, 1.0f);  // no stator magnets (par(1) 0), a node distance
  store_gvalue("MAGNET_N", 2, 3.0f);
  store_ivalue("MAGNET_N", 3, 2);
  store_ivalue("MAGNET_N", 5, 2);
  const Fetched f = fetch("MAGNET_N", 99.0f);
  EXPECT_EQ(f.p(1), 0.0f);
  EXPECT_EQ(f.p(13), 1.0f);
  EXPECT_EQ(f.g(2), 3.0f);
  EXPECT_EQ(f.i(3), 2);
  EXPECT_EQ(f.i(5), 99);
  EXPECT_EQ(f.i(10), line_count(f));
}

TEST(TemplateDefaults, MagnetEbm1SetsOnePolePairAndTakesTheRemanence) {
  state().base.machine->num_pol_pair = 3;
  state().model.magnet->remanence = 1.3f;
  const Fetched f = fetch("Magnet_ebm1", 99.0f);
  EXPECT_EQ(state().base.machine->num_pol_pair, 1);
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(f.p(k), 99.0f) << k;
  EXPECT_EQ(f.p(16), 180.0f);
  EXPECT_EQ(f.p(23), 1.3f);
  EXPECT_EQ(f.p(24), 2.0f);
  EXPECT_EQ(f.p(29), 1.0f);
}

TEST(TemplateDefaults, CurveMacrosBlankTheirLabelsInTheDefaultSetOnly) {
  Fetched f = fetch("DEMCRV_BR", 99.0f);
  for (const std::string& label : f.labels) EXPECT_EQ(label, std::string(53, ' '));
  EXPECT_EQ(f.p(9), 99.0f);
  EXPECT_EQ(f.p(14), 0.0f);
  EXPECT_EQ(f.p(16), 99.0f);
  store_value("DEMCRV_BR", 1, 1.3f);
  f = fetch("DEMCRV_BR", 99.0f);
  EXPECT_EQ(word(f), "B(H)-characteristics");
  for (const std::string& label : f.labels) EXPECT_EQ(label, "label");
}

TEST(TemplateDefaults, PoleCountAndThreeDMacrosAreFixed) {
  state().base.machine->num_pol_pair = 3;
  state().base.machine->tot_num_slot = 36;
  store_value("polzahl", 1, 8.0f);
  Fetched f = fetch("polzahl", 99.0f);
  EXPECT_EQ(f.p(1), 6.0f);
  EXPECT_EQ(f.p(2), 36.0f);
  for (int k = 3; k <= 30; ++k) EXPECT_EQ(f.p(k), 0.0f) << k;
  EXPECT_EQ(f.i(10), 0);
  EXPECT_EQ(f.title, std::string(40, ' '));
  store_value("3D-Ber", 4, 5.0f);
  f = fetch("3D-Ber", 99.0f);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(f.p(k), k == 4 || k == 8 || k == 14 ? 1.0f : 99.0f);
}

TEST(TemplateDefaults, RotorSrAsynTakesTheScriptRecord) {
  Fetched f = fetch("ROTOR_SR_ASYN", 99.0f);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(f.p(k), 0.0f) << k;  // the record's start values
  EXPECT_EQ(f.p(13), 1.0f);                                    // m.nodedist starts at 1
  EXPECT_EQ(f.p(14), 1.0f);
  model::TplParamRec& r = *state().model.tpl_params;
  r.outside_diam = 250.0f;
  r.slot_hcuu = 12.0f;
  f = fetch("ROTOR_SR_ASYN");
  EXPECT_EQ(f.p(1), 250.0f);
  EXPECT_EQ(f.p(12), 12.0f);
}

// Without a force-path radius the end-winding macro of tooth coils takes one segment and two
// poles; with one and no coil sides in the model, one segment (no division by a zero count).
TEST(TemplateDefaults, LeakToothWindWithoutCoilSidesTakesOneSegment) {
  state().base.machine->arm_length = 80.0f;
  Fetched f = fetch("leak_tooth_wind", 99.0f);
  const std::vector<float> want = {1, 2, 0, 10, 5, 1, 80};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(f.par[k], want[k]) << k + 1;
  EXPECT_EQ(f.p(16), 0.0f);
  EXPECT_EQ(f.p(17), 99.0f);
  state().base.machine->fc_radius = 0.05f;
  state().base.machine->npols_gen = 4;
  f = fetch("leak_tooth_wind");
  EXPECT_EQ(f.p(1), 1.0f);
  EXPECT_EQ(f.p(2), 4.0f);
  EXPECT_EQ(f.p(3), 50.0f);
}

}  // namespace templates_test
}  // namespace quelm::ui::cad_fetch_test
