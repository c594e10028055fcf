// The inductance matrix of the sub-windings: one linear solution per sub-winding, the upper
// triangle the mean of both mutual values, the same numbers as the inductance matrix of the
// regions, the refusals before any solution, Ctrl-C and the model left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/work_control.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/induct_matrix.h"
#include "calc/eval/smx_matrix.h"
#include "calc/field_models.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/windings/winding_tables.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace smx_matrix_test {
namespace {

// Solves a small magnetostatic model with known coils and compares the sub-winding matrix with an
// independent calculation of the same inductances. two_coils() builds the grid, the windings and
// the global sub-winding table; mtx_rows() runs the region calculation and reads its numbers from
// the data file; calc_smx_matrix then fills the matrix that the tests read through smx(). Model,
// table, matrix and message sink are global state, so the order of building, installing the sink
// and spoiling the model matters.
enum { kAir, kIron, kGo1, kRet1, kGo2, kRet2 };

// The bounds are strict, so a point exactly on a border counts as air. The point (0.015, 0.035),
// for example, lies in kGo1 and (0.035, 0.035) in kRet1.
int material(double x, double y) {
  if (x > 0.04 && x < 0.06 && y > 0.02 && y < 0.08) return kIron;
  if (y > 0.03 && y < 0.04) {
    if (x > 0.01 && x < 0.02) return kGo1;
    if (x > 0.03 && x < 0.04) return kRet1;
  }
  if (y > 0.06 && y < 0.07) {
    if (x > 0.065 && x < 0.075) return kGo2;
    if (x > 0.085 && x < 0.095) return kRet2;
  }
  return kAir;
}

// Two coils of one turn each beside an iron block; the sub-windings are the two windings.
struct TwoCoils {
  test::Model model;
  int coil1 = 0, coil2 = 0;
};

TwoCoils two_coils() {
  test::set_linear_magnetostatic(kCoordCartesian);
  TwoCoils c;
  // The x borders of the iron and of the coil sides are all among these lines, so no cell
  // straddles one of them in x.
  const std::vector<double> lines = test::grid_lines(
      {0.0, 0.01, 0.02, 0.03, 0.04, 0.06, 0.065, 0.075, 0.085, 0.095, 0.1}, 0.0025);
  // The material list is indexed by the enum: the second entry, reluctivity 1/500, belongs to
  // kIron, and a new region needs its entry at the same place.
  c.model = test::grid_model(lines, lines,
                             {{1.0f}, {1.0f / 500.0f}, {1.0f}, {1.0f}, {1.0f}, {1.0f}}, material);
  c.coil1 = test::winding({{c.model.se[kGo1], 1}, {c.model.se[kRet1], -1}}, 1.0f,
                          model::kWdgWiresCurrent);
  c.coil2 = test::winding({{c.model.se[kGo2], 1}, {c.model.se[kRet2], -1}}, 1.0f,
                          model::kWdgWiresCurrent);
  // The grid is built directly, so the flag is set by hand; calc_smx_matrix refuses a model
  // without it.
  control().ctrl_word_block.set_integer(model::kWordMeshComplete, 1);
  calc::SmxState& m = calc::smx();
  // The table is global; without the clear, a second call would append to the entries of the
  // first.
  m.table.clear();
  for (int wb : {c.coil1, c.coil2}) {
    calc::SmxSubWinding s;
    s.key = wb;
    s.kind = 7;
    s.name = "W1    ";
    m.table.push_back(s);
  }
  return c;
}

// The rows of the inductance matrix of the regions, from its data file.
std::vector<float> mtx_rows(const TwoCoils& c) {
  quelm::test::ScratchDir dir;
  std::string name = dir.file("ind"), title;
  std::vector<model::MtxRegion> regions = {{c.coil1, 7, "", 1.0f}, {c.coil2, 7, "", 1.0f}};
  int open_flag = 0;
  // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
  // in this function.
  EXPECT_EQ(calc::calc_mtx_new(name, regions, title, open_flag), calc::kMtxDone);
  std::istringstream in(quelm::test::read_file(dir.file("ind.MTX")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<float> v;
  // The matrix is the last two lines of the file, giving v = {L11, L12, L21, L22}.
  for (std::size_t i = lines.size() - 2; i < lines.size(); ++i) {
    std::istringstream row(lines[i]);
    for (float x; row >> x;) v.push_back(x);
  }
  return v;
}

// Messages kept; the screen text that follows every solution can press Ctrl-C.
class Messages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0 && text.find("CTR^C") != std::string_view::npos && interrupt)
      set_break_flag(1);
  }
  std::vector<std::string> messages;
  bool interrupt = false;
};

