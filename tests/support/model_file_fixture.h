// A small populated model for the model-file tests, the copy of every record the file
// carries, and the binary records of a file as a list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/modelfile/model_file_image.h"

namespace quelm::io::test {

// A model as the database routines and a solved field leave it: points, lines, a 3 x 3 node
// grid with potentials, boundary node chains, triangles in two superelements, a subregion in a
// winding of 12.5 turns, a curve record, a group, a deleted node and a deleted point (holes and
// free-key stack entries), and values in every group of calculation records. Every real is a
// decimal of at most 7 digits, so that the ASCII form keeps it exactly.
void build_small_model();

// Loss positions and arrays of a multi-position run with `positions` positions: the position
// values 0.5 * p, the element columns p * 100 + element (the flux densities at layer k plus
// 10000 * k).
void set_loss_results(int positions, int layers);

// Copies of every record of the file (the database as the bytes of its older-layout file).
struct Snapshot {
  std::string database;
#define QUELM_SNAPSHOT_MEMBER(Type, group, member) std::unique_ptr<Type> member;
  QUELM_MODEL_FILE_RECORDS(QUELM_SNAPSHOT_MEMBER)
#undef QUELM_SNAPSHOT_MEMBER
  calc::LossArrays loss_arrays;
};
std::unique_ptr<Snapshot> take_snapshot(const std::string& scratch_file);
// The names of the records in which two snapshots differ ("" when none).
std::string differences(const Snapshot& a, const Snapshot& b);

// The binary records of a file: offset of the length word and payload length.
struct RecordSpan {
  std::size_t offset;
  std::uint32_t length;
};
std::vector<RecordSpan> binary_records(const std::string& bytes);

}  // namespace quelm::io::test
