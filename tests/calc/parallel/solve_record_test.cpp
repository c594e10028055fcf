// A worker's solution record taken over by the run: the run's database becomes the worker's
// after the solution over the whole capacity, also where the two databases reached different
// slots before (the run's tables reached further than the worker's); a run that starts from
// other reluctivities or another relaxation does not take it.
#include "calc/parallel/solve_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "calc/parallel/captured_messages.h"
#include "support/buffer_fixture.h"
#include "model/db/db_columns.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"

namespace quelm::calc::solve_record_test {
namespace {

using model::ModelDb;

// Every byte of the database's content over the whole capacity.
std::vector<std::byte> content(ModelDb& d) {
  std::vector<std::byte> bytes;
  for (const model::DbPart& p : model::db_parts(d)) {
    if (p.kind == model::DbPartKind::Reach) continue;
    bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
  }
  return bytes;
}

// What a solution with the move before it writes: a band of nodes and elements meshed anew
// above the marks, the potentials of every node and the reluctivities of every element.
void solve_with_move() {
  const int se = model::test::add_se(5);
  std::vector<int> nodes;
  for (int i = 0; i < 24; ++i)
    nodes.push_back(model::test::add_node(0.2f + 0.001f * static_cast<float>(i), 0.1f));
  for (std::size_t i = 0; i + 2 < nodes.size(); i += 2)
    model::test::add_element(1, se, {nodes[i], nodes[i + 1], nodes[i + 2]}, 0.3f);
  ModelDb& d = model::db();
  for (int k = 1; k <= d.nod_table.hwm; ++k)
    d.nod_table.vp_re[static_cast<std::size_t>(k)] = 0.25f * static_cast<float>(k);
  for (int k = 1; k <= d.ele_table.hwm; ++k)
    d.ele_table.reluc_1[static_cast<std::size_t>(k)] = 0.01f * static_cast<float>(k);
}

TEST(SolveRecord, TheRunTakesTheWorkersDatabaseWhereverEitherReached) {
  reset_state();
  io::test::build_sample_model();
  const std::unique_ptr<ModelDb> run = model::db().clone();

  // The worker.
  CapturedMessages door(true, true, "");
  SolveCapture capture(door, true);
  capture.before();
  solve_with_move();
  const std::vector<std::byte> record = capture.after(0);
  const std::vector<std::byte> solved = content(model::db());

  // The run: the same model, whose tables reached further.
  run->nod_table.reach += 400;
  run->ele_table.reach += 400;
  model::db().assign(*run);
  int status = -1;
  ASSERT_TRUE(take_solve_record(record, solve_start_fingerprint(), status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(content(model::db()) == solved);
  EXPECT_GE(model::db().nod_table.reach, run->nod_table.reach);
}

// A solution from the previous position's starts from the reluctivities and the relaxation of
// its chain: a run that holds others (its chain started elsewhere) does not take the record
// made from the worker's, and its model stays as it was.
TEST(SolveRecord, ARunWhoseChainHoldsOtherReluctivitiesOrRelaxationRefusesTheRecord) {
  for (const bool relaxation : {false, true}) {
    SCOPED_TRACE(relaxation ? "relaxation" : "reluctivities");
    reset_state();
    io::test::build_sample_model();
    const std::unique_ptr<ModelDb> run = model::db().clone();
    const float relax = state().calc.solver->relax_fact;
    CapturedMessages door(true, true, "");
    SolveCapture capture(door, true);
    capture.before();
    solve_with_move();
    const std::vector<std::byte> record = capture.after(0);

    model::db().assign(*run);
    if (relaxation) {
      state().calc.solver->relax_fact = relax + 0.25f;
    } else {
      model::db().ele_table.reluc_1[1] += 1.0f;
    }
    const std::vector<std::byte> before = content(model::db());
    int status = -1;
    EXPECT_FALSE(take_solve_record(record, solve_start_fingerprint(), status));
    EXPECT_TRUE(content(model::db()) == before);
  }
}

}  // namespace
}  // namespace quelm::calc::solve_record_test
