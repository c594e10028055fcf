/*
 * Writes and reads a text file of fixed record order, in which headings and labels serve the human
 * reader only and data is found by counting records. Saving walks the sub-winding table, the
 * matrix and the winding tables straight from the program state. Restoring goes in two stages:
 * read_image collects and checks everything in a local Image, and take_over then copies it to the
 * state, so a refused file leaves the state as it was. Writer and reader have to be altered
 * together, since a record added on one side shifts what follows.
 */
#include "calc/eval/smx_buffer_file.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "calc/eval/smx_matrix.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/windings/winding_branches.h"

namespace quelm::calc {

namespace smx_buffer_file {
namespace {

constexpr std::size_t kLabelWidth = 40;
constexpr std::size_t kSmxTitleLength = 40;
constexpr std::size_t kNameLength = 6;

const std::string kStars = std::string(56, '*') + "    ";
constexpr std::string_view kHeading = "***    IDUCTANCES MATRIX OF SYNCHRONOUS MASCHINE     ***    ";
constexpr std::string_view kTableHeading =
    "      Key:     Type:   Sub-winding name:  Pointers SW to WN:";
constexpr std::string_view kMatrixHeading =
    "***         INDUCTANCE MATRIX OF SUB-WINDINGS        ***    ";
constexpr std::string_view kWindingsHeading =
    "***             WINDINGS STRUCTURE OF SM             ***    ";
constexpr std::string_view kFileLabel = " Name of file                          :";
constexpr std::string_view kTitleLabel = " Title of file                         :";
constexpr std::string_view kSlotsLabel = " Number of stator slots / layers       :";
constexpr std::array<std::string_view, 3> kCountLabels = {
    " Num. of sub-windings: 1st stator layer:", " Num. of sub-windings: 2nd stator layer:",
    " Number of sub-windings: others        :"};

// The formats from here on serve both save_smxbuf and read_image, which keeps the columns of the
// two in step.
constexpr std::string_view kSubWindingFormat = "( 2I10, A20, 2I10 )";
constexpr std::string_view kMatrixFormat = "( 4( G16.7 ) )";
// Has to equal the repeat count in kMatrixFormat, because the line named for a bad value is worked
// out from it.
constexpr std::size_t kMatrixValuesPerLine = 4;
constexpr std::string_view kBranchFormat = "( ( I5, 2(I10), F10.2, 5X, A20 ) )";
constexpr std::string_view kCellFormat = "( 3(I10) )";

std::string blanks40() { return std::string(kLabelWidth, ' '); }

// The upper triangle of the matrix row by row.
std::vector<float> upper_triangle(int n) {
  // For n = 3 the order is (1,1), (1,2), (1,3), (2,2), (2,3), (3,3); take_over runs the same
  // loops, so the file needs no indices.
  std::vector<float> values;
  SmxState& m = smx();
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) values.push_back(m.at(i, j));
  return values;
}

// What a file holds, read completely before anything is taken over.
struct Image {
  SmxFileHead head;
  std::vector<SmxSubWinding> table;
  std::vector<float> triangle;
  std::array<std::int32_t, 6> counters{};  // branches, cells, cursors, highest key and cell
  std::vector<model::WnRecord> records;    // keys 1 .. highest key
  std::vector<model::WnCell> cells;        // cells 1 .. highest cell
};

// Reads one record into text of the given length; false at the end or on a failure.
bool skip(int unit) {
  std::string dummy;
  return io::read_fmt(unit, "( A40 )", io::text_ref(dummy, 40)) == io::kIostatOk;
}

// Wraps the reads of one unit so that the first failure sticks: from then on reads and skips do
// nothing and return false. A caller can therefore issue several in a row and test failure() once,
// and the message names the earliest cause.
class Reader {
 public:
  explicit Reader(int unit) : unit_(unit) {}

  // The failure of the first statement that failed, else empty.
  const std::string& failure() const { return failure_; }

