// A text file on a unit for the evaluations that write list lines, read back after closing.
#pragma once

#include <string>

#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::evals::test {

class ListFile {
 public:
  ListFile() : path_(dir_.file("eval.lis")) { io::file_open(path_, io::kFormText, io::kModeNew, unit_); }
  ~ListFile() { close(); }
  int unit() const { return unit_; }
  // The file's contents (the unit is closed first).
  std::string text() {
    close();
    return quelm::test::read_file(path_);
  }

 private:
  void close() {
    if (unit_ > 0) {
      std::string name;
      io::file_close(unit_, name, 1, io::kModeNew);
    }
  }
  quelm::test::ScratchDir dir_;
  std::string path_;
  int unit_ = 0;
};

}  // namespace quelm::evals::test
