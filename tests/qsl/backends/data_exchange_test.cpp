// The data exchange commands on a solved slab: whole columns into "dat" (widened, keys not in
// use 0), single entries set through their value slot, the refusals that keep the database
// whole, the curve texts of the superelements, the points of a curve and the magnetic voltage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/materials/mc_key_curves.h"
#include "qsl/macros/slab_model.h"
#include "qsl/qsl_fixture.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl::test {
namespace data_exchange_test {

// Each test drives a script command and checks it against the live database behind db(), so a
// value written on either side shows on the other without a copy in between.
class DataExchange : public QslFixture {
 protected:
  void SetUp() override {
    // The model must exist before the slab script draws into it. A fatal failure in here makes
    // gtest skip the test body, so no test runs on a half-built slab.
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'data exchange')"), "");
    ASSERT_EQ(run(slab_model()), "");
  }
  // Reads a script array by name. A nonzero status gives an empty vector, so callers assert the
  // size before they index.
  std::vector<float> array(const std::string& name) {
    std::vector<float> v;
    int count = 0, status = 0;
    qsl_getfloatarray_soft(name, v, count, status);
    v.resize(status == 0 ? static_cast<std::size_t>(count) : 0);
    return v;
  }
  model::ModelDb& db() { return model::db(); }
};

TEST_F(DataExchange, AColumnComesWholeInTheUnitsOfTheDatabase) {
  // The fraction of a data kind is dropped: 1002.7 delivers the x column, where rounding would ask
  // for kind 1003. The command returns nothing; its result is the global "dat".
  ASSERT_EQ(run("r = QLM_GetData_FET(1002.7)"), "");
  EXPECT_EQ(eval("r"), "nil");
  const std::vector<float> x = array("dat");
  ASSERT_EQ(x.size(), 80000u);
  int used = 0;
  for (int key = 1; key <= 80000; ++key) {
    const auto u = static_cast<std::size_t>(key);
    if (db().nod_table.flag[u] == 1) {
      ++used;
      // The database tables count from key 1 and the vector from 0, so key 1 is x[0] and key 80000
      // is x[79999].
      EXPECT_EQ(x[u - 1], db().nod_table.x[u]);
    } else {
      EXPECT_EQ(x[u - 1], 0.0f);
    }
  }
  EXPECT_GT(used, 10);
  EXPECT_FLOAT_EQ(*std::max_element(x.begin(), x.end()), 0.04f);  // metres, not millimetres

  // A 2-byte column arrives as integers.
  ASSERT_EQ(run("QLM_GetData_FET(3002)"), "");
  // Lua keeps integers and floats apart, and a float would print as "1.0", so the text comparison
  // below also depends on the integer type.
  EXPECT_EQ(eval("math.type(dat[1])"), "integer");
  EXPECT_EQ(eval("dat[1]"), std::to_string(db().ele_table.type[1]));
}

TEST_F(DataExchange, CurveTextsOfTheSuperelementsInGroupsOfFour) {
  ASSERT_EQ(run("QLM_GetData_FET(4015)"), "");
  // Until QLM_Get_MCName has collected the curve names, the text columns hold 0 for all 4000
  // superelements.
  std::vector<float> before = array("dat");
  ASSERT_EQ(before.size(), 4000u);
  EXPECT_EQ(std::count(before.begin(), before.end(), 0.0f), 4000);

  model::McTable& mc = db().mc_table;
  mc.flag[3] = 1;
  const std::string text = "ABCDEFGH";
  // The blanks matter beyond the eight letters: characters 9 to 12 are read back through kind 4017
  // below.
  std::fill(mc.name2[3].begin(), mc.name2[3].end(), ' ');
  std::copy(text.begin(), text.end(), mc.name2[3].begin());
  int iron = 0;  // the superelement of the iron layer carries the curve
  for (int se = 1; se <= 4000; ++se)
    if (db().se_table.in_use(se) && iron == 0) iron = se;
  ASSERT_GT(iron, 0);
  db().se_table.mcv_typ[static_cast<std::size_t>(iron)] = 3;
  ASSERT_EQ(run("QLM_Get_MCName() QLM_GetData_FET(4015)"), "");
  // Four characters pack into one integer, the first in the lowest byte: "ABCD" is 65 + 256·66 +
  // 65536·67 + 16777216·68 = 1145258561. Kind 4016 carries the next four in the same way.
  EXPECT_EQ(eval("dat[" + std::to_string(iron) + "]"),
            std::to_string(65 + 256 * 66 + 65536 * 67 + 16777216LL * 68));
  ASSERT_EQ(run("QLM_GetData_FET(4016)"), "");
  EXPECT_EQ(eval("dat[" + std::to_string(iron) + "]"),
            std::to_string(69 + 256 * 70 + 65536 * 71 + 16777216LL * 72));
  ASSERT_EQ(run("QLM_GetData_FET(4017)"), "");
  // 16843009 has a 1 in each of its four bytes, so 32 times it is four blanks.
  EXPECT_EQ(eval("dat[" + std::to_string(iron) + "]"), std::to_string(32 * 16843009LL));
  // A byte above 127 counts as negative.
  qsl_state().se_curve_text[1][0] = static_cast<char>(0xFF);
  ASSERT_EQ(run("QLM_GetData_FET(4015)"), "");
  // Lua's modulo takes the sign of the divisor, so a lowest byte counted as -1 gives 255; the
  // higher bytes are multiples of 256 and drop out.
  EXPECT_EQ(eval("dat[1] % 256"), "255");
}

