// Temperature and displacement conditions along a stretch between two points: on the boundary
// loop or on the node chains, with the condition kind each command stores, its trace, the
// coordinate system its displacement component needs and the refusal of a stretch that is not
// there, or of a point that lies on no node chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "model/db/model_db.h"
#include "qsl/commands/stretch_condition_commands.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

// A 60 mm square about the origin of two halves that share the chain at y = 0, meshed.
constexpr const char* kCrossedSquare =
    "global_unit('mm')\n"
    "ndt(10)\n"
    "nc_rec(-30, -30, 30, 0, '----', 0)\n"
    "nc_rec(-30, 0, 30, 30, '----', 0)\n"
    "create_mesh()\n";

class StretchConditionTest : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(kCrossedSquare), "") << log();
  }
  // Every node in use back to code 0 and value 0.
  void clear_codes() {
    model::NodTable& t = model::db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      t.bc[u] = 0;
      t.vp_re[u] = 0.0f;
      t.vp_im[u] = 0.0f;
    }
  }
  // The nodes on the line y = y_mm (in mm) carry the code and the value; all others code 0.
  // A tangential displacement held in a polar model (code 6) has no direction at the centre:
  // the node at the origin, where the line y = 0 has one, is held in both components (code 1).
  void expect_line(double y_mm, int code, float im, const std::string& what) {
    const model::NodTable& t = model::db().nod_table;
    int on = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      if (std::abs(1000.0 * t.y[u] - y_mm) < 0.01) {
        ++on;
        const bool centre = t.x[u] == 0.0f && t.y[u] == 0.0f && code == 6 &&
                            control().coord_system == kCoordPolar;
        EXPECT_EQ(t.bc[u], centre ? 1 : code)
            << what << " node " << k << " at " << t.x[u] << "," << t.y[u];
        EXPECT_EQ(t.vp_im[u], im) << what << " node " << k;
      } else {
        EXPECT_EQ(t.bc[u], 0) << what << " node " << k << " at " << t.x[u] << "," << t.y[u];
      }
    }
    EXPECT_GE(on, 7) << what;
  }
  std::string last_log(std::size_t before) { return log().substr(before); }
};

struct Case {
  std::string command;  // the call on its stretch
  int system;           // coord_system it runs in
  const char* trace;
  int kind;             // stored condition code, or 0 when refused
  float value;          // second value stored
  double y_mm;          // the line the stretch lies on
  const char* error;    // "" when accepted
};

