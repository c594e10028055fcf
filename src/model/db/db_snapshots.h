// The two work buffers that the model and the calculations take a snapshot of the database in
// before they change it, and put it back from: the temporary buffer, the program's one level of
// undo and the fallback point of mesh-changing commands and calculations, and the fast buffer
// of the rotor identification's positions. The buffers belong to the store layer
// (store/buffers/work_buffer_tmp.h, work_buffers.h); the construction of the program state
// installs their routines here (app/program_state_setup.cpp), so that they are there from the
// start on every road, after a reset of the state as well. Each routine returns the status of
// the model-file routines: 0 done, otherwise nothing was written or read, with a message.
#pragma once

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
};

// The installed routines (`state().model.snapshots`). A state without all four is an
// integrity error: RuntimeException.
const DbSnapshots& db_snapshots();

}  // namespace quelm::model
