// A winding's current, flux or voltage curve from a curve list file while a multiple
// calculation is set up: read, scaled to the winding's base value, titled, offered as time or
// as mechanical angle, and drawn with the curves of the windings set up before it.
#pragma once

#include <string>

namespace quelm::calc {

struct ListCurveInput {
  int kind = 0;           // in: 2 flux, 4 voltage; out: type of the newest winding's first subregion
  int convert = 0;        // in/out: 1 once the first winding's angles were taken as electrical
  float largest_x = 0.0f;  // out: of all curves drawn (seconds when the axis counts ms)
  std::string batch_file;  // in: the list file looked up for the winding (batch runs); empty: chosen
  std::string x_title, y_title, plot_title;  // out: of the diagram
};

// `input_txt_file`: the curve of `winding` (its column of the shape tables; a file named in
// `batch_file` goes into column 1 without the file selection). Titles, time and angle conversion work on the
// newest set-up winding. The base value is `multi_ctrl.list_base_value`. Questions take their
// preset answer in a batch run. Returns 0 done; 1 no file (the format help was shown); another
// status of the list reader after "Error in File-data".
[[nodiscard]] int input_txt_file(int winding, ListCurveInput& io);

}  // namespace quelm::calc
