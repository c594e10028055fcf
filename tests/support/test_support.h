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
void write_file(const std::string& path, const std::string& bytes);
// Path of a file under tests/fixtures/.
std::string fixture(const std::string& name);

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

// Runs the quelm binary with these arguments in `workdir`, feeding `input` on standard input.
RunResult run_quelm(const std::vector<std::string>& args, const std::string& workdir,
                    const std::string& input = "");

}  // namespace quelm::test
