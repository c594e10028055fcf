// The plot data file of the evaluation along lines: every drawn curve of every stored plot
// with its header and one tab-separated line per point, for use outside the program.
#pragma once

#include <string_view>

namespace quelm::calc {

// The unit text (40 characters) of quantity code 1..14 for the problem type and coordinate
// system, as the diagrams and the plot data file show it. The unit does not change with the
// frequency: only the titles say whether a density is an rms value.
std::string_view eval_unit_text(int code, int problem_type, int coord_system);

// `write_plot_data`: with no plot stored or nothing stored since the last file, writes
// " Generate picture(s) first !!" to the message line; otherwise `plot_file`.
void write_plot_data();

// `plot_file`: proposes <model>_NN.PLP with the header "     *** DATA OF 2D PLOT *** ", writes
// the plot count and one block per curve whose code is above 1 and that has more than two
// points (sampled curves: first and last path point, coincident points moved a tenth of the
// way to their successor; the index field I1,3X / I2,2X / I3,1X / I5 by the point number),
// closes the file and marks the store as written. A cancelled dialog writes nothing.
void plot_file();

}  // namespace quelm::calc
