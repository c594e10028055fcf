// The positions of a run solved on worker processes.
//
// A run over many positions (rotor angles, operating points, slips, frequencies) makes one or
// more field solutions per position. With a farm, the run forks its workers once it is set up;
// each worker is a copy of the run at that moment and goes through the run's loop in its worker
// form: it moves and sources its own positions as the run does and makes their solutions,
// handing each one back as a record (`SolveCapture`), but evaluates nothing, draws nothing and
// writes no file. The run itself goes through its loop as it does alone, in position order, and
// at each solution takes over the record of the worker that made it (`take_solve_record`), so
// that every evaluation, file, diagram, protocol line and message comes from the run in its
// order. A record that was not made from the very state the run solves from (its fingerprint),
// or that is missing because its worker ended, is solved by the run itself.
//
// Every position of a run whose positions the farm may deal out starts from a state defined by
// the positions alone, never by how they are dealt out, so that the run's results are the same
// byte for byte on any number of workers, one included:
// - Positions from the initial reluctivities (`SolveStart::Initial`) are units of one position
//   each; a worker solves its position once the run has come within `lead()` positions of it.
//   The lead follows what the run measures: the workers' seconds per solution against its own
//   seconds per position outside the waiting, so that no more workers solve at once than keep
//   the run from waiting (where its own share of a position is the larger, the others leave it
//   the cores).
// - Positions of a run that starts from the initial reluctivities in chains
//   (`SolveStart::ChainFromInitial`): with fewer than `kChainedRunPositions` positions, units
//   of one position each as above; with more, chains that shorten towards the run's end
//   (`chain_firsts`: ten positions while many are left, five and the rest at the end; in a
//   long run rising from five to fourteen, then falling to two at the end), each
//   position but the first of a chain from the solution of the position before, a position
//   away (about a third of the passes from the initial reluctivities), the first from the
//   initial reluctivities. A chain is a unit, solved in order by one worker.
// - Positions that start from the reluctivities they find (`SolveStart::FromPrevious`) form
//   chains of `kChainPositions` positions fixed by the position numbers: the first position of
//   a chain starts from the state of the loop's start, which the run and each worker put back
//   before it (`from_loop_start`: the engine its kept reluctivities, `MultiRun::start_nu_rotor_`
//   and `start_nu_stator_`, the loss engine's store, the identification's warm starts; and
//   `SolveControls::put_back(true)` the relaxation and the pass state), the others from the
//   position before. A chain is a unit, solved in order by one worker.
// - The solution after the last position (the final field of a run) is a unit of its own.
// A worker that is free takes the first unit that no worker has taken (memory the farm shares
// with its workers holds who took which), so that a worker slowed by other work on its core,
// or by costlier positions, solves fewer of them instead of holding the run up, and the last
// units go to the workers that are free first. A run whose positions may not be dealt out
// goes through one chain.
//
// The number of workers is `platform::worker_limit()` (the usable cores, capped by
// QUELM_THREADS), at most one per position; with fewer than two the run is the serial one. A
// close request (SIGTERM, SIGHUP, Ctrl-C) is taken by the run while it waits for a record
// (every 50 ms) and ends the run on its usual road; the farm's end kills the workers (SIGKILL)
// and reaps them, and a worker also dies with its parent. The workers run four nice steps below
// the run (`fork_worker`), so that the run's own share has its core first. The workers not
// reaped yet stand in the registry of platform/worker_processes, from which the close road and
// the handler of a second signal (which ends the process at once) kill and reap them too; a
// worker gives up its copy of the model lock first thing, so that a worker still ending holds
// no lock.
//
// A carried step (`CarriedStep`; in `calc_field_multi` the move of the rotor to the position):
// before its first position a worker makes the run's first move once and puts the model back,
// so that its moves start from the join records the run's start from. Not carried: skewed
// slices, and a run whose move draws its mesh on a device. A record in which a part of the
// database changed its size is never taken.
//
// Not farmed (the run goes position after position, rmod 0 each from the previous position's
// solution, on any number of workers): a run with the demagnetisation check or the refinement
// of the first solve (the magnets or the mesh carry over from one position to the next), an
// identification run that shifts its windings, a loss run with the caller's own solve or move.
// The slips of the induction motor go through a farm that takes no worker's solution yet: each
// slip starts from the numbering and field of the slip before it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "calc/parallel/solve_record.h"
#include "platform/worker_processes.h"

