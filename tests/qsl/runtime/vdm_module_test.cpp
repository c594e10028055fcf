// The preloaded module `vdm`, required and used by script text in a script context: loading,
// measures, intersections, tangents, roundings, the local coordinate system and the messages
// of its log.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>

#include "qsl/runtime/qsl_context.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

constexpr const char* kVdmLog = "QUELM-VDM.log";

// Short names and helpers of the script text below: `pts` writes points as "(x y)" (nil for a
// missing one), rounded to six digits.
constexpr const char* kPrelude = R"lua(
vdm = require "vdm"
P, L, C, S = vdm.Point, vdm.Line, vdm.Circle, vdm.Scalar
function G(x, y) return P:CreateGlobal(x, y) end
O = G(0, 0)
X = L:Create(O, G(1, 0))
Y = L:Create(O, G(0, 1))
function near(a, b, tol) return a ~= nil and math.abs(a - b) <= (tol or 1e-9) end
function on(p, q, tol) return p ~= nil and near(p.x, q.x, tol) and near(p.y, q.y, tol) end
local function num(v)
  if math.abs(v) < 1e-9 then v = 0 end
  return string.format("%.6g", v)
end
function pts(...)
  local out = {}
  for i = 1, select("#", ...) do
    local p = select(i, ...)
    out[i] = p and ("(" .. num(p.x) .. " " .. num(p.y) .. ")") or "nil"
  end
  return table.concat(out, " ")
end
)lua";

class VdmModule : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(kPrelude), "");
  }
  // The number a script expression gives; NaN for anything else.
  double value(const std::string& expression) {
    const std::string code = "return " + expression;
    double v = std::numeric_limits<double>::quiet_NaN();
    if (luaL_loadbuffer(L, code.data(), code.size(), "value") == LUA_OK &&
        lua_pcall(L, 0, 1, 0) == LUA_OK && lua_type(L, -1) == LUA_TNUMBER)
      v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  std::string vdm_log() const { return quelm::test::read_file(file(kVdmLog)); }
};

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(VdmModule, LoadingPrintsTheBannerOnceAndStartsItsLog) {
  EXPECT_EQ(eval("vdm.Version"), "0.33");
  EXPECT_EQ(eval("rawequal(require 'vdm', vdm)"), "true");
  EXPECT_EQ(count_of(log(), "vdm 0.33"), 1u);
  EXPECT_NE(log().find("\nvdm 0.33"), std::string::npos);
  // The heading line and the date line, and nothing else yet.
  const std::regex heading(
      "QUELM MODELING LANGUAGE, Version 0\\.33\n[A-Z][a-z]+day, \\d\\d\\. [A-Z][a-z]+ \\d{4}, "
      "\\d\\d:\\d\\d\n\n");
  EXPECT_TRUE(std::regex_match(vdm_log(), heading)) << vdm_log();
  // The module's code sees the script's globals; the module puts no globals of its own.
  EXPECT_EQ(eval("rawequal(vdm.print, print)"), "true");
  EXPECT_EQ(eval("rawget(_G, 'Point')"), "nil");
}

TEST_F(VdmModule, ANewContextLoadsTheModuleAnewAndRewritesTheLog) {
  ASSERT_EQ(run("P:Create('x', 1)"), "");
  ASSERT_NE(vdm_log().find("[Error]"), std::string::npos);
  qsl_context_destroy(&qsl_state().context);
  qsl_context_create(qsl_state().context);
  L = qsl_state().context.L;
  ASSERT_EQ(run("vdm = require 'vdm'"), "");
  EXPECT_EQ(count_of(log(), "vdm 0.33"), 2u);
  EXPECT_EQ(vdm_log().find("[Error]"), std::string::npos);
}

TEST_F(VdmModule, ALogThatCannotBeCreatedFailsTheRequire) {
  qsl_context_destroy(&qsl_state().context);
  std::filesystem::remove(file(kVdmLog));
  std::filesystem::create_directory(file(kVdmLog));
  qsl_context_create(qsl_state().context);
  L = qsl_state().context.L;
  const std::string error = run("require 'vdm'");
  EXPECT_NE(error.find(kVdmLog), std::string::npos) << error;
}

