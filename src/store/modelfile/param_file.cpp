// The parameter file: thirteen records, binary or text, and the corrections applied on reading.
#include "store/modelfile/param_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_replace.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/files/model_file_state.h"
#include "io/units/unit_table.h"
#include "model/windings/excitation.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "base/numbers.h"
#include "base/work_control.h"

namespace quelm::store {

namespace {

// Formats of the text form. The reader uses G15.7 where the writer uses 1PG15.7E2.
constexpr const char* kFmtInt = "( I10 )";
constexpr const char* kFmtTitle = "( A80 )";
// Eight fields of ten columns make a line, and a longer list starts the format again on a new
// line. The 19 colour entries plus the background, 20 values, therefore take three lines of 8, 8
// and 4 values. Records 7 and 9 share this format.
constexpr const char* kFmtInts = "( 8(I10) )";
constexpr const char* kFmtReals4Out = "( 4(1PG15.7E2) )";
constexpr const char* kFmtReals4In = "( 4(G15.7) )";
// The Out and In formats of a record must agree in field count and widths, because the reader
// finds values by column. Here five reals of 15 columns and a logical of 2 make a line of 77
// columns; widening one field in the writer alone would shift what the reader takes for the rest.
constexpr const char* kFmtRec4Out = "( ( 2(1PG15.7E2), 1PG15.7E2, 1PG15.7E2, 1PG15.7E2, L2 ) )";
constexpr const char* kFmtRec4In = "( ( 2(G15.7), G15.7, G15.7, G15.7, L2 ) )";
constexpr const char* kFmtRec5Out = "( I10, I10, I10, 1PG15.7E2, 1PG15.7E2 )";
constexpr const char* kFmtRec5In = "( I10, I10, I10, G15.7, G15.7 )";
constexpr const char* kFmtRec8Out = "( 1PG15.7E2, I10, I10, L2 )";
constexpr const char* kFmtRec8In = "( G15.7, I10, I10, L2 )";
constexpr const char* kFmtLogicals8 = "( L2, L2, L2, L2, L2, L2, L2, L2 )";
constexpr const char* kFmtLogicals2 = "( L2, L2 )";

// Colour counts above this are taken as a damaged record.
constexpr std::int32_t kMaxColourCount = 1000;


// A rounded value as a 32-bit integer; values beyond the integer range give the integer's
// limit, so that the range checks correct them.
std::int32_t to_int(double r) {
  // Casting a double outside the 32-bit range to an integer is undefined behaviour in C++, so both
  // limits are tested before the cast. For example, 3e9 gives 2147483647, which a later range
  // check such as 1 to 2000 then rejects.
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(r);
}
// The nearest integer, halves away from zero (0 for not-a-number).
std::int32_t nint(float v) {
  // 2.5 gives 3 and -2.5 gives -3. The test for not-a-number must come first, since such a value
  // passes both limit comparisons in `to_int` and would reach the cast.
  return std::isnan(v) ? 0 : to_int(std::round(static_cast<double>(v)));
}
// The integer part, toward zero (0 for not-a-number).
std::int32_t cut(float v) { return std::isnan(v) ? 0 : to_int(std::trunc(static_cast<double>(v))); }

// Not-a-number fails both comparisons, so `!within(...)` is true for it and the caller's default
// replaces it along with values out of range.
bool within(float v, float lo, float hi) { return lo <= v && v <= hi; }
bool within(std::int32_t v, std::int32_t lo, std::int32_t hi) { return lo <= v && v <= hi; }

// Copies the colour variables into the colour table that the file carries.
void fill_param_colours() {
  // Has to run before `gather`, which copies the table and not the colour variables. `rest_par`
  // calls it too, so that a file ending before the colour records leaves the current colours and a
  // matching count for `apply_checks`.
  grf::ViewState& g = *state().grf.view;
  // Colour variables are numbered from 1 and the table from 0, hence the shift by one;
  // `apply_checks` copies back with the same shift.
  for (int k = 1; k <= grf::kColourEntries; ++k)
    g.param_colours[static_cast<std::size_t>(k - 1)] = grf::colour_var(k);
  g.colour_count = grf::kColourEntries;
}

// The values of one save, gathered in record order.
struct Values {
  // This member order follows the records, but the file layout is set by the two writers, which
  // name the members one by one. A new value needs a place in `gather`, in both writers and in
  // both readers.
  std::int32_t layout;
  std::string title;  // 40 characters
  grf::Window window;
  float t2, basfreq3, code_a, code_b, t1;
  bool logical_a;
  std::int32_t coord, device, locator;
  float shrink, max_dist;
  std::int32_t colour_count;
  std::vector<std::int32_t> colours;  // the table entries and the background
  float period;
  std::int32_t sys_word;
  bool field_switch;
  std::int32_t calc_word, calc_mode, magn_temp, dispatcher, watched, contour, pole_pairs, poles;
  // `fourth` has two meanings: the AC solution word for a magnetodynamic problem, the speed for
  // the others. The file holds no mark of which one was written.
  float menu_a, menu_b, length, fourth;
  float par_wdgs, sim_word, sim_first, im_value;
  bool logicals[8];
  bool logicals2[2];
};

// Takes a snapshot of the program state, so that the binary and the text writer work from
// identical values. `save_par` must have filled the colour table and set the layout number
// beforehand, as both are copied here as they stand.
Values gather() {
  ProgramState& s = state();
  Values v{};
  v.layout = s.io.model_file->data_layout_no;
  // The title is padded with blanks to its fixed length, so the record is equally long for a short
  // and a long title; the readers trim the blanks off again.
  v.title = blank_pad(s.grf.view->model_title, io::kModelTitleLength);
  v.window = s.grf.kernel->zoom_window;
  v.t2 = s.model.excitation->t2;
  v.basfreq3 = s.model.fe_loss->basfreq[3];
  // The two codes are integers in the program but reals in record 4. On reading, `apply_checks`
  // cuts them back to integers and checks their range.
  v.code_a = static_cast<float>(s.store.param_words->code_a);
  v.code_b = static_cast<float>(s.store.param_words->code_b);
  v.t1 = s.model.excitation->t1;
  v.logical_a = s.store.param_words->logical_a;
  v.coord = s.base.control->coord_system;
  v.device = s.base.control->device;
  v.locator = s.grf.view->draw_param.locator_word;
  v.shrink = s.grf.view->draw_param.shrink;
  v.max_dist = s.grf.view->max_dist;
  const grf::ViewState& g = *s.grf.view;
  v.colour_count = g.colour_count;
  v.colours.assign(g.param_colours.begin(), g.param_colours.end());
  // The background goes directly behind the table entries, where `take_colours` looks for it: at
  // index `count`, after `count` entries.
  v.colours.push_back(g.background_colour);
  v.period = s.base.machine->move_period;
  v.sys_word = s.calc.solver->sys_dims_word;
  v.field_switch = s.base.control->field_solution_switch;
  v.calc_word = s.store.param_words->calc_word;
  v.calc_mode = s.base.machine->calc_mode;
  // This value keeps the third place of record 9 filled. Both readers step over it without storing
  // it, so the control word is not restored from the parameter file.
  v.magn_temp = nint(s.base.control->ctrl_word_block.real(kWordMagnTemp));
  v.dispatcher = s.model.templates->dispatcher_word;
  v.watched = s.calc.solver->watch_element;
  v.contour = s.grf.flux_lines->contour_word;
  v.pole_pairs = s.base.machine->num_pol_pair;
  v.poles = s.base.machine->npols_gen;
  v.menu_a = s.calc.solver->field_menu_a;
  v.menu_b = s.calc.solver->field_menu_b;
  v.length = s.base.machine->arm_length;
  // The choice must match `fourth_of_record_10`, which picks the target on reading. The problem
  // type is not among the thirteen records, so it has to be set before `rest_par` runs, or the
  // value lands in the other variable.
  v.fourth = s.base.control->problem_type == kProblemMagnetodynamic ? s.calc.solver->ac_solution_word
                                                                     : s.base.machine->speed;
  v.par_wdgs = s.base.machine->num_par_wdgs;
  v.sim_word = s.base.motor_sim->sim_word;
  v.sim_first = s.base.motor_sim->first_word;
  v.im_value = s.base.machine->induction_value;
  const auto& sw = s.calc.multi_ctrl->switches;
  // The position in this array is the position in record 12. Both readers unpack by index, with 3
  // to 5 going to the three multi-run switches, so a reordering here has to be repeated in both.
  bool l8[8] = {s.base.control->nonlin_flag != 0,
                s.grf.view->draw_param.view_switch,
                s.calc.solver->watch_flag != 0,
                sw[0],
                sw[1],
                sw[2],
                s.grf.hardcopy->meta_name_switch,
                s.store.param_words->kept_switch};
  std::copy(std::begin(l8), std::end(l8), v.logicals);
  v.logicals2[0] = s.model.templates->main_switch;
  v.logicals2[1] = s.base.control->ctrl_word_block.logical(kWordTemplateLogical);
  return v;
}

// Writes the thirteen records one after the other through a single record buffer. The form has no
// names or tags: a value is recognised by its record number and its place in the record, so
// `read_binary` must take the same types in the same order.
void write_binary(int unit, const Values& v) {
  io::UnitTable& units = *state().io.units;
  io::RecordWriter w;
  // Clearing the buffer after the write lets the next chain of values start an empty record.
  // Without it, each record would repeat the content of those before it.
  auto put = [&](io::RecordWriter& record) {
    units.write_record(unit, record.bytes());
    record.clear();
  };
  put(w.i4(v.layout));
  put(w.text(v.title, io::kModelTitleLength));
  put(w.array(std::span<const float>(v.window)));
  put(w.r4(v.t2).r4(v.basfreq3).r4(v.code_a).r4(v.code_b).r4(v.t1).l4(v.logical_a));
  put(w.i4(v.coord).i4(v.device).i4(v.locator).r4(v.shrink).r4(v.max_dist));
  put(w.i4(v.colour_count));
  // The reader sizes this record from the count in the one before, as count + 1 values. With a
  // count of 19 it expects 20 integers, so the count and the table length must stay in step.
  put(w.array(std::span<const std::int32_t>(v.colours)));
  // The constant 1 only holds the second place of the record; both readers read it and drop it.
  put(w.r4(v.period).i4(1).i4(v.sys_word).l4(v.field_switch));
  // Pole pairs and poles are stored as reals in this form, and `read_binary` rounds them back with
  // `nint`. The text form writes the same two as integers.
  put(w.i4(v.calc_word)
          .i4(v.calc_mode)
          .i4(v.magn_temp)
          .i4(v.dispatcher)
          .i4(v.watched)
          .i4(v.contour)
          .r4(static_cast<float>(v.pole_pairs))
          .r4(static_cast<float>(v.poles)));
  put(w.r4(v.menu_a).r4(v.menu_b).r4(v.length).r4(v.fourth));
  put(w.r4(v.par_wdgs).r4(v.sim_word).r4(v.sim_first).r4(v.im_value));
  // The eight logicals are collected first and go out as one record; a `put` inside the loop would
  // make eight records of them.
  for (bool l : v.logicals) w.l4(l);
  put(w);
  put(w.l4(v.logicals2[0]).l4(v.logicals2[1]));
}

// Writes the same thirteen records as `write_binary`, each with its own format. Reals keep eight
// significant digits at most here, so a value read back may differ slightly from the one in
// memory, which the binary form avoids.
void write_text(int unit, const Values& v) {
  io::write_fmt(unit, kFmtInt, v.layout);
  io::write_fmt(unit, kFmtTitle, v.title);
  io::write_fmt(unit, kFmtReals4Out, v.window[0], v.window[1], v.window[2], v.window[3]);
  io::write_fmt(unit, kFmtRec4Out, v.t2, v.basfreq3, v.code_a, v.code_b, v.t1, v.logical_a);
  io::write_fmt(unit, kFmtRec5Out, v.coord, v.device, v.locator, v.shrink, v.max_dist);
  io::write_fmt(unit, kFmtInt, v.colour_count);
  io::write_fmt(unit, kFmtInts, v.colours);
  io::write_fmt(unit, kFmtRec8Out, v.period, std::int32_t{1}, v.sys_word, v.field_switch);
  // Pole pairs go out as integers because all eight values share the integer format. The reader
  // also uses the seventh value to tell the newer layout from the older one.
  io::write_fmt(unit, kFmtInts, v.calc_word, v.calc_mode, v.magn_temp, v.dispatcher, v.watched,
            v.contour, v.pole_pairs, v.poles);
  io::write_fmt(unit, kFmtReals4Out, v.menu_a, v.menu_b, v.length, v.fourth);
  io::write_fmt(unit, kFmtReals4Out, v.par_wdgs, v.sim_word, v.sim_first, v.im_value);
  io::write_fmt(unit, kFmtLogicals8, v.logicals[0], v.logicals[1], v.logicals[2], v.logicals[3],
            v.logicals[4], v.logicals[5], v.logicals[6], v.logicals[7]);
  io::write_fmt(unit, kFmtLogicals2, v.logicals2[0], v.logicals2[1]);
}

// What the reader fills before the corrections; the temporaries of the records that are
// read into temporaries first.
struct Reading {
  // These stay reals until `apply_checks` cuts and checks them. `rest_par` presets them with the
  // current codes, so a binary file ending before record 4 gives those codes back unchanged.
  float code_a, code_b;     // record 4
  // Used by the text reader alone; `read_binary` stores its pole counts and menu values in the
  // program state directly.
  std::int32_t pole_pairs;  // record 9, text form
  std::int32_t poles;
  float menu_a, menu_b;            // record 10, text form
};

// Reads the colour entries and the background: `count` entries go into the table (those
// beyond its 19 entries are dropped), the value after them is the background.
void take_colours(const std::vector<std::int32_t>& values, std::int32_t count) {
  grf::ViewState& g = *state().grf.view;
  // A negative count is taken as 0, and then `values[0]` is the background. `values` must hold at
  // least n + 1 elements, which both readers ensure by sizing it as max(count, 0) + 1.
  std::size_t n = static_cast<std::size_t>(std::max(count, 0));
  // With a count of 25, the first 19 values fill the table, the next six are dropped and
  // `values[25]` becomes the background. With a count of 5, the table entries from the sixth on
  // keep their present values.
  for (std::size_t i = 0; i < n && i < g.param_colours.size(); ++i) g.param_colours[i] = values[i];
  g.background_colour = values[n];
}

// Returns a reference, so that the binary reader can assign to it and the text reader can read
// straight into it. It is the counterpart of the choice made in `gather`.
float& fourth_of_record_10() {
  ProgramState& s = state();
  return s.base.control->problem_type == kProblemMagnetodynamic ? s.calc.solver->ac_solution_word
                                                                 : s.base.machine->speed;
}

// Record outcome of the binary reader.
enum class Step { Ok, Checks, Stop };

// Fetches records one by one and remembers how the reading should go on when one can't be had.
// `next` deals with records that are missing or unreadable; `short_record` tells, after the values
// have been taken, whether the record was long enough for them.
class BinaryReader {
 public:
  explicit BinaryReader(int unit) : unit_(unit) {}
  // Reads the next record; afterwards `step()` tells how the reading goes on.
  io::RecordReader* next() {
    // The end of the file gives `Checks`, since what came before it is usable; another read error
    // gives `Stop`. The caller may change that outcome through `set_step`, as `read_binary` does
    // from record 9 on.
    int st = state().io.units->read_record(unit_, bytes_);
    if (st == io::kIostatEnd) return fail(Step::Checks);
    if (st != io::kIostatOk) return fail(Step::Stop);
    // The reader is built anew for each record, so a pointer returned by an earlier call must not
    // be used after the next one. If a read fails, the previous reader stays in place, and
    // `short_record` then still speaks of the previous record.
    reader_.emplace(bytes_);
    return &*reader_;
  }
  // The record just read was shorter than its values.
  bool short_record() const { return reader_ && reader_->iostat() != io::kIostatOk; }
  Step step() const { return step_; }
  void set_step(Step s) { step_ = s; }

