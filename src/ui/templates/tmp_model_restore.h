// The model put back as the temporary model buffer keeps it (`rest_tmp_model`), the undo of a
// turn of the moving part.
#pragma once

namespace quelm::ui {

// `rest_tmp_model`: restores the model from the temporary model buffer and sets `flag` to 0
// (the caller passes `rotate_base_saved`, or a flag of its own to keep that one). Returns the
// status of the restore (0 done; otherwise the model is as it was and a message was given).
int rest_tmp_model(int& flag);

}  // namespace quelm::ui
