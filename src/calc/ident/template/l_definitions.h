// The forms of the load tables that the load calculation's standard data ask for, each made
// in place from the tables as read:
//   - the couplings folded in (`remove_mutual_ind`): the mutual inductances M, Mh and the
//     q-axis excitation Ieq moved into Ld, Lq, Lhd and Lhq, then set to 0;
//   - definition 2: the magnet flux of every row is that of its first current;
//   - definition 3: the magnet flux of the row at beta = 0 (else 180 degrees) holds for all
//     rows.
// Definition 1 is the tables as read. A quotient over a current part that vanishes against
// the point's currents (1e-4 of them; the q current of a row at 90 degrees, the q excitation
// of a table without one) is left out, as in the sweep; the other divisions take the guard of
// `guarded_div`.
#pragma once

#include <span>

#include "calc/ident/template/load_tables.h"

namespace quelm::calc {

inline constexpr int kLDefinitionAsRead = 1;
inline constexpr int kLDefinitionFirstCurrent = 2;
inline constexpr int kLDefinitionBetaZero = 3;

// `remove_mutual_ind`: for every row (angle beta, from the q axis) and current, with
// sigma_d = Ld - Lhd, sigma_q = Lq - Lhq, dM = M - Mh and Id, Iq the parts of the current:
// Lhd += Mh (Ieq + Iq) / (Ie + Id), Lhq += Mh (Ie + Id) / (Ieq + Iq); dM Iq goes into Lhd
// (over Ie) on the rows at 0 and 180 degrees, else into sigma_d (over Id); dM Id into
// sigma_q (over Iq); Lhq (Ieq + Iq) / Iq takes Ieq in. A point without q current (the rows
// at 90 and 270 degrees) keeps Lhq and sigma_q: its q flux in the folded table is Lq Iq, 0. Ld = sigma_d + Lhd, Lq = sigma_q + Lhq; M, Mh and Ieq become 0. A current 0 takes
// its parts, Ieq (and Mh when its own is below 1e-16) from the next current and leaves Lhd
// without the Mh term.
void remove_mutual_ind(LoadTables& tables);

// One order slot of an operating point for `fold_mutual_point`: its main inductances, main
// cross inductance and q excitation (changed in place), its d excitation, and the q excitation
// and main cross inductance of the next current (read when the point's own current is 0).
struct MutualFoldSlot {
  float* lhd = nullptr;
  float* lhq = nullptr;
  float* mh = nullptr;
  float* ieq = nullptr;
  float ie = 0.0f;
  float ieq_next = 0.0f;
  float mh_next = 0.0f;
};

// The fold of `remove_mutual_ind` at one point over its order slots in turn: the running
// leakage parts D = Ld - sum Lhd, Q = Lq - sum Lhq and the coupling X = M - Mh (slot 1), -Mh
// (later slots) folded as there, each slot's Lhd and Lhq adapted, Ld, Lq the leakage plus the
// adapted main inductances; M, every Mh and Ieq 0. `current` is the point's amplitude, or that
// of the next current with `from_next` (the point's own is 0); beta in degrees.
void fold_mutual_point(float& ld, float& lq, float& m, std::span<MutualFoldSlot> slots,
                       double current, double beta_deg, bool from_next);

// `convert_l_definition`: the tables into definition 2 or 3 (any other value leaves them).
// Definition 3 without a row at 0 or 180 degrees within the range (or with equal first and
// last angles) shows " Values for beta=0 not calculated " on the message line, leaves the
// tables and returns 1; else 0. Definition 2 with one current changes nothing. Rows at 0 and
// 180 degrees (no d current to carry a flux difference) keep Ld under definition 3 and all
// their entries under definition 2.
[[nodiscard]] int convert_l_definition(LoadTables& tables, int definition);

}  // namespace quelm::calc