namespace quelm::calc {

// A solution of the run: its position and the indices of the solution inside it (current
// step, angle pass, slice ...), in the order of the run's loop.
using SolveKey = std::array<int, 4>;

// A step of the run just before a solution whose result its worker hands back with the
// solution's record (the move of the moving part to the position, with the new mesh of the air
// gap): the run that takes the record over takes what the step changed of the database with
// it and the rest from the step's bytes, in place of making the step itself. Where no record is
// taken the run makes the step, then the solution.
// The step's bytes are saved after the solution: they may carry what the worker evaluated of
// the solved model as well, which the run takes in place of evaluating it itself.
struct CarriedStep {
  // The fingerprint of what the step reads outside the database (0: nothing).
  std::uint64_t inputs = 0;
  // The step; false when it failed (the solution is not made then).
  std::function<bool()> make;
  // What the step changed outside the database, after it (in the worker).
  std::function<std::vector<std::byte>()> save;
  // Takes those bytes over (in the run, after the record was taken).
  std::function<void(std::span<const std::byte>)> load;
};

// What the last farm did (for the tests and benchmarks).
struct FarmStats {
  int workers = 0;
  int taken = 0;        // solutions taken over from the workers
  int solved_here = 0;  // solutions the run made itself (no record, or not its state)
  int refused = 0;      // records not taken: made from another state
  int steps_taken = 0;  // of the records taken, those that carried the step before them
  // Of the steps taken, those that brought what the worker evaluated of its solution, which
  // the run took in place of evaluating it again (`took_evaluation`).
  int evaluations_taken = 0;
  double waited_s = 0.0;  // the run's time waiting for the workers' records
  double take_s = 0.0;    // the run's time checking and taking the records over
  int most_ready = 0;     // the most solutions made and not taken over yet, at any time
  std::vector<int> taken_from;  // of the solutions taken over, those of each worker
  double solve_s = 0.0;   // the workers' seconds in the solutions taken over
  double own_s = 0.0;     // the run's seconds between its solutions, less the waiting
  int lead = 0;           // the lead at the end
};

// The records of the farms of this run, in the program state.
struct ParallelState {
  bool in_worker = false;  // this process is a worker of a farm
  int farms_running = 0;   // farms of this run whose workers run
  FarmStats last;
};

ParallelState& parallel_state();

// The threads of the work inside one solution (the element blocks of an assembly, the
// substitutions of the direct solver) and of the run's own work that splits by elements: one
// in a worker process and in the run while its workers run, the farm having the cores busy
// with its positions; else `platform::worker_limit()`, the usable cores capped by
// QUELM_THREADS.
[[nodiscard]] int solution_threads();

// The positions that `workers` workers may run ahead of the run, from the workers' seconds in
// the solutions taken over so far and the run's own seconds between those solutions (less its
// waiting): the solutions the workers make in the run's own time of one position, and one
// more; before any such time the workers' count; at least two, at most twice the workers.
[[nodiscard]] int farm_lead(int workers, double solve_s, double own_s);

class PositionFarm {
 public:
  // The positions of a chain of positions from the previous solution. A solution started from
  // its neighbour's, a position away, takes about two thirds of the passes of one started
  // afresh (31 positions of a slot pitch of bench/models/spm4_12_gap.qsl: 1,378 passes in one
  // chain, 2,068 each from the start); chains of five keep most of that and deal 31 positions
  // out to seven workers as evenly as the blocks of a plan by the worker count did.
  static constexpr int kChainPositions = 5;
  // The least positions of a run from the initial reluctivities that go in chains: fewer, as
  // single positions, keep every worker busy (seven positions in chains of five, two of them).
  static constexpr int kChainedRunPositions = 3 * kChainPositions;
  // The chains of a longer run from the initial reluctivities: each takes this share of the
  // positions not yet in a chain (rounded up), at least `kChainPositions` and at most
  // `kLongestChain` (the last one what is left). The long chains of the start cost less per
  // position (one first position in ten: 180 positions of bench/models/c_spm_multi.qsl in 27
  // chains take 80.2 passes a position against 85.7 in 36 chains of five), and the short ones
  // of the end, dealt out to the workers as they come free, let the workers end close together
  // (36 chains of five on 7 workers left one worker a sixth round of its own).
  static constexpr int kChainShare = 14;
  static constexpr int kLongestChain = 2 * kChainPositions;
  // The chains of such a run of `kShapedRunPositions` positions or more: chain k (from 0) of
  // at most `kChainPositions` + k positions and at most `kShapedLongest`, else an s-th of the
  // positions left (rounded up), at least `kShortestChain`; s the largest up to
  // `kShapedShareMost` (the shortest chains at the end) with which the chains are no more
  // than those above (their first positions cost a run on one worker most). 180
  // positions of bench/models/c_spm_multi.qsl: 27 chains either way, rising from 5 to 14 and
  // falling to six of two at the end, where the end of the others had thirteen chains of five:
  // the last chains dealt out are short, and the workers end closer together.
  static constexpr int kShapedRunPositions = 100;
  static constexpr int kShapedShareMost = 32;
  static constexpr int kShortestChain = 2;
  static constexpr int kShapedLongest = 14;

