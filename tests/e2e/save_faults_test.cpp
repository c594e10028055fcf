// Saves that cannot be made, through the program in batch mode: a disk too full for the model
// file, and a second run in the folder that would open the model a first run holds open. The
// run fails with the reason, and the files on disk stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace save_faults_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> saving_files(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".saving") != std::string::npos) found.push_back(name);
  }
  return found;
}

// A folder whose disk holds two model files but not three: a tmpfs, where the test may mount
// one, made that small once the first model file is on it (`leave_room`: a model file is
// about 25 MB long, but its blocks of zeros are holes that take no room). Elsewhere the run's
// writes are cut off by a file size limit of 20 MB instead (`ulimit -f`, its signal ignored),
// which the model file's write meets in the same way, with "File too large".
class SmallDisk {
 public:
  SmallDisk() {
    mounted_ = ::geteuid() == 0 &&
               std::system(("mount -t tmpfs -o size=60m tmpfs '" + folder() +
                            "' >/dev/null 2>&1").c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount '" + folder() + "' >/dev/null 2>&1").c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  std::string folder() const { return dir_.path().string(); }
  std::string file(const std::string& name) const { return dir_.file(name); }
  // Whether the runs see the small disk (else the size limit).
  bool mounted() const { return mounted_ && small_; }
  // Leaves `bytes` of room on the disk beyond what its files take now; a disk whose size
  // cannot be set so leaves the runs to the size limit.
  void leave_room(std::uintmax_t bytes) {
    if (!mounted_) return;
    const fs::space_info space = fs::space(folder());
    const std::uintmax_t size = space.capacity - space.available + bytes;
    small_ = std::system(("mount -o remount,size=" + std::to_string(size) + " tmpfs '" +
                          folder() + "' >/dev/null 2>&1")
                             .c_str()) == 0;
  }
  // Runs the script in the folder: on the small disk as it is, or under the size limit.
  RunResult run_limited(const std::string& script) const {
    if (mounted()) return run_quelm({"-b", script}, folder());
    const std::string command = "cd '" + folder() + "' && sh -c \"trap '' XFSZ; ulimit -f 20000; exec '" +
                                std::string(QUELM_BINARY) + "' -b " + script +
                                "\" >stdout.txt 2>stderr.txt";
    RunResult r;
    const int w = std::system(command.c_str());
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    r.err = read_file(file("stderr.txt"));
    return r;
  }

 private:
  ScratchDir dir_;
  bool mounted_ = false;
  bool small_ = false;
};

// The room a file takes on its disk (its holes take none).
std::uintmax_t allocated_bytes(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_blocks) * 512 : 0;
}

// The model is made and saved; a later run loads it, changes it and saves it, and on the full
// disk (a first save of the load that fits, then the one of save_model that does not) or
// under the limit (already the first save) the save fails: the run ends with the reason in
// the log and on standard error, with a non-zero status, and the model file is as it was.
TEST(SaveFaults, AFullDiskFailsTheRunAndLeavesTheModelFileAsItWas) {
  SmallDisk disk;
  write_file(disk.file("make.qsl"),
             "new_model_force('motor', 'full disk')\nnc_rec(0, 0, 10, 10, '----', 0)\n"
             "save_model('close')\n");
  ASSERT_EQ(run_quelm({"-b", "make.qsl"}, disk.folder()).status, 0);
  const std::string before = read_file(disk.file("motor.I7"));
  ASSERT_GT(before.size(), 1000000u);
  // Room for one more model file and half of another: the first save of the load fits, the
  // one of save_model does not.
  disk.leave_room(allocated_bytes(disk.file("motor.I7")) * 3 / 2);

  write_file(disk.file("change.qsl"),
             "load_model('motor')\nnc_rec(20, 0, 30, 10, '----', 0)\nsave_model('close')\n"
             "print('saved')\n");
  const RunResult r = disk.run_limited("change.qsl");
  EXPECT_NE(r.status, 0) << r.err;
  const std::string reason = disk.mounted() ? "No space left on device" : "File too large";
  const std::string failure =
      std::string(disk.mounted() ? "save_model(), " : "load_model(), cannot load file: ") +
      "Model file not saved: cannot write ./motor.I7.saving: " + reason;
  const std::string log = read_file(disk.file("QUELM-QSL.log"));
  EXPECT_NE(log.find("ERROR: " + failure), std::string::npos) << log;
  EXPECT_EQ(log.find("saved\n"), std::string::npos) << log;
  EXPECT_NE(r.err.find(failure.substr(0, 60)), std::string::npos) << r.err;
  EXPECT_TRUE(read_file(disk.file("motor.I7")) == before) << "the model file is as it was";
  EXPECT_TRUE(saving_files(disk.folder()).empty());
  EXPECT_FALSE(fs::exists(disk.file("motor.I7.lock")));
}

// Under a file size limit whose signal the shell leaves as it is, the program takes the write
// past it as a failed write: the run ends with the reason and a non-zero status, not killed by
// the signal, and leaves no new file, no lock and no work file beside the model file, which
// is as it was.
TEST(SaveFaults, AFileSizeLimitFailsTheSaveWithItsReason) {
  ScratchDir dir;
  write_file(dir.file("make.qsl"),
             "new_model_force('motor', 'size limit')\nnc_rec(0, 0, 10, 10, '----', 0)\n"
             "save_model('close')\n");
  ASSERT_EQ(run_quelm({"-b", "make.qsl"}, dir.path().string()).status, 0);
  const std::string before = read_file(dir.file("motor.I7"));
  write_file(dir.file("change.qsl"),
             "load_model('motor')\nnc_rec(20, 0, 30, 10, '----', 0)\nsave_model('close')\n");
  const std::string command = "cd '" + dir.path().string() + "' && sh -c \"ulimit -f 20000; exec '" +
                              std::string(QUELM_BINARY) + "' -b change.qsl\" >stdout.txt 2>stderr.txt";
  const int w = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(w)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(w), 1);
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_NE(log.find("Model file not saved: cannot write ./motor.I7.saving: File too large"), std::string::npos)
      << log;
  EXPECT_TRUE(read_file(dir.file("motor.I7")) == before) << "the model file is as it was";
  for (const char* left : {"motor.I7.saving", "motor.I7.lock", "motor.stp"})
    EXPECT_FALSE(fs::exists(dir.file(left))) << left;
}

