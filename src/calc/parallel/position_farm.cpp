#include "calc/parallel/position_farm.h"

#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/progress_sink.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/view_state.h"
#include "io/files/model_lock.h"
#include "io/files/run_scratch.h"
#include "io/units/unit_table.h"
#include "platform/program_threads.h"

namespace quelm::calc {

namespace {

constexpr std::uint32_t kMessageRecord = 1;  // the record of one solution
constexpr std::uint32_t kMessageDone = 2;    // the worker went through its loop

// How long the run waits for a record before it looks at a close request again.
constexpr auto kWaitSlice = std::chrono::milliseconds(50);
// How often a worker that is ahead of the run looks at the run's position again.
constexpr auto kLeadSlice = std::chrono::milliseconds(1);

struct FrameHead {
  std::uint32_t kind = 0;
  SolveKey key{};
  double seconds = 0.0;
  std::uint64_t length = 0;
};

bool key_before(const SolveKey& a, const SolveKey& b) { return a < b; }

// The allocator's room for the buffers of the positions. Every position allocates its
// matrices, factors, element tables and records anew and frees them at its end; by default the
// allocator maps a large block on its own and unmaps it when it is freed (from 128 kB, the bound
// rising to the largest such block freed) and hands the top of its heap back beyond twice that
// bound, and the next position takes the memory back page by page, a fault and a zeroed page
// each, in every worker process again. From the first run over positions on, the process takes
// blocks up to the largest the allocator maps from its heap and keeps the heap, so that the
// next position finds the room of the one before (the heap of a process is as large as its
// largest position needs: the room of one position, not of all).
constexpr int kHeapBlocksUpTo = 32 << 20;
constexpr int kHeapKept = 1 << 30;

void keep_room_of_positions() {
  ::mallopt(M_MMAP_THRESHOLD, kHeapBlocksUpTo);
  ::mallopt(M_TRIM_THRESHOLD, kHeapKept);
}

}  // namespace

ParallelState& parallel_state() { return *state().calc.parallel; }

int solution_threads() {
  const ParallelState& p = parallel_state();
  return p.in_worker || p.farms_running > 0 ? 1 : platform::worker_limit();
}

int farm_lead(int workers, double solve_s, double own_s) {
  const int most = 2 * std::max(workers, 1);
  int lead = workers;
  // As many positions ahead as the workers solve in the run's own time of one position (the
  // ratio of their sums), and one more.
  if (own_s > 0.0 && solve_s >= 0.0) {
    const double ratio = solve_s / own_s;
    lead = ratio < most ? static_cast<int>(std::ceil(ratio)) + 1 : most;
  }
  return std::clamp(lead, 2, most);
}

PositionFarm::PositionFarm(int positions, SolveStart start, bool allowed)
    : positions_(positions), start_(start) {
  // The chains follow from the kind and from `allowed` alone, never from the workers.
  if (start_ == SolveStart::FromPrevious) chain_ = allowed ? kChainPositions : 0;
  if (start_ == SolveStart::ChainFromInitial && positions >= kChainedRunPositions)
    chain_ = kChainPositions;
  firsts_ = chain_firsts(positions_, chain_, start_ == SolveStart::ChainFromInitial);
  keep_room_of_positions();
  if (!allowed || parallel_state().in_worker) return;
  // The units: the chains (a position each from the initial reluctivities), and the solution
  // after the last position one more.
  const int chains = static_cast<int>(firsts_.size());
  const int workers = std::min(platform::worker_limit(), chains);
  if (workers < 2) return;
  planned_ = workers;
  units_ = chains + 1;
}

std::vector<int> PositionFarm::chain_firsts(int positions, int chain, bool shares) {
  if (chain <= 0) return {1};
  // Chains of `chain` positions, or the lengths of a longer run from the initial reluctivities
  // (chain k, from 0, with `left` positions not yet in a chain).
  const auto lay = [positions](const auto& length) {
    std::vector<int> firsts;
    for (int p = 1; p <= positions;) {
      firsts.push_back(p);
      const int left = positions - p + 1;
      p += std::min(length(static_cast<int>(firsts.size()) - 1, left), left);
    }
    return firsts;
  };
  if (!shares || chain <= 1) return lay([chain](int, int) { return chain; });
  // Even: a share of the positions left, long chains while many are left (the first position
  // of a chain costs about twice the processor time of the others), chains of five at the end.
  std::vector<int> even = lay([](int, int left) {
    return std::clamp((left + kChainShare - 1) / kChainShare, kChainPositions, kLongestChain);
  });
  if (positions < kShapedRunPositions) return even;
  // Shaped: the first chains of five positions and one more each (the run evaluates the
  // positions in their order and gets its first ones early), then a `share`th of what is left
  // (rounded up), so that the last chains, dealt out to the workers as they come free, are of
  // two or three positions and the workers end close together on any number of them. The
  // largest `share` (the shortest chains at the end) with which the chains, and so the first
  // positions, are no more than the even layout's: a run on one worker pays nothing for it.
  for (int share = kShapedShareMost; share >= 2; --share) {
    std::vector<int> shaped = lay([share](int k, int left) {
      return std::clamp((left + share - 1) / share, kShortestChain,
                        std::min(kShapedLongest, kChainPositions + k));
    });
    if (shaped.size() <= even.size()) return shaped;
  }
  return even;
}

bool PositionFarm::from_loop_start(int position) const {
  if (chain_ == 0) return position <= 1;
  return std::binary_search(firsts_.begin(), firsts_.end(), position);
}

PositionFarm::~PositionFarm() {
  stop();
  if (shared_ != nullptr) ::munmap(shared_, shared_bytes_);
  if (!in_worker()) parallel_state().last = stats_;
}

int PositionFarm::unit_of(int position) const {
  if (position < 1 || chain_ == 0 || units_ == 0) return -1;
  if (position <= positions_)
    return static_cast<int>(std::upper_bound(firsts_.begin(), firsts_.end(), position) -
                            firsts_.begin()) - 1;
  return position == positions_ + 1 ? units_ - 1 : -1;
}

bool PositionFarm::own(int position) {
  if (!in_worker()) return false;
  const int unit = unit_of(position);
  if (unit < 0) return false;
  if (unit > unit_) take_unit(unit);
  if (unit != unit_) return false;
  // The run's end kills a worker that still waits here.
  if (singles())
    while (position > shared_->reached.load(std::memory_order_acquire) + lead())
      std::this_thread::sleep_for(kLeadSlice);
  return true;
}

void PositionFarm::take_unit(int unit) {
  // The first unit from `unit` on that no other worker has taken; past the last, none.
  int u = unit;
  for (; u < units_; ++u) {
    int none = -1;
    if (takers_[u].compare_exchange_strong(none, worker_, std::memory_order_acq_rel)) break;
  }
  unit_ = u;
  latest_[worker_].store(u, std::memory_order_release);
}

bool PositionFarm::unit_open(int unit) const {
  for (std::size_t w = 0; w < workers_.size(); ++w)
    if (!workers_[w]->ended && latest_[w].load(std::memory_order_acquire) < unit) return true;
  // A worker may have taken it and gone on past it since the taker was read.
  return takers_[unit].load(std::memory_order_acquire) >= 0;
}

int PositionFarm::lead() const {
  const int set = shared_ != nullptr ? shared_->lead.load(std::memory_order_acquire) : 0;
  return set > 0 ? set : planned();
}

void PositionFarm::measure_lead(double solve_seconds) {
  stats_.solve_s += solve_seconds;
  stats_.lead = farm_lead(planned(), stats_.solve_s, stats_.own_s);
  if (shared_ != nullptr) shared_->lead.store(stats_.lead, std::memory_order_release);
}

// The worker's copy of the process: it says nothing, draws nothing, takes no close request and
// keeps its element matrices in a work file of its own.
void PositionFarm::worker_environment() {
  ProgramState& s = state();
  parallel_state().in_worker = true;
  // The lock of the model is the run's: a worker that is still ending must not hold it.
  io::leave_model_lock_in_copy();
  MessageSink& parent_door = *s.base.messages;
  auto door = std::make_unique<CapturedMessages>(parent_door.unattended_run(),
                                                 parent_door.script_running(),
                                                 parent_door.script_file_in_use());
  door_ = door.get();
  // The parent's objects are the parent's: they are left as they are, never destroyed here.
  (void)s.base.messages.release();
  s.base.messages = std::move(door);
  (void)s.calc.progress.release();
  s.calc.progress = std::make_unique<ProgressSink>();
  grf::GdState& gd = grf::gd_state();
  (void)gd.device.release();
  gd.switched_off = true;
  grf::view().graphics_on = 0;
  install_close_query(nullptr);
  // The parent's files are the parent's: the copy's reads and seeks keep to positions of its
  // own, and what it draws goes into a picture library of its own.
  s.io.units->own_descriptors_in_copy();
  grf::g_restart_library_in_copy(workers_dir_.empty() ? std::string()
                                                     : workers_dir_ + "worker" +
                                                           std::to_string(worker_ + 1) + ".GRX");
  workers_dir_.clear();  // the run's to remove
  use_private_elemat_unit();
  capture_ = std::make_unique<SolveCapture>(*door_, winding_values_);
}

bool PositionFarm::start(const std::function<void()>& body) {
  if (planned() == 0) return false;
  // The run's position, the lead and who took which unit, in memory the farm shares with its
  // workers (none: the run goes on alone).
  shared_bytes_ = sizeof(Shared) + static_cast<std::size_t>(units_ + planned_) *
                                       sizeof(std::atomic<int>);
  void* shared = ::mmap(nullptr, shared_bytes_, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    planned_ = 0;
    return false;
  }
  shared_ = new (shared) Shared;
  auto* slots = reinterpret_cast<std::atomic<int>*>(static_cast<std::byte*>(shared) + sizeof(Shared));
  for (int i = 0; i < units_ + planned_; ++i) new (slots + i) std::atomic<int>(-1);
  takers_ = slots;
  latest_ = slots + units_;
  stats_.taken_from.assign(static_cast<std::size_t>(planned_), 0);
  // The folder of the workers' own files (their picture libraries).
  workers_dir_ = io::make_scratch_subdir();
  std::vector<int> parent_fds;
  for (int w = 0; w < planned(); ++w) {
    auto ch = std::make_unique<Channel>();
    const bool forked = platform::fork_worker(
        [&, w](int fd) {
          worker_ = w;
          fd_ = fd;
          workers_.clear();  // the parent's channels: their descriptors are closed already
          worker_environment();
          body();
          send(kMessageDone, SolveKey{}, 0.0, {});
          return 0;
        },
        parent_fds, ch->process);
    if (!forked) break;
    parent_fds.push_back(ch->process.fd);
    workers_.push_back(std::move(ch));
  }
  if (workers_.size() < 2) {
    stop();
    planned_ = 0;
    return false;
  }
  // Workers that could not be started leave their positions to the run.
  stats_.workers = static_cast<int>(workers_.size());
  if (::pipe(wake_) != 0) {
    stop();
    planned_ = 0;
    return false;
  }
  reader_ = platform::start_thread([this] { read_loop(); });
  ++parallel_state().farms_running;
  counted_ = true;
  return true;
}

void PositionFarm::positions_through() {
  if (counted_) {
    --parallel_state().farms_running;
    counted_ = false;
  }
}

void PositionFarm::stop() {
  positions_through();
  if (reader_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    const char c = 0;
    (void)platform::write_all(wake_[1], &c, 1);
    reader_.join();
  }
  for (int& fd : wake_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // All are told first, so that their ends overlap.
  for (auto& ch : workers_) platform::kill_worker(ch->process);
  for (auto& ch : workers_) platform::end_worker(ch->process);
  workers_.clear();
  io::remove_scratch_subdir(workers_dir_);
}

void PositionFarm::send(std::uint32_t kind, const SolveKey& key, double seconds,
                        const std::vector<std::byte>& bytes) {
  FrameHead head;
  head.kind = kind;
  head.key = key;
  head.seconds = seconds;
  head.length = bytes.size();
  // A parent that is gone ends the worker (SIGPIPE, or the parent-death signal).
  if (!platform::write_all(fd_, &head, sizeof head) ||
      !platform::write_all(fd_, bytes.data(), bytes.size()))
    ::_exit(1);
}

// The reader of the run: takes every worker's messages as they come, so that no worker waits
// for the run to reach its position.
void PositionFarm::read_loop() {
  std::vector<pollfd> fds;
  std::vector<std::byte> buffer(1 << 20);
  while (true) {
    fds.clear();
    fds.push_back({wake_[0], POLLIN, 0});
    std::vector<Channel*> open;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      for (auto& ch : workers_) {
        if (ch->ended) continue;
        fds.push_back({ch->process.fd, POLLIN, 0});
        open.push_back(ch.get());
      }
    }
    if (open.empty()) return;
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) return;
    for (std::size_t i = 0; i < open.size(); ++i) {
      if (fds[i + 1].revents == 0) continue;
      Channel& ch = *open[i];
      const ssize_t n = ::read(ch.process.fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      if (n <= 0) {
        ch.ended = true;
        arrived_.notify_all();
        continue;
      }
      ch.partial.insert(ch.partial.end(), buffer.begin(), buffer.begin() + n);
      // Every whole message goes to the queue of its worker.
      std::size_t used = 0;
      while (ch.partial.size() - used >= sizeof(FrameHead)) {
        FrameHead head;
        std::memcpy(&head, ch.partial.data() + used, sizeof head);
        if (ch.partial.size() - used - sizeof head < head.length) break;
        Message m;
        m.kind = head.kind;
        m.key = head.key;
        m.seconds = head.seconds;
        if (!spare_.empty()) {
          m.bytes = std::move(spare_.back());
          spare_.pop_back();
        }
        const auto* from = ch.partial.data() + used + sizeof head;
        m.bytes.assign(from, from + head.length);
        used += sizeof head + head.length;
        if (m.kind == kMessageDone) {
          ch.ended = true;
        } else {
          ch.queue.push_back(std::move(m));
        }
      }
      ch.partial.erase(ch.partial.begin(), ch.partial.begin() + static_cast<std::ptrdiff_t>(used));
      int ready = 0;
      for (const auto& other : workers_) ready += static_cast<int>(other->queue.size());
      stats_.most_ready = std::max(stats_.most_ready, ready);
      arrived_.notify_all();
    }
  }
}

void PositionFarm::give_back(std::vector<std::byte>&& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.size() < workers_.size()) spare_.push_back(std::move(record));
}

