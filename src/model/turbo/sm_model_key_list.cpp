/*
 * Saves and restores a model record as a fixed-order text list. walk_file names the items once,
 * and the Walk passed to it decides the direction: Writer puts each item out, Reader fills it in.
 * Because both share that one sequence, the layout cannot differ between saving and loading. Both
 * public functions walk a private copy of the record; only a successful read assigns it back,
 * after setting the values the list does not carry from those it does.
 */
#include "model/turbo/sm_model_key_list.h"

#include <cstdio>
#include <memory>

#include "base/file_names.h"
#include "base/text_helpers.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::model {

namespace sm_model_key_list {
namespace {

constexpr int kLabel = 40;
constexpr int kShortPath = 30;
// A stored marker count is one more than the number of points, so the largest valid count is one
// above the table size.
constexpr int kMaxMarkerCount = kSmMarkersPerList + 1;
// The marker lists the file holds, in file order (lists 3 to 6 stay empty and are left out).
constexpr int kWrittenLists[] = {1, 2, 7, 8, 9, 10, 11};
constexpr char kInconsistent[] = "Error reading .TU7, File inconsistent, start new";

// One pass over the file: the writer writes each item, the reader reads it into the record
// and stops at the first failure. Counts are checked against the tables right after they
// are read.
class Walk {
 public:
  virtual ~Walk() = default;
  virtual void label(std::string_view text) = 0;
  virtual void path(std::string& text) = 0;
  virtual void real(float& v) = 0;
  virtual void integer(std::int32_t& v) = 0;
  // A count that governs the items that follow: false when it lies outside 0..max.
  virtual bool count(std::int32_t& v, int max) = 0;
  virtual bool good() const = 0;
};

void group(Walk& w, std::string_view title) {
  w.label("");
  w.label(title);
}

// The order of the calls is the file format: nothing in the file names an item, so adding, moving
// or dropping a call shifts everything after it and old files no longer read correctly. A refused
// count ends the walk, as the position of the items behind it is unknown.
void walk_file(Walk& w, SmModelCommon& r) {
  w.label("****** Turbogenerator: Key-Liste *******");
  w.label(std::string(40, '*'));
  w.label("");
  w.label("Name des .Dat-Files:");
  w.path(r.dat_file_name);

  group(w, "Abstaende Randknoten (Boundary-Cond.)");
  for (float* v : {&r.yoke_node_spacing, &r.rotor_inner_radius, &r.airgap_radius}) w.real(*v);
  group(w, "GGT");
  w.integer(r.GGT);
  group(w, "Knotenketten-Dichten, Referenz-Laenge");
  for (float* v : {&r.KKD, &r.KKS, &r.reference_length}) w.real(*v);

  group(w, "Elektrische Groessen:");
  for (float* v : {&r.stator_current, &r.field_current, &r.ll_field_range[0],
                   &r.ll_field_range[1], &r.ks_field_range[0], &r.ks_field_range[1],
                   &r.load_active_power, &r.load_value_a, &r.load_reactive_power,
                   &r.stator_voltage_run, &r.IFO, &r.tu7_value_b, &r.emf_estimate,
                   &r.tu7_value_d, &r.voltage_angle, &r.current_angle, &r.load_angle_set, &r.LAE})
    w.real(*v);
  w.integer(r.slots_per_pole_strand);
  w.real(r.turns_factor);
  w.integer(r.chording);
  for (float* v : {&r.pole_pitch_airgap, &r.psi_amplitude, &r.emf_rms, &r.current_peak,
                   &r.current_phase})
    w.real(*v);

  group(w, "Ablauf Berechnungen :");
  w.real(r.syn_setting);
  for (std::int32_t* v : {&r.llks_setting, &r.ll_steps, &r.ks_steps, &r.syn_count, &r.trar_kind,
                          &r.trar_saturation, &r.trar_axis})
    w.integer(*v);
  w.real(r.trar_voltage);
  w.integer(r.ll_maxit);
  w.real(r.ll_error);
  w.integer(r.ks_maxit);
  w.real(r.ks_error);
  w.integer(r.last_maxit);
  w.real(r.last_error);
  w.integer(r.prep_maxit);
  w.real(r.prep_error);
  w.integer(r.react_maxit);
  w.real(r.react_error);

  group(w, "WICKLUNGS_MITTELWINKEL(STRANG)");
  // The count is tested before the loop because it bounds the index into the table. The good()
  // test in the loop stops at the first bad line instead of running through the remaining items.
  if (!w.count(r.ANZS, kSmMaxStrands)) return;
  for (int i = 0; i < r.ANZS && w.good(); ++i) w.real(r.WICKLUNGS_MITTELWINKEL[i]);
  group(w, "Magnetic Curve Key Arrays (MCKEY_ARR):");
  for (std::int32_t& k : r.MCKEY_ARR) w.integer(k);
  group(w, "Windungsindexe");
  if (!w.count(r.strand_count, kSmStrandListSize)) return;
  for (int i = 0; i < r.strand_count && w.good(); ++i) w.integer(r.strand_list[i]);
  group(w, "Reaktanzen");
  w.integer(r.reactance_flag);
  group(w, " Totale Anzahl SE");
  w.integer(r.model_se_count);

  group(w, " Liste: STRANG_X und STRANG_Y");
  for (int written : kWrittenLists) {
    w.label(" Index-Limiten pro Phase");
    // The reader overwrites this copy with the number found in the file, and that number, not the
    // loop value, selects the table: a 7 in the file fills index 6.
    std::int32_t list = written;
    if (!w.count(list, kSmMarkerLists) || list < 1) return;
    const auto k = static_cast<std::size_t>(list - 1);
    if (!w.count(r.strand_point_count[k], kMaxMarkerCount)) return;
    w.label("");
    // A count of 4 gives the points j = 0, 1, 2; a count of 1 is an empty list.
    for (int j = 0; j + 1 < r.strand_point_count[k] && w.good(); ++j) {
      w.real(r.STRANG_X[k][static_cast<std::size_t>(j)]);
      w.real(r.STRANG_Y[k][static_cast<std::size_t>(j)]);
    }
  }
  group(w, " Liste: Subregion_X und _Y");
  for (int i = 0; i < kSmRegionKinds; ++i) {
    w.real(r.Subregion_X[static_cast<std::size_t>(i)]);
    w.real(r.Subregion_Y[static_cast<std::size_t>(i)]);
  }
}

class Writer final : public Walk {
 public:
  explicit Writer(int unit) : unit_(unit) {}
  void label(std::string_view text) override {
    io::write_fmt(unit_, "(A40)", blank_pad(first_chars(text, kLabel), kLabel));
  }
  void path(std::string& text) override {
    const std::string_view whole = trimmed(text);
    // Only a path that fits 30 columns gets the fixed field; the test uses the trimmed length, so
    // trailing fill does not force the long form.
    if (whole.size() <= static_cast<std::size_t>(kShortPath))
      io::write_fmt(unit_, "(A30)", blank_pad(first_chars(text, kShortPath), kShortPath));
    else
      io::write_fmt(unit_, "(A)", std::string(whole));
  }
  // Fifteen digits exceed the nine a float needs, so a saved value can come back unchanged.
  void real(float& v) override { io::write_fmt(unit_, "(G23.15)", v); }
  void integer(std::int32_t& v) override { io::write_fmt(unit_, "(I10)", v); }
  // The limit is ignored when writing, so the record has to keep its counts within its tables
  // beforehand.
  bool count(std::int32_t& v, int) override {
    integer(v);
    return true;
  }
  bool good() const override { return true; }

