// The records of the model database as the work buffers hold them: the counter header
// (`wrkbuf_header`), one record per table or link pool over its slots 1 to the high-water mark,
// deleted slots included, the record of the free-stack tops and one record per free-key stack
// (`wrkbuf_tables`). Values are written as they stand in memory.
//
// A buffer is read back whole and checked before anything in memory changes: the header's
// counts and high-water marks against the capacities of the tables, the stack tops against the
// capacities of the stacks, and every record's length against the counts read before it. Only
// a buffer that passes is put into the database.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "io/file_units.h"
#include "io/model_file_state.h"

namespace quelm::io {

class RecordWriter;

// The database records of a buffer.
enum class DbRecord {
  Points,
  Lines,
  Nodes,
  NdElCells,
  NodeChains,
  Elements,
  ElNdCells,
  Superelements,
  SeNcCells,
  SeElCells,
  Subregions,
  SrSeCells,
  Windings,  // the number of turns as the 32-bit float in memory (48 bytes per slot)
  WbSrCells,
  SpareTableA,
  SparePoolA,
  SpareTableB,
  SparePoolB,
  Curves,
  CurveFiles,
  CfMcCells,
  StackTops,
  PointStack,
  LineStack,
  NodeStack,
  NdElStack,
  NodeChainStack,
  ElementStack,
  ElNdStack,
  SeStack,
  SeNcStack,
  SeElStack,
  SrSeStack,
  SparePoolAStack,
  Own,  // a record of the buffer's own among the database records, left to the buffer
};

// Bytes of the header record: 23 triples of count, cursor and high-water mark.
inline constexpr std::size_t kWrkbufHeaderBytes = 69 * 4;

// The 34 records of `wrkbuf_tables`, in the order of the buffers.
inline constexpr std::array<DbRecord, 34> kWrkbufTables = {
    DbRecord::Points,          DbRecord::Lines,         DbRecord::Nodes,
    DbRecord::NdElCells,       DbRecord::NodeChains,    DbRecord::Elements,
    DbRecord::ElNdCells,       DbRecord::Superelements, DbRecord::SeNcCells,
    DbRecord::SeElCells,       DbRecord::Subregions,    DbRecord::SrSeCells,
    DbRecord::Windings,        DbRecord::WbSrCells,     DbRecord::SpareTableA,
    DbRecord::SparePoolA,      DbRecord::SpareTableB,   DbRecord::SparePoolB,
    DbRecord::Curves,          DbRecord::CurveFiles,    DbRecord::CfMcCells,
    DbRecord::StackTops,       DbRecord::PointStack,    DbRecord::LineStack,
    DbRecord::NodeStack,       DbRecord::NdElStack,     DbRecord::NodeChainStack,
    DbRecord::ElementStack,    DbRecord::ElNdStack,     DbRecord::SeStack,
    DbRecord::SeNcStack,       DbRecord::SeElStack,     DbRecord::SrSeStack,
    DbRecord::SparePoolAStack,
};

// Bytes of one slot of a table or pool record (0 for the tops, stack and own records).
std::size_t db_record_slot_bytes(DbRecord record);

// Writers. Each writes one record at the unit's position; a failing write ends the run
// (IOException with the file layer's text).
void write_wrkbuf_header(int unit);
void write_db_records(int unit, std::span<const DbRecord> records);
void write_record(int unit, const RecordWriter& record);

// The records of one buffer as read from its file: the header, one record per entry of the
// layout, then the own records that follow the layout.
struct WrkbufImage {
  std::vector<std::vector<std::byte>> records;
  std::size_t own_first = 0;  // index of the first own record after the layout

  // The record of layout entry i.
  std::span<const std::byte> layout_record(std::size_t i) const { return records.at(1 + i); }
  // Own record i after the layout.
  std::span<const std::byte> own(std::size_t i) const { return records.at(own_first + i); }
};

// Rewinds the unit and reads the header, the database records of `layout` and `own_count`
// records of the buffer's own. False when the unit is not connected, the file ends or fails
// before, or the header and records do not fit the capacities and the counts (the own records
// are the caller's to check). Nothing in memory changes.
bool read_wrkbuf_image(int unit, std::span<const DbRecord> layout, std::size_t own_count,
                       WrkbufImage& image);
// Puts the header and the database records of a checked image into the database, which the
// caller has cleared (`clear_wrkbuf`).
void apply_wrkbuf_image(const WrkbufImage& image, std::span<const DbRecord> layout);

// The first steps of every buffer save: the unit of the buffer's work file, rewound, with the
// buffer's saved flag and `model_file_form` set to 1. Returns 0 and changes nothing when the
// work file is not open (no model is open).
int begin_wrkbuf_save(WorkFile file, WorkBuffer flag);
int begin_wrkbuf_save(WorkFile file);  // a buffer without a saved flag

// Tells the user that a restore found no complete snapshot in the buffer and left the model as
// it was: "<name> holds no complete snapshot - model unchanged".
void report_incomplete_wrkbuf(std::string_view name);

}  // namespace quelm::io
