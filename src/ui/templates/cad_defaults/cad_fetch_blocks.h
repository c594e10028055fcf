// The blocks of the parameter fetch (`get_cad_param`): for each macro name, as data, the
// heading word, the stored value that decides between the stored and the default set, the kind
// and the values of the default set, and the few steps of its own a block takes. One table per
// family of macros: the rotor templates, the stator and hole templates, the magnet templates
// and curve macros, the field-calculation and winding macros, and the machine-simulation,
// design and data-sheet macros.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/templates/param_texts.h"
#include "model/templates/template_args.h"
#include "model/templates/template_fields.h"
#include "ui/templates/cad_param_fetch.h"

namespace quelm::ui::cad_defaults {

// What a block sees of one fetch: the macro's place and name, the outputs and the cell's
// stored planes. Indices of the accessors count from 1, as the parameter lines do.
struct FetchCall {
  int group = 0;
  int entry = 0;
  std::size_t cell = 0;
  std::string_view name;  // the macro's name without trailing blanks
  model::TplPar& par;
  model::TplGpar& gpar;
  model::TplIpar& ipar;
  CadLabels& labels;
  int labels_len = 0;
  std::string& title;
  int title_len = 0;

  float value(int k) const;
  float gvalue(int k) const;
  std::int32_t ivalue(int k) const;
  float& p(int k) { return par.at(static_cast<std::size_t>(k - 1)); }
  float& g(int k) { return gpar.at(static_cast<std::size_t>(k - 1)); }
  std::int32_t& i(int k) { return ipar.at(static_cast<std::size_t>(k - 1)); }
  bool is(std::string_view macro) const { return name == macro; }

  // The heading word, cut or blank-padded to the title length (nothing for length 0).
  void set_title(std::string_view word);
  // The stored planes: all of par, gpar and ipar; par alone.
  void copy_stored();
  void copy_par();
  // par, gpar and ipar all 0.
  void clear();
  // The three labels blank-padded to their length (nothing for length 0).
  void blank_labels();
};

// Kinds of default set: a cleared set zeroes par, gpar and ipar before its values; a partial
// set writes its values alone (the outputs it does not name keep the caller's values); with
// none nothing is written.
enum class SetKind { Cleared, Partial, None };

// What the stored branch copies: everything, par alone, par with gpar(1..3) and ipar(1..3),
// or nothing (the block's step takes what it needs).
enum class Copy { All, Par, ParCounts, Nothing };

inline constexpr std::int32_t kNotWritten = INT32_MIN;

struct IndexValue {
  int index = 0;  // from 1
  float value = 0.0f;
};

using Decide = bool (*)(const FetchCall&);  // true: the stored values
using Derive = void (*)(FetchCall&);        // values of the default set taken from the model
using Step = void (*)(FetchCall&, bool stored);

struct FetchBlock {
  // A template's block names the template by its own name (its record's first), or a name of
  // the record whose dialog has a set of its own (`DialogSet::Own`) by that name; under its own
  // name it serves every further name of the record that takes the template's set.
  const char* template_name = nullptr;
  std::array<const char*, 4> names{};  // any other macro's names; unused places nullptr
  // The heading word; nullptr: the template's name for a template's block, none for another.
  const char* title = nullptr;
  // The plane k whose value decides: above 0 the stored values, else (0, negative, not a
  // number) the default set; 0 when the block has no test and always writes its set.
  int test = 0;
  Decide decide = nullptr;  // a decision of the block's own, in place of the test
  Copy copy = Copy::All;
  SetKind kind = SetKind::Cleared;
  // A template's block starts its set from its record's fields (not a name's own set): each
  // field with a starting value writes it to its place of par, gpar or ipar, before the set's
  // further values below.
  std::span<const float> par{};           // par(1..n) of the default set
  std::span<const IndexValue> par_at{};   // further single values of par
  std::array<std::int32_t, 2> counts{kNotWritten, kNotWritten};  // ipar(1..2)
  std::span<const IndexValue> gpar_at{};
  int remanence_at = 0;  // the par position that takes the model's magnet remanence
  Derive derive = nullptr;  // after the set's values, on the default branch
  Step then = nullptr;      // after either branch

  bool matches(std::string_view macro) const;
  // The fields whose starting values the default set writes: its template's, for a block of
  // the template's own set; none for any other.
  std::span<const model::TemplateField> fields() const;
};

// The default branch of a block: its kind, values, counts, remanence and derived values.
void write_default_set(const FetchBlock& block, FetchCall& call);
// One block: title, decision, stored copy or default set, its further step.
void run_block(const FetchBlock& block, FetchCall& call);

// The tables, each in the order its blocks are run.
std::span<const FetchBlock> rotor_blocks();
std::span<const FetchBlock> stator_blocks();
std::span<const FetchBlock> magnet_blocks();
std::span<const FetchBlock> calc_blocks();
std::span<const FetchBlock> machine_blocks();

// par(1) and par(2) of the end-winding leakage macros: with an air-gap radius (`fc_radius`)
// the coil sides are found there (`calc_coil_centres`) and par(1) is the number of segments
// tot_num_slot x num_wdg_layers / num_coil_sides in integers (1 when no coil side was found),
// par(2) the poles in the model; without a radius 1 and 2. True when the radius was there.
bool leakage_segments(FetchCall& call);

// The end-winding inductance per phase of the windings (H); 0 when there are none to take it
// from (`calc_end_wind_leak` failing shows its own message).
float end_winding_inductance();

// A step that writes the macro's own name as the heading word.
void own_name_title(FetchCall& call, bool stored);

inline float real(int n) { return static_cast<float>(n); }
inline float mm(float metres) { return 1000.0f * metres; }

// The gpar(3) writes shared by many sets.
inline constexpr IndexValue kAngleZero[] = {{3, 0.0f}};

}  // namespace quelm::ui::cad_defaults
