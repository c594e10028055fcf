// The record walk of the model file and the work buffers: one description of every record,
// in file order, that the writers and the readers of both forms run.
//
// A walk calls `Walker::record` once per record with the record's format literal of the
// ASCII form and a body that names the record's fields in order (`Fields`). The writer takes
// the values from the state, the reader puts them there; the same body serves both, so the
// two cannot drift apart. Counts that bound later records are checked with `Walker::bound`
// right after the record that carries them: the reader refuses the file, the writer refuses to
// write a count that the tables cannot hold.
//
// A walk works on a `ModelImage`, the set of records it reads or writes: the state of the run
// for the writers, copies of it for the readers (see model_file_image.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/fixed_text.h"
#include "base/zeroed_column.h"
#include "store/modelfile/model_file_image.h"

namespace quelm::store::mf {

enum class Form { Binary, Ascii };

// The fields of one record.
class Fields {
 public:
  virtual ~Fields() = default;
  virtual void i16(std::int16_t& v) = 0;
  virtual void i32(std::int32_t& v) = 0;
  // A 32-bit key that the older binary layouts store in 16 bits (`narrow`).
  virtual void key(std::int32_t& v, bool narrow) = 0;
  virtual void f32(float& v) = 0;
  virtual void l32(bool& v) = 0;
  // An in-use flag: a 4-byte logical in the binary form, an integer in the ASCII form.
  virtual void flag(std::int32_t& v) = 0;
  // A blank-padded text of n characters.
  virtual void text(char* chars, std::size_t n) = 0;
  // A text of n characters in the file, kept without its trailing blanks in memory.
  virtual void text(std::string& s, std::size_t n) = 0;

  virtual void i16s(std::span<std::int16_t> v) {
    for (auto& x : v) i16(x);
  }
  virtual void i32s(std::span<std::int32_t> v) {
    for (auto& x : v) i32(x);
  }
  virtual void f32s(std::span<float> v) {
    for (auto& x : v) f32(x);
  }