struct MeasureCase {
  const char* expression;
  double expected;
};

TEST_F(VdmModule, DistancesAreSignedForLinesAndCirclesInAnyArgumentOrder) {
  const MeasureCase cases[] = {
      {"S:Distance(G(2, 0), C:Create(O, 1))", 1.0},
      {"S:Distance(C:Create(O, 1), G(2, 0))", 1.0},
      {"S:Distance(G(0.5, 0), C:Create(O, 1))", -0.5},
      {"S:Distance(G(0, 1), X)", -1.0},
      {"S:Distance(X, G(0, -1))", 1.0},
      {"S:Distance(G(3, 4), O)", 5.0},
      {"S:Distance('from', O, 'to', G(3, 4))", 5.0},
      {"S:DistancePL(G(7, 2), L:Create(G(1, 0), O))", 2.0},
  };
  for (const MeasureCase& c : cases) EXPECT_NEAR(value(c.expression), c.expected, 1e-12) << c.expression;
}

TEST_F(VdmModule, AnglesRunFromMinus180To180) {
  const MeasureCase cases[] = {
      {"S:Angle(X, Y)", 90.0},
      {"S:Angle(Y, X)", -90.0},
      {"S:Angle(X, L:Create(G(1, 0), O))", -180.0},
      {"S:Angle(L:Create(G(1, 0), O), X)", -180.0},
      {"S:Angle(X, X)", 0.0},
      {"S:Angle(X, L:Create(O, G(1, 1)))", 45.0},
      {"S:Angle(X, L:Create(O, G(-1, -1)))", -135.0},
      {"S:Angle(L:Create(O, 30), L:Create(O, 200))", 170.0},
  };
  for (const MeasureCase& c : cases) EXPECT_NEAR(value(c.expression), c.expected, 1e-9) << c.expression;
}

TEST_F(VdmModule, ParallelLinesHaveNoIntersectionAndLogAWarning) {
  EXPECT_EQ(eval("P:Intersection(X, L:Create(G(0, 1), G(5, 1)))"), "nil");
  EXPECT_NE(vdm_log().find("\n[Warning][Point:IntersectionLL] Lines are parallel!"),
            std::string::npos);
  // Lines that are parallel but for rounding count as parallel too (no point far away).
  ASSERT_EQ(run("g1 = L:Create(G(0.1, 0.2), G(0.4, 0.9)); g2 = L:Create(G(0.4, 1.2), G(0.7, 1.9))"),
            "");
  ASSERT_NE(eval("g1.a * g2.b - g2.a * g1.b"), "0.0");
  EXPECT_EQ(eval("P:Intersection(g1, g2)"), "nil");
  EXPECT_EQ(count_of(vdm_log(), "Lines are parallel!"), 2u);
  EXPECT_EQ(eval("pts(P:Intersection(Y, L:Create(G(-1, 2), G(3, 2))))"), "(0 2)");
}

TEST_F(VdmModule, LineAndCircleIntersectionsLieBackwardsAndForwardsAlongTheLine) {
  EXPECT_EQ(eval("pts(P:Intersection(X, C:Create(O, 1), 1), P:Intersection(1, C:Create(O, 1), X))"),
            "(-1 0) (-1 0)");
  EXPECT_EQ(eval("pts(P:Intersection(X, C:Create(O, 1), 2))"), "(1 0)");
  EXPECT_EQ(eval("pts(P:Intersection(L:Create(G(0, 1), 0), C:Create(O, 1), 2))"), "(0 1)");
  EXPECT_EQ(eval("P:Intersection(L:Create(G(0, 2), 0), C:Create(O, 1), 2)"), "nil");
  EXPECT_NE(vdm_log().find("[Warning][Point:IntersectionLC] Line does not intersect circle!"),
            std::string::npos);
  // Two circles: index 1 to the right of the way from the first centre to the second.
  EXPECT_EQ(eval("pts(P:Intersection(C:Create(O, 1), C:Create(G(1, 0), 1), 1))"),
            "(0.5 -0.866025)");
  EXPECT_EQ(eval("pts(P:Intersection(C:Create(O, 1), 2, C:Create(G(1, 0), 1)))"),
            "(0.5 0.866025)");
  EXPECT_EQ(eval("pts(P:Intersection(C:Create(O, 1), C:Create(G(2, 0), 1), 1))"), "(1 0)");
  // No intersection and equal centres: nil without a message.
  const std::size_t before = vdm_log().size();
  EXPECT_EQ(eval("P:Intersection(C:Create(O, 1), C:Create(G(5, 0), 1), 1)"), "nil");
  EXPECT_EQ(eval("P:Intersection(C:Create(O, 1), C:Create(O, 2), 2)"), "nil");
  EXPECT_EQ(vdm_log().size(), before);
}

