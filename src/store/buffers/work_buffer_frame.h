// The frame of the snapshot work buffers: the counter header and the 34 database records of
// the model file (the windings' number of turns as the real value), then the buffer's own
// records, on the buffer's work file beside the model file.
//
// A save rewinds the work file, writes every record and then marks the buffer as saved, with
// `model_file_form` set to 1. While no model (and so no work file) is open, the buffer keeps
// the same records in memory instead (`MemoryWorkBuffers`) and is marked as saved all the
// same; its restore reads them. A save that keeps nothing (a work unit that is not open, a
// record that cannot be written) returns the status with a message.
// A restore does nothing while the buffer is not marked as saved. Otherwise it reads the whole
// buffer into a copy of the records and checks it (the counts against the capacities, every
// record against the counts) before the copy replaces the model: a buffer that holds no
// complete snapshot is refused with a message ("<name> refused: ...") and leaves the model as
// it was, unless the buffer keeps the same records in memory (the fast buffer), which are then
// read instead. A restore leaves the buffer marked, so a snapshot can be restored any number of
// times.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/files/file_units.h"
#include "io/files/model_file_state.h"

namespace quelm::store {

namespace mf {
class RecordSink;
class Walker;
struct ModelImage;
}  // namespace mf

// The records a buffer holds after the database, walked for writing and for reading.
using OwnRecords = std::function<void(mf::Walker&, mf::ModelImage&)>;

struct SnapshotBuffer {
  io::WorkFile file;
  io::WorkBuffer flag;
  std::string_view name;  // for the messages
  OwnRecords own;         // may be empty
  bool ignore_rest;       // records after the own ones are not read (a longer file is taken)
  bool own_optional;      // a buffer that ends before the own records is taken, their items kept
};

// The records of the snapshot buffers while no work file is open, one per saved flag
// (`state().store.memory_buffers`): what the buffer's file would hold, byte for byte. Buffers
// that share a work file share a flag and so these records, as they share the file.
struct MemoryWorkBuffers {
  std::array<std::string, io::kWorkBuffers> records;
  // The record of the material buffer ("mat"), which has no saved flag.
  std::vector<std::byte> material;
};

// Drops the records held in memory: the saved flags were cleared (a model file opened, the
// defaults set), so they are no snapshot of the model any more.
void forget_held_snapshots();

// The frame on an open unit, written from its first record: the header, the database records,
// then `own`. Stops with `mf::Abort` when the unit is not open or a write fails.
void write_frame(int unit, const OwnRecords& own);
// The same frame into a record sink (a buffer in memory).
void write_frame_to(mf::RecordSink& sink, const OwnRecords& own);
// The frame read back from records in memory, as read_frame.
void read_frame_from(const std::string& bytes, const OwnRecords& own, bool check_end,
                     bool own_optional = false);
// The frame read back from the file of an open unit into a copy of the records, which replaces
// the model once the whole frame was read: the header, the database records, then `own` (left
// out when `own_optional` and the file ends before it); with `check_end` nothing may follow.
// Stops with `mf::Abort` when the file is refused; the model is then as it was.
void read_frame(int unit, const OwnRecords& own, bool own_optional, bool check_end);

// Return the status of the model-file routines (0 done, or nothing to do). `copy`, when given,
// holds the same frame in memory beside the work file: the save writes it too (emptied first,
// left empty when the file is not written or no work file is open), and a restore whose file is refused reads it instead, with the
// refusal's reason and "; the model is put back from its copy in memory" on the message line.
int save_snapshot(const SnapshotBuffer& b, std::string* copy = nullptr);
int restore_snapshot(const SnapshotBuffer& b, const std::string* copy = nullptr);

}  // namespace quelm::store