  template <std::size_t N>
  void text(FixedText<N>& t) {
    text(t.chars().data(), N);
  }
  template <std::size_t N>
  void text(std::array<char, N>& t) {
    text(t.data(), N);
  }
};

using Body = std::function<void(Fields&)>;

// A count as a number of entries (0 for a negative count).
inline std::size_t count(std::int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
// The first n entries of an array (at most all of them).
template <class T, std::size_t N>
std::span<T> first(std::array<T, N>& a, std::int32_t n) {
  return std::span<T>(a).first(std::min(count(n), N));
}
template <class T>
std::span<T> first(ZeroedColumn<T>& a, std::int32_t n) {
  return std::span<T>(a).first(std::min(count(n), a.size()));
}

// A reader met the end of the file before a record where the file may end (`Walker::may_end`):
// the records read so far stand, the others keep the values they held.
struct FileEnded {};

// Why a walk stops: the reader refuses the file, the writer refuses the state.
struct Abort {
  enum Kind { Refused, TooLarge, WriteFailed };
  Kind kind;
  std::string message;
};

class StartedRead;

class Walker {
 public:
  virtual ~Walker() = default;
  virtual Form form() const = 0;
  virtual bool reading() const = 0;
  // One record: its ASCII format literal and its fields.
  virtual void record(std::string_view ascii_format, const Body& body) = 0;
  // A record of the binary form only. A reader of the ASCII form, which does not carry it,
  // gives it the values of a program started anew that reads the same file (`started_read`):
  // otherwise it would keep those of the model held before.
  void binary(const Body& body);
  // Whether the walk comes to the records of the binary form only: a walk of that form, and a
  // reader of the ASCII form that gives them their start values.
  bool walks_binary_records() const {
    return binary_form() || (reading() && started_read != nullptr);
  }
  // A record whose values the reader of a file hands to `check` once they are in place, before
  // it refuses a real that is not a finite number (`checks_values`); `check` refuses with
  // `stop`. The writers and the readers of the work buffers do not call it.
  void checked_record(std::string_view ascii_format, const Body& body,
                      const std::function<void()>& check) {
    after_read_ = checks_values ? &check : nullptr;
    try {
      record(ascii_format, body);
    } catch (...) {
      after_read_ = nullptr;
      throw;
    }
    after_read_ = nullptr;
  }
  // Stops the walk unless lo <= n <= hi (`what` names the count in the message).
  void bound(std::int64_t n, std::int64_t lo, std::int64_t hi, std::string_view what);
  // Stops the walk with a message.
  [[noreturn]] void stop(Abort::Kind kind, std::string message);
  // The record being walked as a refusal names it: "record 4", in the ASCII form with its
  // first line ("record 4 (line 12)").
  virtual std::string record_name() const { return "record " + std::to_string(records); }

  bool binary_form() const { return form() == Form::Binary; }
  bool ascii_form() const { return form() == Form::Ascii; }

  // What the reader knows of the file's layout: its layout number, and for ASCII files of
  // the oldest layouts whether the node chains carry the earlier fourth word.
  std::int32_t layout = 0;
  bool old_ascii_chains = false;
  // Records walked so far (the number of the record being walked while a body runs).
  int records = 0;
  // Set where a file of the older layout or of an earlier release ends (`end_point`): the file
  // may end before the next record, and a reader then stops with `FileEnded`. It holds for
  // that record alone; the end of the file before any other record, or inside a record, is a
  // damaged file, which the reader refuses.
  bool may_end = false;
  // Where the file may end before the next record (`where` names the place for the messages).
  void end_point(std::string_view where) {
    may_end = true;
    end_place.assign(where);
  }
  // The last place where a file may end that the walk passed (empty before the first).
  std::string end_place;
  // Set by a reader that has read the FE control data (the parameter-table records, which the
  // binary form alone carries and the older layout lacks).
  bool fe_control_read = false;
  // The file a reader reads, as its messages name it ("the file" when not given).
  std::string file_name;
  std::string file_label() const { return file_name.empty() ? "the file" : file_name; }
  // Set for the reader of a model file: every real read must be a finite number and every
  // point and node lie within the model's extent; for its writer: every real written must be
  // a finite number. The work buffers, which this run wrote a moment before, are taken as
  // they were written (a result that is not a number among them).
  bool checks_values = false;
  // For a reader of the ASCII form: the values of every record as a program started anew reads
  // the file, kept by the reader of the file or given to the model read (null: the records of
  // the binary form only are passed over).
  StartedRead* started_read = nullptr;

 protected:
  // The check of `checked_record` for the record being read (null: none).
  const std::function<void()>* after_read_ = nullptr;
  // What a reader does once a record's values are in place: the record's own check, then the
  // refusal of the first real that is not a finite number (`real`, counted from 1 within the
  // record; 0 when every real is finite).
  void check_read(std::size_t real, float value);
  // What a writer of a model file does once a record's values are laid out: the refusal of
  // the first real that is not a finite number (`real` as in check_read), which the reader
  // would refuse.
  void check_written(std::size_t real, float value);
};

// The values of every record, as a program started anew holds them once it has read a file of
// the ASCII form: the values the reader of the file put in place, and for the records of the
// binary form only, which the file does not carry, the start values. The reader of that form
// reads the file once, over the records of a program started anew, and keeps, record by
// record, the values each holds once read (`Take`); the reader of the model then gives each
// record, in the same order, the values kept (`Give`) instead of reading the file a second
// time. A record read from the file takes values that the file's lines alone decide (every
// field of a record read is set), and its lines are the same for both walks as long as they
// come to the same records with the same sizes; so the model gets what a second read of the
// file would give it. A count that the binary form alone carries takes its start value before
// a later record is sized by it.
class StartedRead {
 public:
  enum class Mode { Take, Give };
  StartedRead() = default;
  Mode mode() const { return mode_; }
  // Turns from keeping the values to giving them, from the first record kept.
  void give() {
    mode_ = Mode::Give;
    next_ = 0;
  }
  // Keeps the values of the record (`binary_only`: one of the binary form only), or gives it
  // the next values kept (a record past those kept, one of the other kind, or one whose fields
  // ask for more or fewer values than were kept, keeps what the values kept cover).
  void pass(const Body& body, bool binary_only);
  // Whether every record kept has been given.
  bool all_given() const { return next_ >= records_.size(); }
  // After the reader of the model: throws when it did not come to the records kept, each of
  // its kind and with the values kept (the walks went different ways, and the values given
  // are not those of the records).
  void check_all_given() const;

 private:
  struct Kept {
    bool binary_only = false;
    std::vector<std::byte> values;
  };
  Mode mode_ = Mode::Take;
  bool missed_ = false;
  std::vector<Kept> records_;
  std::size_t next_ = 0;
};

inline void Walker::binary(const Body& body) {
  if (form() == Form::Binary)
    record({}, body);
  else if (reading() && started_read != nullptr)
    started_read->pass(body, true);
}

// For a reader: the entries of a table from the n-th on (every entry for n <= 0), which the
// file does not carry behind its count, as a program started anew holds them (`T{}`): the
// rows behind the count are not left as the model held before had them, whether the count is
// the file's or (in the ASCII form, for the counts of the binary form only) its start value.
// A writer leaves the table as it is.
template <class T, std::size_t N>
void clear_behind(const Walker& w, std::array<T, N>& a, std::int32_t n) {
  if (w.reading())
    std::fill(a.begin() + static_cast<std::ptrdiff_t>(std::min(count(n), N)), a.end(), T{});
}
template <class T>
void clear_behind(const Walker& w, ZeroedColumn<T>& a, std::int32_t n) {
  if (!w.reading()) return;
  const std::size_t from = std::min(count(n), a.size());
  // Zeros written only where the column holds anything else (its untouched pages stay so).
  clear_bytes(a.data() + from, (a.size() - from) * sizeof(T));
}

// A record of the binary form holding these 32-bit reals.
inline void reals(Walker& w, std::initializer_list<float*> values) {
  w.binary([&](Fields& f) {
    for (float* v : values) f.f32(*v);
  });
}

// The mechanical and thermal values of superelements 1..hwm, seven each, in one record of the
// model file and of the temporary work buffer.
void superelement_mech_values(Fields& f, model::SeTable& se);
// The expansion coefficient and the temperature of superelements 1..hwm, in one record.
void superelement_expansion_values(Fields& f, model::SeTable& se);
// The mechanical node lists: their total, the 64 counts, the 64 lists whole (80000 entries
// each, whatever the count; a list never written reads as zeros), the 64 values.
void mech_node_list_records(Walker& w, model::MechNodeLists& nodes);
// The mechanical superelement lists: the count, the three arrays of 64, the 64 lists whole.
void mech_se_list_records(Walker& w, model::MechSeLists& lists);

// How the winding record stores the number of turns: the model file keeps it rounded to 16
// bits with the real value in the winding's eighth field; the temporary work buffer keeps
// the real value in the turns field.
enum class TurnsStyle { ModelFile, WorkBuffer };

// The header record (`wrkbuf_header`) and the 34 database records (`wrkbuf_tables`).
// `more` adds fields at the end of the header record (the time-stepping buffer's group words).
void walk_header(Walker& w, ModelImage& m, const std::function<void(Fields&)>& more = {});
void walk_tables(Walker& w, ModelImage& m, TurnsStyle turns);
// The fields of winding slot i up to its second further value: the turns rounded to 16 bits
// (`rounded`) or, without it, as the real value.
void winding_slot_fields(Fields& f, model::WbTable& wb, std::size_t i, std::int16_t* rounded);
// The database records after the winding record: the winding-to-subregion cells, the spare
// tables, the curve records and the free-key stacks (in the order of the form).
void walk_tables_after_windings(Walker& w, ModelImage& m);
// The first twelve database records, the geometry and the mesh: points, lines, nodes and their
// element cells, node chains, elements and their node cells, superelements and their chain and
// element cells, subregions and their superelement cells (the mechanical work buffer holds
// these alone).
void walk_mesh_tables(Walker& w, ModelImage& m);
// The calculation-state records, first group; the parameter-table and template-parameter
// records; the second group; the closing records with the release number.
void walk_calc_first(Walker& w, ModelImage& m);
void walk_parameter_tables(Walker& w, ModelImage& m);
void walk_calc_second(Walker& w, ModelImage& m);
void walk_closing(Walker& w, ModelImage& m);
// The stored torque curve after the release number (binary form): its two counts, then its
// values when there are any.
void walk_torque_curve(Walker& w, ModelImage& m);
// The run's list of sources after the torque curve (binary form), a record only while the run
// holds a list: the number of entries, the number evaluated per position, and per entry its
// kind, its key (the sign gives where a winding's current goes), its amplitude and its phase
// angle. A file without it (a model saved without a list, a file of an earlier release) leaves
// the list the program holds, and keeps the bytes it had before the list was kept.
void walk_run_list(Walker& w, ModelImage& m);
// The whole model file in the current layout.
void walk_model_file(Walker& w, ModelImage& m);

// The thinning of the multi-position loss positions: n positions keep c + 1 position values
// 1, 1 + s, 1 + 2s, ...
struct LossThinning {
  int step = 1;    // s
  int stored = 0;  // c
};
LossThinning loss_thinning(int positions);

// The per-element loss columns, shared by the record groups that carry a layer of them.
// Number of stored positions c: the count the reader has read, the thinned count of a writer.
int stored_loss_positions(const Walker& w, const ModelImage& m);
// A reader's element loss arrays for c stored positions (NUMEL, c + 1, 1, 3).
void allocate_read_loss_arrays(Walker& w, ModelImage& m, int stored);
// Columns 1..c+1 of one layer: the two flux-density arrays position by position, or the
// vector potential.
void loss_columns(Walker& w, ModelImage& m, int layer, bool potentials);
// Columns 1..c+1 of the two magnet arrays (layer 1), NUMEL values each.
void magnet_loss_columns(Walker& w, ModelImage& m);

}  // namespace quelm::store::mf
