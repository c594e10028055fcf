// Screen hardcopies (Ctrl-G at any mask input): the screen model of rows 1 to 22 printed to a
// file, its line graphics as strokes and its texts as text.
//
// `mskhc_pst` writes one-page Encapsulated PostScript ("<stem>_<mask>.PS<1..9>"), the default;
// `mskhc_dmp` a file of plot-command records ("<stem>_<mask>.MSKDMP-<n>"). MSK_COPY_DEV picks
// the device when the mask library starts. A name that exists already is never overwritten:
// the next free number is taken.
#pragma once

#include <string>
#include <string_view>

namespace quelm::msk {

// Receives what the screen walk finds: markers, and lines opened and closed, in the cell
// coordinates of the screen (column c from c - 1 to c, row r from 25 - r down to 24 - r); `row`
// is the screen row of the point.
class HardcopyLines {
 public:
  virtual ~HardcopyLines() = default;
  virtual void marker(double x, double y, int row) = 0;
  virtual void open(double x, double y, int row) = 0;
  virtual void close(double x, double y, int row) = 0;
};

// The two text layers of a window after the walk: the mask copy (the mask's own text) and the
// value copy (field values and put texts laid over them), rows 1..24, columns 1..132.
struct HardcopyTexts {
  std::string mask[25];
  std::string value[25];
};

// Walks the window: horizontal lines row by row, then vertical lines column by column, and
// merges the layers into the two copies.
void msk_hardcopy_walk(int row1, int row2, int col1, int col2, HardcopyLines& lines,
                       HardcopyTexts& texts);

// The file name of the next hardcopy: the stem and "_" (when set), the mask's name and
// `suffix`; false when every name is taken.
bool msk_hardcopy_file(std::string_view suffix, bool postscript, std::string& file);
// The two beeps after a hardcopy was written.
void msk_hardcopy_done();

void mskhc_pst(int row1, int row2, int col1, int col2);
void mskhc_dmp(int row1, int row2, int col1, int col2);
void mskhc_img(int row1, int row2, int col1, int col2);
void mskhc_facit(int row1, int row2, int col1, int col2);
// Installs the device of MSK_COPY_DEV ("MSK_PS", "MSK_DMP", "MSK_IMG", "MSK_FACIT"; anything
// else PostScript).
void mskhc_select_device();
// The file-name stem of the hardcopies that follow (at most 80 characters).
void msk_set_hcname(std::string_view name);

}  // namespace quelm::msk