TEST_F(VdmModule, LocalSystemPlacesNewPointsAndLineAngles) {
  ASSERT_EQ(run("vdm.SetLocalCS(10, 0, 90)"), "");
  EXPECT_EQ(eval("pts(P:Create(1, 0), P:Create(0, 1), vdm.LocalCS.Origin)"), "(10 1) (9 0) (10 0)");
  EXPECT_NEAR(value("S:Angle(X, L:Create(P:Create(0, 0), 0))"), 90.0, 1e-9);
  EXPECT_NEAR(value("S:Angle(X, vdm.LocalCS.xAxis)"), 90.0, 1e-9);
  EXPECT_NEAR(value("S:Distance(G(10, 5), vdm.LocalCS.xAxis)"), 0.0, 1e-12);
  EXPECT_NEAR(value("S:Distance(G(3, 0), vdm.LocalCS.yAxis)"), 0.0, 1e-12);
  // Global points and the global system stay as they are.
  EXPECT_EQ(eval("pts(G(1, 0), vdm.GlobalCS.Origin)"), "(1 0) (0 0)");
  EXPECT_NEAR(value("S:Angle(vdm.GlobalCS.xAxis, vdm.GlobalCS.yAxis)"), 90.0, 1e-12);
  ASSERT_EQ(run("vdm.SetGlobalCS()"), "");
  EXPECT_EQ(eval("pts(P:Create(1, 0))"), "(1 0)");
}

TEST_F(VdmModule, PerpendicularConstructionsDoNotTurnWithTheLocalSystem) {
  ASSERT_EQ(run("vdm.SetLocalCS(3, 4, 30)"), "");
  // The bisector of (0, 0) and (2, 0) is x = 1 running upwards; at a quarter, x = 0.5.
  EXPECT_NEAR(value("S:Angle(X, L:Perpendicular(O, G(2, 0)))"), 90.0, 1e-9);
  EXPECT_NEAR(value("S:Distance(G(1, 7), L:Perpendicular(O, G(2, 0)))"), 0.0, 1e-12);
  EXPECT_NEAR(value("S:Distance(G(0.5, -3), L:Perpendicular(O, 0.25, G(2, 0)))"), 0.0, 1e-12);
  // The three-point circle.
  ASSERT_EQ(run("k = C:Create(G(2, 3), G(5, -1), G(-1, 0))"), "");
  EXPECT_EQ(eval("near(S:Distance(G(2, 3), k), 0) and near(S:Distance(G(5, -1), k), 0) and "
                 "near(S:Distance(G(-1, 0), k), 0)"),
            "true");
  EXPECT_EQ(eval("pts(C:Create(G(1, 0), G(0, 1), G(-1, 0)))") , "(0 0)");
  EXPECT_NEAR(value("C:Create(G(1, 0), G(0, 1), G(-1, 0)).r"), 1.0, 1e-12);
}