  template <class... A>
  bool read(std::string_view what, std::string_view format, A&&... a) {
    if (!failure_.empty()) return false;
    const int status = io::read_fmt(unit_, format, std::forward<A>(a)...);
    if (status == io::kIostatOk) return true;
    failure_ = status == io::kIostatEnd ? "the file ends in " + std::string(what)
                                        : "unreadable " + std::string(what);
    return false;
  }
  bool skip_records(std::string_view what, int n) {
    for (int i = 0; i < n; ++i) {
      if (!failure_.empty()) return false;
      if (!skip(unit_)) failure_ = "the file ends before " + std::string(what);
    }
    return failure_.empty();
  }
  void refuse(std::string text) {
    if (failure_.empty()) failure_ = std::move(text);
  }
  // Refuses values that are not all finite, naming the line of the first: the values were
  // read `per_line` to a line from the line `first` on (0: the line read last).
  void require_finite(std::span<const float> values, long first = 0, std::size_t per_line = 1) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (std::isfinite(values[i])) continue;
      const long line = first > 0 ? first + static_cast<long>(i / per_line) : 0;
      refuse("a number that is not finite (" + io::file_position_text(unit_, line) + ")");
      return;
    }
  }
  int unit() const { return unit_; }

 private:
  int unit_;
  std::string failure_;
};

bool read_image(int unit, Image& im, std::string& why) {
  Reader r(unit);
  std::string label, text;
  // Three heading lines and a blank one come before the file name.
  r.skip_records("the file name", 4);
  if (r.read("the file name", "( 2A40 )", io::text_ref(label, 40), io::text_ref(text, 40)))
    im.head.file_name = std::string(trimmed(text));
  if (r.read("the title", "( 2A40 )", io::text_ref(label, 40), io::text_ref(text, 40)))
    im.head.title = text;
  r.read("the slots and layers", "( A40, 2I10 )", io::text_ref(label, 40), im.head.nsslot,
         im.head.nlayer);
  for (int& c : im.head.counts) r.read("the sub-winding counts", "( A40, I10 )", io::text_ref(label, 40), c);
  // The counts are tested below and then size the loops, so a failed read must end here.
  if (!r.failure().empty()) {
    why = r.failure();
    return false;
  }
  const std::array<int, 3>& c = im.head.counts;
  // Each count is bounded before they are added, so that the sum cannot overflow.
  if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] > kMaxSubWindings || c[1] > kMaxSubWindings ||
      c[2] > kMaxSubWindings || c[0] + c[1] + c[2] > kMaxSubWindings) {
    why = "more than 500 sub-windings or a negative count";
    return false;
  }
  if (im.head.nsslot < 0 || im.head.nlayer < 0) {
    why = "a negative number of slots or layers";
    return false;
  }
  const int n = c[0] + c[1] + c[2];
  // A blank record and the column heading.
  r.skip_records("the sub-windings", 2);
  for (int i = 0; i < n; ++i) {
    SmxSubWinding s;
    std::string name;
    if (!r.read("the sub-windings", kSubWindingFormat, s.key, s.kind, io::text_ref(name, 20),
                s.sm_windings[0], s.sm_windings[1]))
      break;
    // An A20 field holds the six-character name right-justified, so its last 6 columns, from index
    // 14, are the name; padding first makes sure that there are 20 characters to cut from.
    s.name = blank_pad(name, 20).substr(20 - kNameLength);
    // Key 0 passes as well as 1 to the table's capacity. A refused row is still appended, but the
    // next read then fails and ends the loop.
    for (std::int32_t k : s.sm_windings)
      if (k < 0 || k > model::kMaxWindingBranches) r.refuse("an SM-winding key out of range");
    im.table.push_back(s);
  }
  r.skip_records("the matrix", 3);
  // n sub-windings have n (n + 1) / 2 values on and above the diagonal, 6 for n = 3 and none for n
  // = 0.
  im.triangle.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2, 0.0f);
  // The line number is taken before the read, as the read moves past the matrix lines. Without
  // sub-windings the matrix takes one empty record, which is skipped instead.
  if (n > 0) {
    const long first = io::file_record_number(r.unit()) + 1;
    if (r.read("the matrix", kMatrixFormat, std::span<float>(im.triangle)))
      r.require_finite(im.triangle, first, kMatrixValuesPerLine);
  } else
    r.skip_records("the matrix", 1);
  r.skip_records("the SM windings", 3);
  // The six numbers alternate between windings and links: counts, cursors, then highest used
  // positions.
  r.read("the SM-winding counters", "( 6(I10) )", std::span<std::int32_t>(im.counters));
  if (!r.failure().empty()) {
    why = r.failure();
    return false;
  }
  const auto [branches, cells, branch_cursor, cell_cursor, last_key, last_cell] = im.counters;
  // last_key and last_cell steer the loops below and later the indices in take_over, so they are
  // bounded before use; counts and cursors may not exceed them.
  if (last_key < 0 || last_key > model::kMaxWindingBranches || last_cell < 0 ||
      last_cell > model::kMaxBranchCells || branches < 0 || branches > last_key || cells < 0 ||
      cells > last_cell || branch_cursor < 0 || branch_cursor > last_key || cell_cursor < 0 ||
      cell_cursor > last_cell) {
    why = "SM-winding or link counts beyond the capacity of the SM-winding table";
    return false;
  }
  // Every key up to the highest is in the file, those with flag 0 included, so the position in
  // im.records gives the key.
  for (int k = 1; k <= last_key; ++k) {
    model::WnRecord w;
    std::string name;
    if (!r.read("the SM windings", kBranchFormat, w.flag, w.head, w.colour, w.turns,
                io::text_ref(name, 20)))
      break;
    w.name = blank_pad(name, model::kWnNameLength);
    if (w.flag != 0 && w.flag != 1) r.refuse("an SM-winding flag other than 0 and 1");
    // A head of 0 passes and refers to no cell, as cells are numbered from 1.
    if (w.head < 0 || w.head > last_cell) r.refuse("an SM-winding list outside the links");
    r.require_finite(std::span<const float>(&w.turns, 1));
    im.records.push_back(w);
  }
  for (int l = 1; l <= last_cell; ++l) {
    model::WnCell cell;
    if (!r.read("the links", kCellFormat, cell.number, cell.direction, cell.next)) break;
    if (cell.number < 0 || cell.number > n) r.refuse("a link to a sub-winding that is not there");
    if (cell.direction < -1 || cell.direction > 1) r.refuse("a link direction other than +1 and -1");
    // Negative links are held against the highest key and positive ones against the highest cell:
    // with 3 keys and 8 cells, -3 to 8 passes.
    if (cell.next < -last_key || cell.next > last_cell) r.refuse("a link outside the tables");
    im.cells.push_back(cell);
  }
  why = r.failure();
  return why.empty();
}

