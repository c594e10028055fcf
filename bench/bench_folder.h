// The working folder of a benchmark that writes model files: a folder of its own in the
// temporary directory (the benchmark program's scratch folder), not the folder `make bench`
// runs in.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace quelm::bench {

// Makes the folder `name` under the temporary folder the working folder; gives the one it was.
inline std::filesystem::path enter_temp_folder(const std::string& name) {
  const std::filesystem::path kept = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  return kept;
}

// The folder `name` under the temporary folder as the working folder for the lifetime of the
// object; the folder that was current before is current again at its end, on every way out of
// the benchmark.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : kept_(enter_temp_folder(name)), dir_(std::filesystem::current_path()) {}
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(kept_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path kept_;
  std::filesystem::path dir_;
};

}  // namespace quelm::bench
