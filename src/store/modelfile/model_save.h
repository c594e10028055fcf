// The orderly end of a model: save it in place, save it under a new name, save a copy and go
// on, or close it without saving.
#pragma once

#include <string>

namespace quelm::store {

// Action codes of `file_fem_save`.
inline constexpr int kSaveDiscard = 0;    // close every file of the model without saving
inline constexpr int kSaveClose = 1;      // save in place, then close
inline constexpr int kSaveOldLayout = 2;  // save under a new name in the older layout, close
inline constexpr int kSaveCopy = 3;       // save a copy under a new name, go on with the model
inline constexpr int kSaveNothing = 4;    // return at once
inline constexpr int kSaveKeepOpen = 5;   // save in place and keep everything open

// Saves or closes the open model by the action code (any code outside 1 to 5 discards).
// `name` receives the model file name on entry; actions 2 and 3 let the user choose the new
// name there, and on return it holds the name of the model that stays current (after action 2
// the new file's name). Actions 0, 1 and a completed action 2 close every file of the model and
// set `open_flag` to 0; the work files are deleted, the time-stepping file only when it did not
// exist before the model was opened. The saving paths compact the database first (its keys
// change and go on in memory) and report inconsistent references on the message line without
// stopping the save; action 1 shows neither the progress message nor the report in batch mode.
// Actions 2 and 3 write the model as it is in memory, unsaved changes included. Closing the
// model gives up its lock (io/files/model_lock.h); a new name that another program holds open
// as its model is refused. Returns `kModelFileOk` (store/modelfile/model_file.h), or the status
// of a file that could not be written: its message stays in `ModelFileState::message`, the
// files on disk are as they were before the save, and with action 1 the model stays open.
int file_fem_save(std::string& name, int& open_flag, int action);

}  // namespace quelm::store