// The arguments are data kind, key, value slot and value. The 2-byte columns here use slot 3 and
// the float column slot 4.
TEST_F(DataExchange, ASetTakesTheSlotOfTheColumnsStorage) {
  ASSERT_EQ(run("QLM_SetData_FET(1004, 5, 3, 1)"), "");
  EXPECT_EQ(db().nod_table.bc[5], 1);
  // A value in a slot the column does not use is not refused: the column takes its own slot, which
  // is empty, and the 1 set above becomes 0.
  ASSERT_EQ(run("QLM_SetData_FET(1004, 5, 4, 1)"), "");
  EXPECT_EQ(db().nod_table.bc[5], 0);
  ASSERT_EQ(run("QLM_SetData_FET(1009, 7, 4, 0.125)"), "");
  EXPECT_EQ(db().nod_table.vp_re[7], 0.125f);
  ASSERT_EQ(run("QLM_SetData_FET(4007, 1, 3, 0)"), "");
  EXPECT_EQ(db().se_table.srkey[1], 0);
}

TEST_F(DataExchange, AValueTheIntegerSlotCannotHoldIsRefused) {
  // Kept to show after the loop that a refused value leaves the old entry in place.
  const std::int16_t bc = db().nod_table.bc[5];
  const std::int32_t flag = db().ele_table.flag[1];
  struct Case {
    std::string script, error;
  };
  const Case cases[] = {
      {"QLM_SetData_FET(1004, 5, 3, 40000)", "value 40000 does not fit a 2-byte integer"},
      {"QLM_SetData_FET(1004, 5, 3, -32769)", "value -32769 does not fit a 2-byte integer"},
      {"QLM_SetData_FET(3001, 1, 1, 1e10)", "value 1e+10 does not fit a 4-byte integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string error = script_failure(c.script);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(db().nod_table.bc[5], bc);
  EXPECT_EQ(db().ele_table.flag[1], flag);
  // The limits themselves, and a fraction truncated toward zero, pass.
  ASSERT_EQ(run("QLM_SetData_FET(1004, 5, 3, -32768.5)"), "");
  EXPECT_EQ(db().nod_table.bc[5], -32768);
  ASSERT_EQ(run("QLM_SetData_FET(1004, 5, 3, 32767)"), "");
  EXPECT_EQ(db().nod_table.bc[5], 32767);
}

TEST_F(DataExchange, RefusalsThatKeepTheDatabaseWhole) {
  int free_element = 0, element = 0;
  // Finds the first element key in use and the first free one; kind 1008 must accept the former
  // and refuse the latter.
  for (int k = 1; k <= model::kMaxElements && (free_element == 0 || element == 0); ++k) {
    if (db().ele_table.in_use(k)) {
      if (element == 0) element = k;
    } else if (free_element == 0) {
      free_element = k;
    }
  }
  const std::int32_t kept = db().nd_el_pool.value[1];
  struct Case {
    std::string script, error;
  };
  const Case cases[] = {
      {"QLM_GetData_FET(999)", "QLM_GetData_FET(), unknown data kind 999"},
      {"QLM_SetData_FET(4015, 1, 2, 5)", "QLM_SetData_FET(), data kind 4015 is read only"},
      {"QLM_SetData_FET(6005, 1, 2, 5)", "QLM_SetData_FET(), data kind 6005 is read only"},
      {"QLM_SetData_FET(1002, 0, 4, 1)", "QLM_SetData_FET(), index 0 out of range 1..80000"},
      {"QLM_SetData_FET(1002, 80001, 4, 1)", "index 80001 out of range 1..80000"},
      {"QLM_SetData_FET(1008, 1, 2, " + std::to_string(free_element) + ")",
       "value " + std::to_string(free_element) + " names no record for data kind 1008"},
      {"QLM_SetData_FET(1007, 1, 2, 400001)", "value 400001 names no record"},
      {"QLM_SetData_FET(1007, 1, 2, -80001)", "value -80001 names no record"},
      {"QLM_Get_NonlinMat(21)", "QLM_Get_NonlinMat(), curve number 21 out of range 1..20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string error = script_failure(c.script);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(db().nd_el_pool.value[1], kept);
  // Keys in use and end marks pass.
  ASSERT_EQ(run("QLM_SetData_FET(1008, 1, 2, " + std::to_string(element) + ")"), "");
  EXPECT_EQ(db().nd_el_pool.value[1], element);
  // A negative link is an end mark, limited in size too: -5 passes, while -80001 above, one past
  // the 80000 node keys, is refused.
  ASSERT_EQ(run("QLM_SetData_FET(1007, 1, 2, -5)"), "");
  EXPECT_EQ(db().nd_el_pool.link[1], -5);
}

TEST_F(DataExchange, ThePointsOfACurve) {
  model::McKeyCurve& c = *state().model.mc_key_curves->curve(4, 1);
  // Twelve points fill indices 0 to 11, so the last is b = 1.1 and h = 550.
  c.npts = 12;
  for (int i = 0; i < 12; ++i) {
    c.b[static_cast<std::size_t>(i)] = 0.1f * static_cast<float>(i);
    c.h[static_cast<std::size_t>(i)] = 50.0f * static_cast<float>(i);
  }
  c.b[12] = 9.0f;  // beyond the count: not delivered
  ASSERT_EQ(run("QLM_Get_NonlinMat(4)"), "");
  EXPECT_NE(log().find("Getting nonlinear material data"), std::string::npos);
  EXPECT_EQ(eval("#dat_nlmNum .. ' ' .. dat_nlmNum[1]"), "1 12");
  const std::vector<float> b = array("dat_nlmB"), h = array("dat_nlmH");
  // The arrays have 50 entries whatever the point count, with zeros after the last point; the 9.0
  // planted at index 12 would show up there if the count were ignored.
  ASSERT_EQ(b.size(), 50u);
  ASSERT_EQ(h.size(), 50u);
  EXPECT_FLOAT_EQ(b[11], 1.1f);
  EXPECT_FLOAT_EQ(h[11], 550.0f);
  for (std::size_t i = 12; i < 50; ++i) EXPECT_EQ(b[i], 0.0f) << i;
}

TEST_F(DataExchange, TheMagneticVoltageAcrossTheSlab) {
  // The voltage is taken from the field solution, so the solve comes first.
  ASSERT_EQ(run("calc_field_single()"), "") << log();
  // In metres whatever the unit of length: H times the length of the path, B / (mu0 mu_r) x
  // 39.8 mm.
  ASSERT_EQ(run("u = QDC_Calc_MagVoltage(0.0001, 0.011, 0.0399, 0.011)"), "");
  // The path runs at constant y from x = 0.0001 to 0.0399, which is 0.0398 m, and stops 0.1 mm
  // short of the slab's edge at 0.04. Coordinates taken as millimetres would give a result a
  // thousand times smaller.
  const double expected = kSlabIronHx * 0.0398;
  EXPECT_NEAR(std::stod(eval("u")), expected, 5e-3 * expected);
  EXPECT_NE(log().find("Calculating magnetic voltage on open path"), std::string::npos);
}

}  // namespace data_exchange_test
}  // namespace quelm::qsl::test