// Takes the image over: the triangle read fills both halves of the symmetric matrix; the
// flags and heads of the SM windings and the links up to one beyond the old highest ones are
// cleared before the new ones are read.
void take_over(const Image& im) {
  SmxState& m = smx();
  m.table = im.table;
  const int n = static_cast<int>(im.table.size());
  // v follows the order of upper_triangle; for n = 3, v = 3 is element (2,2).
  std::size_t v = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) m.at(i, j) = m.at(j, i) = im.triangle[v++];

  model::WindingBranches& wb = model::winding_branches();
  // This and the loop over cells need the old highest positions, so they come before wn_table and
  // wn_sw_pool are overwritten. The limit keeps the extra entry within the table.
  for (int k = 1; k <= std::min(wb.wn_table.hwm + 1, model::kMaxWindingBranches); ++k) {
    wb.records[static_cast<std::size_t>(k)].flag = 0;
    wb.records[static_cast<std::size_t>(k)].head = 0;
  }
  for (int l = 1; l <= std::min(wb.wn_sw_pool.hwm + 1, model::kMaxBranchCells); ++l)
    wb.cells[static_cast<std::size_t>(l)] = model::WnCell{};
  const auto [branches, cells, branch_cursor, cell_cursor, last_key, last_cell] = im.counters;
  wb.wn_table = {branches, branch_cursor, last_key};
  wb.wn_sw_pool = {cells, cell_cursor, last_cell};
  // Index 0 of the image belongs to key 1; entry 0 of the tables is left alone.
  for (std::size_t k = 0; k < im.records.size(); ++k) wb.records[k + 1] = im.records[k];
  for (std::size_t l = 0; l < im.cells.size(); ++l) wb.cells[l + 1] = im.cells[l];
}

}  // namespace
}  // namespace smx_buffer_file

