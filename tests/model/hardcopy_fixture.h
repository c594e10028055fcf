// The model of the hardcopy tests, in a started graphics library: the picture "QUELM-DC" with
// one line in its segment LINES, the model "motor" with its file, and the hardcopies going to
// a folder of the test; a hardcopy dialog that counts the automatic hardcopies of a batch run.
#pragma once

#include <cstdint>
#include <string>

#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/draw/hardcopy.h"

namespace quelm::model::test {

// The picture with its one line, and the model's file name.
inline void hardcopy_test_picture() {
  grf::g_create_picture("QUELM-DC");
  grf::g_create_segment("LINES");
  grf::g_move(0.0f, 0.0f);
  grf::g_draw(0.5f, 0.5f);
  grf::g_close_segment();
  state().io.file_units->model_file_name = "motor.I7";
}

inline void hardcopy_test_model(const std::string& folder) {
  hardcopy_test_picture();
  state().io.model_file->model_name = "motor";
  std::string in = folder, out = folder;
  std::int32_t form = 2, out_form = 2;
  io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out, form, out_form);
}

// Counts the automatic hardcopies a batch run asks of the installed dialog; it cannot be shown.
class CountingHardcopyDialog : public HardcopyDialog {
 public:
  explicit CountingHardcopyDialog(int& count) : count_(count) {}
  bool run() override { return false; }
  void script_hardcopy() override { ++count_; }

 private:
  int& count_;
};

}  // namespace quelm::model::test
