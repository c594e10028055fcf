// The iron-loss data of a magnetisation curve: the loss formula
// P(B, f) = (ch (f/bf)^fh + cw (f/bf)^fw) (B/bI)^fb and the measured loss table of the curve
// store (specific losses over induction at up to 20 frequencies), its completion, the lookup
// of a loss at any frequency and induction, the loss list and the loss drawing.
#pragma once

#include <string>
#include <vector>

#include "model/materials/mc_curve_data.h"

namespace quelm::model {

// Copies the loss table of curve key `key` (1..20) from the curves read for the calculation
// into the curve record `d`, with the logarithms of its losses and inductions and the table's
// base values and exponents. Every positive loss of the key's rows is copied, the top row's
// included; losses not given and rows above the key's are 0. The element losses look a key's
// table up in a record of their own filled so, which leaves the curve being edited as it is.
void get_key_loss_table(int key, McCurveData& d);
// The same into the curve store.
void get_key_loss_table(int key);

// Asks whether the first column of the loss file is the induction B or the polarisation J
// (`is_induction` 1 or 0) and reads a loss-curve file into the store. When no file is read,
// " No  Induction and Frequency values " and the description of the file layout are shown.
void input_fe_loss_curves(std::string& title, int& is_induction);

// Completes the store's loss table (losses above 100 Hz beyond the measured rows extrapolated
// with 1.3 times the induction exponent) and builds its logarithm tables. Without base
// frequency or base induction: "BASE_FREQUENCY or BASE_INDUCTION not defined ".
void complete_loss_table();
// The loss in W/kg at frequency f and induction b from the loss table of record `d`, the one
// lookup of a measured loss table (the loss list and drawing, the element losses): the column k
// with F(k-1) < f <= F(k) (the first at or below F(1), the highest above the table: the
// measured column nearest to f, so that the losses go on without a step at F(n)),
// interpolated over the logarithms of its inductions and losses and scaled by (f/F(k))^ef;
// above its last point along (B/B(i))^eB; below the first induction p0 (f/f0)^ef (B/B0)^eB.
// 0 for a table of fewer than two frequencies. A base frequency or base induction below 0.1
// counts as 50 Hz or 1.5 T.
float fe_loss_from_table(const McCurveData& d, float p0, float f, float b);
// The same from the store's table, whose base frequency and base induction below 0.1 become
// 50 Hz and 1.5 T.
float fe_loss_from_table(float p0, float f, float b);

// The lines of the loss list (formula, coefficients and, with coefficients, the loss table).
std::vector<std::string> loss_data_list_lines();
// Shows the loss list on the blank mask.
void display_loss_data_list();
// Draws the losses in a new picture (nothing while graphics are off).
void draw_loss_values();

}  // namespace quelm::model
