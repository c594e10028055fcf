// The model as a menu stage found it, kept in memory: QUIT of the stage puts it back, so that
// the stage's own changes go and whatever earlier stages left unsaved stays. It holds every
// record the model file carries (the database, materials, windings, control and calculation
// records) and never touches the model file; a calculation of the menus keeps its checkpoints
// of the model in it for the same reason.
#pragma once

#include <string>

namespace quelm::store {

class StageEntryCopy {
 public:
  // Takes the copy of the model as it is now.
  StageEntryCopy();
  // Puts the copy back; returns the model-file status (0, or the copy was refused with a
  // message and the model is as it was). Without a copy (it could not be taken) nothing
  // changes.
  int restore() const;

 private:
  std::string bytes_;
  bool taken_ = false;
};

}  // namespace quelm::store
