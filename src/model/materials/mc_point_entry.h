// The point entry of the curve menu: the check of a newly typed point, the check of a changed
// point, the insertion and the deletion of a point of one curve of the curve store. Each tests
// the point against its neighbours and fixed limits, asks or tells the user on the mask screen,
// stores what it accepts and rebuilds the curve's tables.
//
// Soft-iron curves (kinds 1, 3 and -1) start at (0, 0); magnet curves start at a negative field
// strength and end at H = 0. Questions are OK/Cancel (OK proposed) unless said otherwise; an
// unattended run answers every question with 1, which counts as neither.
#pragma once

#include <array>

#include "model/materials/mc_curve_data.h"

namespace quelm::model {

// Statuses handed back to the menu.
inline constexpr int kPointStored = 0;     // the point was stored
inline constexpr int kPointNotPlaced = 1;  // insertion: the point fits nowhere
inline constexpr int kPointStop = 3;       // the entry ends, or nothing was changed
inline constexpr int kPointAgain = 4;      // ask for the point again

using McPointCounts = std::array<int, kMcFileCurves>;

// Point i of curve j (1-based) was typed, b already an induction. `counts[j]` receives the
// curve's point count; h and b are put back to the previous point's values when a question
// rejects them. Soft iron: B above 100 T is stored as 100 and ends the entry; an H or B not
// above the previous point asks (Cancel cuts the curve to i - 1 points, or empties it at point
// 2; status: the answer); a slope below mu0 is not stored (status 4). Magnets: point 1 needs
// H < 0; a later point must rise in H and B (Cancel empties the curve); a slope below mu0 is
// only told; a point at H >= 0 is stored and closes the curve (status 3).
void check_new_bh_point(int i, int j, McPointCounts& counts, float& h, float& b, int& status);
// Point i of curve j was edited: `value` is B when `is_induction` is non-zero, else J. B and H
// are stored each only when accepted (its test passed or its question answered OK); a rejected
// H is put back to the stored one. Status 0 when anything was stored; 3 otherwise; a magnet's
// H question sets 4 (ask again). Point 1 of a soft-iron curve is only ever (0, 0).
void check_change_bh_point(int i, int j, McPointCounts& counts, float& h, float value, float& br,
                           int& status, int is_induction);
// Inserts (h, b) into curve j (0 means 1) where the curve keeps rising in H and B: before the
// first point above it in H when that point is above it in B and the point before is below
// it in both, or after the last point; status 0 when inserted, 1 when it fits nowhere, or the answer of the question
// that refused it (soft iron: B or H not above 0; magnets: H above 0, or both at 0).
void insert_bh_point(int& j, McPointCounts& counts, float h, float b, float& br, int& status);
// Asks "Delete this point? ( Yes/No/Cancel )" (No proposed) and on Yes deletes point i of curve
// j. `answer` is the answer.
void delete_bh_point(int i, int j, McPointCounts& counts, float& br, int& answer);

}  // namespace quelm::model
