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
#include <cstdint>
#include <memory>
#include <string>

namespace quelm::store {

class ModelKeep;
struct TsReadState;

// `ts_work_buffer`: the buffer held in memory while no model file is open, the kept model, and
// the buffer's state as the queries read it (`TsStateRead`).
struct TsWorkBuffer {
  TsWorkBuffer();
  ~TsWorkBuffer();
  bool saved = false;
  std::string records;
  std::unique_ptr<ModelKeep> kept;
  // Counts the changes of the buffer: its writes and the openings and closings of its file.
  std::uint64_t generation = 1;
  // The buffer's state loaded for the queries, valid for the generation it was loaded at.
  std::unique_ptr<TsReadState> read_state;
  // How many times that state was loaded, and the views open now (of either kind).
  std::uint64_t read_loads = 0;
  int open_views = 0;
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

// What a query of a transient model reads (the script's data, key and key-list commands and
// the readers behind them): the state the last run left, as `TsBufferView` gives it, but loaded
// from the buffer once and kept until the buffer changes (`ts_buffer_changed`), so that a
// script that asks for every element of a big model does not read the whole buffer for each.
// While the object lives the model database, the winding-branch counts and the mesh index are
// those of the kept state, and the model's come back when it ends. The kept state is the
// buffer's alone: an edit of the model in memory after the run, its mesh included, does not
// change what a load of the buffer gives the queries, so it needs no new load. The cursors stay
// those of the model (a query moves them as it would move the model's). A query only reads:
// anything else it wrote in the state would stay there for the next one. The database is
// another object while it lives: hold no reference to `model::db()` across its start or end.
// Inside another view, which has put the buffer's state in place already, it does nothing.
class TsStateRead {
 public:
  TsStateRead();
  ~TsStateRead();
  TsStateRead(const TsStateRead&) = delete;
  TsStateRead& operator=(const TsStateRead&) = delete;

 private:
  bool swapped_ = false;
};

// The buffer changed (written, or its file opened or closed with the model): the state the
// queries keep is loaded anew by the next one.
void ts_buffer_changed();

// Whether a time-stepping buffer is saved (in its work file or in memory).
bool ts_buffer_saved();

// The content of the model database as the buffer holds it: its size in bytes and a hash, so
// that a run can tell whether the model changed since the last one.
void ts_model_signature(int& size, std::size_t& hash);

}  // namespace quelm::store
