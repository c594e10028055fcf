// Helpers shared by the tests: a scratch folder per test, whole-file reads and writes, and
// running the program binary with an argument vector.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quelm::test {

// A fresh folder under the system's temporary directory; removed with the object.
// While it lives the current directory may be switched into it with `enter()`.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Makes the folder the current directory until the object is destroyed.
  void enter();

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool entered_ = false;
};

std::string read_file(const std::string& path);
// How often `what` stands in the text (overlapping places counted).
int occurrences(const std::string& text, const std::string& what);
void write_file(const std::string& path, const std::string& bytes);
// Copies the folder `from` with all it holds into `to` (made when missing), as
// std::filesystem::copy with copy_options::recursive does, but a regular file keeps its holes:
// the model files the program writes are tens of megabytes of which most are holes, and a
// plain copy wrote every zero of them (and the program then read them from the disk).
void copy_folder(const std::filesystem::path& from, const std::filesystem::path& to);
// Path of a file under tests/fixtures/.
std::string fixture(const std::string& name);

// The folders and the program of this build. Only test_support.cpp is compiled with their
// paths, so that every other test file compiles to the same object in a clone in another
// folder (and ccache finds it).
const char* source_dir();
const char* quelm_binary();
#define QUELM_SOURCE_DIR ::quelm::test::source_dir()
#define QUELM_BINARY ::quelm::test::quelm_binary()

// The payloads of the records of a binary file (each framed by its 4-byte length), and the
// file from payloads.
std::vector<std::string> split_records(const std::string& bytes);
std::string join_records(const std::vector<std::string>& records);
// "" when both files are equal, else where they first differ (for readable failures).
std::string file_difference(const std::string& got, const std::string& want);

// Exit status that a test's Python script gives when the module it needs is missing.
inline constexpr int kNoPythonModule = 77;
// Runs the script with python3, or with /usr/bin/python3 when python3 lacks the module (the
// script exits with kNoPythonModule then); the status and what the script printed.
// kNoPythonModule when neither interpreter has it.
int run_python(const std::string& script, std::string& out);

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

// Runs the quelm binary with these arguments in `workdir`, feeding `input` on standard input.
RunResult run_quelm(const std::vector<std::string>& args, const std::string& workdir,
                    const std::string& input = "");

// The quelm binary started and left running, for tests that act on it while it runs (signals).
class QuelmProcess {
 public:
  QuelmProcess(const std::vector<std::string>& args, const std::string& workdir,
               const std::string& input = "");
  ~QuelmProcess();  // a process still running is killed
  QuelmProcess(const QuelmProcess&) = delete;
  QuelmProcess& operator=(const QuelmProcess&) = delete;

  void signal(int sig) const;
  int pid() const { return pid_; }  // -1 once it has finished
  // Waits at most `seconds` for the end; a process still running then is killed and the
  // result's status is -1.
  RunResult finish(double seconds);

 private:
  ScratchDir io_;
  int pid_ = -1;
};

}  // namespace quelm::test