TEST_F(StretchConditionTest, EachCommandStoresItsKindOnItsStretchInItsCoordinateSystem) {
  const char* xy = "wrong coordinate system, not x/y";
  const char* rphi = "wrong coordinate system, not r/phi";
  const std::string bottom = "(-30, -30, 30, -30)";
  const std::string across = "(-30, 0, 30, 0)";
  const Case cases[] = {
      {"def_bcond_do" + bottom, kCoordPolar, "Displacement x=0, y=0 boundary condition\n", 1,
       0.0f, -30, ""},
      {"def_bcond_do" + bottom, kCoordCartesian, "Displacement x=0, y=0 boundary condition\n",
       1, 0.0f, -30, ""},
      {"def_bcond_dxo" + bottom, kCoordCartesian,
       "Displacement x=0, y<>0 boundary condition\n", 5, 0.0f, -30, ""},
      {"def_bcond_dxo" + bottom, kCoordPolar, "Displacement x=0, y<>0 boundary condition\n", 0,
       0.0f, -30, xy},
      {"def_bcond_dyo" + bottom, kCoordCartesian,
       "Displacement y=0, x<>0 boundary condition\n", 6, 0.0f, -30, ""},
      {"def_bcond_dyo" + bottom, kCoordRz, "Displacement y=0, x<>0 boundary condition\n", 0,
       0.0f, -30, xy},
      {"def_bcond_dro" + bottom, kCoordPolar, "Displacement r=0, phi<>0 boundary condition\n",
       5, 0.0f, -30, ""},
      {"def_bcond_dro" + bottom, kCoordCartesian,
       "Displacement r=0, phi<>0 boundary condition\n", 0, 0.0f, -30, rphi},
      {"def_bcond_dphio" + bottom, kCoordPolar,
       "Displacement phi=0, r<>0 boundary condition\n", 6, 0.0f, -30, ""},
      {"def_bcond_dphio" + bottom, kCoordRz, "Displacement phi=0, r<>0 boundary condition\n", 0,
       0.0f, -30, rphi},
      {"def_nccond_to" + across, kCoordRz, "Temperature zero node chaine condition\n", 1, 0.0f,
       0, ""},
      {"def_nccond_tc(-30, 0, 30, 0, 75)", kCoordCartesian,
       "Temperature constant node chaine condition\n", 2, 75.0f, 0, ""},
      // A temperature of zero is still a given value.
      {"def_nccond_tc(-30, 0, 30, 0, 0)", kCoordPolar,
       "Temperature constant node chaine condition\n", 2, 0.0f, 0, ""},
      {"def_nccond_do" + across, kCoordRz, "Displacement x=0, y=0 node chaine condition\n", 1,
       0.0f, 0, ""},
      {"def_nccond_dxo" + across, kCoordCartesian,
       "Displacement x=0, y<>0 node chaine condition\n", 5, 0.0f, 0, ""},
      {"def_nccond_dxo" + across, kCoordPolar,
       "Displacement x=0, y<>0 node chaine condition\n", 0, 0.0f, 0, xy},
      {"def_nccond_dyo" + across, kCoordCartesian,
       "Displacement y=0, x<>0 node chaine condition\n", 6, 0.0f, 0, ""},
      {"def_nccond_dyo" + across, kCoordPolar,
       "Displacement y=0, x<>0 node chaine condition\n", 0, 0.0f, 0, xy},
      {"def_nccond_dro" + across, kCoordPolar,
       "Displacement r=0, phi<>0 node chaine condition\n", 5, 0.0f, 0, ""},
      {"def_nccond_dro" + across, kCoordCartesian,
       "Displacement r=0, phi<>0 node chaine condition\n", 0, 0.0f, 0, rphi},
      {"def_nccond_dphio" + across, kCoordPolar,
       "Displacement phi=0, r<>0 node chaine condition\n", 6, 0.0f, 0, ""},
      {"def_nccond_dphio" + across, kCoordCartesian,
       "Displacement phi=0, r<>0 node chaine condition\n", 0, 0.0f, 0, rphi},
  };
  ASSERT_EQ(run("verbosity = 2"), "");
  for (const Case& c : cases) {
    clear_codes();
    control().coord_system = c.system;
    const std::size_t before = log().size();
    if (*c.error == '\0') {
      EXPECT_EQ(run(c.command), "") << c.command << "\n" << last_log(before);
    } else {
      EXPECT_TRUE(command_error(run(c.command))) << c.command;
      EXPECT_NE(last_log(before).find(std::string("ERROR: ") + c.error), std::string::npos)
          << c.command << "\n" << last_log(before);
    }
    // The trace line comes first, also before a refusal.
    EXPECT_EQ(last_log(before).rfind(c.trace, 0), 0u) << c.command << "\n" << last_log(before);
    expect_line(c.y_mm, c.kind, c.value, c.command + " in system " + std::to_string(c.system));
  }
}

