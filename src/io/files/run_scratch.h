// The scratch folder of this run: the work files of the open model and the other scratch
// files of the program live in one folder that the run creates for itself (in the system's
// temporary directory, TMPDIR) and removes at its end. No other file is ever removed as a
// scratch file, so that files of other runs and of the user stay untouched.
#pragma once

#include <string>

namespace quelm::io {

struct RunScratch {
  RunScratch() = default;
  ~RunScratch();  // removes the folder
  RunScratch(const RunScratch&) = delete;
  RunScratch& operator=(const RunScratch&) = delete;
  std::string dir;  // with its trailing separator; empty until first used
};

// The folder, created on first use. When no folder can be created the result is empty and
// scratch files go beside the files they belong to.
const std::string& run_scratch_dir();
// A fresh folder inside the run's folder (made first where there is none), for the files of
// the run's worker processes, each of which writes its own; empty when none can be made. The
// caller removes it with `remove_scratch_subdir`, the run's removal of its folder at the
// latest (also after workers that ended by a signal).
std::string make_scratch_subdir();
void remove_scratch_subdir(std::string& dir);
// Removes the folder with what is in it; the next use creates a new one.
void remove_run_scratch();
// The same from a signal handler that ends the process at once: by system calls alone (no
// memory is taken, no lock), the folders inside it to a few levels deep.
void remove_run_scratch_now();
// Deletes the work files left in the folder (extensions GRX, GR3, GR2, GR4, TMP, TMC and CAL,
// in any case) before graphics output starts; the folder is not created for it. Every match is
// listed before the first one is deleted.
void remove_work_files();

}  // namespace quelm::io
