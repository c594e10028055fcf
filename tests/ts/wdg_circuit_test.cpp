// Winding properties set by script: conductor kind, conductor material with and without a
// magnetisation curve, external resistance and inductance, and the winding current with the
// current densities it gives; every refusal with its message.
#include "ts/wdg_circuit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_curves.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/mc_test_helpers.h"
#include "model/windings/winding_tables.h"
#include "model/windings/ring_model.h"
#include "support/test_support.h"
#include "ts/wdg_branches.h"

namespace quelm::ts {
namespace wdg_circuit_test {
namespace {

using model::read_se_fields;
using model::read_sr_fields;
using model::read_wb_fields;

struct Result {
  // -1 is no status that these tests expect, so a result that was not filled in shows up as a
  // failure.
  int status = -1;
  std::string message;
};

// A winding of 10 turns with two square coil sides of 1e-4 m^2, directions +1 and -1.
struct Winding {
  // Must be 0 when the opening call gets it, since that asks for a new winding; afterwards it
  // holds the new key.
  int wb = 0;
  // In step with the coil sides: se[0] carries direction +1 and se[1] direction -1.
  std::vector<int> se;
};

// The tests start from a winding made by the script calls themselves, so a failure in opening or
// extending shows up in this file too. Without an argument both sides have 10 turns.
Winding two_sides(int turns = 10) {
  control().coord_system = kCoordCartesian;
  Winding w;
  w.se.push_back(model::test::add_rect_se(0.10f, 0.0f, 0.11f, 0.01f));
  w.se.push_back(model::test::add_rect_se(0.20f, 0.0f, 0.21f, 0.01f));
  Result r;
  r.status = lua_def_branch_of_new_wdg(0.105f, 0.005f, w.wb, 3, "A", kConductorWire, kSourceCurrent,
                                       1, turns, r.message)
                 .code;
  r.status = lua_add_to_wdg(0.205f, 0.005f, w.wb, -1, kConnectSeries, r.message).code;
  // An EXPECT, because the ASSERT macros of googletest return without a value and cannot be used
  // in a function that returns a winding.
  EXPECT_EQ(r.status, 0) << r.message;
  return w;
}

// The tests rely on the order: entry 0 belongs to se[0] and entry 1 to se[1].
std::vector<std::int32_t> sides(int wb) {
  std::vector<std::int32_t> list;
  model::get_wb_sr_list(wb, list);
  return list;
}

// The two reluctivities of every element of the superelement.
std::vector<float> reluctivities(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  model::get_se_ele(2, key, elements);
  // A flat list with two entries per element, so a loop over it checks both reluctivities of each
  // element without knowing how many there are.
  std::vector<float> out;
  for (std::int32_t e : elements) {
    int k = e, type = 0, sekey = 0;
    float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
    model::read_ele(2, k, type, sekey, r1, r2, m1, m2);
    out.push_back(r1);
    out.push_back(r2);
  }
  return out;
}

// The fill factor lives in a record apart from the other superelement fields, so it needs its own
// read.
float fill_factor(int se) {
  model::SeMechFields me;
  model::read_se_me(2, se, me);
  return me.fill_factor;
}

// A scratch folder with copies of reference curve files.
struct CurveFolder {
  quelm::test::ScratchDir dir;
  // Writes the contents of the fixture under the same file name and returns the full path, ready
  // to be handed to a script call.
  std::string copy(const std::string& fixture) {
    const std::string path = dir.file(fixture);
    quelm::test::write_file(path, model::test::curve_fixture(fixture));
    return path;
  }
};

TEST(WindingProperties, KindChangesTheCoilSidesNotTheirSuperelements) {
  const Winding w = two_sides();
  Result r;
  r.status = lua_change_wdg_type(w.wb, kConductorBar, kSourceVoltage, r.message).code;
  ASSERT_EQ(r.status, 0);
  // The kind is changed in the subregions. The superelements keep the mark they got when the
  // winding was opened, so the two records differ from here on.
  for (std::int32_t sr : sides(w.wb)) EXPECT_EQ(read_sr_fields(sr).type, model::kWdgBarVoltage);
  for (int se : w.se) EXPECT_EQ(read_se_fields(se).cond_typ, model::kWdgWiresCurrent);
  // Any other pair gives kind 0.
  r.status = lua_change_wdg_type(w.wb, 3, 1, r.message).code;
  EXPECT_EQ(read_sr_fields(sides(w.wb)[0]).type, model::kWdgNone);
}

TEST(WindingProperties, KindOfAnUnknownWindingIsRefused) {
  Result r;
  // Key 1 would be valid later; here the model has no winding at all, which gives its own message.
  // Both messages start with a blank that the comparison needs.
  r.status = lua_change_wdg_type(1, 1, 1, r.message).code;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, " No winding found");
  const Winding w = two_sides();
  // Zero, an unused key, one above the table limit of 200, and a negative key all have to end in
  // the same refusal.
  for (int key : {0, 9, 201, -1}) {
    r.status = lua_change_wdg_type(key, 2, 1, r.message).code;
    EXPECT_EQ(r.status, 1) << key;
    EXPECT_EQ(r.message, " Winding key not defined");
  }
  EXPECT_EQ(read_sr_fields(sides(w.wb)[0]).type, model::kWdgWiresCurrent);
}

TEST(WindingProperties, LinearMaterialGoesIntoEverySuperelementAndElement) {
  const Winding w = two_sides();
  Result r;
  // With curve key 0 the material is linear, and a relative permeability of 2 must reach every
  // element as the reluctivity 1 / 2 = 0.5.
  float mu = 2.0f;
  r.status = lua_def_wdg_material(w.wb, 5.8e7f, 0, mu, 0.6f, 1.1f, r.message).code;
  ASSERT_EQ(r.status, 0) << r.message;
  for (int se : w.se) {
    const model::SeFields e = read_se_fields(se);
    EXPECT_EQ(e.mcv_typ, 0);
    EXPECT_EQ(e.conduc, 5.8e7f);
    EXPECT_EQ(e.rlength, 1.1f);
    EXPECT_EQ(fill_factor(se), 0.6f);
    for (float nu : reluctivities(se)) EXPECT_EQ(nu, 0.5f);
  }
}

TEST(WindingProperties, MaterialRefusalsChangeNothing) {
  CurveFolder f;
  const Winding w = two_sides();
  float mu_pm = 0.0f, br = 0.0f;
  int pm_key = 0, attach = -1;
  std::string pm = f.copy("PMFAM.MC"), text;
  // The magnet curve has to be in the model before the loop. Without a valid key for it, its case
  // would end as a curve not found, status 2, and not as the refusal of a magnet, status 3.
  model::attach_mc_check(model::kExpectMagnetFamily, pm_key, mu_pm, br, pm, attach, text, 60);
  ASSERT_EQ(attach, 0) << text;

  struct Case {
    int key, curve;
    float mu;
    int status;
    const char* message;
  };
  // Each row has one bad argument and is otherwise valid, so the status shows which check refused
  // it. Curve 7 is unknown because a single curve has been attached.
  const Case cases[] = {
      {9, 0, 1.0f, 1, "Winding key not exist"},
      {0, 0, 1.0f, 1, "Winding key not exist"},
      {w.wb, 7, 1.0f, 2, "Magnetic curve not found"},
      {w.wb, pm_key, 1.0f, 3, "Permanent magnet in conductor not allowed"},
      {w.wb, 0, 0.0f, 4, "Relative permeability must be above 0"},
  };
  for (const Case& c : cases) {
    Result r;
    float mu = c.mu;
    r.status = lua_def_wdg_material(c.key, 1e6f, c.curve, mu, 0.5f, 2.0f, r.message).code;
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.message, c.message);
    // The permeability is passed as a variable, and a refused call must hand it back unchanged.
    EXPECT_EQ(mu, c.mu);
  }
  for (int se : w.se) {
    // The calls asked for 1e6, so any superelement written before a refusal would show here.
    EXPECT_EQ(read_se_fields(se).conduc, 0.0f);
    for (float nu : reluctivities(se)) EXPECT_EQ(nu, 1.0f);
  }
}

TEST(WindingProperties, CurveMaterialTakesTheLinearPermeabilityOfTheCurve) {
  CurveFolder f;
  const Winding w = two_sides();
  Result r;
  r.status = lua_def_wdg_material_nl(w.wb, 3e7f, f.copy("M330.MC"), 0.5f, 1.2f, r.message).code;
  ASSERT_EQ(r.status, 0) << r.message;
  const int key = read_se_fields(w.se[0]).mcv_typ;
  // The first curve attached to the model gets key 1, and both coil sides must then share it.
  EXPECT_EQ(key, 1);
  float ur = 0.0f, br = 0.0f;
  int kind = 0, st = 0;
  model::lin_par_mc(key, ur, kind, br, st);
  // If the curve gave 1, the reluctivity would equal the starting value and the loop below could
  // pass without anything having been written.
  ASSERT_GT(ur, 1.0f);
  for (int se : w.se) {
    EXPECT_EQ(read_se_fields(se).mcv_typ, key);
    EXPECT_EQ(read_se_fields(se).conduc, 3e7f);
    EXPECT_EQ(fill_factor(se), 0.5f);
    for (float nu : reluctivities(se)) EXPECT_FLOAT_EQ(nu, 1.0f / ur);
  }
  // Attaching a curve also has to switch the model to nonlinear, a flag in the shared control
  // state.
  EXPECT_EQ(control().nonlin_flag, 1);
}

TEST(WindingProperties, CurveFileThatCannotBeFoundIsAnError) {
  CurveFolder f;
  const Winding w = two_sides();
  Result r;
  r.status =
      lua_def_wdg_material_nl(w.wb, 3e7f, f.dir.file("NOWHERE.MC"), 0.5f, 1.2f, r.message).code;
  // Status 2 stands for a curve that could not be attached, whatever the reason; the message tells
  // a missing file from a wrong kind of curve.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.message, "MCV-File not found: " + f.dir.file("NOWHERE.MC"));
  // A magnet characteristic is refused by the attachment of a soft-iron curve.
  r.status = lua_def_wdg_material_nl(w.wb, 3e7f, f.copy("PMFAM.MC"), 0.5f, 1.2f, r.message).code;
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.message, " Is not the B(H)-curve of soft iron !!");
  // An unknown winding attaches nothing.
  r.status = lua_def_wdg_material_nl(9, 3e7f, f.copy("M330.MC"), 0.5f, 1.2f, r.message).code;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Winding key not exist");
  // The last call named a good file, so a count of 0 shows that the winding key is checked before
  // the curve is attached.
  EXPECT_EQ(model::get_nummc(), 0);
  for (int se : w.se) {
    EXPECT_EQ(read_se_fields(se).mcv_typ, 0);
    EXPECT_EQ(read_se_fields(se).conduc, 0.0f);
    for (float nu : reluctivities(se)) EXPECT_EQ(nu, 1.0f);
  }
}

