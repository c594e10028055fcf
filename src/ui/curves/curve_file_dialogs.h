// The file operations of the curve menu: choosing the curve file to edit (or starting a new
// one), saving the curve store under its name after the overwrite question, and saving it
// under a new name, form and title. Reading and writing are the curve store's
// (model/materials/mc_file.h); the binary writer is model::save_mc_file.
#pragma once

#include <string>

namespace quelm::ui {

// Item SELFIL. With unsaved changes asks " Save the file? ( Yes/No )" (Yes proposed) and saves
// on Yes; then the file selection (MFSELFIL1, "MCA" or "MC", binary or ASCII). An existing file
// is read in the chosen form and `name` becomes "./" + stem + ".MC", so that SAVE writes a
// binary file of that name in the working folder; a new file starts an empty curve set and
// touches no file on disk until it is saved. `loaded` 1 when a file was read or a set started,
// 0 when the selection was cancelled or the file refused; `mode` the open mode of the
// selection (2 or -2 a new file). `modified` is 0 on return.
void select_mc_file(std::string& name, int& modified, int& loaded, int& mode);
// Item SAVE: nothing when `modified` is 0. Otherwise the overwrite question for the binary file
// of the name: Yes (or no question) writes under `name`, No lets the output-file dialog name
// another file (`name` becomes it), Cancel writes nothing. After a write `modified` is 0.
void save_mc_file(std::string& name, int& modified);
// Item SAVEAS: the output-file dialog ("MCA" or "MC"), the title of the curve file on the
// title mask, then the store written in the chosen form; `name` becomes the file written and
// `modified` 0. A cancelled dialog leaves `name` and the files as they were.
void save_mc_file_as(std::string& name, int& modified);

}  // namespace quelm::ui
