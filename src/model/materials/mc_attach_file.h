// Attaching a curve file to the model for the calculation, and exchanging the curve store with
// a binary curve file of the working directory.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// Finds or creates the curve record of the curve file `path` (its first 80 characters; only
// the same name matches) and reads the file, in the form its name asks for (".MCA" text, else
// binary), into the curves of that key, curve by curve, with the magnet tables, the loss model
// and the splines. Status 0; 1 when
// the file cannot be opened or its curve data are damaged ("Error in File-data" or "Error in
// File-data, no EOF (end of File)"); 13001 when all 20 keys are in use (" Attached number of
// nonlinear reached maximum!! Reset all.", key 0). A refused file leaves the model as it was:
// a record made for it is removed, an existing one and its curves stay. A file without a loss
// record takes the loss values of iron-loss set 1; the file itself is never written.
void attach_mcurve_data(int& key, std::string_view group, std::string_view path, int& status,
                        std::string& message);

// Reads the curve file `name` of the working directory into the curve store and keeps its
// stem as the store's file name; `name` becomes "./" + stem + ".MC", `done` 1. Status 0, or 1
// when the file cannot be read (`done` 0, the store as it was; `message`: "Cannot open " or
// the reader's reason, then the path).
void load_mc_file(std::string& name, int& done, int& status, std::string& message);
void load_mc_file(std::string& name, int& done, int& status);
// When `flag` is set: writes the curve store to the binary curve file `name`, keeps the name's
// stem as the store's file name and clears the flag. The store is written to a new file beside
// `name` ("<name>.saving"), which then replaces `name`: an existing curve file is never left
// half written. Returns 0, or 1 when the file cannot be written (the flag stays set and an
// existing file is kept as it was).
int save_mc_file(std::string_view name, int& flag);

}  // namespace quelm::model
