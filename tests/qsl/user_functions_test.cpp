// The script's loss function pfe and demagnetisation function dmg as the computational side
// calls them: arguments in order (z an integer), the first two results in single precision, and
// the script errors of a missing function, missing results and a status of 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/losses/loss_state.h"
#include "qsl/qsl_fixture.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_user_functions.h"

namespace quelm::qsl::test {
namespace user_functions_test {

// Defines pfe or dmg in the script, calls it through the C++ wrappers and compares results and
// error texts. A script function returns two values and a status; the wrapper hands the values
// back through reference parameters and reports failures as script errors, which failure() turns
// into text. The last test takes the other way in, through the function objects of the shared loss
// state, which are exchanged while qsl_run is active and put back afterwards.
class UserFunctions : public QslFixture {
 protected:
  // The values start at -1 so that outputs left untouched can be told from outputs set to 0.
  struct Outcome {
    int returned = -1;
    float first = -1.0f, second = -1.0f;
    std::string error;
  };
  // Defines pfe by running the script, then calls it with fixed arguments. When the call raises an
  // error the assignment to returned does not happen, and it keeps its -1.
  Outcome pfe7(const std::string& script) {
    Outcome o;
    EXPECT_EQ(run(script), "");
    o.error = failure([&] {
      o.returned = qsl_call_pfe(0.5f, 0.25f, 2.0f, 50.0f, 0.95f, 3, 0.35f, o.first, o.second);
    });
    return o;
  }
};

TEST_F(UserFunctions, PfeResultsAndErrors) {
  struct Case {
    const char* script;
    float first, second;
    const char* error;  // "" : success
  };
  // The two kinds of failure treat the outputs differently: an error status sets both to 0, while
  // a missing or non-numeric result or a failed call leaves them at -1. A status of 0.5 fails like
  // 0 and 2.9 passes; 1e30 passes too, but NaN and infinity count as errors.
  const Case cases[] = {
      {"function pfe() return 1.5, 0.7, 1 end", 1.5f, 0.7f, ""},
      {"function pfe() return 1.5, 0.7, 2.9 end", 1.5f, 0.7f, ""},
      {"function pfe() return 1.5, 0.7, 0 end", 0.0f, 0.0f, "function 'pfe' returns error status"},
      {"function pfe() return 1.5, 0.7, 0.5 end", 0.0f, 0.0f, "function 'pfe' returns error status"},
      {"function pfe() return 1.5, 0.7, 1e30 end", 1.5f, 0.7f, ""},
      {"function pfe() return 1.5, 0.7, 0/0 end", 0.0f, 0.0f, "function 'pfe' returns error status"},
      {"function pfe() return 1.5, 0.7, math.huge end", 0.0f, 0.0f,
       "function 'pfe' returns error status"},
      {"function pfe() return 1.5, 0.7 end", -1.0f, -1.0f,
       "function 'pfe' must return a third number (status)"},
      {"function pfe() return 1.5, 'x', 1 end", -1.0f, -1.0f,
       "function 'pfe' must return a second number (eddy current losses)"},
      {"function pfe() return nil, 0.7, 1 end", -1.0f, -1.0f,
       "function 'pfe' must return a first number (hysteresis losses)"},
      {"pfe = nil", -1.0f, -1.0f,
       "can't call script function 'pvh,pvw,status = pfe(bx,by,khy,frq,kfs,z,d)': "},
      {"function pfe() error('no data') end", -1.0f, -1.0f,
       "can't call script function 'pvh,pvw,status = pfe(bx,by,khy,frq,kfs,z,d)': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome o = pfe7(c.script);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(o.error, "");
      EXPECT_EQ(o.returned, 1);
    } else {
      // Only a part is compared, because the text of a failed call goes on with Lua's own message.
      EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    }
    EXPECT_FLOAT_EQ(o.first, c.first);
    EXPECT_FLOAT_EQ(o.second, c.second);
  }
  // The error of the function itself is carried in the text.
  EXPECT_NE(pfe7("function pfe() error('no data') end").error.find("no data"), std::string::npos);
}

TEST_F(UserFunctions, TheArgumentsArriveInTheirOrder) {
  // The weights make a swap visible: 0.5 * 1000 + 0.25 * 100 + 2 = 527, whereas bx and by
  // exchanged would give 302. The second result is 50 * 0.95 + 0.35 = 47.85. A z that is not the
  // integer 3 yields status 0 and so an error.
  const Outcome o = pfe7(
      "function pfe(bx, by, khy, frq, kfs, z, d) "
      "  local ok = math.type(z) == 'integer' and z == 3 "
      "  return bx * 1000 + by * 100 + khy, frq * kfs + d, ok and 1 or 0 end");
  ASSERT_EQ(o.error, "");
  EXPECT_FLOAT_EQ(o.first, 527.0f);
  EXPECT_FLOAT_EQ(o.second, 47.85f);

  // The nine-argument form calls the same script name, so pfe is redefined. It gives 0.25 + 1.5 =
  // 1.75 and 0.01 * 42 + 0.5 = 0.92, and returns z as its status: 7 succeeds, and the wrapper
  // still returns 1, not 7.
  ASSERT_EQ(run("function pfe(bx, by, bmin, bmax, frq, nu, elkey, z, d) "
                "  return bmin + bmax, nu * elkey + d, math.type(z) == 'integer' and z or 0 end"),
            "");
  float pvh = 0, pvw = 0;
  ASSERT_EQ(call([&] {
              EXPECT_EQ(qsl_call_pfe_ext(1.0f, 0.0f, 0.25f, 1.5f, 50.0f, 0.01f, 42.0f, 7, 0.5f,
                                         pvh, pvw),
                        1);
            }),
            "");
  EXPECT_FLOAT_EQ(pvh, 1.75f);
  EXPECT_FLOAT_EQ(pvw, 0.92f);
  // With z = 0 the same function returns status 0, which must raise the error.
  EXPECT_NE(failure([&] {
              qsl_call_pfe_ext(1.0f, 0.0f, 0.25f, 1.5f, 50.0f, 0.01f, 42.0f, 0, 0.5f, pvh, pvw);
            }).find("function 'pfe' returns error status"),
            std::string::npos);
}

TEST_F(UserFunctions, DmgGivesMagnetisationAndAngle) {
  // Below -Hclim the magnetisation is halved and the angle becomes alphaH. With Hclim = 300, Hd =
  // -100 keeps 1.2 and 0.5, while -400 gives 0.6 and 0.25.
  ASSERT_EQ(run("function dmg(elkey, magn, alphaM, murpm, Bd, Bq, Hd, Hq, alphaH, Hclim) "
                "  if Hd < -Hclim then return magn * 0.5, alphaH, 1 end "
                "  return magn, alphaM, 1 end"),
            "");
  float magn = 0, alpha = 0;
  // Only Hd varies between the calls; the results land in magn and alpha outside the lambda.
  auto dmg = [&](float hd) {
    return failure([&] {
      qsl_call_dmg(12.0f, 1.2f, 0.5f, 1.05f, 0.8f, 0.1f, hd, 0.0f, 0.25f, 300.0f, magn, alpha);
    });
  };
  ASSERT_EQ(dmg(-100.0f), "");
  EXPECT_FLOAT_EQ(magn, 1.2f);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  ASSERT_EQ(dmg(-400.0f), "");
  EXPECT_FLOAT_EQ(magn, 0.6f);
  EXPECT_FLOAT_EQ(alpha, 0.25f);

  ASSERT_EQ(run("function dmg() return 1, 2 end"), "");
  EXPECT_NE(dmg(0.0f).find("function 'dmg' must return a third number (status)"),
            std::string::npos);
  ASSERT_EQ(run("function dmg() return 1, 2, 0 end"), "");
  EXPECT_NE(dmg(0.0f).find("function 'dmg' returns error status"), std::string::npos);
  ASSERT_EQ(run("dmg = nil"), "");
  // The search is case-sensitive: this text begins with a capital, unlike the one for pfe.
  EXPECT_NE(dmg(0.0f).find("Can't call script function 'magn,alpha,status = "
                           "dmg(elkey,magn,alphaM,murpm,Bd,Bq,Hd,Hq,alphaH,Hclim)': "),
            std::string::npos);
}

// While a script runs, the loss engines reach its pfe through the loss sink, in both forms;
// after the run the sink is the one it found.
TEST_F(UserFunctions, TheLossSinkCallsThePfeOfTheRunningScript) {
  calc::PfeSink& sink = calc::loss_state().pfe;
  // One entry is filled with a recognisable 9 and the other left empty, so that the restoring of
  // both states can be checked after the run.
  sink.call7 = [](float, float, float, float, float, float, float) { return calc::PfeValues{9.0f, 9.0f}; };
  sink.call9 = nullptr;
  // The second result is the number of arguments received, which tells the seven-argument form
  // from the nine-argument one.
  ASSERT_EQ(run("function pfe(...) local a = {...} return a[1] + a[2], #a, 1 end"), "");
  calc::PfeValues seven{}, nine{};
  bool both = false;
  const int result = qsl_run(qsl_state().context, [&](QslContext&) {
    both = sink.call7 != nullptr && sink.call9 != nullptr;
    // Calling an empty function object would throw, so the body leaves early with a non-zero
    // result.
    if (!both) return 1;
    seven = sink.call7(0.5f, 0.25f, 2.0f, 50.0f, 0.95f, 3.0f, 0.35f);
    nine = sink.call9(1.0f, 0.5f, 0.25f, 1.5f, 50.0f, 0.01f, 42.0f, 7.0f, 0.5f);
    return 0;
  });
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(both);
  EXPECT_FLOAT_EQ(seven.pvh, 0.75f);
  EXPECT_FLOAT_EQ(seven.pvw, 7.0f);
  EXPECT_FLOAT_EQ(nine.pvh, 1.5f);
  EXPECT_FLOAT_EQ(nine.pvw, 9.0f);
  ASSERT_TRUE(sink.call7 != nullptr);
  // The 9 proves that the earlier function is back; the script's pfe would give 0 + 0 = 0 here.
  EXPECT_FLOAT_EQ(sink.call7(0, 0, 0, 0, 0, 0, 0).pvh, 9.0f);
  EXPECT_TRUE(sink.call9 == nullptr);
}

}  // namespace user_functions_test
}  // namespace quelm::qsl::test