 private:
  int unit_;
};

class Reader final : public Walk {
 public:
  explicit Reader(int unit) : unit_(unit) {}
  // Headings are read to move on by one line and then dropped. Their text is not compared, so a
  // changed wording does no harm, while a missing line fails through the status.
  void label(std::string_view) override {
    if (!good_) return;
    std::string dropped(kLabel, ' ');
    check(io::read_fmt(unit_, "(A40)", io::text_ref(dropped, kLabel)));
  }
  void path(std::string& text) override {
    if (!good_) return;
    std::string line(kSmDatNameLength, ' ');
    check(io::read_fmt(unit_, "(A255)", io::text_ref(line, kSmDatNameLength)));
    // The record's path is replaced only after a successful read.
    if (good_) text = line;
  }
  void real(float& v) override {
    if (good_) check(io::read_fmt(unit_, "(G23.15)", v));
  }
  void integer(std::int32_t& v) override {
    if (good_) check(io::read_fmt(unit_, "(I10)", v));
  }
  bool count(std::int32_t& v, int max) override {
    integer(v);
    // good_ is tested first because a failed read may leave v with its earlier value, which says
    // nothing about the file.
    if (good_ && (v < 0 || v > max)) good_ = false;
    return good_;
  }
  bool good() const override { return good_; }