// The reference stays valid only until the sink in the program state is replaced or the state is
// reset.
Messages& install_messages() {
  auto sink = std::make_unique<Messages>();
  Messages& m = *sink;
  state().base.messages = std::move(sink);
  return m;
}

TEST(SmxMatrix, TwoCoilsGiveTheRegionMatrixMadeSymmetric) {
  install_messages();
  const TwoCoils c = two_coils();
  const std::vector<float> rows = mtx_rows(c);
  ASSERT_EQ(rows.size(), 4u);
  // Taken after the region calculation, so the later comparison concerns calc_smx_matrix alone.
  const auto vp = model::db().nod_table.vp_re;
  int done = 0;
  calc::calc_smx_matrix(done);
  ASSERT_EQ(done, 1);
  calc::SmxState& m = calc::smx();
  EXPECT_GT(m.at(1, 1), 0.0f);
  EXPECT_GT(m.at(2, 2), 0.0f);
  const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * std::fabs(b); };
  EXPECT_TRUE(near(m.at(1, 1), rows[0])) << m.at(1, 1) << " " << rows[0];
  EXPECT_TRUE(near(m.at(2, 2), rows[3])) << m.at(2, 2) << " " << rows[3];
  // The two mutual values come from different solutions and need not agree exactly, so the mean of
  // L12 and L21 is the expected value.
  EXPECT_TRUE(near(m.at(1, 2), 0.5f * (rows[1] + rows[2])));
  EXPECT_EQ(m.at(2, 1), m.at(1, 2)) << "both triangles hold the mean";
  // Two zeros would satisfy the relative comparison above, so a coupling of zero is ruled out
  // separately.
  EXPECT_NE(m.at(1, 2), 0.0f);
  EXPECT_EQ(model::db().nod_table.vp_re, vp) << "the model is put back";
  std::vector<std::int32_t> se = {c.model.se[kGo1]};
  // The coil side carries no current density once the calculation has put the excitation back.
  EXPECT_EQ(model::db().se_table.curd_re[static_cast<std::size_t>(se[0])], 0.0f);
}

TEST(SmxMatrix, CtrlCAfterTheFirstSolutionZeroesTheBlock) {
  two_coils();
  Messages& messages = install_messages();
  messages.interrupt = true;
  // A stale value shows that the block is really zeroed and not merely left as it was.
  calc::smx().at(1, 1) = 5.0f;
  int done = 7;
  calc::calc_smx_matrix(done);
  EXPECT_EQ(done, 0);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(calc::smx().at(i, j), 0.0f);
}

TEST(SmxMatrix, AModelThatCannotBeSolvedIsRefusedBeforeAnySolution) {
  struct Case {
    const char* what;
    void (*spoil)();
    const char* message;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  const Case cases[] = {
      {"no mesh", [] { control().ctrl_word_block.set_integer(model::kWordMeshComplete, 0); },
       " Mesh not generated in all superelements. Check mesh !!"},
      {"no boundary conditions",
       [] {
         model::NodTable& n = model::db().nod_table;
         for (auto& code : n.bc) code = 0;
       },
       " Boundary conditions not defined !!"},
  };
  for (const Case& c : cases) {
    // The reset also drops the previous message sink, so the new one is installed after it and
    // before the model is spoiled.
    reset_state();
    two_coils();
    Messages& messages = install_messages();
    c.spoil();
    // Unlike an interrupted run, a refusal must leave the matrix alone, so this value has to
    // survive.
    calc::smx().at(1, 2) = 3.0f;
    int done = 1;
    calc::calc_smx_matrix(done);
    EXPECT_EQ(done, 0) << c.what;
    EXPECT_EQ(calc::smx().at(1, 2), 3.0f) << c.what;
    ASSERT_FALSE(messages.messages.empty()) << c.what;
    EXPECT_EQ(messages.messages.back(), c.message) << c.what;
  }
}

}  // namespace
}  // namespace smx_matrix_test
}  // namespace quelm::magstat
