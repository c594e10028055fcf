// The whole database as a list of byte ranges: every column, pool, free-key stack and
// bookkeeping word in one fixed order. Two databases give lists of the same length whose
// entries have the same sizes (the capacities are fixed), so that entry i of one and entry i of
// the other are the same part of the model: a copy of the model, its fingerprint and the change
// between two states of it can be taken part by part.
//
// Each part also tells how much of it is in use: the columns of the large tables and pools up
// to one slot beyond their reach (`reach_of`), above which every byte is 0. A copy, a
// fingerprint and a comparison of two databases look at the larger of the two in-use lengths
// of a part and are still those of the whole part.
#pragma once

#include <algorithm>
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
  Reach,          // the reach of a table: how far the copies look, no content of the model
};

struct DbPart {
  std::span<std::byte> bytes;
  DbPartKind kind = DbPartKind::Mesh;
  std::size_t used = 0;  // the leading bytes in use; the bytes after them are 0

  // The leading bytes that hold what this part and `other` (the same part of another
  // database) hold.
  std::size_t used_with(const DbPart& other) const { return std::max(used, other.used); }
};

// The parts of `d` in their fixed order.
std::vector<DbPart> db_parts(ModelDb& d);

// A 64-bit fingerprint of the parts of `d` whose kind is in `kinds` (bit 1 << kind). It is that
// of the content, whatever the reach: two databases that hold the same bytes have the same
// fingerprint.
inline constexpr unsigned db_kind_bit(DbPartKind k) { return 1u << static_cast<unsigned>(k); }
inline constexpr unsigned kDbAllKinds = 0x3Fu;  // every kind of content (not the reach)
std::uint64_t db_fingerprint(ModelDb& d, unsigned kinds = kDbAllKinds);

// Makes every part of `to` equal to that of `from`, each up to the larger in-use length, but
// the parts that start at one of `kept`.
void copy_db_parts(ModelDb& to, const ModelDb& from, std::span<const std::byte* const> kept = {});

}  // namespace quelm::model