TEST_F(VdmModule, PerpendicularFromAPointToALine) {
  EXPECT_EQ(eval("pts(P:Perpendicular(X, G(2, 3)), P:Perpendicular(G(3, 4), C:Create(O, 1)))"),
            "(2 0) (0.6 0.8)");
  // The line runs from the point to its foot; from a point on the line along its normal.
  EXPECT_NEAR(value("S:Angle(X, L:Perpendicular(G(2, 3), X))"), -90.0, 1e-9);
  EXPECT_NEAR(value("S:Distance(G(2, 0), L:Perpendicular(G(2, 3), X))"), 0.0, 1e-12);
  EXPECT_NEAR(value("S:Angle(X, L:Perpendicular(G(2, 0), X))"), 90.0, 1e-9);
  EXPECT_NEAR(value("S:Distance(G(2, 5), L:Perpendicular(X, G(2, 0)))"), 0.0, 1e-12);
}

TEST_F(VdmModule, ParallelsAlignedPointsAndMirrorImages) {
  EXPECT_NEAR(value("L:Parallel(X, 2).c"), -2.0, 1e-12);
  EXPECT_NEAR(value("S:Distance(G(5, 3), L:Parallel(G(1, 3), X))"), 0.0, 1e-12);
  EXPECT_EQ(eval("pts(P:Align(0.25, O, G(4, 8)), P:Align(O, G(4, 8), 0.25))"), "(1 2) (1 2)");
  EXPECT_EQ(eval("pts(P:Mirror(G(1, 2), X, G(3, -1)))"), "(1 -2) (3 1)");
  EXPECT_EQ(eval("pts(P:Mirror(G(1, 2), X, Y))"), "(1 -2) (-1 2)");
}

TEST_F(VdmModule, TangentFromAPointTouchesTheCircleAtRightAngles) {
  EXPECT_EQ(eval("pts(P:Tangent(G(2, 0), C:Create(O, 1), 1), P:Tangent(2, G(2, 0), C:Create(O, 1)))"),
            "(0.5 0.866025) (0.5 -0.866025)");
  ASSERT_EQ(run(R"lua(
    local p, k = G(3.1, -1.7), C:Create(G(0.4, 0.9), 1.3)
    for i = 1, 2 do
      local t = P:Tangent(p, k, i)
      assert(near(S:Distance(t, k), 0, 1e-12), "not on the circle")
      local dot = (t.x - k.x) * (t.x - p.x) + (t.y - k.y) * (t.y - p.y)
      assert(near(dot, 0, 1e-12), "not at right angles")
    end
    assert(P:Tangent(G(0.5, 0.5), k, 1) == nil, "from inside")
  )lua"),
            "");
}

TEST_F(VdmModule, OuterCommonTangentsOfTwoCircles) {
  // Index 1 on c1 and 2 on c2 touch one tangent, 3 on c2 and 4 on c1 the other; the line through
  // each pair keeps the radii as distances from the centres. The radii in both orders, and equal
  // radii with coordinates whose parallels miss the circles by rounding (they touch them).
  ASSERT_EQ(run(R"lua(
    local pairs = {
      {C:Create(O, 1), C:Create(G(5, 0), 2)},
      {C:Create(G(5, 0), 2), C:Create(O, 1)},
      {C:Create(G(0.1, 0.7), 0.3), C:Create(G(3.3, 2.9), 0.3)},
      {C:Create(G(-1.7, 0.35), 0.9), C:Create(G(2.15, -3.05), 0.9)},
    }
    for n, c in ipairs(pairs) do
      local t = {}
      for i = 1, 4 do t[i] = P:Tangent(c[1], c[2], i) end
      for i, on_circle in ipairs({1, 2, 2, 1}) do
        assert(t[i] ~= nil, "pair " .. n .. " index " .. i .. " missing")
        assert(near(S:Distance(t[i], c[on_circle]), 0, 1e-9), "pair " .. n .. " index " .. i)
      end
      for _, k in ipairs({{1, 2}, {4, 3}}) do
        local g = L:Create(t[k[1]], t[k[2]])
        for j = 1, 2 do
          local d = math.abs(S:Distance(G(c[j].x, c[j].y), g))
          assert(near(d, c[j].r, 1e-9), "pair " .. n .. " not a tangent")
        end
      end
    end
  )lua"),
            "");
  // One circle inside the other, concentric circles, an index out of range: nil, no message.
  const std::size_t before = vdm_log().size();
  EXPECT_EQ(eval("P:Tangent(C:Create(O, 5), C:Create(G(1, 0), 1), 1)"), "nil");
  EXPECT_EQ(eval("P:Tangent(C:Create(O, 1), C:Create(O, 1), 1)"), "nil");
  EXPECT_EQ(eval("P:Tangent(C:Create(O, 1), C:Create(G(5, 0), 2), 5)"), "nil");
  EXPECT_EQ(vdm_log().size(), before);
}

