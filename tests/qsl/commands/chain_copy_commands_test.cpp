// The script commands that mirror a meshed piece and copy it round the origin: what they copy,
// how a refused copy reaches the script (its status, the script going on), and the mirror's texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "qsl/commands/chain_copy_direct.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

// A 45-degree sector of the ring r = 20 .. 30 mm with a closed pocket inside it (r = 23 .. 27,
// 15 .. 30 degrees) whose nodes lie on no border of the sector; meshed coarsely.
constexpr const char* kSector =
    "global_unit('mm')\n"
    "ndt(5)\n"
    "function arc(r, a1, a2) local x1, y1 = pd2c(r, a1) local x2, y2 = pd2c(r, a2)\n"
    "  nc_circle(x1, y1, x2, y2, 0) end\n"
    "function radial(r1, r2, a) local x1, y1 = pd2c(r1, a) local x2, y2 = pd2c(r2, a)\n"
    "  nc_line(x1, y1, x2, y2, 0) end\n"
    "radial(20, 30, 0) arc(30, 0, 45) radial(20, 30, 45) arc(20, 0, 45)\n"
    "radial(23, 27, 15) arc(27, 15, 30) radial(23, 27, 30) arc(23, 15, 30)\n"
    "create_mesh()\n"
    // The sector's sides: P1, P2 at 0 degrees, P3, P4 at 45 degrees.
    "x1, y1 = pd2c(20, 0) x2, y2 = pd2c(30, 0) x3, y3 = pd2c(30, 45) x4, y4 = pd2c(20, 45)\n"
    // A corner of the pocket.
    "xp, yp = pd2c(23, 15)\n";

// The message line of a script run.
class MessageLine : public MessageSink {
 public:
  bool script_running() override { return true; }
  void write_mess(std::string_view text) override {
    said.append(text);
    said += '\n';
  }
  std::string said;
};

class ChainCopyTest : public QslFixture {
 protected:
  void build_sector() {
    ASSERT_EQ(run(kSector), "") << log();
    sector_elements_ = model::get_numel();
    ASSERT_GT(sector_elements_, 10);
  }
  int sector_elements_ = 0;
};

TEST_F(ChainCopyTest, RefusedCopyReturnsItsStatusAndTheScriptGoesOn) {
  build_sector();
  struct Case {
    const char* call;
    int status;
    const char* reason;  // on the message line
  };
  const Case cases[] = {
      // A corner of the pocket lies on no loop of the sector's border.
      {"rotate_copy_nodechains(xp, yp, x2, y2, x3, y3, x4, y4, 2)", 43, "Error in nodechains"},
      {"translate_copy_nodechains(xp, yp, x2, y2, x3, y3, x4, y4, 1)", 43, "Error in nodechains"},
      // Eight copies of the 45-degree sector would lay the ninth on the first.
      {"rotate_copy_nodechains(x1, y1, x2, y2, x3, y3, x4, y4, 8)", 442,
       "Rotation angle greater than 2pi !!"},
      // More copies than the node-chain table holds: refused before anything changes.
      {"translate_copy_nodechains(x1, y1, x2, y2, x3, y3, x4, y4, 100000)", 451,
       "No transformation: Node-chains required"},
  };
  auto line = std::make_unique<MessageLine>();
  MessageLine& message_line = *line;
  state().base.messages = std::move(line);
  for (const Case& c : cases) {
    const std::size_t before = log().size();
    message_line.said.clear();
    ASSERT_EQ(run(std::string("s = ") + c.call + "\nafter = 1\n"), "") << c.call << "\n" << log();
    EXPECT_EQ(eval("s"), std::to_string(c.status)) << c.call;
    EXPECT_EQ(eval("after"), "1") << c.call;
    EXPECT_EQ(log().find("ERROR", before), std::string::npos) << c.call << "\n" << log().substr(before);
    EXPECT_NE(message_line.said.find(c.reason), std::string::npos) << c.call << "\n" << message_line.said;
    EXPECT_EQ(model::get_numel(), sector_elements_) << c.call;
    run("after = nil");
  }
}

TEST_F(ChainCopyTest, CopyCountIsTruncated) {
  build_sector();
  ASSERT_EQ(run("s = rotate_copy_nodechains(x1, y1, x2, y2, x3, y3, x4, y4, 2.9)"), "") << log();
  EXPECT_EQ(eval("s"), "0");
  EXPECT_EQ(model::get_numel(), 3 * sector_elements_);
  EXPECT_NE(log().find("Rotate and copy node chains\n"), std::string::npos) << log();
}

TEST_F(ChainCopyTest, MirrorWithMeshingOffReturnsZeroAndLeavesTheModel) {
  build_sector();
  const int nodes = model::get_numnd(), chains = model::get_numnc();
  ASSERT_EQ(run("meshing(false)\ns = mirror_nodechains(x1, y1, x2, y2)"), "") << log();
  EXPECT_EQ(eval("s"), "0");
  EXPECT_EQ(model::get_numnd(), nodes);
  EXPECT_EQ(model::get_numnc(), chains);
  EXPECT_EQ(model::get_numel(), sector_elements_);
  EXPECT_NE(log().find("Mirror node chains\n"), std::string::npos) << log();
}

TEST_F(ChainCopyTest, MirrorRefusalsRaiseTheMessageAlone) {
  struct Case {
    bool sector;
    const char* axis;
    const char* error;
  };
  const Case cases[] = {
      {false, "0, 0, 10, 0", "Node has been NOT SELECTED! Try again."},
      // The second point on the pocket, off the sector's border.
      {true, "x1, y1, xp, yp", "Error in definition of mirror axis."},
      // Both points on one node: no axis.
      {true, "x2, y2, x2, y2", "Error in definition of mirror axis."},
  };
  for (const Case& c : cases) {
    if (c.sector && sector_elements_ == 0) build_sector();
    const int elements = model::get_numel();
    const std::size_t before = log().size();
    ASSERT_EQ(run(std::string("ok = pcall(mirror_nodechains, ") + c.axis + ")"), "") << c.axis;
    EXPECT_EQ(eval("ok"), "false") << c.axis;
    EXPECT_NE(log().substr(before).find(std::string("ERROR: ") + c.error + "\n"),
              std::string::npos)
        << c.axis << "\n" << log().substr(before);
    EXPECT_EQ(model::get_numel(), elements) << c.axis;
  }
}

TEST_F(ChainCopyTest, MirrorDoublesTheSectorAndTheDirectFunctionReportsItsMessage) {
  build_sector();
  std::string message = "old";
  // Both points on the outer corner at 45 degrees: refused with the message, no newline.
  const double c45 = 30.0 * 0.70710678118654752;
  EXPECT_EQ(mirror_nodechains_direct({c45, c45}, {c45, c45}, message), 1);
  EXPECT_EQ(message, "Error in definition of mirror axis.");
  EXPECT_EQ(mirror_nodechains_direct({20.0, 0.0}, {30.0, 0.0}, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(model::get_numel(), 2 * sector_elements_);
}

}  // namespace
}  // namespace quelm::qsl::test
