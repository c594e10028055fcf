// Opening the model file set: the model file, its parameter file beside it, and the model's
// work files.
#pragma once

#include <string_view>

namespace quelm::store {

// Sets the model file name of `file_units`, opens the model file with the opening mode (2 a new
// file, an existing one deleted first; -2 a new file, the existing one kept as its backup) and
// the parameter file beside it ("A7" in binary form, "A7A" in text form) with the same mode,
// both in the form of `model_file_form`. With `with_work_files` non-zero it also creates the
// work files "TMP", "TMC", "TMCx", "TMO", "TMR", "TMT", "CAL", "mat", "mec", "mtp", "TMD", "TMU" anew
// and empty in the run's scratch folder, and opens the time-stepping file "stp" beside the model
// as it is when it exists (its flag in `wrkbuf_saved`, also its keep flag, says whether it
// did), so that it is kept from one run to the next. The buffers whose files were recreated
// empty are no longer marked as saved. A file the file layer refuses is reported there and its
// unit stays 0.
void file_fem_open(std::string_view name, int mode, int with_work_files);

}  // namespace quelm::store
