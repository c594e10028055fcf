// The model file: the whole program state on the model-file unit of `file_units`, and the
// emptying of the model database before a snapshot or the model file is read back.
#pragma once

namespace quelm::io {

// Writes the whole model to the model file from its first record, in the form of
// `model_file_form`; nothing when no model file is open.
void save_wrkbuf();
// Reads the model back from the model file in the form of `model_input_form`.
void rest_wrkbuf();
// Writes the model in the older layout.
void save_wrkbuf_old_version();

// Prepares the model database for a restore: over the slots up to the high-water marks now in
// memory, the in-use flags, list heads and link cells of every table and pool are set to 0,
// the curve records and curve-file lists are emptied and every free-stack top is set to 0.
// Counts, cursors, high-water marks and value columns are left as they are.
void clear_wrkbuf();

}  // namespace quelm::io
