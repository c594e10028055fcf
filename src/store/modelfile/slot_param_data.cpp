// The layout of the slot-parameter data files: writing (mode 2) and reading (mode 1), with the
// label-width probe that lets files with the older 40-character labels be read beside those
// with 49-character labels.
#include "store/modelfile/slot_param_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/fixed_text.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"

namespace quelm::store {

namespace slot_param_data_file {
namespace {

using Name = FixedText<15>;

// The group number of the characteristic-table layout; it lies beyond the name table, so its
// sets have no name and take the count items of an unnamed macro.
constexpr int kCharacteristicGroup = 51;
// The record counts are part of the file layout. The file itself doesn't say how many dimension
// records follow, so writing and reading must take the number from the same constants.
constexpr int kCharacteristicDims = 8;
constexpr int kUnive2Dims = 15;
constexpr int kPmSynDims = 27;
constexpr int kDefaultDims = 15;
// The two label widths a file can have. Writing uses 49 columns, and reading picks one of the two
// with `Reader::probe`.
constexpr int kWideLabel = 49;
constexpr int kNarrowLabel = 40;
// Relates the peak flux in the grid tables to dimension 10, which holds that flux divided by the
// root of 2.
constexpr float kSqrt2 = 1.4142135f;
constexpr int kMaxCount1 = 10000;
constexpr float kDefaultMaxSpeed = 3000.0f;

constexpr std::string_view kMotorHeading = " Motor Simulation";
constexpr std::string_view kColumnsCharacteristic = "MAIN_CURR,   ARM_FLUX,   ARM_FLUX_H, ARM_FLUX_T,";
constexpr std::string_view kColumnsUnive2 =
    "MAIN_CURR,   ARM_FLUX,   ARM_FLUX_H, ARM_FLUX_T, ARM_FLUX_H, INDUCTANCE, HARM";
constexpr std::string_view kFluxNote = "Flux values are peak values";
// Also the default count labels after a read, until the macro's name brings its own wording.
constexpr std::string_view kSpeedLabels[] = {"Min. Speed [1/min]", "Max. Speed [1/min]",
                                             "Number of current steps", "Number of speed steps"};

bool one_of(const Name& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

bool is_pm_syn(const Name& n) { return one_of(n, {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S"}); }

// The calculation macros whose count items are kept as reals.
bool is_calculation(const Name& n) {
  // A name in this list gives two records for the third count item, and "multi_calc" three. Adding
  // a name here therefore changes the layout of that macro's files.
  return one_of(n, {"multi_calc", "pm_syn_mot", "pm_syn_linmot", "torq_calc", "torq_calc_cur",
                    "cogg_calc", "cogg_calc_cur", "time_step", "ld_lq_fast", "ld_lq_f_cur",
                    "psd_psq_fast", "mult_cal_fast", "mult_cal_f_cur", "pm_sym_loss",
                    "gen_out_file", "id_iq_iden"});
}

// These two macros have no record for the first count item. Writer and reader both ask here, so
// that the records after it stay in step.
bool has_count_1(const Name& n) { return !one_of(n, {"ROTOR_2", "ROTOR_4"}); }

// The number of dimension records for macros without a table of their own. Raising a number makes
// files saved before end too early: with 17 instead of 15, the sixteenth read meets the end of the
// file.
int dimension_records(const Name& n) {
  if (is_pm_syn(n)) return kPmSynDims;
  if (one_of(n, {"shortcircuit", "RZV-Daten"})) return 17;
  if (one_of(n, {"Magnet_ebm1", "pm_motor_d"})) return 30;
  if (one_of(n, {"leak_tooth_wind", "leak_dist_wind", "leak_evol_wind"})) return 18;
  return kDefaultDims;
}

// Groups and entries count from 1. Test this before indexing the name table or the flag table.
bool in_tables(int group, int entry) {
  return group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
}

// A place outside the tables gives an empty name. It matches none of the name lists, so such a set
// falls through to the plain layout or to the group test.
Name macro_name(int group, int entry) {
  return in_tables(group, entry) ? state().model.cad_params->name(group, entry) : Name();
}

// How the third count item is kept, the first rule that applies.
enum class Item3 { CountValue2, Count3, CountValue3, CalcValues };

// The order of the tests matters: a flagged "RZV-Daten" gives a real while the switch is on and an
// integer while it is off. The answer depends on program state, so it must be the same when a file
// is read as when it was written.
Item3 third_item(int group, int entry, const Name& n) {
  const bool flagged =
      in_tables(group, entry) &&
      state().model.cad_params->real_count_flag.at(model::CadParamTable::cell(group, entry)) == 1;
  if (flagged && state().model.templates->real_count_switch != 0) return Item3::CountValue2;
  if (n == "RZV-Daten") return Item3::Count3;
  if (!is_calculation(n)) return Item3::CountValue3;
  return Item3::CalcValues;
}

// A negative length counts as 0.
std::string padded(std::string_view text, int length) {
  return blank_pad(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

void set_text(std::string& text, std::string_view value, int length) {
  text = padded(value, length);
}

// The step and grid counts and the tables live in the program state, not in `SlotParamSet`.
// Reading a file with a table or grid therefore changes them for the whole program.
calc::MultiCtrl& multi() { return *state().calc.multi_ctrl; }
calc::IdentGrid& grid() { return *state().calc.ident_grid; }

// The characteristic table rows that a count of current steps needs, when they fit the table.
bool rows_fit(int n_rows) { return n_rows + 1 <= calc::kCharacteristicRows; }
// A count of 0 is allowed here, and `read_ident_grid` deals with it.
bool grid_count_fits(int n, int capacity) { return n >= 0 && n <= capacity; }

// ---- Writing ----

class Writer {
 public:
  Writer(int unit, SlotParamSet& set) : unit_(unit), set_(set) {}

  // The label field is 49 columns whatever `label_len` is, so the value starts in column 50, where
  // the reader expects it for wide labels.
  void real(std::string_view label, int label_len, float value) {
    io::write_fmt(unit_, "( A49, G15.8 )", padded(label, label_len), value);
  }
  void integer(std::string_view label, int label_len, std::int32_t value) {
    io::write_fmt(unit_, "( A49, I5 )", padded(label, label_len), value);
  }
  // Label and value have separate indices because some macros keep the item shown under one label
  // in another place: `Item3::CountValue2` writes label 2 with value 1, both counted from 0.
  void count_real(std::size_t label, std::size_t value) {
    real(set_.count_labels[label], set_.count_label_len, set_.count_values[value]);
  }
  void count_int(std::size_t label, std::size_t value) {
    integer(set_.count_labels[label], set_.count_label_len, set_.counts[value]);
  }
  void dims(int n) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
      real(set_.dim_labels[i], set_.dim_label_len, set_.dims[i]);
  }
  // Five values go on a line, so 12 values take three lines (5, 5 and 2). An empty list writes no
  // record, and `Reader::list` reads none for it.
  void list(std::span<const float> values) {
    if (!values.empty()) io::write_fmt(unit_, "( 5(G15.8) )", values);
  }
  int unit() const { return unit_; }

 private:
  int unit_;
  SlotParamSet& set_;
};

// The characteristic table: the row count, the column line and rows 1 to nR + 1.
void write_characteristic(int unit, std::string_view columns) {
  // The count n stands for n + 1 rows: a count of 10 is followed by 11 rows, so the table must
  // have room for one more than the count.
  int n_rows = multi().nsteps;
  if (!rows_fit(n_rows)) n_rows = calc::kCharacteristicRows - 1;  // the table holds no more
  io::write_fmt(unit, "( I10 )", n_rows);
  io::write_fmt(unit, "( A80 )", blank_pad(columns, 80));
  const auto& c = state().calc.results->characteristic;
  for (std::size_t r = 0; static_cast<int>(r) < n_rows + 1; ++r)
    io::write_fmt(unit, "( G12.5, G12.5, G12.5, G12.5 )", c[0][r], c[1][r], c[2][r], c[3][r]);
}

void write_ident_grid(Writer& w) {
  // The counts are limited to the table sizes at both ends, because they become the lengths of the
  // spans below.
  const int n_beta = std::min(std::max(multi().n_beta, 0), calc::kMaxGridAngles);
  const int n_cur = std::min(std::max(multi().n_cur, 0), calc::kMaxGridCurrents);
  w.integer("NUMBER OF BETA_VALUES:", kWideLabel, n_beta);
  w.integer("NUMBER OF CURRENT_VALUES:", kWideLabel, n_cur);
  const calc::IdentGrid& g = grid();
  const auto nb = static_cast<std::size_t>(n_beta);
  const auto nc = static_cast<std::size_t>(n_cur);
  w.list(std::span<const float>(g.angles).first(nb));
  w.list(std::span<const float>(g.currents).first(nc));
  // With fewer than two angles there are no tables to write. The reader then fills the single grid
  // point from the dimensions.
  if (n_beta < 2) return;
  // For each current, a line group of `ld` is followed by one of `lq`. `read_ident_grid` relies on
  // this alternation, and on the fluxes and `table4` coming after it.
  for (std::size_t j = 0; j < nc; ++j) {
    w.list(std::span<const float>(g.ld[j]).first(nb));
    w.list(std::span<const float>(g.lq[j]).first(nb));
  }
  w.list(std::span<const float>(g.magnet_flux).first(nc));
  for (std::size_t j = 0; j < nc; ++j) w.list(std::span<const float>(g.table4[j]).first(nb));
  // The closing note is for people reading the file; the reader stops before it.
  io::write_fmt(w.unit(), "( A40 )", kFluxNote);
}

void write_file(int group, int entry, int unit, SlotParamSet& set) {
  const Name name = macro_name(group, entry);
  const bool pm = is_pm_syn(name);
  // Writing one of these macros also changes the caller's set: its title becomes blank, and its
  // heading and four count labels are replaced.
  if (pm) {
    set_text(set.title, "", set.title_len);
    set_text(set.heading, kMotorHeading, set.heading_len);
    for (std::size_t k = 0; k < 4; ++k)
      set_text(set.count_labels[k], kSpeedLabels[k], set.count_label_len);
  }
  // The reader skips these first two numbers. The layout follows from the group and entry given by
  // the caller, not from the group stored here.
  io::write_fmt(unit, "( I10 )", 0);
  io::write_fmt(unit, "( I10 )", group);
  io::write_fmt(unit, "( A80 )", padded(set.title, set.title_len));
  io::write_fmt(unit, "( A40 )", padded(set.heading, set.heading_len));
  io::write_fmt(unit, "( A40 )", padded(set.note, set.note_len));

  Writer w(unit, set);
  if (has_count_1(name)) pm ? w.count_real(0, 0) : w.count_int(0, 0);
  if (pm) {
    // The fourth item comes before the third, which the switch below writes. The records of these
    // macros thus stand in the order 1, 2, 4, 3, and the reader follows the same order.
    w.count_real(1, 1);
    w.count_real(3, 3);
  } else {
    w.count_int(1, 1);
  }
  switch (third_item(group, entry, name)) {
    case Item3::CountValue2: w.count_real(2, 1); break;
    case Item3::Count3: w.count_int(2, 2); break;
    case Item3::CountValue3: w.count_real(2, 2); break;
    case Item3::CalcValues:
      // Both records carry the third label, but they hold the first and second real values.
      w.count_real(2, 0);
      w.count_real(2, 1);
      if (name == "multi_calc") w.count_real(2, 2);
      break;
  }

  // The group is tested before any name because the sets of this group have none.
  if (group == kCharacteristicGroup) {
    w.dims(kCharacteristicDims);
    write_characteristic(unit, kColumnsCharacteristic);
  } else if (name == "UNIVE2") {
    w.dims(kUnive2Dims);
    write_characteristic(unit, kColumnsUnive2);
  } else if (!pm) {
    w.dims(dimension_records(name));
  } else {
    w.dims(kPmSynDims);
    write_ident_grid(w);
  }
}

// ---- Reading ----

class Reader {
 public:
  Reader(int unit, SlotParamSet& set) : unit_(unit), set_(set) {}

  // A record read into its items; a real of it that is not finite (NaN, an infinity, a number
  // beyond a 4-byte real) is bad data, as a value that does not read: a dimension of NaN would
  // build the part from it.
  template <class... A>
  bool read(std::string_view format, A&&... a) {
    // The items are passed on as they are, not forwarded, because they are used again for the
    // finiteness check below.
    if (!check(io::read_fmt(unit_, format, a...))) return false;
    // Every item is checked (a bad one is cleared), so the fold does not stop at the first.
    const bool finite = (static_cast<int>(finite_item(a)) & ...) != 0;
    return finite || refuse();
  }

  // The label width of the labelled records up to the next probe, from the length of the next
  // line: a real line with a 40-character label ends at column 51 or 55, one with 49 at 60 or
  // 64; an integer line at 45 or 54.
  bool probe(bool real_value) {
    std::string line;
    if (!read("( A80 )", io::text_ref(line, 80))) return false;
    // The probe only looks at the line; stepping back leaves it for the real read.
    state().io.units->backspace(unit_);
    const int length = trim_len(line);
    // G15.8 leaves four blanks after a number without an exponent, so a wide real line ends at 49
    // + 15 - 4 = 60 and a narrow one at 55 at most. For integers the limit of 51 lies between 45
    // and 54.
    width_ = (length >= (real_value ? 60 : 51)) ? kWideLabel : kNarrowLabel;
    return true;
  }

  bool real(std::string& label, int label_len, float& value) {
    return check(read_real(label, label_len, value));
  }
  bool integer(std::string& label, int label_len, std::int32_t& value) {
    return read(labelled(width_, "I5"), label_ref(label, label_len), value);
  }
  // A labelled integer of the wide layout, whatever the last probe found.
  bool wide_integer(std::int32_t& value) {
    return read(labelled(kWideLabel, "I5"), io::text_ref(scratch_, kWideLabel), value);
  }
  // A real that may stand as an integer: a record whose value does not read as a real is read
  // again as an integer into `fallback`.
  bool real_or_integer(std::string& label, int label_len, float& value, std::int32_t& fallback) {
    // `read_real` shows no message, so a first attempt that fails stays silent when the integer
    // read succeeds.
    const int status = read_real(label, label_len, value);
    // Only bad data is tried again. The end of the file or another error is reported at once.
    if (status != io::kIostatBadData) return check(status);
    // The failed read has already passed the record, so the unit must step back before the second
    // attempt.
    state().io.units->backspace(unit_);
    return integer(label, label_len, fallback);
  }

  bool count_real(std::size_t label, std::size_t value) {
    return real(set_.count_labels[label], set_.count_label_len, set_.count_values[value]);
  }
  bool count_int(std::size_t label, std::size_t value) {
    return integer(set_.count_labels[label], set_.count_label_len, set_.counts[value]);
  }
  bool dims(int n) {
    // Stops at the first record that fails; the dimensions read up to there stay in the set.
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
      if (!real(set_.dim_labels[i], set_.dim_label_len, set_.dims[i])) return false;
    return true;
  }
  bool list(std::span<float> values) {
    return values.empty() || read("( 5(G15.8) )", values);
  }
  // A count beyond its table, like a value that does not read, is bad data.
  bool refuse() {
    write_mess(" Error in File data");
    // Returns false, so that callers can report and fail in one statement.
    return false;
  }

 private:
  // For example, width 40 and "G15.8" give "( A40, G15.8 )".
  static std::string labelled(int width, std::string_view value) {
    return "( A" + std::to_string(width) + ", " + std::string(value) + " )";
  }
  // A label of length 0 is read into a scratch text.
  io::TextRef label_ref(std::string& label, int label_len) {
    return label_len > 0 ? io::text_ref(label, label_len) : io::text_ref(scratch_, kWideLabel);
  }
  // False for a real item that is not finite, which is set to 0 (nothing of it is kept).
  template <class T>
  static bool finite_item(T& item) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isfinite(item)) return true;
      item = 0;
      return false;
    } else if constexpr (std::is_same_v<T, std::span<float>>) {
      bool all = true;
      // The call stands before `all`, so that every bad value of the list is cleared and not just
      // the first.
      for (float& v : item) all = finite_item(v) && all;
      return all;
    } else {
      // Integers and texts have no non-finite values.
      return true;
    }
  }

  // A labelled real; one that is not finite is bad data, the value as it was.
  int read_real(std::string& label, int label_len, float& value) {
    // The read stores its result even when it is an infinity or NaN, so the old value is kept here
    // to be put back.
    const float before = value;
    const int status =
        io::read_fmt(unit_, labelled(width_, "G15.8"), label_ref(label, label_len), value);
    if (status != io::kIostatOk || std::isfinite(value)) return status;
    value = before;
    return io::kIostatBadData;
  }
  bool check(int status) {
    if (status == io::kIostatOk) return true;
    // The end of the file shows two messages, this one and the general one from `refuse`.
    if (status == io::kIostatEnd) write_mess(" Error in File: eof");
    return refuse();
  }

  int unit_;
  SlotParamSet& set_;
  int width_ = kWideLabel;
  std::string scratch_;
};

// Follows the record order of `write_file` item by item. A change to one side must be made on the
// other as well.
bool read_count_items(Reader& r, int group, int entry, const Name& name, SlotParamSet& set) {
  const bool pm = is_pm_syn(name);
  // The first count item is a real for the PM-Syn macros and an integer for the others, and the
  // probe needs to know which to choose its limit.
  if (!r.probe(pm)) return false;
  if (has_count_1(name)) {
    if (pm) {
      // The first item may stand in the file as an integer. It then goes to `counts[0]`, and
      // `count_values[0]` keeps the value it had.
      if (!r.real_or_integer(set.count_labels[0], set.count_label_len, set.count_values[0],
                             set.counts[0]))
        return false;
      if (set.counts[0] < 0 || set.counts[0] > kMaxCount1) set.counts[0] = 0;
    } else if (!r.probe(false) || !r.count_int(0, 0)) {
      return false;
    }
  }
  if (pm) {
    if (!r.count_real(1, 1) || !r.count_real(3, 3)) return false;
    // A maximum speed below 1, such as an empty 0, becomes 3000, so that the value derived from it
    // in `read_ident_grid` is usable.
    if (set.count_values[1] < 1.0f) set.count_values[1] = kDefaultMaxSpeed;
  } else if (!r.probe(false) || !r.count_int(1, 1)) {
    return false;
  }
  switch (third_item(group, entry, name)) {
    case Item3::CountValue2: return r.count_real(2, 1);
    case Item3::Count3: return r.count_int(2, 2);
    case Item3::CountValue3: return r.probe(true) && r.count_real(2, 2);
    case Item3::CalcValues:
      // The `&&` chain keeps the reads in file order and ends at the first failure.
      return r.count_real(2, 0) && r.count_real(2, 1) &&
             (!(name == "multi_calc") || r.count_real(2, 2));
  }
  return true;
}

bool read_characteristic(Reader& r) {
  std::int32_t n_rows = 0;
  if (!r.read("( I10 )", n_rows)) return false;
  // Checked before the count is stored, so a refused file leaves `nsteps` as it was.
  if (!rows_fit(n_rows)) return r.refuse();
  multi().nsteps = n_rows;
  // The column line is read only to get past it.
  std::string columns;
  if (!r.read("( A80 )", io::text_ref(columns, 80))) return false;
  auto& c = state().calc.results->characteristic;
  for (std::size_t row = 0; static_cast<int>(row) < n_rows + 1; ++row)
    if (!r.read("( G12.5, G12.5, G12.5, G12.5 )", c[0][row], c[1][row], c[2][row], c[3][row]))
      return false;
  return true;
}

bool read_ident_grid(Reader& r, SlotParamSet& set) {
  calc::MultiCtrl& mc = multi();
  std::int32_t n_beta = 0, n_cur = 0;
  if (!r.wide_integer(n_beta) || !r.wide_integer(n_cur)) return false;
  // Both counts are checked before either is stored or used as a span length; a larger one would
  // reach beyond the tables.
  if (!grid_count_fits(n_beta, calc::kMaxGridAngles) ||
      !grid_count_fits(n_cur, calc::kMaxGridCurrents))
    return r.refuse();
  mc.n_beta = n_beta;
  mc.n_cur = n_cur;
  model::TplPar& d = set.dims;
  // Dimension 12 is derived from the maximum speed when it is 3 or less: 3000 gives 3000 / 2.5 =
  // 1200.
  if (d[11] <= 3.0f) d[11] = set.count_values[1] / 2.5f;
  calc::IdentGrid& g = grid();
  const auto nb = static_cast<std::size_t>(n_beta);
  const auto nc = static_cast<std::size_t>(n_cur);
  if (!r.list(std::span<float>(g.angles).first(nb))) return false;
  if (!r.list(std::span<float>(g.currents).first(nc))) return false;
  // A count of 0 becomes 1 only after the axis lists are read, whose lengths must match the file.
  // From here `cur - 1` is a valid index.
  if (mc.n_cur == 0) mc.n_cur = 1;
  if (mc.n_beta == 0) mc.n_beta = 1;
  const auto cur = static_cast<std::size_t>(mc.n_cur);
  if (mc.n_beta >= 2) {
    for (std::size_t j = 0; j < cur; ++j) {
      if (!r.list(std::span<float>(g.ld[j]).first(nb))) return false;
      if (!r.list(std::span<float>(g.lq[j]).first(nb))) return false;
    }
    if (!r.list(std::span<float>(g.magnet_flux).first(cur))) return false;
    for (std::size_t j = 0; j < cur; ++j)
      if (!r.list(std::span<float>(g.table4[j]).first(nb))) return false;
    // The dimensions take the values at the last current and the first angle, so that they agree
    // with the tables. A flux of -0.14142135 gives dimension 10 as 0.1, without its sign.
    d[1] = g.currents[cur - 1];
    d[4] = g.ld[cur - 1][0];
    d[5] = g.lq[cur - 1][0];
    d[9] = std::fabs(g.magnet_flux[cur - 1]) / kSqrt2;
  } else {
    // The other direction: with a single angle the dimensions are the source, and they fill the
    // first grid point. Here 0.1 in dimension 10 becomes a flux of about 0.1414.
    g.ld[0][0] = d[4];
    g.lq[0][0] = d[5];
    g.magnet_flux[0] = d[9] * kSqrt2;
  }
  return true;
}

// The magnet templates that keep dimension 2 a second time.
void copy_dimension_2(const Name& name, model::TplPar& d) {
  struct Copy {
    std::string_view name;
    std::size_t dimension;
  };
  // The numbers count dimensions from 1: for "Magnet-VAC", 12 means that `d[11]` takes the value
  // of `d[1]`.
  constexpr Copy kCopies[] = {{"Magnet-VAC", 12},    {"Magnet-Sector", 7},  {"Magnet in Iron", 9},
                              {"Magnet Iron 2", 11}, {"Magnet Iron 3", 10}, {"Magnet+Reluct", 13},
                              {"Magnet Iron V", 14}};
  for (const Copy& c : kCopies)
    if (name == c.name) d[c.dimension - 1] = d[1];
}

bool read_parameters(Reader& r, int group, const Name& name, SlotParamSet& set) {
  // Cleared first, because most macros have fewer records than the array has places, and values of
  // an earlier set would remain in the rest.
  set.dims.fill(0.0f);
  if (!r.probe(true)) return false;
  if (group == kCharacteristicGroup) return r.dims(kCharacteristicDims) && read_characteristic(r);
  if (name == "UNIVE2") return r.dims(kUnive2Dims) && read_characteristic(r);
  if (is_pm_syn(name)) return r.dims(kPmSynDims) && read_ident_grid(r, set);
  // Probing the same line again gives the same width, as a probe does not consume the record.
  if (!r.probe(true) || !r.dims(dimension_records(name))) return false;
  copy_dimension_2(name, set.dims);
  return true;
}

// The labels and values that follow from the macro once its set is read.
void after_reading(const Name& name, SlotParamSet& set) {
  model::TplPar& d = set.dims;
  if (is_pm_syn(name)) {
    // These two are set to 1 whatever the file held. Dimension 30 lies beyond the 27 records read
    // for these macros.
    d[14] = 1.0f;
    d[29] = 1.0f;
    const auto windings = static_cast<float>(multi().num_windings);
    if (d[11] == windings) d[11] = set.count_values[1] / 2.5f;
    // A missing value takes the number of windings, or 3 when that is 0 too.
    if (d[15] == 0.0f) d[15] = windings != 0.0f ? windings : 3.0f;
  }
  if (set.heading_len != 0) set_text(set.heading, kMotorHeading, set.heading_len);

  // Fills the labels from the first one on. A shorter list leaves the later labels as they are, so
  // "RZV-Daten" keeps the fourth speed label.
  auto counts = [&](std::initializer_list<std::string_view> texts) {
    std::size_t k = 0;
    for (std::string_view t : texts) set_text(set.count_labels[k++], t, set.count_label_len);
  };
  const bool labelled = set.count_label_len > 0;
  if (labelled) {
    counts({kSpeedLabels[0], kSpeedLabels[1], kSpeedLabels[2], kSpeedLabels[3]});
    if (name == "RZV-Daten")
      counts({" Speed 1 [1/min]                        : ",
              " Speed 2 [1/min]                        : ",
              " Speed 3 [1/min]                        : "});
  }
  if (name == "STATOR_5") {
    if (labelled)
      counts({"Total number of poles       = ", "Number of poles to draw     = ",
              "Reference angle to y-axis [grad] = "});
    // Not tied to `labelled`, since the dimension labels have a length of their own.
    set_text(set.dim_labels[14], "Variation coefficient (internally) ", set.dim_label_len);
  }
  if (labelled && one_of(name, {"Magnet-Sector", "Magnet-VAC", "Magnet in Iron", "MAGNET_SHELL",
                                "MAGNET", "Magnets_EMB", "Rotor_FC", "MAGNET_N"}))
    counts({"Total number of poles on 2pi    = ", "Number of poles be generated     = ",
            "Reference angle to x-axis [grad] = "});
  // Of the flat-magnet rotors, only the set stored under ROTOR_1PM is labelled so.
  if (labelled && name == "ROTOR_1PM")
    counts({"Total number of poles on 2pi     = ", "Number of poles be generated     = ",
            "Reference angle to x-axis [grad] = "});
}

void read_file(int group, int entry, int unit, SlotParamSet& set) {
  const Name name = macro_name(group, entry);
  Reader r(unit, set);
  std::int32_t ignored = 0;
  if (!r.read("( I10 )", ignored) || !r.read("( I10 )", ignored)) return;
  if (!r.read("( A80 )", io::text_ref(set.title, std::max(set.title_len, 0)))) return;
  if (!r.read("( A40 )", io::text_ref(set.heading, std::max(set.heading_len, 0)))) return;
  if (!r.read("( A40 )", io::text_ref(set.note, std::max(set.note_len, 0)))) return;
  // A failed step has already shown its message. The set keeps what was read, and the values and
  // labels that `after_reading` derives are not set.
  if (!read_count_items(r, group, entry, name, set)) return;
  if (!read_parameters(r, group, name, set)) return;
  after_reading(name, set);
}

}  // namespace
}  // namespace slot_param_data_file

void slot_param_labels(int group, int entry, SlotParamSet& set) {
  // Only the first dimension is handed over, the one that can change the wording.
  model::int_param_text(group, entry, set.count_labels, std::span<const float>(set.dims).first(1),
                        set.count_label_len);
}

void slot_param_data(int mode, int group, int entry, int unit, SlotParamSet& set) {
  namespace f = slot_param_data_file;
  // Done before the file is read, so the wording follows the first dimension the caller passed in,
  // not the one in the file.
  slot_param_labels(group, entry, set);
  switch (mode) {
    case kSlotRead: f::read_file(group, entry, unit, set); break;
    case kSlotWrite: f::write_file(group, entry, unit, set); break;
    default: break;
  }
}

}  // namespace quelm::store