  // The first position of each chain of `positions` positions (ascending, from 1): chains of
  // `chain` positions (0: one chain over all, 1: single positions), or, with `shares` and a
  // `chain` above one, the chains of a longer run from the initial reluctivities above. They
  // follow from these alone, never from the workers.
  static std::vector<int> chain_firsts(int positions, int chain, bool shares);

  // The plan for `positions` positions (1 .. positions) of the kind `start`. No worker is
  // planned inside a worker, for fewer than two positions (chains), or when `allowed` is false
  // (the positions from the previous solution then go through one chain, those from the
  // initial reluctivities keep their chains); the chains are those of `allowed` and the
  // positions whatever the workers.
  PositionFarm(int positions, SolveStart start, bool allowed = true);
  ~PositionFarm();
  PositionFarm(const PositionFarm&) = delete;
  PositionFarm& operator=(const PositionFarm&) = delete;

  // Before `start`: the solutions of the run feed their windings by currents, and its
  // evaluations write the voltages and flux linkages of the windings into the model (which the
  // workers, evaluating nothing, do not): those values are no input of a solution.
  void evaluations_write_windings() { winding_values_ = false; }
  // Workers planned (0: the run goes on alone).
  [[nodiscard]] int planned() const { return planned_; }
  // Whether the solution of `position` starts from the state of the loop's start: the first
  // of each chain (every one of units of one position). The
  // run and each worker put the loop's reluctivities, relaxation and pass state back before
  // such a position, and only there.
  bool from_loop_start(int position) const;
  // Forks the workers, each of which runs `body` (the run's loop in its worker form) and ends.
  // False when none could be started: the run goes on alone.
  bool start(const std::function<void()>& body);
  // The workers run (the run's side).
  bool running() const { return !workers_.empty(); }
  // This process is one of the farm's workers.
  bool in_worker() const { return worker_ >= 0; }
  // In a worker: whether it solves the position. Called for every position of the loop in
  // order (and for the one after the last where the run solves it): at the first position past
  // the worker's unit the worker takes the first unit from there on that no worker has taken.
  // A worker's position from the initial reluctivities waits until the run is no more than
  // `lead()` positions behind it: where the run's own share of a position is the larger, the
  // workers do not run ahead and take the cores from it.
  bool own(int position);
  // The positions a worker may run ahead of the run (positions from the initial reluctivities):
  // at first one per worker; from the first record on the solutions that the workers make in
  // the run's own time of one position (their seconds per solution over its seconds per
  // position), and one more, at least two and at most twice the workers.
  [[nodiscard]] int lead() const;