// The record of solution `key` of `unit` from the worker that took the unit; false when none
// made it (the unit's worker ended first, or no worker that goes on can take it any more).
bool PositionFarm::wait_for(int unit, const SolveKey& key, std::vector<std::byte>& record,
                            double& seconds, int& from) {
  if (unit < 0) return false;
  while (true) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const int w = takers_[unit].load(std::memory_order_acquire);
      if (w >= static_cast<int>(workers_.size())) return false;
      if (w >= 0) {
        Channel& ch = *workers_[static_cast<std::size_t>(w)];
        // Records of solutions the run does not make (it left its loop on another road) are
        // passed over.
        while (!ch.queue.empty() && key_before(ch.queue.front().key, key)) ch.queue.pop_front();
        if (!ch.queue.empty()) {
          if (ch.queue.front().key != key) return false;
          record = std::move(ch.queue.front().bytes);
          seconds = ch.queue.front().seconds;
          ch.queue.pop_front();
          from = w;
          return true;
        }
        if (ch.ended) return false;
      } else if (!unit_open(unit)) {
        return false;
      }
      // A record arriving wakes the run; a unit taken meanwhile is seen at the next slice.
      arrived_.wait_for(lock, kWaitSlice);
    }
    // A close request ends the run here (the farm's end then kills the workers).
    safe_point();
  }
}