 private:
  // Failure is final: nothing sets good_ back to true, and the read methods skip their work from
  // then on, so a single test of good() after the walk covers the whole file.
  void check(int iostat) {
    if (iostat != io::kIostatOk) good_ = false;
  }
  int unit_;
  bool good_ = true;
};

std::string message75(std::string_view text) { return blank_pad(first_chars(text, 75), 75); }

}  // namespace
}  // namespace sm_model_key_list

void sm_write_model_key_list(std::string_view path, const SmModelCommon& from) {
  using namespace sm_model_key_list;
  int unit = 0;
  io::file_open(trimmed(path), io::kFormText, io::kModeNew, unit);
  // A negative unit is taken as a failed open, and the call ends with nothing written.
  if (unit < 0) return;
  Writer w(unit);
  auto copy = std::make_unique<SmModelCommon>(from);  // the walk takes its fields by reference
  walk_file(w, *copy);
  io::file_close_keep(unit);
}

void sm_read_model_key_list(std::string_view path, SmModelCommon& into, int& status,
                            std::string& message) {
  using namespace sm_model_key_list;
  // Set to failure first, so that each early return reports it; 0 is set only at the end.
  status = 2;
  const std::string name(trimmed(path));
  // The trial open gives a file that cannot be opened its own message, apart from the one for
  // inconsistent content.
  std::FILE* probe = std::fopen(name.c_str(), "r");
  if (probe == nullptr) {
    message = message75(" File " + std::string(file_split_name(name).name) + ".TU7 does not exist !");
    return;
  }
  std::fclose(probe);
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeOld, unit);
  bool good = unit >= 0;
  // Starting from the caller's record rather than a fresh one keeps the fields the list does not
  // hold, marker lists 3 to 6 among them.
  auto copy = std::make_unique<SmModelCommon>(into);
  if (good) {
    Reader w(unit);
    walk_file(w, *copy);
    good = w.good();
    io::file_close_keep(unit);
  }
  if (!good) {
    std::fputs(kInconsistent, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    message = message75(kInconsistent);
    return;
  }
  SmModelCommon& r = *copy;
  // These fields are not in the list. Voltage, current and angle are taken from the values just
  // read, so a stator voltage of 1.0 becomes both terminal and reference voltage; the drops,
  // ratios, phase angle and iteration count get the same start values as in sm_init_record.
  r.terminal_voltage = r.stator_voltage_run;
  r.reactance_drop = r.resistance_drop = 0.0f;
  r.load_angle_calc = r.load_angle_set;
  r.phase_angle_calc = 3.1415927f;
  r.load_p_ratio[0] = r.load_q_ratio[0] = 1.0f;
  r.ref_current = r.stator_current;
  r.ref_voltage = r.stator_voltage_run;
  r.ref_field_current = r.field_current;
  r.load_iterations = 1;
  into = r;
  status = 0;
  message.clear();
}

// Saving and loading build the name with the same call, so a list is found again while the current
// model name is the same.
void sm_save_modell() { sm_write_model_key_list(io::file_name_curdir("TU7"), sm()); }

void sm_get_modell(int& status, std::string& message) {
  sm_read_model_key_list(io::file_name_curdir("TU7"), sm(), status, message);
}

}  // namespace quelm::model