TEST_F(VdmModule, RoundingOfTwoLinesGivesAllGroupsOrTheOneAsked) {
  // The four corners of the fillets of radius 1 between the axes: centre, then touching points.
  const std::string all =
      "(1 1) (0 1) (1 0) (-1 1) (-1 0) (0 1) (-1 -1) (0 -1) (-1 0) (1 -1) (1 0) (0 -1)";
  EXPECT_EQ(eval("pts(P:Rounding(1, 0, X, Y))"), all);
  EXPECT_EQ(eval("select('#', P:Rounding(1, 0, X, Y))"), "12");
  EXPECT_EQ(eval("pts(P:Rounding(X, Y, 1, 2))"), "(-1 1) (-1 0) (0 1)");
  // The lines in the other order are swapped back (the angle from the first is not negative).
  EXPECT_EQ(eval("pts(P:Rounding(1, 2, Y, X))"), "(-1 1) (-1 0) (0 1)");
  EXPECT_EQ(eval("pts(P:Rounding(1, 5, X, Y))"), "nil nil nil");
}

TEST_F(VdmModule, RoundingOfParallelLinesKeepsEveryPlaceEmpty) {
  EXPECT_EQ(eval("select('#', P:Rounding(1, 0, X, L:Create(G(0, 2), G(1, 2))))"), "12");
  EXPECT_EQ(eval("P:Rounding(1, 0, X, L:Create(G(0, 2), G(1, 2)))"), "nil");
  EXPECT_EQ(count_of(vdm_log(), "Lines are parallel!"), 8u);
}

