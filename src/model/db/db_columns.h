// The whole database as a list of byte ranges: every column, pool, free-key stack and
// bookkeeping word in one fixed order. Two databases give lists of the same length whose
// entries have the same sizes (the capacities are fixed), so that entry i of one and entry i of
// the other are the same part of the model: a copy of the model, its fingerprint and the change
// between two states of it can be taken part by part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/db/model_db.h"

namespace quelm::model {

// What a part of the database holds, for the callers that treat the field apart from the mesh.
enum class DbPartKind : std::uint8_t {
  Mesh,           // geometry, topology, bookkeeping, materials and sources
  Field,          // node potentials and the solution's work values, numbering words
  Reluctivities,  // the element reluctivities
  Results,        // the element values of the evaluations (losses), which no solution reads
  Cursor,         // the cursors of the tables and pools, where the last walk through one stopped
  WindingValues,  // the voltages and flux linkages of subregions and windings, which the
                  // solutions of coupled or voltage-fed windings and the evaluations write
};

struct DbPart {
  std::span<std::byte> bytes;
  DbPartKind kind = DbPartKind::Mesh;
};

// The parts of `d` in their fixed order.
std::vector<DbPart> db_parts(ModelDb& d);

// A 64-bit fingerprint of the parts of `d` whose kind is in `kinds` (bit 1 << kind).
inline constexpr unsigned db_kind_bit(DbPartKind k) { return 1u << static_cast<unsigned>(k); }
inline constexpr unsigned kDbAllKinds = 0x3Fu;
std::uint64_t db_fingerprint(ModelDb& d, unsigned kinds = kDbAllKinds);

}  // namespace quelm::model