 private:
  io::RecordReader* fail(Step s) {
    step_ = s;
    return nullptr;
  }
  int unit_;
  std::vector<std::byte> bytes_;
  std::optional<io::RecordReader> reader_;
  Step step_ = Step::Ok;
};

// Reads the binary form; returns whether the checks are to be applied.
bool read_binary(int unit, Reading& r) {
  // Every record is first read into local variables and goes into the program state only when it
  // proved complete. A short record thus changes nothing, while the records before it stay
  // applied.
  ProgramState& s = state();
  BinaryReader in(unit);
  // Records 1 to 8: a read error ends the reading without the checks, the end of the file
  // leads to them. Records 9 on: both lead to the checks.
  auto record = [&](int number) -> io::RecordReader* {
    io::RecordReader* rec = in.next();
    if (!rec && number >= 9) in.set_step(Step::Checks);
    return rec;
  };
  // Call this after the last value of a record has been taken, because a shortage shows only once
  // a value is asked for beyond the end. The returns that follow it repeat the rule of the step:
  // false up to record 8, true from record 9 on.
  auto failed = [&](int number) {
    if (!in.short_record()) return false;
    in.set_step(number >= 9 ? Step::Checks : Step::Stop);
    return true;
  };

  io::RecordReader* rec = record(1);
  // A missing record gives true at the end of the file and false on a read error. An empty file
  // therefore still goes through the checks, with the values that `rest_par` set beforehand.
  if (!rec) return in.step() == Step::Checks;
  std::int32_t layout = rec->i4();
  if (failed(1)) return false;
  s.io.model_file->data_layout_no = layout;

  if (!(rec = record(2))) return in.step() == Step::Checks;
  std::string title = rec->text(io::kModelTitleLength);
  if (failed(2)) return false;
  s.grf.view->model_title = std::string(trimmed(title));

  if (!(rec = record(3))) return in.step() == Step::Checks;
  grf::Window window;
  for (float& x : window) x = rec->r4();
  if (failed(3)) return false;
  s.grf.kernel->zoom_window = window;

  if (!(rec = record(4))) return in.step() == Step::Checks;
  // The variables of one declaration are initialised from left to right, so these calls take the
  // values in file order. The same calls as arguments of a function would have no fixed order.
  float t2 = rec->r4(), basfreq3 = rec->r4(), code_a = rec->r4(), code_b = rec->r4(),
        t1 = rec->r4();
  bool logical_a = rec->l4();
  if (failed(4)) return false;
  s.model.excitation->t2 = t2;
  s.model.fe_loss->basfreq[3] = basfreq3;
  // Kept apart from the state because the codes still have to be cut to integers and checked,
  // which `apply_checks` does only when the colour count fits.
  r.code_a = code_a;
  r.code_b = code_b;
  s.model.excitation->t1 = t1;
  s.store.param_words->logical_a = logical_a;

  if (!(rec = record(5))) return in.step() == Step::Checks;
  std::int32_t coord = rec->i4(), device = rec->i4(), locator = rec->i4();
  float shrink = rec->r4(), max_dist = rec->r4();
  if (failed(5)) return false;
  s.base.control->coord_system = coord;
  s.base.control->device = device;
  s.grf.view->draw_param.locator_word = locator;
  s.grf.view->draw_param.shrink = shrink;
  s.grf.view->max_dist = max_dist;

  if (!(rec = record(6))) return in.step() == Step::Checks;
  std::int32_t count = rec->i4();
  if (failed(6)) return false;
  // Tested before the count sizes the vector of record 7, so a damaged count can't ask for a huge
  // allocation. The largest vector has 1001 elements. A negative count passes here and is treated
  // as 0 below.
  if (count > kMaxColourCount) return false;  // a damaged record
  s.grf.view->colour_count = count;

  if (!(rec = record(7))) return in.step() == Step::Checks;
  std::vector<std::int32_t> colours(static_cast<std::size_t>(std::max(count, 0)) + 1);
  for (auto& c : colours) c = rec->i4();
  if (failed(7)) return false;
  take_colours(colours, count);

  if (!(rec = record(8))) return in.step() == Step::Checks;
  float period = rec->r4();
  // Steps over the constant second value; without this call `sys_word` would receive it.
  rec->i4();
  std::int32_t sys_word = rec->i4();
  bool field_switch = rec->l4();
  if (failed(8)) return false;
  s.base.machine->move_period = period;
  s.calc.solver->sys_dims_word = sys_word;
  s.base.control->field_solution_switch = field_switch;

  if (!(rec = record(9))) return true;
  // Six integers come before the two reals. `w9[2]` is read to keep the place but not stored.
  std::int32_t w9[6];
  for (auto& x : w9) x = rec->i4();
  float pole_pairs = rec->r4(), poles = rec->r4();
  if (failed(9)) return true;
  s.store.param_words->calc_word = w9[0];
  s.base.machine->calc_mode = w9[1];
  s.model.templates->dispatcher_word = w9[3];
  s.calc.solver->watch_element = w9[4];
  s.grf.flux_lines->contour_word = w9[5];
  s.base.machine->num_pol_pair = nint(pole_pairs);
  s.base.machine->npols_gen = nint(poles);

  if (!(rec = record(10))) return true;
  float r10[4];
  for (float& x : r10) x = rec->r4();
  if (failed(10)) return true;
  s.calc.solver->field_menu_a = r10[0];
  s.calc.solver->field_menu_b = r10[1];
  s.base.machine->arm_length = r10[2];
  fourth_of_record_10() = r10[3];

  if (!(rec = record(11))) return true;
  float r11[4];
  for (float& x : r11) x = rec->r4();
  if (failed(11)) return true;
  s.base.machine->num_par_wdgs = r11[0];
  s.base.motor_sim->sim_word = r11[1];
  s.base.motor_sim->first_word = r11[2];
  s.base.machine->induction_value = r11[3];

  if (!(rec = record(12))) return true;
  bool l8[8];
  for (bool& l : l8) l = rec->l4();
  if (failed(12)) return true;
  s.base.control->nonlin_flag = l8[0] ? 1 : 0;
  s.grf.view->draw_param.view_switch = l8[1];
  s.calc.solver->watch_flag = l8[2] ? 1 : 0;
  s.calc.multi_ctrl->switches = {l8[3], l8[4], l8[5]};
  s.grf.hardcopy->meta_name_switch = l8[6];
  s.store.param_words->kept_switch = l8[7];

  if (!(rec = record(13))) return true;
  bool main_switch = rec->l4(), tpl_logical = rec->l4();
  if (failed(13)) return true;
  s.model.templates->main_switch = main_switch;
  s.base.control->ctrl_word_block.set_logical(kWordTemplateLogical, tpl_logical);

  // Files of this writer end here; older ones carry the salient-pole rotor flag.
  s.model.sp_rotor->sp_rotor_flag = false;
  // A file of thirteen records ends here and leaves the flag false. A fourteenth record sets it if
  // it is long enough; otherwise the result is the same as without it, and the checks follow in
  // either case.
  if ((rec = record(14))) {
    bool flag = rec->l4();
    if (!in.short_record()) s.model.sp_rotor->sp_rotor_flag = flag;
  }
  return true;
}

// Reads the text form; returns whether all records were read (only then the checks apply).
bool read_text(int unit, Reading& r) {
  ProgramState& s = state();
  auto ok = [](int st) { return st == io::kIostatOk; };

  // Most values are read directly into the program state, unlike in the binary reader. A failure
  // further down thus leaves the earlier records applied but unchecked, and the end of the file
  // counts as a failure like any other.
  if (!ok(io::read_fmt(unit, kFmtInt, s.io.model_file->data_layout_no))) return false;
  std::string title;
  if (!ok(io::read_fmt(unit, kFmtTitle, io::text_ref(title, static_cast<int>(io::kModelTitleLength)))))
    return false;
  s.grf.view->model_title = std::string(trimmed(title));
  grf::Window& w = s.grf.kernel->zoom_window;
  if (!ok(io::read_fmt(unit, kFmtReals4In, w[0], w[1], w[2], w[3]))) return false;
  if (!ok(io::read_fmt(unit, kFmtRec4In, s.model.excitation->t2, s.model.fe_loss->basfreq[3], r.code_a, r.code_b,
                   s.model.excitation->t1, s.store.param_words->logical_a)))
    return false;
  if (!ok(io::read_fmt(unit, kFmtRec5In, s.base.control->coord_system, s.base.control->device,
                   s.grf.view->draw_param.locator_word, s.grf.view->draw_param.shrink, s.grf.view->max_dist)))
    return false;
  std::int32_t count = 0;
  if (!ok(io::read_fmt(unit, kFmtInt, count))) return false;
  s.grf.view->colour_count = count;
  if (count > kMaxColourCount) return false;  // a damaged record
  // One element more than the count, for the background. `read_fmt` gets the whole vector, so its
  // size decides how many values are read: 20 for a count of 19, spread over three lines.
  std::vector<std::int32_t> colours(static_cast<std::size_t>(std::max(count, 0)) + 1);
  if (!ok(io::read_fmt(unit, kFmtInts, colours))) return false;
  take_colours(colours, count);
  std::int32_t dropped = 0;
  bool field_switch = false;
  if (!ok(io::read_fmt(unit, kFmtRec8In, s.base.machine->move_period, dropped, s.calc.solver->sys_dims_word,
                   field_switch)))
    return false;
  s.base.control->field_solution_switch = field_switch;

  // Record 9: the pole-pair count tells the layout afterwards (a count outside 1..1000, a
  // blank field of the older layout as well as the start value 0, is the older layout).
  std::int32_t magn_temp = 0;
  if (!ok(io::read_fmt(unit, kFmtInts, s.store.param_words->calc_word, s.base.machine->calc_mode,
                       magn_temp, s.model.templates->dispatcher_word,
                       s.calc.solver->watch_element, s.grf.flux_lines->contour_word,
                       r.pole_pairs, r.poles)))
    return false;

  // The first two values can be menu parameters or pole counts, depending on the layout, so they
  // wait in `r` for `apply_text_layout`. The third and fourth mean the same in both layouts and go
  // to their places at once.
  if (!ok(io::read_fmt(unit, kFmtReals4In, r.menu_a, r.menu_b, s.base.machine->arm_length,
                   fourth_of_record_10())))
    return false;
  if (!ok(io::read_fmt(unit, kFmtReals4In, s.base.machine->num_par_wdgs, s.base.motor_sim->sim_word,
                   s.base.motor_sim->first_word, s.base.machine->induction_value)))
    return false;
  bool l8[8] = {};
  if (!ok(io::read_fmt(unit, kFmtLogicals8, l8[0], l8[1], l8[2], l8[3], l8[4], l8[5], l8[6], l8[7])))
    return false;
  s.base.control->nonlin_flag = l8[0] ? 1 : 0;
  s.grf.view->draw_param.view_switch = l8[1];
  s.calc.solver->watch_flag = l8[2] ? 1 : 0;
  s.calc.multi_ctrl->switches = {l8[3], l8[4], l8[5]};
  s.grf.hardcopy->meta_name_switch = l8[6];
  s.store.param_words->kept_switch = l8[7];
  bool l2[2] = {};
  if (!ok(io::read_fmt(unit, kFmtLogicals2, l2[0], l2[1]))) return false;
  s.model.templates->main_switch = l2[0];
  s.base.control->ctrl_word_block.set_logical(kWordTemplateLogical, l2[1]);
  return true;
}

// The text form keeps pole pairs, poles in the model and the field-menu parameters in
// temporaries until the layout of records 9 and 10 is known.
void apply_text_layout(const Reading& r) {
  // Must run before `apply_checks`, which limits the pole counts and menu parameters that are
  // stored here.
  ProgramState& s = state();
  // The cast to unsigned turns a negative number into a very large one, so one comparison rejects
  // both sides: -1 becomes 4294967295, exceeds 16 and is replaced by 4. `apply_checks` uses the
  // same test in several places.
  if (static_cast<std::uint32_t>(s.grf.flux_lines->contour_word) > 16u) s.grf.flux_lines->contour_word = 4;
  if (within(r.pole_pairs, 1, 1000)) {
    s.base.machine->num_pol_pair = r.pole_pairs;
    s.base.machine->npols_gen = r.poles;
    s.calc.solver->field_menu_a = r.menu_a;
    s.calc.solver->field_menu_b = r.menu_b;
  } else {
    // The older layout: record 10 began with pole pairs and poles in the model.
    s.base.machine->num_pol_pair = cut(r.menu_a);
    s.base.machine->npols_gen = cut(r.menu_b);
    s.calc.solver->field_menu_a = 10.0f;
    s.calc.solver->field_menu_b = 0.1f;
  }
}

void apply_checks(const Reading& r) {
  // Replaces values out of range by defaults and passes the colours and codes on to the variables
  // the program uses. It works on the state as it stands, so values that the file did not reach
  // are checked too.
  ProgramState& s = state();
  grf::ViewState& g = *s.grf.view;
  // Colours, codes and the two excitation values are taken over only when the file's count equals
  // the present table size. With another count, the colour variables and the codes keep what they
  // had before the reading.
  if (g.colour_count == grf::kColourEntries) {
    for (auto& c : g.param_colours)
      if (!within(c, 1, 52)) c = 8;
    std::int32_t a = cut(r.code_a), b = cut(r.code_b);
    if (static_cast<std::uint32_t>(b) > 11u) b = 0;
    if (static_cast<std::uint32_t>(a) > 4u) a = 1;
    s.store.param_words->code_a = a;
    s.store.param_words->code_b = b;
    if (!within(s.model.excitation->t1, -1e10f, 1e10f)) s.model.excitation->t1 = 0.0f;
    if (!within(s.model.excitation->t2, -1e10f, 1e10f)) s.model.excitation->t2 = 0.0f;
    // The opposite of `fill_param_colours`. It comes after the entries were checked, so that no
    // colour outside 1 to 52 gets into the variables.
    for (int k = 1; k <= grf::kColourEntries; ++k)
      grf::colour_var(k) = g.param_colours[static_cast<std::size_t>(k - 1)];
  }
  // Outside the block above on purpose of range: the background is checked whatever the colour
  // count was, and its limit is 16, not 52.
  if (!within(g.background_colour, 1, 16)) g.background_colour = 9;

  MachineParam& m = *s.base.machine;
  calc::SolverControl& sc = *s.calc.solver;
  // An invalid count becomes 0, a value outside the accepted range, and not a plausible number of
  // poles. The pole count below is treated alike.
  if (!within(m.num_pol_pair, 1, 2000)) m.num_pol_pair = 0;
  if (!within(m.npols_gen, 1, 2000)) m.npols_gen = 0;
  if (!within(sc.field_menu_a, 0.01f, 2000.0f)) sc.field_menu_a = 10.0f;
  if (!within(sc.field_menu_b, 0.0001f, 2000.0f)) sc.field_menu_b = 1.0f;
  if (!within(m.arm_length, 0.01f, 100000.0f)) m.arm_length = 1.0f;
  // Written as a negated comparison so that not-a-number also gives the default; `m.speed <
  // 0.001f` would be false for it and let it through.
  if (!(m.speed >= 0.001f)) m.speed = 1.0f;
  if (m.speed > 30000.0f && s.base.control->coord_system == kCoordCartesian) m.speed = 1.0f;
  sc.ac_solution_word = 1.0f;
  // The default lies below the lower limit, so a stored 1.0 fails the test and is set to 1.0
  // again, while 1.5 also becomes 1.0.
  if (!within(m.num_par_wdgs, 2.0f, 2000.0f)) m.num_par_wdgs = 1.0f;
  if (!within(s.base.motor_sim->sim_word, 0.0f, 120.0f)) s.base.motor_sim->sim_word = 0.0f;
  if (!within(s.base.motor_sim->first_word, -30.0f, 45.0f)) s.base.motor_sim->first_word = 0.0f;
  // Zero is excluded here, which `within` with its closed limits could not express. The negation
  // again catches not-a-number.
  if (!(m.induction_value > 0.0f && m.induction_value <= 10000.0f)) m.induction_value = 230.0f;
  if (static_cast<std::uint32_t>(m.calc_mode) > 3u) m.calc_mode = 0;
  if (!within(s.model.templates->dispatcher_word, 1, 400)) s.model.templates->dispatcher_word = 1;
  if (static_cast<std::uint32_t>(s.store.param_words->calc_word) > 10000u) s.store.param_words->calc_word = 0;
  if (!within(sc.watch_element, 1, 70000)) {
    // The element and its flag are cleared together, so that watching is not left switched on
    // without a valid element.
    sc.watch_element = 0;
    sc.watch_flag = 0;
  }
  // A time-harmonic field held keeps the frequency it was solved at.
  if (!time_harmonic_field(*s.base.control)) take_loss_frequency();
}

}  // namespace

void take_loss_frequency() {
  ProgramState& s = state();
  // Turns the frequency into an angular one: 50 gives about 314.16. `apply_checks` calls this
  // after record 4 has been read, so the value comes from the file just loaded.
  s.base.control->field_freq = kTwoPi * s.model.fe_loss->basfreq[3];
}

bool save_par() {
  // Returns false only when the new file could not be opened, completed or put in place; the
  // message then says why. The steps before `gather` have an order: the colour table and the
  // layout number must be up to date when the values are copied.
  ProgramState& s = state();
  fill_param_colours();
  const int unit = s.io.file_units->param_unit;
  // Without a parameter unit there is nothing to write, and this counts as success. The colour
  // table has been refreshed by then all the same.
  if (unit == 0) return true;
  s.io.model_file->data_layout_no = io::kParamLayoutNo;
  const Values v = gather();
  // One flag chooses both the writer and the form in which the unit is opened, so the two can't
  // disagree. Reading goes by `model_input_form` instead.
  const bool binary = s.io.file_dir_table->model_file_form == io::kFileFormBinary;
  auto write = [&](int u) {
    if (binary)
      write_binary(u, v);
    else
      write_text(u, v);
  };
  io::UnitTable& units = *s.io.units;
  const std::string name = units.name_of(unit);
  // A unit without a name offers no path to build a replacement from, so its records are
  // overwritten from the start, with no failure reported.
  if (name.empty()) {
    io::file_rewind(unit);
    write(unit);
    return true;
  }
  // The records go into a new file beside the parameter file, which replaces it once it is
  // complete on disk: a run that ends at any moment leaves a whole parameter file.
  io::FileReplacement file(name, ".saving");
  const io::FileForm form = binary ? io::FileForm::Unformatted : io::FileForm::Formatted;
  io::OpenSpec spec;
  spec.file = file.written();
  spec.status = io::FileStatus::Replace;
  spec.form = form;
  // The calls that write records return nothing that is looked at here. With this setting, a
  // failed write is to show up in the status of the close below.
  spec.reports_write_failure = true;
  std::string failure;
  if (units.open(unit, spec) != io::kIostatOk) {
    failure = units.message();
  } else {
    if (!file.in_place()) note_saving_file(file.written());
    write(unit);
    // The unit is closed before the commit, so the new file takes the old one's place only after
    // its last data went out without an error.
    if (units.close(unit) != io::kIostatOk) failure = units.message();
    else failure = file.commit();
  }
  // Reached after a failed open, close or commit alike. The note about the file being written is
  // cleared next, whether the save succeeded or not.
  if (!failure.empty()) file.abandon();
  note_saving_file({});
  // The unit is connected again to the parameter file, as it was.
  spec.file = name;
  // `Old` connects to the existing file and keeps its content, whereas `Replace`, still set from
  // above, would discard the file just saved. This also runs after a failure, so that the unit is
  // usable again in both cases.
  spec.status = io::FileStatus::Old;
  spec.reports_write_failure = false;
  units.open(unit, spec);
  if (failure.empty()) return true;
  s.io.model_file->message = "Parameter file not saved: " + failure;
  write_mess(s.io.model_file->message);
  return false;
}

// Restores the parameters in three stages: defaults first, then the records over them, then the
// checks. The defaults must come first, because a file may end early and leave some of them
// standing.
void rest_par() {
  ProgramState& s = state();
  const int unit = s.io.file_units->param_unit;
  io::file_rewind(unit);
  s.base.control->coord_system = kCoordPolar;
  s.grf.view->draw_param.shrink = 1.0f;
  s.grf.view->max_dist = 0.012f;
  s.base.machine->speed = 3000.0f;
  s.calc.solver->ac_solution_word = 1.0f;
  s.io.model_file->data_layout_no = io::kParamLayoutNo;
  // Entries and codes that the file does not reach keep their current values.
  fill_param_colours();
  Reading r{};
  r.code_a = static_cast<float>(s.store.param_words->code_a);
  r.code_b = static_cast<float>(s.store.param_words->code_b);
  r.pole_pairs = 2;
  r.poles = 2;

  if (s.io.file_dir_table->model_input_form == io::kFileFormBinary) {
    // When the reader returns false, the checks are left out, and with them the transfer of
    // colours and codes. Records applied before the failure keep their values.
    if (read_binary(unit, r)) apply_checks(r);
  } else if (read_text(unit, r)) {
    // The layout step puts pole counts and menu parameters in their places, and the checks then
    // limit them; in the reverse order they would stay unchecked.
    apply_text_layout(r);
    apply_checks(r);
  }
}

}  // namespace quelm::store