TEST_F(VdmModule, RoundingsWithCirclesTouchBothObjectsAtTheRadius) {
  // Every group that exists: its touching points lie on their objects at the radius from the
  // centre; the order of the two follows (n + n div 5) mod 2. The radius 3 rounds about the
  // whole circle (the touching point is the far side of it).
  ASSERT_EQ(run(R"lua(
    function check(first, second, radius, expected)
      local found = 0
      for n = 1, 8 do
        local m, f1, f2 = P:Rounding(first, second, radius, n)
        if m then
          found = found + 1
          local on_first, on_second = f2, f1
          if (n + n // 5) % 2 == 1 then on_first, on_second = f1, f2 end
          for _, f in ipairs({{on_first, first}, {on_second, second}}) do
            assert(near(S:Distance(f[1], f[2]), 0, 1e-9), "group " .. n .. " not on its object")
            assert(near(S:Distance(m, f[1]), radius, 1e-9), "group " .. n .. " not at the radius")
          end
        end
      end
      assert(found == expected, found .. " groups, not " .. expected)
    end
    check(X, C:Create(G(0, 0.4), 1), 0.25, 8)
    check(X, C:Create(G(0, 2), 1), 3, 4)
    check(C:Create(O, 1), C:Create(G(1.8, 0), 1), 0.5, 6)
    check(C:Create(O, 1), C:Create(G(1.2, 0.2), 1), 0.3, 8)
    check(C:Create(O, 1), C:Create(G(1.8, 0), 1), 3, 4)
  )lua"),
            "");
  EXPECT_EQ(eval("select('#', P:Rounding(C:Create(O, 1), C:Create(G(1.8, 0), 1), 0.5, 0))"), "24");
}

TEST_F(VdmModule, CollinearPointsMakeNoCircle) {
  EXPECT_EQ(eval("C:Create(O, G(1, 1), G(2, 2))"), "nil");
  EXPECT_NE(vdm_log().find("[Warning][Circle:CreatePPP] Points lie on one line!"),
            std::string::npos);
  EXPECT_EQ(eval("C:Create(O, O, G(2, 2))"), "nil");
  EXPECT_NE(vdm_log().find("[Error][Circle:CreatePPP] Points are identical!"), std::string::npos);
}

struct MessageCase {
  const char* expression;
  const char* message;
};

TEST_F(VdmModule, WrongArgumentsLogAnErrorAndGiveNil) {
  const MessageCase cases[] = {
      {"S:Distance(X, Y)",
       "[Error][Scalar:Distance] Parameter objects should be <point>/<point>, <point>/<line>, "
       "<line>/<point>, <point>/<circle>, <circle>/<point>!"},
      {"S:Distance(O, nil, G(3, 4))", "[Error][Scalar:Distance] Parameter objects should be"},
      {"S:Angle(X, O)", "[Error][Scalar:Angle] Parameter objects should be <line>/<line>!"},
      {"P:Create('a', 1)", "[Error][Point:Create] Parameters should be <number>!"},
      {"P:CreateGlobal(1)", "[Error][Point:CreateGlobal] Parameters should be <number>!"},
      {"P:Intersection(X, C:Create(O, 1))",
       "[Error][Point:Intersection] Wrong parameter objects and/or missing/uncalled referencing "
       "index!"},
      {"P:Intersection(X, Y, 1)", "[Error][Point:Intersection] Wrong parameter objects"},
      {"P:IntersectionLC(X, C:Create(O, 1), 3)",
       "[Error][Point:IntersectionLC] Referencing index should be <1> or <2>!"},
      {"P:IntersectionCC(C:Create(O, 1), C:Create(O, 2), 0)",
       "[Error][Point:IntersectionCC] Referencing index should be <1> or <2>!"},
      {"P:Perpendicular(O, G(1, 1))", "[Error][Point:Perpendiclar] Wrong parameter objects!"},
      {"P:Tangent(O, C:Create(O, 1))",
       "[Error][Point:Tangent] Wrong parameter objects and/or missing referencing index!"},
      {"P:Rounding(1, X, Y)",
       "[Error][Point:Rounding] Wrong parameter objects and/or missing referencing index!"},
      {"L:Create(O, O)", "[Error][Line:Create] Points are identical!"},
      {"L:Create(X, 1)",
       "[Error][Line:Create] Parameter objects should be <point>/<point>, <point>/<number>!"},
      {"L:Perpendicular(G(1, 1), G(1, 1))", "[Error][Line:Perpendicular] Points are identical!"},
      {"L:Parallel(X, Y)",
       "[Error][Line:Parallel] Parameter objects should be <point>/<line>, <line>/<point>, "
       "<scalar>/<line>, <line>/scalar>!"},
      {"C:Create(O)",
       "[Error][Circle:Create] Parameter objects should be <point>/<scalar>, "
       "<point>/<point>/<point>!"},
      {"P:Mirror(O, X, 1)",
       "[Error][Point:Mirror] Parameter objects should be <point>/<line>, <line>/<point>!"},
      {"(P:MirrorLP(X, O, Y))", "[Error][Point:MirrorLP] Parameter objects should be <line>/<point>!"},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(eval(c.expression), "nil") << c.expression;
    const std::string text = vdm_log();
    EXPECT_NE(text.find(std::string("\n") + c.message), std::string::npos) << c.expression;
  }
  // Nothing at all where several results are due.
  EXPECT_EQ(eval("select('#', P:MirrorLP(X, O, Y))"), "0");
  EXPECT_EQ(eval("select('#', P:RoundingLL(X, O, 1, 0))"), "0");
}

TEST_F(VdmModule, ArgumentsThatAreNotModuleObjectsAreScriptErrors) {
  EXPECT_NE(run("S:Distance(O, {x = 1, y = 2})").find("argument 2 is a table"), std::string::npos);
  EXPECT_NE(run("P:Align(true, O, O)").find("argument 1 is a boolean"), std::string::npos);
  // Objects made elsewhere by hand are not the module's: a table with a metatable of its own.
  EXPECT_NE(run("L:Create(O, setmetatable({x = 1, y = 1}, {}))").find("argument 2"),
            std::string::npos);
}

}  // namespace
}  // namespace quelm::qsl::test
