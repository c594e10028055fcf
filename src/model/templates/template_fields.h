// The named parameter fields of a template: the script variables its reader takes, in the
// order read, each with where it goes in the argument record (par, gpar or ipar, counted from 1
// as the parameter lines count), its unit, the value the template's dialog starts from and the
// dialog's line that labels it.
// A template's record holds its fields (template_records.h); the script reader reads them, the
// dialog's default set writes their starting values, and the bounds name them
// (`tpl_field`, template_bounds.h), so that a field is described once.
#pragma once

#include <limits>
#include <span>
#include <string_view>

namespace quelm::model {

// What the script gives: a real, an integer (read as a real and truncated), or a text (a
// curve-file name).
enum class FieldKind { Real, Integer, Text };

// Where a value read goes besides its cell of the template parameter record: nowhere else,
// par(k), gpar(k), ipar(k), the name buffer of the first or the second curve file.
enum class FieldPlace { None, Par, Gpar, Ipar, Curve1, Curve2 };

enum class TplUnit { mm, count, degree, none };

// No starting value: the dialog's default set leaves the place to the set's other values.
inline constexpr float kNoStart = std::numeric_limits<float>::quiet_NaN();

struct TemplateField {
  std::string_view name;  // "m.yoke_diam"
  FieldKind kind = FieldKind::Real;
  FieldPlace place = FieldPlace::None;
  int index = 0;           // 1..30 (par), 1..10 (gpar, ipar)
  bool soft = false;       // an undefined variable leaves the value put in place before
  float preset = 0.0f;     // that value (a soft text read is preset to "dummy")
  bool local = false;      // the value lives only in the reader: no cell is written
  // A cell under another name (STATOR_5 reads m.num_poles into the cell of m.tot_num_sl).
  std::string_view cell = {};
  // A second name of a required variable, taken when the script lacks the first: the name the
  // macro's parameter lines give it (and the script export writes) where the reader's differs.
  std::string_view alias = {};
  TplUnit unit = TplUnit::none;
  // The value the template's dialog starts from (kNoStart: none).
  float start = kNoStart;
  // Its line in the template's dialog: the label of par(index) as the dialog prints it, ending in
  // the script variable (null: no line of the dialog is the field's). The parameter text
  // catalogue takes a template's lines from its fields (param_text_catalogue.h).
  const char* line = nullptr;
  // The ipar(k) the reader rounds a real it read into, where the template counts it (0: none):
  // the pole counts of the magnet readers, read as reals into gpar or only into their cells.
  // The bounds look at the count there.
  int counted = 0;
  // The unit of the field where its routine reads it otherwise, by the value of another field
  // (none: always `unit`): ROTOR_5's m.slot_b_ang is a slot width in mm, a tooth angle in
  // degrees for a radial slot. Its bounds for that reading are told in this unit.
  TplUnit read_also_as = TplUnit::none;

  constexpr bool has_start() const { return start == start; }  // not a NaN
};

// The field of the list by its script name; null when the list has none.
constexpr const TemplateField* find_field(std::span<const TemplateField> fields,
                                          std::string_view name) {
  for (const TemplateField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace quelm::model

// The count fields shared by the templates' lists (expanded inside a list of TemplateField).
// The slot counts and the reference angle of most stators and rotors: slots on the circle,
// slots built and the angle the first slot starts at.
#define QUELM_SLOT_COUNT_FIELDS(total_start, generated_start, angle_start)                      \
  {"m.tot_num_sl", ::quelm::model::FieldKind::Integer, ::quelm::model::FieldPlace::Ipar, 1,     \
   false, 0, false, {}, {}, ::quelm::model::TplUnit::count, total_start},                       \
      {"m.num_sl_gen", ::quelm::model::FieldKind::Integer, ::quelm::model::FieldPlace::Ipar, 2, \
       false, 0, false, {}, {}, ::quelm::model::TplUnit::count, generated_start},               \
      {"m.zeroangl", ::quelm::model::FieldKind::Real, ::quelm::model::FieldPlace::Gpar, 3,      \
       false, 0, false, {}, {}, ::quelm::model::TplUnit::degree, angle_start}

// The counts of a template whose parameter lines (and so the script export) name them the pole
// counts: m.num_poles and m.npols_gen, else m.tot_num_sl and m.num_sl_gen, into the INTEGER cells
// of the slot counts.
#define QUELM_POLE_COUNT_FIELDS(total_start, generated_start, angle_start)                      \
  {"m.num_poles", ::quelm::model::FieldKind::Integer, ::quelm::model::FieldPlace::Ipar, 1,      \
   false, 0, false, "m.tot_num_sl", "m.tot_num_sl", ::quelm::model::TplUnit::count,             \
   total_start},                                                                                \
      {"m.npols_gen", ::quelm::model::FieldKind::Integer, ::quelm::model::FieldPlace::Ipar, 2,  \
       false, 0, false, "m.num_sl_gen", "m.num_sl_gen", ::quelm::model::TplUnit::count,         \
       generated_start},                                                                        \
      {"m.zeroangl", ::quelm::model::FieldKind::Real, ::quelm::model::FieldPlace::Gpar, 3,      \
       false, 0, false, {}, {}, ::quelm::model::TplUnit::degree, angle_start}

// The pole counts read as reals into gpar(1..2) and rounded into ipar(1..2) by the reader, where
// the template counts them, and the angle the first pole starts at.
#define QUELM_REAL_POLE_FIELDS(angle_start)                                                     \
  {"m.num_poles", ::quelm::model::FieldKind::Real, ::quelm::model::FieldPlace::Gpar, 1, false,  \
   0, false, {}, {}, ::quelm::model::TplUnit::count, ::quelm::model::kNoStart, nullptr, 1},     \
      {"m.npols_gen", ::quelm::model::FieldKind::Real, ::quelm::model::FieldPlace::Gpar, 2,     \
       false, 0, false, {}, {}, ::quelm::model::TplUnit::count, ::quelm::model::kNoStart,       \
       nullptr, 2},                                                                             \
      {"m.zeroangl", ::quelm::model::FieldKind::Real, ::quelm::model::FieldPlace::Gpar, 3,      \
       false, 0, false, {}, {}, ::quelm::model::TplUnit::degree, angle_start}

// The iron's magnetisation-curve file.
#define QUELM_IRON_CURVE_FIELD \
  {"m.mcvkey_yoke", ::quelm::model::FieldKind::Text, ::quelm::model::FieldPlace::Curve1}