int PositionFarm::solve(const SolveKey& key, const std::function<int()>& solve,
                        const CarriedStep* step) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const std::uint64_t step_inputs = step != nullptr ? step->inputs : 0;
  if (in_worker()) {
    capture_->before(step_inputs);
    const auto t0 = Clock::now();
    if (step != nullptr && !step->make()) return 0;
    const int status = solve();
    const double solved_s = seconds(t0, Clock::now());
    const std::vector<std::byte> step_bytes =
        step != nullptr ? step->save() : std::vector<std::byte>{};
    send(kMessageRecord, key, solved_s, capture_->after(status, step_bytes));
    return status;
  }
  if (running()) {
    // The state the record must have been made from: the run's now, before the step (the run's
    // own work, not its waiting).
    const std::uint64_t fingerprint =
        with_step_inputs(solve_start_fingerprint(winding_values_), step_inputs);
    const auto t0 = Clock::now();
    if (returned_) stats_.own_s += seconds(last_return_, t0);
    if (shared_ != nullptr && key[0] > shared_->reached.load(std::memory_order_relaxed))
      shared_->reached.store(key[0], std::memory_order_release);
    // The run's own solution would look at a close request: so does the taking of a record.
    safe_point();
    std::vector<std::byte> record;
    double solved_s = 0.0;
    int from = -1;
    const bool arrived = wait_for(unit_of(key[0]), key, record, solved_s, from);
    const auto t1 = Clock::now();
    stats_.waited_s += seconds(t0, t1);
    if (arrived) {
      int status = 0;
      std::vector<std::byte> step_bytes;
      const bool taken = take_solve_record(record, fingerprint, status,
                                           step != nullptr ? &step_bytes : nullptr);
      if (taken && step != nullptr) step->load(step_bytes);
      give_back(std::move(record));
      last_return_ = Clock::now();
      returned_ = true;
      stats_.take_s += seconds(t1, last_return_);
      if (taken) {
        ++stats_.taken;
        ++stats_.taken_from[static_cast<std::size_t>(from)];
        if (step != nullptr) ++stats_.steps_taken;
        if (singles()) measure_lead(solved_s);
        return status;
      }
      ++stats_.refused;
    }
    ++stats_.solved_here;
    if (step != nullptr && !step->make()) return 0;
    const int status = solve();
    last_return_ = Clock::now();
    returned_ = true;
    return status;
  }
  if (step != nullptr && !step->make()) return 0;
  return solve();
}

}  // namespace quelm::calc