// A boundary stretch runs in the loop's own direction (counter-clockwise round the square,
// the mesh on its left) from the first point to the second: the points of the bottom side given
// the other way round set the other three sides. The rule stays, and each command says which
// stretch it set, with its length against the loop's.
TEST_F(StretchConditionTest, EachBoundaryStretchCommandNamesTheStretchItSetInTheLoopsDirection) {
  struct Stretch {
    const char* command;
    int system;
    const char* line;
    bool bottom_middle, top_middle;  // whether the nodes at (0, -30) and (0, 30) got the code
  };
  const Stretch cases[] = {
      {"def_bcond_tc(-30, -30, 30, -30, 20)", kCoordCartesian,
       "def_bcond_tc(), stretch set from (-30, -30) to (30, -30) along the boundary loop (mesh "
       "on its left): length 60 of the loop's 240, 7 nodes",
       true, false},
      {"def_bcond_tc(30, -30, -30, -30, 20)", kCoordCartesian,
       "def_bcond_tc(), stretch set from (30, -30) to (-30, -30) along the boundary loop (mesh "
       "on its left): length 180 of the loop's 240, 19 nodes",
       false, true},
      {"def_bcond_dphio(30, -30, -30, -30)", kCoordPolar,
       "def_bcond_dphio(), stretch set from (30, -30) to (-30, -30) along the boundary loop "
       "(mesh on its left): length 180 of the loop's 240, 19 nodes",
       false, true},
      {"def_bcond_vpo(-30, 30, -30, 30)", kCoordCartesian,
       "def_bcond_vpo(), stretch set on the one node at (-30, 30)", false, false},
  };
  ASSERT_EQ(run("verbosity = 1"), "");
  const model::NodTable& t = model::db().nod_table;
  const auto code_at = [&](float x, float y) {
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] == 1 && std::abs(t.x[u] - x) < 1e-5f && std::abs(t.y[u] - y) < 1e-5f)
        return static_cast<int>(t.bc[u]);
    }
    return -1;
  };
  for (const Stretch& c : cases) {
    SCOPED_TRACE(c.command);
    clear_codes();
    control().coord_system = c.system;
    const std::size_t before = log().size();
    ASSERT_EQ(run(c.command), "") << last_log(before);
    EXPECT_NE(last_log(before).find(std::string(c.line) + "\n"), std::string::npos) << last_log(before);
    EXPECT_EQ(code_at(0.0f, -0.03f) != 0, c.bottom_middle);
    EXPECT_EQ(code_at(0.0f, 0.03f) != 0, c.top_middle);
  }
  // Quiet scripts are told nothing.
  ASSERT_EQ(run("verbosity = 0"), "");
  const std::size_t before = log().size();
  ASSERT_EQ(run("def_bcond_to(-30, -30, 30, -30)"), "");
  EXPECT_EQ(last_log(before).find("stretch set"), std::string::npos) << last_log(before);
}

TEST_F(StretchConditionTest, BoundaryStretchOffTheBoundaryIsRaisedWithTheRoutinesMessage) {
  control().coord_system = kCoordCartesian;
  // The chain across the square is no part of the boundary loop.
  const std::size_t before = log().size();
  EXPECT_TRUE(command_error(run("def_bcond_dyo(-20, 0, 20, 0)")));
  EXPECT_NE(last_log(before).find("ERROR: def_bcond_dyo(),\nThis node is not a boundary node\n"),
            std::string::npos)
      << last_log(before);
  expect_line(0, 0, 0.0f, "refused");
}

