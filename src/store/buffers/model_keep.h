// The user's model kept in memory while a calculation works on a copy of it: the database and
// the records beside it that the mechanical calculations and the mechanical work buffer
// change. Restoring puts them back exactly, without the model file (which is neither written
// nor needed).
#pragma once

#include <memory>

namespace quelm::store {

class ModelKeep {
 public:
  // Takes the copy of the model as it is now.
  ModelKeep();
  ~ModelKeep();
  ModelKeep(const ModelKeep&) = delete;
  ModelKeep& operator=(const ModelKeep&) = delete;
  // Puts the copy back (any number of times).
  void restore() const;

 private:
  struct Records;
  std::unique_ptr<Records> kept_;
};

}  // namespace quelm::store
