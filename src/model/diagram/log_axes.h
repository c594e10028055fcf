// Decade axes of the current diagram. Each stores its lowest and highest exponent as the axis
// ends in `plot_state`, so that curves drawn afterwards with log10 values fall on the decades
// (a value e on the decade 10^e); nothing when highest <= lowest. They draw in the frame colour
// and end with a flush; the callers test whether graphics are on.
#pragma once

namespace quelm::model {

// Labels "10" with the exponent raised beside it, and a tick at every decade.
void print_xaxis_log(int lowest, int highest, int size);
// As print_xaxis_log, with plain numbers where they are short: 0.1, 1.0, 10.0 on an axis from
// 10^-1 (F4.1), whole numbers on one from 10^0 to 10^4 (I5); a decade that does not fit its
// field shows the field's asterisks.
void print_xaxis_log2(int lowest, int highest, int size);
// Labels "10" with the exponent raised beside it left of the frame; no ticks.
void print_yaxis_log(int lowest, int highest, int size);

}  // namespace quelm::model
