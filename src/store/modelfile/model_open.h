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
// A model read from a file that carries its FE control data (the binary form in the current
// layout; not the ASCII form nor the older layout) has those of the file: `fe_contr_flag` is
// set, so that neither a first run nor a fetch of "FE-contr-data" lays the defaults over them.
void file_model_dialog(std::string_view path, int form, int& model_open, int& spare, int& status);

// Which road names a new model. The input file menu (`kMenu`): a trailing ".I7"/".A7" is
// dropped from a name of five characters or more, the model file always goes to the model
// output directory (a directory typed with the name holds the protocol file alone), and the
// model is created whatever the overwrite question was answered, the old files kept as backups
// ("~"); the answer is passed back as the status. The script commands (`kScript`): the name
// comes with ".I7" added, which is dropped again, a name with a directory of its own is created
// there, and No or Cancel to the overwrite question creates nothing.
enum class NewModelRoad { kMenu, kScript };

// Starts a new, empty model named `name` with the title, by the rules of the road. `path`
// becomes the new model file (blanks made "_", extension "I7"). Status 0, or the answer of
// the overwrite question when such a file exists in an output directory other than the input
// directory (asked only then), or 1 when the model could not be made. True when the model was
// made (then it has its own picture file).
bool create_new_model(std::string_view name, std::string_view title, std::string& path,
                      int& status, NewModelRoad road);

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