  // The solution `key` (position first) made by `solve`, which returns its status: in a worker
  // `solve` is made and its record handed back; in the run the record of the worker is taken
  // over, or `solve` is made when there is none to take. With `step`, the step is made first
  // and carried with the record (see `CarriedStep`); when the step fails, nothing is solved and
  // 0 returned (the step's caller knows it failed).
  [[nodiscard]] int solve(const SolveKey& key, const std::function<int()>& solve,
                          const CarriedStep* step = nullptr);
  // Steps can be carried with the records: the workers solve whole positions (also in a
  // worker, and in a run whose workers did not start).
  bool carries_steps() const { return planned() > 0; }
  // The run went through its positions: its workers have none left (at most the solution
  // after the last), and the run's own work after them takes the cores (`solution_threads()`)
  // while the farm still hands over what is left.
  void positions_through();

  const FarmStats& stats() const { return stats_; }
  // The run took a value of its evaluation from the record of a carried step (counted in the
  // stats).
  void took_evaluation() { ++stats_.evaluations_taken; }

 private:
  struct Message {
    std::uint32_t kind = 0;
    SolveKey key{};
    double seconds = 0.0;  // the worker's time in the solution
    std::vector<std::byte> bytes;
  };
  // The memory the run shares with its workers; after it `units_` takers (the worker that took
  // each unit, -1 none yet) and `planned_` latest units (the unit each worker took last, -1
  // none yet: it takes none before it any more).
  struct Shared {
    std::atomic<int> reached{0};  // the position the run has reached (its latest solution)
    std::atomic<int> lead{0};     // see lead()
  };
  struct Channel {
    platform::WorkerProcess process;
    std::deque<Message> queue;
    std::vector<std::byte> partial;  // bytes read of the message on its way
    bool ended = false;
  };
  // Units of one position each from the initial reluctivities, which follow the run's lead.
  bool singles() const { return start_ != SolveStart::FromPrevious && chain_ == 1; }
  // The unit of a position: its chain, or the unit after the chains for the position after the
  // last; -1 for none.
  [[nodiscard]] int unit_of(int position) const;
  void take_unit(int unit);
  // Whether a worker that goes on may still take `unit` (the run's side, under `mutex_`).
  bool unit_open(int unit) const;
  void worker_environment();
  void send(std::uint32_t kind, const SolveKey& key, double seconds,
            const std::vector<std::byte>& bytes);
  bool wait_for(int unit, const SolveKey& key, std::vector<std::byte>& record, double& seconds,
                int& from);
  void measure_lead(double solve_seconds);
  // The room of a record taken over, for the next record that arrives.
  void give_back(std::vector<std::byte>&& record);
  void read_loop();
  void stop();

  int positions_ = 0;
  SolveStart start_ = SolveStart::Initial;
  bool winding_values_ = true;  // the winding values are part of a solution's fingerprint
  int chain_ = 1;               // the positions of a chain (0: one chain over all)
  std::vector<int> firsts_;     // the first position of each chain, ascending
  int planned_ = 0;             // the workers planned
  std::vector<std::unique_ptr<Channel>> workers_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string workers_dir_;  // the workers' own files, in the run's scratch folder
  std::thread reader_;
  // The rooms of records taken over, which the reader fills with the next records (the records
  // of a run are alike in size: no page of them is faulted in anew).
  std::vector<std::vector<std::byte>> spare_;
  int wake_[2] = {-1, -1};  // wakes the reader at the end
  int units_ = 0;  // the chains and the solution after them
  Shared* shared_ = nullptr;
  std::size_t shared_bytes_ = 0;
  std::atomic<int>* takers_ = nullptr;
  std::atomic<int>* latest_ = nullptr;
  // The run's end of its last solution (its own time runs from there to the next).
  std::chrono::steady_clock::time_point last_return_{};
  bool returned_ = false;
  bool stopping_ = false;
  bool counted_ = false;  // counted in `farms_running` while the workers run
  // In a worker.
  int worker_ = -1;
  int unit_ = -1;  // the unit it took last
  int fd_ = -1;
  std::unique_ptr<SolveCapture> capture_;
  CapturedMessages* door_ = nullptr;
  FarmStats stats_;
};

}  // namespace quelm::calc
