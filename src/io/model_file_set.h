// The files of an open model: the model file, the parameter file beside it, and its work files.
#pragma once

#include <string_view>

namespace quelm::io {

// Opens the model file set: the model file `name` in the caller's open mode (`file_open`) and
// the parameter file of the same name beside it ("A7" for binary, "A7A" for text models), both
// in the form `model_file_form`; the model file name of `file_units` becomes `name`. With
// `work` non-zero also the work files, created empty in the run's scratch folder, and the
// step file "stp" beside the model, which is kept from earlier runs: it is opened as it is
// when it exists (and the time-stepping buffer is then marked saved), else created.
void file_fem_open(std::string_view name, int mode, int work);

}  // namespace quelm::io
