/*
 * Supports tests with scratch folders, whole-file reading, writing and copying, the framing of
 * binary records, and child processes for the program and for Python scripts. The QuelmProcess
 * constructor starts the program with its standard streams tied to files of io_; finish waits for
 * it, reaps it and reads the output files back, and run_quelm does both in one call. A file that
 * cannot be opened or a program that cannot be started throws, while a child's own failure comes
 * back as a status.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program; the spawn below hands the test's environment to
// the child through it.
extern char** environ;

namespace quelm::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() /
                 ("quelm-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    // False means that the folder already exists, so another number is drawn; other errors throw.
    if (fs::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch folder");
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The old working directory comes back before the removal, so the process does not stay in a
  // deleted folder. The error_code overloads keep the destructor from throwing.
  if (entered_) fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void ScratchDir::enter() {
  // Only the first call records the folder to return to; a second one could record the scratch
  // folder itself.
  if (!entered_) previous_ = fs::current_path();
  fs::current_path(path_);
  entered_ = true;
}

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  // The search moves on by one character, so overlapping finds count: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  // An empty file sets the fail bit of ss here, which does no harm: str() still gives "".
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << bytes;
}

namespace {

// Copies the regular file `from` to the new file `to`, its data stretch by stretch and its
// holes left as holes; the mode as the file's.
void copy_file_keeping_holes(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw std::runtime_error("cannot read " + from.string());
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    ::close(in);
    throw std::runtime_error("cannot read " + from.string());
  }
  // O_EXCL makes an existing target an error instead of overwriting it; the mask drops the
  // file-type bits from st_mode.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    throw std::runtime_error("cannot write " + to.string());
  }
  std::vector<char> buffer(std::size_t{1} << 16);
  bool ok = true;
  off_t at = 0;
  while (ok && at < st.st_size) {
    // With data in the first 4096 bytes of a 1 MiB file, the first round copies 4096 bytes; the
    // next SEEK_DATA fails with ENXIO and ends the loop.
    off_t data = ::lseek(in, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // a hole to the end
    if (data < 0) data = at;              // no holes told: the rest is data
    off_t hole = ::lseek(in, data, SEEK_HOLE);
    if (hole < 0 || hole > st.st_size) hole = st.st_size;
    while (ok && data < hole) {
      const auto want = static_cast<std::size_t>(std::min<off_t>(hole - data, static_cast<off_t>(buffer.size())));
      const ssize_t n = ::pread(in, buffer.data(), want, data);
      // Reading nothing before the expected end, or writing less than was read, counts as failure
      // and ends both loops, so the step after it does not matter then.
      ok = n > 0 && ::pwrite(out, buffer.data(), static_cast<std::size_t>(n), data) == n;
      data += n;
    }
    at = hole;
  }
  // Nothing was written for a hole at the end, so the length has to be set here.
  ok = ok && ::ftruncate(out, st.st_size) == 0;
  ::close(in);
  // close stands first in the condition so that it runs even after a failure; it can itself report
  // a late write error.
  ok = ::close(out) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot copy " + from.string() + " to " + to.string());
}

}  // namespace

// An existing target folder is filled further, but a regular file whose name is already there
// throws.
void copy_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const fs::path target = to / e.path().filename();
    if (e.is_directory()) {
      copy_folder(e.path(), target);
    } else if (e.is_regular_file()) {
      copy_file_keeping_holes(e.path(), target);
    } else {
      fs::copy(e.path(), target, fs::copy_options::recursive);
    }
  }
}

std::vector<std::string> split_records(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t pos = 0;
  while (pos + 4 <= bytes.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + pos, 4);
    records.push_back(bytes.substr(pos + 4, n));
    // A record is its length in 4 bytes, the payload and the length again, so 3 bytes of payload
    // take 11. The closing length is not compared, and a payload cut off by the end of the bytes
    // comes back shortened.
    pos += 8 + n;
  }
  return records;
}

std::string join_records(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) {
    const auto n = static_cast<std::uint32_t>(r.size());
    const std::string frame(reinterpret_cast<const char*>(&n), 4);
    bytes += frame + r + frame;
  }
  return bytes;
}

std::string file_difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  // When one text is the beginning of the other, the position given is the shorter length.
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
         ", first difference at byte " + std::to_string(i);
}

std::string fixture(const std::string& name) {
  return std::string(QUELM_TEST_FIXTURES_DIR) + "/" + name;
}
const char* source_dir() { return QUELM_TEST_SOURCE_DIR; }
const char* quelm_binary() { return QUELM_TEST_BINARY; }

QuelmProcess::QuelmProcess(const std::vector<std::string>& args, const std::string& workdir,
                           const std::string& input) {
  // Standard input, output and error go through files, so no pipe can fill up and block.
  write_file(io_.file("stdin"), input);
  const std::string in_path = io_.file("stdin"), out_path = io_.file("stdout"),
                    err_path = io_.file("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in order, so the stream files are opened before the child changes folder, and
  // the test's own working directory stays as it is. The program is started after the change, so a
  // relative path to it would be looked up from workdir.
  posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());

  std::vector<std::string> argv_s;
  argv_s.push_back(quelm_binary());
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once argv_s is complete, since growing it could move the strings. The
  // list must end in a null pointer.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn returns the error number itself and does not report through errno.
  int rc = posix_spawn(&pid, quelm_binary(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + std::string(quelm_binary()));
  pid_ = pid;
}

QuelmProcess::~QuelmProcess() {
  // A process that finish has not reaped is killed and waited for, so that no test leaves one
  // running or a zombie behind.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void QuelmProcess::signal(int sig) const {
  // After finish pid_ is -1, and kill(-1, sig) would signal every process the user may signal.
  if (pid_ > 0) ::kill(pid_, sig);
}

// To be called once for a process: it leaves pid_ at -1, which waitpid takes to mean any child.
RunResult QuelmProcess::finish(double seconds) {
  RunResult result;
  int wstatus = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The wait sleeps on the process's descriptor, which wakes it the moment the program ends:
  // checks 20 ms apart made every run of the program some 10 ms longer, on the hundreds of runs
  // of the end-to-end tests. Without the descriptor (an older kernel) it checks at that pace.
  pid_t done = ::waitpid(pid_, &wstatus, WNOHANG);
  const int ends = done == 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
  while (done == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (ends >= 0) {
      // The cap of a minute keeps the wait within poll's int: the 1e9 seconds of run_quelm are
      // 1e12 milliseconds. What poll returns is not needed, as waitpid decides below and an early
      // wake only goes round again.
      pollfd end{ends, POLLIN, 0};
      ::poll(&end, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 60'000)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    done = ::waitpid(pid_, &wstatus, WNOHANG);
  }
  if (ends >= 0) ::close(ends);
  if (done == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &wstatus, 0);
  } else if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    // The shell's convention for a death by signal: SIGSEGV, 11, gives 139.
    result.status = 128 + WTERMSIG(wstatus);
  }
  // Cleared before the files are read: read_file may throw, and the destructor must not then kill
  // a process that has since been given the same number.
  pid_ = -1;
  result.out = read_file(io_.file("stdout"));
  result.err = read_file(io_.file("stderr"));
  return result;
}

RunResult run_quelm(const std::vector<std::string>& args, const std::string& workdir,
                    const std::string& input) {
  QuelmProcess process(args, workdir, input);
  return process.finish(1e9);
}

}  // namespace quelm::test

namespace quelm::test {

int run_python(const std::string& script, std::string& out) {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    // The command goes through the shell, so `script` may carry arguments and needs its own
    // quoting; error output is mixed into `out`.
    const std::string command = std::string(python) + " " + script + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) continue;
    // Drops what an interpreter tried before has printed.
    out.clear();
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int status = ::pclose(pipe);
    // The script reports a missing module by this status; the next interpreter may have it. When
    // none is left, the caller gets the same value, also if no interpreter was found.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoPythonModule) continue;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) continue;  // no such interpreter
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return kNoPythonModule;
}

}  // namespace quelm::test
