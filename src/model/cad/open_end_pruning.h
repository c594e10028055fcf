// The pruning after a drawing with circles or arcs has been imported: geometry lines or node
// chains with an end that nothing else touches are deleted, pass after pass, until every end
// is shared.
#pragma once

namespace quelm::model {

inline constexpr int kPruneNodeChains = 0;
inline constexpr int kPruneGeometryLines = 1;

// Mode 1 geometry lines (their point keys), 0 node chains (their end nodes). Nothing when the model
// holds two records or fewer at the start. A record with both keys 0 is deleted at once; keys count by magnitude.
void prune_open_ends(int mode);

}  // namespace quelm::model
