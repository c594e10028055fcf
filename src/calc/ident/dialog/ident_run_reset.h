// The reset that both interactive identifications make before a new identification run: the
// results of earlier calculations, the per-position tables of the multi-position engine and the
// identification tables are cleared, so that nothing of an earlier run reaches the new tables,
// the result pages or the hand-over.
#pragma once

namespace quelm::calc {

// Clears `calc_results` (every result block; the characteristic table, which the
// slot-parameter files carry beside the identification tables and read back, is kept), the
// per-position result tables of `multi_pos_tab` (with the no-load copies) and `ident_grid`
// (its id/iq limits and steps, the values of the operating-data mask, are kept).
void clear_ident_results();

}  // namespace quelm::calc
