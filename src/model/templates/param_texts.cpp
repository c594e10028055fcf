// The lookup of the parameter texts of a macro (`input_text`) and the texts of its counts and
// angles (`int_param_text`).
#include "model/templates/param_texts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_text_catalogue.h"
#include "model/templates/template_records.h"

namespace quelm::model {

namespace {

bool in_table(int group, int entry) {
  return group >= 1 && group <= kCadGroups && entry >= 1 && entry <= kCadEntries;
}

// The 15-character name of the macro at (group, entry), blank for a place outside the table.
std::string_view macro_name_at(int group, int entry) {
  if (!in_table(group, entry)) return {};
  return state().model.cad_params->name(group, entry).text();
}

// Names are equal when equal after the shorter is blank-padded: trailing blanks do not count,
// leading blanks and the case of letters do.
bool same_name(std::string_view a, std::string_view b) { return trimmed(a) == trimmed(b); }

// Copies the text into a line of the caller: its first `length` characters, blank-padded.
void put_line(std::string& line, std::string_view text, int length) {
  line = blank_pad(text, static_cast<std::size_t>(length));
}

std::string line_text(const CatalogueLine& line, bool polar) {
  if (line.kind == CatalogueLineKind::PhaseLimit)
    return io::fmt_string("(A23,I4,A23)", "Number of Phases m  <= ", kMaxWindingPhases,
                          "           m.num_phases");
  return (polar && line.polar_text) ? line.polar_text : line.text;
}

}  // namespace

void input_text(int group, int entry, ParamLines& lines, std::string& title, int& nlines,
                int line_len, int title_len) {
  nlines = 0;
  const std::string_view name = macro_name_at(group, entry);
  if (line_len > 0)
    for (std::string& line : lines) put_line(line, "", line_len);

  if (in_table(group, entry)) {
    // A place without a macro; the macros that carry no parameter texts (their dialogs and
    // routines are there) answer no lines and say nothing untrue about themselves.
    if (trimmed(name).empty()) {
      write_mess("Not yet implemented");
      return;
    }
    if (std::ranges::any_of(names_without_texts(),
                            [&](const char* n) { return same_name(name, n); }))
      return;
  }

  const bool polar = control().coord_system == kCoordPolar;
  for (const CatalogueEntry& e : param_text_catalogue()) {
    int matched = -1;
    for (int i = 0; i < static_cast<int>(e.names.size()); ++i)
      if (e.names[static_cast<std::size_t>(i)] &&
          same_name(name, e.names[static_cast<std::size_t>(i)])) {
        matched = i;
        break;
      }
    if (matched < 0) continue;

    if (line_len > 0) {
      for (int k = e.count + 1; k <= e.filler_last; ++k)
        put_line(lines.at(static_cast<std::size_t>(k - 1)), "--", line_len);
      for (const CatalogueLine& l : e.lines)
        put_line(lines.at(static_cast<std::size_t>(l.number - 1)), line_text(l, polar),
                 line_len);
    }
    nlines = e.count;
    if (title_len > 0) {
      const char* t = e.title;
      if (polar && e.polar_title) t = e.polar_title;
      if (matched == 1 && e.second_name_title) t = e.second_name_title;
      title = blank_pad(t, static_cast<std::size_t>(title_len));
    }
    return;
  }
  write_mess("Mask not found");
}

namespace {

// When a case of the count texts applies, besides its names.
enum class When {
  Any,
  Polar,               // coord_system 2
  CartesianOrRz,       // coord_system 0 or 1
  Cartesian,           // coord_system 0
  Rz,                  // coord_system 1
  PolarMoving,         // coord_system 2 and move action not greater than 1
  PolarStanding,       // coord_system 2 and move action greater than 1 (or not a number)
  CartesianLinear,     // coord_system 0 and move action exactly 1
  CartesianOtherwise,  // coord_system 0 and any other move action
};

using Names = std::span<const char* const>;

struct CountCase {
  Names names;
  Names more_names;  // a second list of names the case also serves
  When when;
  std::array<const char*, 3> texts;
  bool pole_templates = false;  // the case also serves the templates that read pole counts
};

constexpr std::array<const char*, 3> kStatorTexts = {
    "Total number of teeth on 2pi          m.tot_num_sl",
    "Number of teeth be generated          m.num_sl_gen",
    "Reference angle to x-axis [grad]      m.zeroangl"};

// The pole lines name m.num_poles and m.npols_gen: they are the lines of the templates whose
// fields read the pole counts (`reads_pole_counts`), and of these macros, whose readers keep
// their own lists.
const char* const kPoleMacros[] = {"Magnet_ebm1", "cad_muster1", "ROTOR_1PM"};
const char* const kLinearMotor[] = {"Linmot 4"};
const char* const kRzvSheet[] = {"RZV-Daten"};
const char* const kPmSynMot[] = {"pm_syn_mot"};
const char* const kWinding[] = {"Gen_winding"};
const char* const kFastMacros[] = {
    "ld_lq_fast", "ld_lq_f_cur",   "psd_psq_fast", "psd_psq_f_cur",   "cogg_calc",    "cogg_calc_cur",
    "torq_calc",  "torq_calc_cur", "pm_sym_fast",  "pm_sym_fast_lin", "pm_sym_f_cur", "pm_sym_loss"};
const char* const kMultiPosition[] = {"mult_cal_fast", "mult_cal_f_cur"};

// clang-format off
const CountCase kCountCases[] = {
    {kPoleMacros, {}, When::Any,
     {"Total number of poles on 2pi          m.num_poles",
      "Number of poles be generated          m.npols_gen",
      "Reference angle to x-axis [grad]      m.zeroangl"}, true},
    {kLinearMotor, {}, When::Any,
     {"Total number of teeth                 m.tot_num_sl",
      "Number of Magnets                     m.num_mag_gen",
      "Reference angle to x-axis [grad]      m.zeroangl"}},
    {kRzvSheet, {}, When::Any,
     {"Speed 1 [RPM]                        :", "Speed 2 [RPM]                        :",
      "Speed 3 [RPM]                        :"}},
    {kPmSynMot, {}, When::Polar, {"Speed  [1/min]", " ---", " ---"}},
    {kPmSynMot, {}, When::CartesianOrRz, {"Speed  [m/s]", " ---", " ---"}},
    {kWinding, {}, When::Any, {"", "", ""}},
    {kFastMacros, {}, When::Polar,
     {"Move range angle                      m.range_phi",
      "Start angle                           m.phi_start",
      "Speed/Frequency [1/min;HZ]            m.speed"}},
    {kFastMacros, {}, When::Cartesian,
     {"Move range x [mm]                     m.range_x",
      "Move range y [mm]                     m.range_y",
      "Speed: linear  [m/s]                  m.speed_linear"}},
    {kFastMacros, kMultiPosition, When::Rz,
     {"-----                                 m.range_x",
      "Move range z [mm]                     m.range_y",
      "Speed: linear  [m/s]                  m.speed_linear"}},
    {kMultiPosition, {}, When::PolarMoving,
     {"Move range  [Degr;s]                  m.range_phi",
      "Start value [Degr;s]                  m.phi_start",
      "Speed [1/min]                         m.speed"}},
    {kMultiPosition, {}, When::PolarStanding,
     {"Move range  [Degr;s]                  m.range_phi",
      "Start value [Degr;s]                  m.phi_start",
      "Frequency [Hz]                        m.frequency"}},
    {kMultiPosition, {}, When::CartesianLinear,
     {"Move range x/t [mm;s]                 m.range_x",
      "Move range y/t [mm;s]                 m.range_y",
      "Speed linear/Frequency [m/s;HZ]       m.speed_linear"}},
    {kMultiPosition, {}, When::CartesianOtherwise,
     {"Move range x/t [mm;s]                 m.range_x",
      "Move range y/t [mm;s]                 m.range_y",
      "Frequency [Hz]                        m.frequency"}},
};
// clang-format on

bool applies(When when, int coord, float move_action) {
  switch (when) {
    case When::Any: return true;
    case When::Polar: return coord == kCoordPolar;
    case When::CartesianOrRz: return coord == kCoordCartesian || coord == kCoordRz;
    case When::Cartesian: return coord == kCoordCartesian;
    case When::Rz: return coord == kCoordRz;
    // Written so that a move action that is not a number stands and is not linear.
    case When::PolarMoving: return coord == kCoordPolar && move_action <= 1.0f;
    case When::PolarStanding: return coord == kCoordPolar && !(move_action <= 1.0f);
    case When::CartesianLinear: return coord == kCoordCartesian && move_action == 1.0f;
    case When::CartesianOtherwise: return coord == kCoordCartesian && !(move_action == 1.0f);
  }
  return false;
}

// Whether the macro is a template whose fields read the pole counts.
bool reads_pole_counts(std::string_view name) {
  const TemplateRecord* record = find_template_record(trimmed(name));
  return record != nullptr && find_field(record->fields, "m.num_poles") != nullptr;
}

const std::array<const char*, 3>& count_texts(std::string_view name, int coord,
                                              float move_action) {
  for (const CountCase& c : kCountCases) {
    auto is_name = [&](const char* n) { return same_name(name, n); };
    const bool named = std::ranges::any_of(c.names, is_name) ||
                       std::ranges::any_of(c.more_names, is_name) ||
                       (c.pole_templates && reads_pole_counts(name));
    if (named && applies(c.when, coord, move_action)) return c.texts;
  }
  return kStatorTexts;
}

}  // namespace

void int_param_text(int group, int entry, CountLines& lines, std::span<const float> par,
                    int line_len) {
  if (!in_table(group, entry) || line_len <= 0) return;
  const float move_action = par.empty() ? 0.0f : par[0];
  const auto& texts = count_texts(macro_name_at(group, entry), control().coord_system,
                                  move_action);
  for (std::size_t k = 0; k < texts.size(); ++k) put_line(lines.at(k), texts.at(k), line_len);
}

}  // namespace quelm::model
