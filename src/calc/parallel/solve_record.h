// A field solution made by a worker process, handed to the parent, which takes it over in
// place of solving itself: what the solution changed of the model (the parts of the database
// that differ after it, `db_parts`), the records of the solution (pass state, solver controls,
// control words, numbering, element lists), the limits it stopped on, the counts of its sparse
// solver and element matrices, and what it said.
//
// The record carries the fingerprint of the state the solution started from: the database,
// the control words and the solver controls. The parent takes a record only when its own state
// before the solution has the same fingerprint, so that the record is exactly the solution the
// parent would have made; otherwise it solves itself. A solution from the previous position's
// (`SolveStart::FromPrevious`) is no exception: the run and its workers start each chain of
// positions from the same state, so that the reluctivities and the relaxation it starts from
// are those of the parent as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "calc/parallel/captured_messages.h"

namespace quelm::model {
struct ModelDb;
}

namespace quelm::calc {

struct NonlinState;

// Where the solutions of a run's positions start: each from the initial reluctivities; each from
// the reluctivities of the position before (the first of each chain from the loop's start); or
// the first of each chain from the initial reluctivities and the others from the position before.
enum class SolveStart { Initial, FromPrevious, ChainFromInitial };

// The controls that every field solution of a run starts from, so that no solution depends on
// the solutions made before it: a solution leaves the pass limit at one after a linear or a
// two-pass solution, the nonlinearity switch off after a linear one, the frequency at 0, the
// relaxation where its last pass left it and the words of the pass state (the last change of
// the reluctivities, the counts of the relaxation's steps, the tangent terms) as its last pass
// left them, which the next solution may start from. The run takes them at the start of its
// loop and puts them back before each solution: the pass limit, the switch and the frequency;
// before the first solution of a position from the loop's start (`from_loop_start`) and for
// solutions from the initial reluctivities, the run's relaxation; before the first solution of
// a position from the loop's start, the pass state as well (but the most passes, which the
// caller reads).
struct SolveControls {
  static SolveControls now(SolveStart start, float relax);
  void put_back(bool from_loop_start = false) const;

  int maxit = 0;
  int nonlin_flag = 0;
  float field_freq = 0.0f;
  bool relax_from_start = false;
  float relax = 0.0f;
  std::shared_ptr<const NonlinState> nonlin;  // the pass state at the loop's start
  bool taken = false;  // nothing is put back before the controls were taken
};

// The fingerprint of the state a solution starts from. Without `winding_values` the voltages
// and flux linkages of the windings are left out: a run of current-fed windings whose
// evaluations write them there, which its workers do not make.
std::uint64_t solve_start_fingerprint(bool winding_values = true);

// The fingerprint of a run of bytes (never 0).
std::uint64_t bytes_fingerprint(std::span<const std::byte> bytes);

// The fingerprint with that of what a step made before the solution reads outside the
// database (`inputs`; 0: no such step, the fingerprint as it is).
std::uint64_t with_step_inputs(std::uint64_t fingerprint, std::uint64_t inputs);

// The worker's side: the state before each solution, and the record after it.
class SolveCapture {
 public:
  SolveCapture(CapturedMessages& door, bool winding_values);
  ~SolveCapture();
  SolveCapture(const SolveCapture&) = delete;
  SolveCapture& operator=(const SolveCapture&) = delete;

  // Before the solution, or before the step that precedes it (the fingerprint of what that
  // step reads outside the database in `step_inputs`).
  void before(std::uint64_t step_inputs = 0);
  // The record of the solution that ended with `status`, with the bytes of the step before it
  // (what that step changed outside the database). A record whose database parts changed in
  // size is one the parent cannot take: it solves itself. The record stands until the next
  // one is written, in room kept for the records of the positions to come.
  const std::vector<std::byte>& after(int status, std::span<const std::byte> step = {});

 private:
  CapturedMessages& door_;
  bool winding_values_ = true;
  std::unique_ptr<model::ModelDb> db_;  // the database before the solution
  std::vector<float> dnu_;
  std::vector<std::byte> record_;
  std::uint64_t fingerprint_ = 0;
  std::size_t limit_stops_ = 0;
  long analyses_ = 0, factorisations_ = 0, formed_ = 0, reused_ = 0;
};

// The parent's side: takes the record over when it was made from a state of the fingerprint
// `fingerprint`; `status` receives the solution's status and `step` (when given) the bytes of
// the step before it. False (nothing changed) when the fingerprints differ, the record is
// damaged or the solution asked a question.
bool take_solve_record(std::span<const std::byte> record, std::uint64_t fingerprint, int& status,
                       std::vector<std::byte>* step = nullptr);

}  // namespace quelm::calc
