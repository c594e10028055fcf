// The time-stepping work buffer ("stp"): the model database as a transient run left it, with
// the winding groups, the windings' circuit data of the time stepping (the second word of the
// external source and the cage data) and the second equation word of the nodes, so that a
// later run, also in a later program run, continues from it. It lives on the work file beside
// the model file, which the model opener keeps; without a model file it lives in memory.
//
// Beside it, the model as a run found it, kept in memory and put back exactly at the run's end:
// the runs never write the model file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quelm::store {

class ModelKeep;

// `ts_work_buffer`: the buffer held in memory while no model file is open, and the kept model.
struct TsWorkBuffer {
  TsWorkBuffer();
  ~TsWorkBuffer();
  bool saved = false;
  std::string records;
  std::unique_ptr<ModelKeep> kept;
};

// `save_wrkbuf_ts`: replaces the buffer by the state in memory. Returns the status of the
// model-file routines (0 done).
int save_wrkbuf_ts();
// `rest_wrkbuf_ts`: nothing while no buffer is saved; otherwise the buffer is read and checked
// whole before it replaces the model: an empty, short or foreign buffer is refused with a
// message and leaves the model as it was. The buffer stays saved.
int rest_wrkbuf_ts();

// The model kept as it is now (replacing an earlier one), and put back (any number of times;
// nothing when none is kept).
void ts_keep_model();
void ts_put_back_model();

// What an evaluation of a transient model (problem type 3) reads is the state the last run
// left: while the object lives the model is the time-stepping buffer (when one is saved and no
// stepwise run is open, whose state is the model itself), and the model as it was comes back
// when it ends.
class TsBufferView {
 public:
  TsBufferView();
  ~TsBufferView();
  TsBufferView(const TsBufferView&) = delete;
  TsBufferView& operator=(const TsBufferView&) = delete;

 private:
  std::unique_ptr<ModelKeep> kept_;
};

// Whether a time-stepping buffer is saved (in its work file or in memory).
bool ts_buffer_saved();

// The content of the model database as the buffer holds it: its size in bytes and a hash, so
// that a run can tell whether the model changed since the last one.
void ts_model_signature(int& size, std::size_t& hash);

}  // namespace quelm::store
