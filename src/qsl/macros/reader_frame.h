// The frame of the template readers of `pre_models`: a reader reads its macro's variables from
// the script table m into the template parameter record, checks them, fills the argument
// record, looks up the magnetisation-curve files the script names, records the macro in its
// history slot and the macro tables, and runs the template routine.
//
// A reader is a table (`TemplateReader`): the variables in the order read, each with its kind
// (REAL, INTEGER, text), whether it is required or soft (with the value put in place before a
// soft read), and where it goes (its cell of `tpl_param_rec` and a place of par, gpar or ipar);
// then the macro's place, its history slot and name, how many value planes it records, its
// curve lookup, its checks, the template routine and the hooks of the few readers that do more.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/templates/template_args.h"
#include "model/templates/template_fields.h"

namespace quelm::qsl {

// Length of the curve-file name buffers.
inline constexpr std::size_t kCurveNameLength = 1023;

// Sets `batch_mode` to 1 for the life of a macro call and restores it on every way out.
class BatchModeScope {
 public:
  BatchModeScope();
  ~BatchModeScope();
  BatchModeScope(const BatchModeScope&) = delete;
  BatchModeScope& operator=(const BatchModeScope&) = delete;

 private:
  int saved_;
};

// The argument frame that `lua_pre_models` hands to a reader.
struct ReaderCall {
  model::TplPar& par;
  model::TplGpar& gpar;
  model::TplIpar& ipar;
  int& group;
  int& entry;
  int& status;
  std::string& message;
  int message_len;

  // The message := text, blank-padded or cut to the message length (nothing when it is 0).
  void say(std::string_view text) const;
  // Status 1 and the message.
  void fail(std::string_view text) const;
};

// A variable a reader reads: a template's parameter field (template_fields.h).
using ReadKind = model::FieldKind;
using Place = model::FieldPlace;
using VarRead = model::TemplateField;

// What a reader read, by its place in the read list.
struct ReadValues {
  static constexpr std::size_t kMax = 40;
  std::array<float, kMax> value{};
  std::array<bool, kMax> found{};
  std::string curve_1, curve_2;  // the curve-file name buffers (1023 characters)
  std::span<const VarRead> reads;
  // The value of the variable read under this name (0 when the list has none).
  float of(std::string_view name) const;
  bool has(std::string_view name) const;
};

// The curve files of a reader: none; the first buffer (the iron: `mcv_key_1` and `mcv_key_2`);
// the first and a second one (the slot wedge: `mcv_key_wedge`); the first into `mcv_key_1`
// alone (`mcv_key_2` stays as the key clearing left it); or the first into `mcv_key_1` and,
// only when that name is not "dummy", the second (a conducting shaft) into `mcv_key_shaft`,
// neither looked up when the first is "dummy" (both keys 0 unless their file is found).
// Every lookup leaves the iron key in the control words as well, for the templates that take
// their iron curve from there: a "dummy" or missing file is linear iron (key 0).
enum class CurveLookup { None, Iron, IronAndWedge, IronOnly, IronThenShaft };

// The refusal of a check: its message (empty when the values pass) and the script variables
// it is about. The bound of the template's record that the refusal tells after its message is
// one of these variables' (none told when the record's first broken bound is another's); a
// refusal that names none tells the first broken bound, whichever variable it is of.
struct ReaderRefusal {
  constexpr ReaderRefusal() = default;
  // Implicit, so that a check returns a plain message as it stands.
  constexpr ReaderRefusal(const char* message) : text(message) {}
  constexpr ReaderRefusal(std::string_view message) : text(message) {}
  constexpr ReaderRefusal(std::string_view message, std::string_view field_1,
                          std::string_view field_2 = {})
      : text(message), fields{field_1, field_2} {}
  constexpr bool empty() const { return text.empty(); }

  std::string_view text;
  std::array<std::string_view, 2> fields{};
};
// A check: the refusal, or an empty one when the values pass.
using ReaderCheck = ReaderRefusal (*)(const ReadValues& v);
// A step of a reader beyond the frame.
using ReaderHook = void (*)(const ReadValues& v, ReaderCall& call);

struct TemplateReader {
  // The template read, by its record's name: the record gives the history name, the place in
  // the name table (its first), the variables (its fields) and the routine. Empty for a reader
  // that gives them itself (below).
  std::string_view record = {};
  std::string_view history_name = {};  // written into the history slot (15 characters)
  int group = 0, entry = 0;       // the macro's place in the name table
  int slot = 0;                   // history slot (`model_part_idx`)
  bool slot_after_curves = false;  // `model_part_idx` is set only after the curve lookup
  std::span<const VarRead> reads = {};
  int value_planes = 0;           // value planes 1..n recorded by the reader (0: none)
  CurveLookup curves = CurveLookup::None;
  bool save_after_curve = false;  // the temporary model buffer is written after a found curve
  bool clear_keys = true;         // `mcv_key_1` and `mcv_key_2` := 0 after the reads
  ReaderCheck check = nullptr;
  ReaderHook prepare = nullptr;         // after the argument record is filled, before checks
  ReaderHook before_template = nullptr;  // after the record step
  model::TemplateRoutine routine = nullptr;
  ReaderHook after_template = nullptr;
};

// Runs a reader of the table through the frame's steps.
void run_template_reader(const TemplateReader& reader, ReaderCall& call);

// Reads the variables of the list into their cells, the argument record and the curve buffers;
// a required read of a variable that is missing ends the script.
ReadValues read_variables(std::span<const VarRead> reads, ReaderCall& call);

// The curve-file lookup of the frame for a name buffer: "dummy" (blank-padded) looks nothing
// up and leaves `key` 0; a found file: `key` := its curve key, `nonlin_flag` := 1 and `MAXIT`
// := num_nonl_it rounded; a missing file: `key` := 0, the message `missing_text`, also on the
// message line and as a script warning, status 0, and `MAXIT` := 1 unless a curve is attached
// (an empty `missing_text` shows the finder's own text). True when a curve was found.
bool lookup_curve_file(std::string_view buffer, std::int32_t& key, ReaderCall& call,
                       std::string_view missing_text = "mc-file not found");

// The reader's record step in the history slot: name, macro place, value planes 1..n and the
// real and integer planes 1..3.
void record_reader(std::string_view history_name, int slot, int planes, const ReaderCall& call);

// A required REAL read: the value of the variable (a missing one ends the script).
float read_real(std::string_view name);
// A soft REAL read: the value, or `preset` when the variable is undefined (`found`, when given,
// tells which).
float read_real_soft(std::string_view name, float preset, bool* found = nullptr);

// The hook of the readers that take their pole counts as reals: ipar(1), ipar(2) := gpar(1),
// gpar(2) rounded to the nearest integer (halves away from zero).
void pole_counts_from_gpar(const ReadValues& v, ReaderCall& call);

// The check of the readers whose m.airgap sets the spacing of the nodes along the gap: a
// negative air gap is refused (0 lets the template's own spacing stand).
ReaderRefusal airgap_not_negative(const ReadValues& v);

// True when the text, blank-padded, is "dummy".
bool is_dummy(std::string_view name);

}  // namespace quelm::qsl