void save_smxbuf(int unit, const SmxFileHead& head) {
  using namespace smx_buffer_file;
  const std::vector<SmxSubWinding>& table = smx().table;
  const int n = static_cast<int>(table.size());
  io::write_fmt(unit, "( A60 )", kStars);
  io::write_fmt(unit, "( A60 )", kHeading);
  io::write_fmt(unit, "( A60 )", kStars);
  io::write_fmt(unit, "( 2A40 )", blanks40());
  io::write_fmt(unit, "( 2A40 )", kFileLabel, blank_pad(first_chars(head.file_name, 40), 40));
  io::write_fmt(unit, "( 2A40 )", kTitleLabel, blank_pad(head.title, kSmxTitleLength));
  io::write_fmt(unit, "( A40, 2I10 )", kSlotsLabel, head.nsslot, head.nlayer);
  for (std::size_t a = 0; a < 3; ++a)
    io::write_fmt(unit, "( A40, I10 )", kCountLabels[a], head.counts[a]);
  io::write_fmt(unit, "( 2A40 )", blanks40());
  io::write_fmt(unit, "( A60 )", kTableHeading);
  for (const SmxSubWinding& s : table)
    io::write_fmt(unit, kSubWindingFormat, s.key, s.kind, blank_pad(s.name, kNameLength),
                  s.sm_windings[0], s.sm_windings[1]);
  io::write_fmt(unit, "( 2A40 )", blanks40());
  io::write_fmt(unit, "( A60 )", kMatrixHeading);
  io::write_fmt(unit, "( 2A40 )", blanks40());
  const std::vector<float> triangle = upper_triangle(n);
  io::write_fmt(unit, kMatrixFormat, std::span<const float>(triangle));
  io::write_fmt(unit, "( 2A40 )", blanks40());
  io::write_fmt(unit, "( A60 )", kWindingsHeading);
  io::write_fmt(unit, "( 2A40 )", blanks40());
  const model::WindingBranches& wb = model::winding_branches();
  io::write_fmt(unit, "( 8(I10) )", wb.wn_table.count, wb.wn_sw_pool.count, wb.wn_table.cursor,
                wb.wn_sw_pool.cursor, wb.wn_table.hwm, wb.wn_sw_pool.hwm);
  // Records 1 to hwm are written without gaps, because heads and links refer to positions in these
  // tables.
  for (int k = 1; k <= wb.wn_table.hwm; ++k) {
    const model::WnRecord& w = wb.records[static_cast<std::size_t>(k)];
    // Any flag but 1 is written as 0, since read_image refuses other values.
    io::write_fmt(unit, kBranchFormat, w.flag == 1 ? 1 : 0, w.head, w.colour, w.turns,
                  blank_pad(w.name, model::kWnNameLength));
  }
  for (int l = 1; l <= wb.wn_sw_pool.hwm; ++l) {
    const model::WnCell& c = wb.cells[static_cast<std::size_t>(l)];
    io::write_fmt(unit, kCellFormat, c.number, c.direction, c.next);
  }
}

int rest_smxbuf(int unit, SmxFileHead& head, std::string& message) {
  using namespace smx_buffer_file;
  Image im;
  std::string why;
  if (!read_image(unit, im, why)) {
    message = " The SM matrix file is damaged: " + why;
    return 1;
  }
  // head is assigned only after the whole file has passed, so a refusal leaves the caller's copy
  // untouched.
  head = im.head;
  take_over(im);
  message.clear();
  return 0;
}

}  // namespace quelm::calc