TEST(WindingProperties, ExternalResistanceAndInductanceRoundTrip) {
  const Winding w = two_sides();
  Result r;
  r.status = lua_def_ext_resist(w.wb, 0.25f, 3e-3f, r.message).code;
  ASSERT_EQ(r.status, 0);
  // The resistance is kept in extra_1 and the inductance in extra_2, as plain values without
  // conversion.
  EXPECT_EQ(read_wb_fields(w.wb).extra_1, 0.25f);
  EXPECT_EQ(read_wb_fields(w.wb).extra_2, 3e-3f);
  // The model has one winding, so the next key up is not in use.
  r.status = lua_def_ext_resist(w.wb + 1, 1.0f, 1.0f, r.message).code;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Winding key not exist");
  EXPECT_EQ(read_wb_fields(w.wb).extra_1, 0.25f);
}

TEST(WindingProperties, CurrentGivesEachCoilSideItsDensity) {
  const Winding w = two_sides();
  Result r;
  r.status = lua_def_curr_wb(w.wb, 3.0f, -1.0f, r.message).code;
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_wb_fields(w.wb).cur_re, 3.0f);
  EXPECT_EQ(read_wb_fields(w.wb).cur_im, -1.0f);
  const int dirs[] = {1, -1};
  for (std::size_t i = 0; i < 2; ++i) {
    const model::SrFields s = read_sr_fields(sides(w.wb)[i]);
    EXPECT_EQ(s.cur_re, 3.0f);  // the current per turn, unchanged
    EXPECT_EQ(s.cur_im, -1.0f);
    EXPECT_NEAR(s.area, 1e-4f, 1e-9f);
    const model::SeFields e = read_se_fields(w.se[i]);
    // With 10 turns and 3 A over 1e-4 m^2 the sides get +3e5 and -3e5. The imaginary part of -1 A
    // gives -1e5 and +1e5.
    EXPECT_NEAR(e.curd_re, dirs[i] * 10 * 3.0f / 1e-4f, 5.0f);
    EXPECT_NEAR(e.curd_im, dirs[i] * 10 * -1.0f / 1e-4f, 5.0f);
  }
}

