// The flux and inductance journal: one line per evaluation of the flux and impedance menu in
// the evaluation list, with a block of column titles and units whenever the kind of line
// changes (`journal_line_kind`, shared with the force journal).
#pragma once

namespace quelm::calc {

// `journal_line_kind` values of the flux lines.
inline constexpr int kJournalSelfStatic = 20;    // self line, static or AC without frequency
inline constexpr int kJournalSelfAc = 21;        // self line, AC with a frequency
inline constexpr int kJournalMutualStatic = 30;
inline constexpr int kJournalMutualAcNoFreq = 300;
inline constexpr int kJournalMutualAc = 310;

// Modes of `journ_flux`.
inline constexpr int kJournalSelf = 2;    // self value of one region (or of two regions' difference)
inline constexpr int kJournalMutual = 3;  // mutual value

// The values of one line: the flux (the voltage when an AC problem has a frequency), the two
// currents, the two numbers of turns, the self value L11 (Z11) and the mutual value L12 (Z12).
struct FluxJournalValues {
  float flux_re = 0.0f, flux_im = 0.0f;
  float cur1_re = 0.0f, cur1_im = 0.0f;
  float cur2_re = 0.0f, cur2_im = 0.0f;
  float turns1 = 0.0f, turns2 = 0.0f;
  float self_re = 0.0f, self_im = 0.0f;
  float mutual_re = 0.0f, mutual_im = 0.0f;
};

// `journ_flux`: writes the line of `mode` for the regions of kinds `kind1`, `kind2` (region 1
// and region 2, `region_kind`) and `kind3` (the region that carries the current), after its
// block of titles and units when the last line was of another kind, to the list open on
// `unit`. A kind of 0 or below, or another mode, writes nothing.
void journ_flux(int unit, int mode, int kind1, int kind2, int kind3, const FluxJournalValues& v);

}  // namespace quelm::calc
