// A terminating signal while the workers of a multi-position run solve its positions: the run
// ends within moments, the model is saved as it was before the run, and no worker outlives it;
// only the run's main thread takes the signal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "example_runs.h"
#include "support/thread_signals.h"
#include "support/worker_count.h"

namespace quelm::test {
namespace {

constexpr const char* kNodesToFile = R"(
function nodes_to(file)
  local f = io.open(file, "w")
  for k = 1, get_mod_data("node_hidx") do
    local ok, x, y = pcall(get_node_data, "xy", k)
    if ok then f:write(string.format("%d:%.9g:%.9g\n", k, x, y)) end
  end
  f:close()
end
)";

// The processes whose working folder is `dir` (the run and its workers).
int processes_in(const std::filesystem::path& dir) {
  int n = 0;
  std::error_code ec;
  const std::filesystem::path want = std::filesystem::canonical(dir, ec);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code e;
    const std::filesystem::path cwd = std::filesystem::read_symlink(entry.path() / "cwd", e);
    if (!e && cwd == want) ++n;
  }
  return n;
}

template <class F>
bool within(double seconds, F&& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// The processes whose working folder is `dir`, by number.
std::vector<int> pids_in(const std::filesystem::path& dir) {
  std::vector<int> pids;
  std::error_code ec;
  const std::filesystem::path want = std::filesystem::canonical(dir, ec);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code e;
    const std::filesystem::path cwd = std::filesystem::read_symlink(entry.path() / "cwd", e);
    if (!e && cwd == want) pids.push_back(std::stoi(name));
  }
  return pids;
}

// The script of a long multi-position run of the model pm_sector, saved before it.
void write_multi_script(ScratchDir& dir) {
  write_file(dir.file("multi.qsl"), std::string("exit_on_error = true\ndofile('") +
                                        fixture("airgap/airgap_machines.qsl") + "')\n" +
                                        kNodesToFile + R"(
pm_poles(0, true)
local f = io.open("10p.poc", "w")
f:write("3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n")
f:close()
model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}
save_model('cont')
nodes_to('before.txt')
multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 799, speed = 1500}
calc_field_multi(300, 1, 0.05)
)");
}

// An environment variable set (or unset, for no value) while the object lives, or until
// `restore`, and put back as it was after: the tests' own settings (the shard's worker count)
// hold for the tests after them.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name); was != nullptr) before_ = was;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() { restore(); }
  void restore() {
    if (done_) return;
    done_ = true;
    if (before_) {
      ::setenv(name_.c_str(), before_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> before_;
  bool done_ = false;
};

TEST(ParallelClose, ASignalEndsTheWorkersAndSavesTheModelAsBeforeTheRun) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  ScratchDir dir;
  write_multi_script(dir);
  ScopedEnv threads("QUELM_THREADS", "3");
  QuelmProcess run({"-b", "multi.qsl"}, dir.path().string());
  threads.restore();
  // The run and its three workers (two on a two-core machine).
  ASSERT_TRUE(within(120.0, [&] { return processes_in(dir.path()) >= 1 + quelm::test::expected_workers(3); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The close request is the main thread's: no other thread of the run (the farm's reader
  // among them) takes it, so that the handler never acts beside the main thread.
  EXPECT_GT(threads_of(run.pid()).size(), 1u) << "the farm's reader is running";
  EXPECT_EQ(threads_still_taking_close_requests(run.pid(), {run.pid()}), std::vector<int>{});
  run.signal(SIGTERM);
  const auto sent = std::chrono::steady_clock::now();
  const RunResult result = run.finish(60.0);
  ASSERT_NE(result.status, -1) << "the run did not end after the signal";
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("The multi-position run was interrupted: the model is saved as it "
                            "was before it.\nModel saved: ./pm_sector.I7\nTerminated."),
            std::string::npos)
      << result.err;
  // No worker is left once the run has ended.
  EXPECT_TRUE(within(1.0, [&] { return processes_in(dir.path()) == 0; }));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count(), 30.0);

  const ExampleRun reread = run_script(dir, "reread.qsl",
                                       std::string(kNodesToFile) +
                                           "load_model('pm_sector')\nnodes_to('after.txt')\n");
  ASSERT_EQ(reread.result.status, 0) << reread.result.err;
  const std::string before = read_file(dir.file("before.txt"));
  EXPECT_GT(before.size(), 1000u);
  EXPECT_TRUE(read_file(dir.file("after.txt")) == before)
      << "the nodes stand where they stood before the run";
}

// The scratch folders in the system's temporary directory whose names begin with `prefix`
// ("quelm-" for every run's, "quelm-<pid>-" for one process number's), but those named in
// `before`: a folder a killed run left behind may bear a process number the system gives again.
std::set<std::string> scratch_folders(const std::string& prefix,
                                      const std::set<std::string>& before = {}) {
  std::error_code ec;
  std::set<std::string> found;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  for (const auto& entry : std::filesystem::directory_iterator(tmp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && before.count(name) == 0) found.insert(name);
  }
  return found;
}

// The system's temporary directory on a file system in memory (/dev/shm, where the machine
// has one) while the object lives: there the saves of the close road do not wait for a disk,
// and a second signal meets each of its later steps (the units' close, the scratch folder's
// removal, the process's end) within moments of the first.
const char* temp_in_memory() {
  std::error_code ec;
  const bool there =
      std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK | X_OK) == 0;
  return there ? "/dev/shm" : std::getenv("TMPDIR");
}

// A second signal soon after the first ends the run at once, in the middle of its close road
// (the workers' end, the save, the process's end): whenever it comes, the run reaps its
// workers before it ends, so that none outlives it (not even unreaped), and the model's lock
// file and the run's scratch folder go with it. The second signal comes at delays that meet
// every step of the close road, the first of them with the signals together.
TEST(ParallelClose, ASecondSignalEndsTheWorkersWithTheRunAndTheLockGoes) {
  if (quelm::test::one_usable_core()) GTEST_SKIP() << quelm::test::kNoWorkersOnOneCore;
  const ScopedEnv in_memory("TMPDIR", temp_in_memory());
  for (const int delay_ms : {0, 5, 20, 50, 100, 200}) {
    SCOPED_TRACE(delay_ms);
    ScratchDir dir;
    write_multi_script(dir);
    const std::set<std::string> left_before = scratch_folders("quelm-");
    ScopedEnv threads("QUELM_THREADS", "4");
    QuelmProcess run({"-b", "multi.qsl"}, dir.path().string());
    threads.restore();
    const int workers = quelm::test::expected_workers(4);
    ASSERT_TRUE(within(120.0, [&] { return processes_in(dir.path()) >= 1 + workers; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(std::filesystem::exists(dir.file("pm_sector.I7.lock")));
    const int program = run.pid();
    ASSERT_EQ(scratch_folders("quelm-" + std::to_string(program) + "-", left_before).size(), 1u);
    const std::vector<int> pids = pids_in(dir.path());
    run.signal(SIGTERM);
    if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    run.signal(SIGTERM);
    const RunResult result = run.finish(60.0);
    ASSERT_NE(result.status, -1) << "the run did not end after the signals";
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("Terminated."), std::string::npos) << result.err;
    for (const int pid : pids)
      EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid)))
          << "process " << pid << " outlived the run";
    EXPECT_FALSE(std::filesystem::exists(dir.file("pm_sector.I7.lock")));
    EXPECT_TRUE(scratch_folders("quelm-" + std::to_string(program) + "-", left_before).empty())
        << "the run's scratch folder is left";
  }
}

}  // namespace
}  // namespace quelm::test
