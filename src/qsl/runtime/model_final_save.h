// The final save of the current model under its current name, which the close roads of the
// process (app/exit_roads.h), the script command `save_model` and the end of a script run from
// the file menu take, and the save after an uncaught error, beside the model's file.
#pragma once

#include <string>

namespace quelm::qsl {

// The final save of the current model under its current name (also the script command
// `save_model`): `final` 1 saves and closes the model's files, 0 saves and keeps them open.
// Without a model file name only a model opened by a script is saved. A save that fails leaves
// the files on disk as they were and the model open, with the reason.
struct ModelSave {
  std::string name;    // the name saved under; empty when there was nothing to save
  bool failed = false;
  std::string reason;  // why it failed
};
ModelSave save_current_model(int final);
// The same; the name saved under, empty when nothing was saved or the save failed.
std::string emergency_save(int final);
// The save after an uncaught error: the model goes beside its file under a recovery name,
// so that the last good file stays as it was. Returns the recovery file's name, empty when
// nothing was saved.
std::string emergency_recovery_save();

}  // namespace quelm::qsl