// Waits (at most a minute) until the file exists.
bool wait_for_file(const std::string& path) {
  for (int i = 0; i < 3000; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Two runs in one folder: while the first holds the model open, the second is told so by
// every command that would open it and fails; the first saves as if alone, and afterwards the
// model opens again. The first also holds its log: the second writes a log of its own and says
// which, so that neither run's lines land in the other's log.
TEST(SaveFaults, ASecondRunIsRefusedTheModelThatTheFirstHoldsOpen) {
  ScratchDir dir;
  write_file(dir.file("hold.qsl"),
             "new_model_force('shared', 'first')\n"
             "local f = io.open('holding', 'w') f:close()\n"
             "while not io.open('go') do end\n"
             "nc_rec(0, 0, 10, 10, '----', 0)\n"
             "save_model('close')\n");
  QuelmProcess first({"-b", "hold.qsl"}, dir.path().string());
  ASSERT_TRUE(wait_for_file(dir.file("holding")));

  const char* refused =
      "the model ./shared.I7 is open in another program (process ";
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"new_model_force('shared', 'second')\n", "new_model(), cannot create file: "},
      {"load_model('shared')\n", "load_model(), cannot load file: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    write_file(dir.file("second.qsl"), c.script);
    const RunResult second = run_quelm({"-b", "second.qsl"}, dir.path().string());
    EXPECT_NE(second.status, 0);
    const std::string told = "QUELM-QSL.log is written by another run in this folder: this run's log is ";
    const std::size_t named = second.err.find(told);
    ASSERT_NE(named, std::string::npos) << second.err;
    const std::size_t from = named + told.size();
    const std::string own = second.err.substr(from, second.err.find('\n', from) - from);
    EXPECT_EQ(own.rfind("QUELM-QSL-", 0), 0u) << own;
    const std::string log = read_file(dir.file(own));
    EXPECT_NE(log.find("ERROR: " + std::string(c.error) + refused), std::string::npos) << log;
    EXPECT_NE(second.err.find(refused), std::string::npos) << second.err;
  }
  EXPECT_FALSE(fs::exists(dir.file("shared.I7~"))) << "nothing of the model is touched";

  write_file(dir.file("go"), "");
  const RunResult done = first.finish(60.0);
  EXPECT_EQ(done.status, 0) << done.err;
  const std::string first_log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_NE(first_log.find("hold.qsl"), std::string::npos) << first_log;
  EXPECT_EQ(first_log.find("second.qsl"), std::string::npos) << first_log;
  EXPECT_FALSE(fs::exists(dir.file("shared.I7.lock")));
  const ExampleRun reread = run_script(dir, "reread.qsl",
                                       "load_model('shared')\n"
                                       "printf('nodes %d', get_mod_data('num_nodes'))\n");
  EXPECT_EQ(reread.result.status, 0) << reread.result.err;
  EXPECT_GT(printed(reread.log, "nodes "), 0.0) << "the first run's save is whole\n" << reread.log;
}

}  // namespace
}  // namespace save_faults_test
}  // namespace quelm::test
