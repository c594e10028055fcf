// Making a model file the program's current model: opening an existing model file, and
// starting a new model. Both end with the model file open for writing in binary form in the
// model output directory, with its parameter file and work files, the model just saved into it.
#pragma once

#include <string>
#include <string_view>

namespace quelm::store {

// Opens the model file at `path` (form 1 binary, 2 text). Status 0, or the answer of the
// overwrite question when a model file of that name already lies in a different output
// directory (then that file stays untouched and the model stays loaded without a file).
// A model file or parameter file that cannot be read is reported and status 1 returned.
// The model taken on gets its own picture file (`open_grx_file`), which its drawings go into.
void file_model_dialog(std::string_view path, int form, int& model_open, int& spare, int& status);

// Starts a new, empty model named `name` (a trailing ".I7"/".A7" is dropped) with the title.
// `path` becomes the new model file (model output directory, blanks made "_", extension
// "I7"). Status 0, or the answer of the overwrite question when such a file exists in an
// output directory other than the input directory; on No or Cancel nothing is created (a run
// without a console creates it, keeping the old file as backup). The new model gets its own
// picture file.
void create_new_model(std::string_view name, std::string_view title, std::string& path,
                      int& status);

// Whether another program holds the model file `path` open as its model: then the opening is
// refused before any file of the model is touched (the protocol file beside it included), and
// the reason is shown and kept in `ModelFileState::open_failure`.
bool refuse_held_model(const std::string& path);

// Opens the protocol file `name` anew (an old file of that name is replaced) on the protocol
// unit, giving back the unit an earlier protocol file still holds.
void open_protocol(const std::string& name);
// Closes the protocol file (the file is kept) and gives its unit back; nothing when none is open.
void close_protocol();

}  // namespace quelm::store
