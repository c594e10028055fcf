// The two work buffers that the model and the calculations take a snapshot of the database in
// before they change it, and put it back from: the temporary buffer, the program's one level of
// undo and the fallback point of mesh-changing commands and calculations, and the fast buffer
// of the rotor identification's positions; and the records of the temporary buffer held in
// memory, the model a calculation keeps for itself whether or not a model file is open. The buffers belong to the store layer
// (store/buffers/work_buffer_tmp.h, work_buffers.h); the construction of the program state
// installs their routines here (app/program_state_setup.cpp), so that they are there from the
// start on every road, after a reset of the state as well. Each routine returns the status of
// the model-file routines: 0 done, otherwise nothing was written or read, with a message.
#pragma once

#include <string>

namespace quelm::model {

// What a calculation says when its fast snapshot was not taken (it stops before it changes the
// model) or not put back (the model keeps the run's changes); the buffer's own reason is on the
// message line already.
inline constexpr const char* kFastSaveFailed = "Fast work buffer not saved: the run is stopped";
inline constexpr const char* kFastRestFailed =
    "Fast work buffer not put back: the model keeps the run's changes";

struct DbSnapshots {
  int (*save_tmp)() = nullptr;   // `save_wrkbuf_tmp`
  int (*rest_tmp)() = nullptr;   // `rest_wrkbuf_tmp`
  int (*save_fast)() = nullptr;  // `save_wrkbuf_fast`
  int (*rest_fast)() = nullptr;  // `rest_wrkbuf_fast`
  int (*save_memory)(std::string&) = nullptr;        // `save_wrkbuf_memory`
  int (*rest_memory)(const std::string&) = nullptr;  // `rest_wrkbuf_memory`
};

// The installed routines (`state().model.snapshots`). A state without all six is an
// integrity error: RuntimeException.
const DbSnapshots& db_snapshots();

// The model as it was when the snapshot was taken, kept in memory (the records of the temporary
// buffer) and put back from there, whether or not a model file is open: a run that changes the
// model for its solutions (turns the rotor, zeroes or sets the currents, makes regions ideal
// iron, scales or switches magnets) gives it back as it found it. The work buffers and their
// marks are left alone, so that a snapshot of the user's (the one level of undo) stays.
class ModelSnapshot {
 public:
  // Holds nothing.
  ModelSnapshot() = default;
  // The model as it is now (not held when a record could not be written, said).
  static ModelSnapshot take();
  bool held() const { return held_; }
  // Puts the model back (any number of times); returns 0, or the status of a refused restore
  // (said, the model as it was). Without a snapshot nothing changes and 0 is returned.
  int put_back() const;

 private:
  std::string bytes_;
  bool held_ = false;
};

}  // namespace quelm::model