TEST(WindingProperties, CoilSideWithoutAreaGetsDensityZero) {
  const Winding w = two_sides();
  // A third coil side without elements.
  const int empty_se = model::test::add_se();
  int sr = 0;
  model::nxt_srkey(sr);
  model::SrFields s;
  // The side is put together by hand, because a script call picks a region by a point and there is
  // no element to hit. The link to the winding is needed here and again in the winding's list
  // below.
  s.wbkey = w.wb;
  s.curdir = 1;
  s.nturns = 10;
  model::writ_sr(sr, s);
  model::add_sr_to_wb(w.wb, sr);
  model::add_se_to_sr(sr, empty_se);
  Result r;
  r.status = lua_def_curr_wb(w.wb, 2.0f, 0.0f, r.message).code;
  ASSERT_EQ(r.status, 0);
  // Density is current over area, so area 0 needs a case of its own: the result must be 0 and not
  // an infinite value.
  EXPECT_EQ(read_sr_fields(sr).area, 0.0f);
  EXPECT_EQ(read_se_fields(empty_se).curd_re, 0.0f);
  // The empty side must not stop the others from getting their density.
  EXPECT_NE(read_se_fields(w.se[0]).curd_re, 0.0f);
}

// A winding of individual turns (its own 0) gives each coil side the density of the coil side's
// own turns, J = dir N_side I / area; a winding with turns of its own gives them to all its sides.
TEST(WindingProperties, CurrentDensityTakesTheCoilSidesOwnTurns) {
  struct Case {
    // 0 means that each side uses its own turns; any other value overrides the turns of the sides.
    float winding_turns;
    std::int16_t side_turns[2];
    float expected_turns[2];
  };
  const Case cases[] = {
      {0.0f, {10, 4}, {10.0f, 4.0f}},
      {10.0f, {10, 4}, {10.0f, 10.0f}},
  };
  // Both cases work on the same winding, so each writes the turns of the sides and of the winding
  // anew before it sets the current.
  const Winding w = two_sides();
  const std::vector<std::int32_t> list = sides(w.wb);
  ASSERT_EQ(list.size(), 2u);
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < 2; ++i)
      model::change_sr(list[i], [&](model::SrFields& s) { s.nturns = c.side_turns[i]; });
    model::change_wb(w.wb, [&](model::WbFields& f) { f.nturns = c.winding_turns; });
    Result r;
    r.status = lua_def_curr_wb(w.wb, 4.0f, 1.0f, r.message).code;
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(read_wb_fields(w.wb).cur_re, 4.0f);
    const int dirs[] = {1, -1};
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(read_sr_fields(list[i]).cur_re, 4.0f);
      const model::SeFields e = read_se_fields(w.se[i]);
      // For the return side the first case gives -4 / 1e-4 = -4e4 per ampere, so 4 A make -1.6e5.
      // In the second case the winding's 10 turns replace the 4, and the result is -4e5.
      const float per_ampere = dirs[i] * c.expected_turns[i] / 1e-4f;  // 1/m^2
      EXPECT_NEAR(e.curd_re, 4.0f * per_ampere, 5.0f) << "winding turns " << c.winding_turns;
      EXPECT_NEAR(e.curd_im, 1.0f * per_ampere, 5.0f) << "winding turns " << c.winding_turns;
    }
  }
}

TEST(WindingProperties, CurrentOfAnUnknownWindingIsRefused) {
  Result r;
  r.status = lua_def_curr_wb(1, 1.0f, 0.0f, r.message).code;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Winding key invalid or no windings in model");
  const Winding w = two_sides();
  r.status = lua_def_curr_wb(0, 1.0f, 0.0f, r.message).code;
  // Key 0 shares its message with a model that has no windings.
  EXPECT_EQ(r.message, "Winding key invalid or no windings in model");
  // These keys are refused with another text but the same status 1, so the message alone tells the
  // two refusals apart.
  for (int key : {2, 300, -1}) {
    r.status = lua_def_curr_wb(key, 1.0f, 0.0f, r.message).code;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message, "Specified winding key wrong");
  }
  // Every refused call asked for 1 A, so a 0 here shows that none of them reached the existing
  // winding.
  EXPECT_EQ(read_wb_fields(w.wb).cur_re, 0.0f);
}

}  // namespace
}  // namespace wdg_circuit_test
}  // namespace quelm::ts