// A point far off every node chain lies on no border: it was snapped to the nearest corner and
// the condition set there (the thermal slot's hot spot 7.43 K for 16 K, exit 0). Every command
// of a stretch between two points refuses it, naming it, and sets nothing.
TEST_F(StretchConditionTest, APointFarOffEveryNodeChainIsRefusedByName) {
  struct Far {
    const char* command;
    int system;
    const char* error;  // the text before the point's distance
  };
  const Far cases[] = {
      {"def_nccond_to(200, 300, 30, 0)", kCoordCartesian, "def_nccond_to(),\n"},
      {"def_nccond_tc(-30, 0, 250, 300, 40)", kCoordCartesian, "def_nccond_tc(),\n"},
      {"def_nccond_do(200, 300, 200, 300)", kCoordCartesian, "def_nccond_do(),\n"},
      {"def_nccond_dxo(200, 300, 30, 0)", kCoordCartesian, "def_nccond_dxo(),\n"},
      {"def_nccond_dyo(200, 300, 30, 0)", kCoordCartesian, "def_nccond_dyo(),\n"},
      {"def_nccond_dro(200, 300, 30, 0)", kCoordPolar, "def_nccond_dro(),\n"},
      {"def_nccond_dphio(200, 300, 30, 0)", kCoordPolar, "def_nccond_dphio(),\n"},
      {"def_bcond_do(200, 300, 30, -30)", kCoordCartesian, "def_bcond_do(),\n"},
      {"def_bcond_dxo(200, 300, 30, -30)", kCoordCartesian, "def_bcond_dxo(),\n"},
      {"def_bcond_to(200, 300, 30, -30)", kCoordCartesian, "def_bcond_to(), "},
      {"def_bcond_tc(-30, -30, 200, 300, 20)", kCoordCartesian, "def_bcond_tc(), "},
      {"def_bcond_vpo(200, 300, 30, -30)", kCoordCartesian, "def_bcond_vpo(), "},
  };
  for (const Far& c : cases) {
    SCOPED_TRACE(c.command);
    clear_codes();
    control().coord_system = c.system;
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(c.command)));
    const std::string point = std::string(c.command).find("250, 300") != std::string::npos
                                  ? "(250, 300)"
                                  : "(200, 300)";
    EXPECT_NE(last_log(before).find(std::string("ERROR: ") + c.error + "Point " + point +
                                    " lies on no node chain ("),
              std::string::npos)
        << last_log(before);
    const model::NodTable& t = model::db().nod_table;
    for (int k = 1; k <= t.hwm; ++k)
      EXPECT_EQ(t.bc[static_cast<std::size_t>(k)], 0) << "node " << k;
  }
  // A point within the distance the chains are stored to lies on the chain.
  clear_codes();
  control().coord_system = kCoordCartesian;
  EXPECT_EQ(run("def_nccond_to(-30.0001, 0, 30, 0.0001)"), "") << log();
  expect_line(0, 1, 0.0f, "near");
}

// Without any node chain every stretch is refused, by both roads of the node-chain commands.
class StretchWithoutChainsTest : public QslFixture {};

TEST_F(StretchWithoutChainsTest, EachFamilyRaisesItsRoutinesMessage) {
  control().coord_system = kCoordCartesian;
  struct Refusal {
    const char* command;
    const char* error;
  };
  const Refusal cases[] = {
      {"def_bcond_do(0, 0, 10, 0)", "def_bcond_do(),\nNode not node chain node\n"},
      {"def_nccond_to(0, 0, 10, 0)", "def_nccond_to(),\nNode not node chain node\n"},
      {"def_nccond_tc(0, 0, 0, 0, 20)", "def_nccond_tc(),\nNode not found\n"},
      {"def_nccond_dxo(0, 0, 10, 0)", "def_nccond_dxo(),\nNode not node chain node\n"},
      {"def_nccond_dyo(5, 5, 5, 5)", "def_nccond_dyo(),\nNode not found\n"},
  };
  for (const Refusal& c : cases) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(c.command))) << c.command;
    const std::string added = log().substr(before);
    EXPECT_NE(added.find(std::string("ERROR: ") + c.error), std::string::npos)
        << c.command << "\n" << added;
  }
}

TEST_F(StretchConditionTest, DirectChainConditionScalesItsPointsAndReturnsTheMessageLine) {
  std::string message = "old";
  // Script units are millimetres here.
  EXPECT_EQ(def_nccond_direct({-30, 0}, {30, 0}, 0.0f, 20.0f, 2, message), 0);
  EXPECT_EQ(message, "");
  expect_line(0, 2, 20.0f, "direct");
  EXPECT_EQ(def_nccond_direct({-30, 0}, {30, 0}, 0.0f, 0.0f, -1, message), 1);
  EXPECT_EQ(message, "Invalid condition\n");
}

}  // namespace
}  // namespace quelm::qsl::test
