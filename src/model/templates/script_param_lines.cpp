// The parameter lines of the model script.
#include "model/templates/script_param_lines.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_records.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

namespace script_param_lines {
namespace {

constexpr std::size_t kTextLine = 53;
constexpr std::size_t kLabelWidth = 38;
constexpr std::size_t kVariableStart = 38;  // characters 39 to 53
constexpr std::size_t kVariableWidth = 15;
constexpr std::size_t kThirdCount = 2;

}  // namespace

bool in_tables(int group, int entry) {
  return group >= 1 && group <= kCadGroups && entry >= 1 && entry <= kCadEntries;
}

std::string variable_of(std::string_view text_line) {
  return blank_pad(text_line, kTextLine).substr(kVariableStart, kVariableWidth);
}

std::string label_of(std::string_view text_line) {
  return blank_pad(first_chars(text_line, kLabelWidth), kLabelWidth);
}

// The count lines of the macro, worded by the move action of the calculation data.
CountLines count_lines(int group, int entry) {
  CountLines lines;
  const float move_action[] = {state().model.tpl_params->move_action};
  int_param_text(group, entry, lines, std::span<const float>(move_action),
                 static_cast<int>(kTextLine));
  return lines;
}

// A parameter line of a variable, its 13- or 10-character value field with what follows it, and
// its label; the variable fills at least the 15 characters of its field.
std::string parameter_line(std::string_view variable, std::string_view value_and_dashes,
                           std::string_view label) {
  return blank_fill(variable, kVariableWidth) + "   =  " + std::string(value_and_dashes) +
         label_of(label) + "  ";
}

// The 13-character field of a stored dimension: three significant digits (G13.3) where they
// hold the value, as many more as reading it back needs where they would round it, so that the
// script rebuilds the part with the dimensions it was built with.
std::string dimension_field(float value) { return io::script_g_number(value, 13, 3); }

// The 13-character field of a stored count real or angle: three decimals (F13.3) where they
// hold the value, as many more as reading it back needs where they would round it.
std::string count_field(float value) { return io::script_f_number(value, 13, 3); }

void write_real(int unit, std::string_view text_line, std::string_view value13) {
  if (names_script_variable(text_line))
    write_script_line(unit, script_real_line(text_line, value13));
}

}  // namespace script_param_lines

namespace spl = script_param_lines;

std::string script_real_line(std::string_view text_line, std::string_view value13) {
  return spl::parameter_line(spl::variable_of(text_line), blank_pad(value13, 13) + " --   ",
                             text_line);
}

std::string script_int_line(std::string_view text_line, std::string_view value10) {
  return spl::parameter_line(spl::variable_of(text_line), blank_pad(value10, 10) + "   --    ",
                             text_line);
}

bool names_script_variable(std::string_view text_line) {
  if (trim_len(text_line) <= 40) return false;
  // The field must hold a name the script can assign to (m.name, name, name[1]); a label that
  // runs into it would make the line a syntax error of the script.
  const std::string field(trimmed(spl::variable_of(text_line)));
  bool start = true;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (start) {
      if (!letter) return false;
      start = false;
    } else if (c == '.') {
      start = true;
    } else if (c == '[') {
      const std::size_t close = field.find(']', i);
      if (close == std::string::npos || close == i + 1 || close + 1 != field.size()) return false;
      for (std::size_t k = i + 1; k < close; ++k)
        if (field[k] < '0' || field[k] > '9') return false;
      return true;
    } else if (!letter && !digit) {
      return false;
    }
  }
  return !start;
}

void write_script_line(int unit, std::string_view text) {
  const std::string line =
      text.size() >= kScriptLineWidth ? std::string(text) : blank_pad(text, kScriptLineWidth);
  io::write_fmt(unit, "(A)", line);
}

void write_script_blank(int unit) { io::write_fmt(unit, "(A)", " "); }

void write_script_line78(int unit, std::string_view text) {
  io::write_fmt(unit, "(A78)", blank_pad(text, kScriptLineWidth));
}

void write_rvar_data1n_script(int& group, int& entry, int count, int unit) {
  if (!spl::in_tables(group, entry)) return;
  const CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = CadParamTable::cell(group, entry);
  for (std::size_t j = 0; j < t.value.size() && static_cast<int>(j) < count; ++j)
    spl::write_real(unit, t.param_line[j][cell].view(), spl::dimension_field(t.value[j][cell]));
}

void write_rvar_data2_script(int& group, int& entry, int unit) {
  if (!spl::in_tables(group, entry)) return;
  const CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = CadParamTable::cell(group, entry);
  const CountLines lines = spl::count_lines(group, entry);
  for (std::size_t k = 0; k < 2; ++k)
    spl::write_real(unit, lines[k], spl::count_field(t.gvalue[k][cell]));
}

void write_ivar_data2_script(int& group, int& entry, int unit) {
  if (!spl::in_tables(group, entry)) return;
  const CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = CadParamTable::cell(group, entry);
  const CountLines lines = spl::count_lines(group, entry);
  for (std::size_t k = 0; k < 2; ++k) {
    if (!names_script_variable(lines[k])) continue;
    write_script_line(unit,
                      script_int_line(lines[k], io::fmt_string("( I10 )", t.ivalue[k][cell])));
  }
  const std::size_t k = spl::kThirdCount;
  spl::write_real(unit, lines[k], spl::count_field(t.gvalue[k][cell]));
}

namespace script_param_lines {
namespace {

constexpr std::size_t kLabelledPlaces = 15;

// The line of a curve name: one blank, the name and its quoted text.
std::string curve_line(std::string_view name, std::string_view quoted) {
  return " " + std::string(name) + " =   " + std::string(quoted);
}

// The field that the reader reads under the variable, by its name or its second name.
const TemplateField* field_read_as(std::span<const TemplateField> fields, std::string_view v) {
  for (const TemplateField& f : fields)
    if (f.name == v || (!f.alias.empty() && f.alias == v)) return &f;
  return nullptr;
}

// The stored text line of the macro that names the variable; empty when none does.
std::string_view line_naming(const CadParamTable& t, std::size_t cell, std::string_view name) {
  for (const auto& plane : t.param_line) {
    const std::string_view line = plane[cell].view();
    if (names_script_variable(line) && trimmed(variable_of(line)) == name) return line;
  }
  return {};
}

// The value field of a field's place as the parameter and count lines write it (reals in 13
// characters and " --   ", the integer counts in ten and "   --    "); empty for a place the
// tables do not hold.
std::string stored_value_field(const CadParamTable& t, std::size_t cell, const TemplateField& f) {
  const auto k = static_cast<std::size_t>(f.index - 1);
  if (f.place == FieldPlace::Par && k < t.value.size())
    return dimension_field(t.value[k][cell]) + " --   ";
  if (f.place == FieldPlace::Gpar && k < t.gvalue.size())
    return count_field(t.gvalue[k][cell]) + " --   ";
  if (f.place == FieldPlace::Ipar && k < t.ivalue.size())
    return io::fmt_string("( I10 )", t.ivalue[k][cell]) + "   --    ";
  return {};
}

}  // namespace
}  // namespace script_param_lines

int template_line_count(std::string_view name) {
  const TemplateRecord* record = find_template_record(trimmed(name));
  int count = static_cast<int>(spl::kLabelledPlaces);
  if (record == nullptr) return count;
  for (const TemplateField& f : record->fields)
    if (f.place == FieldPlace::Par) count = std::max(count, f.index);
  return std::min(count, static_cast<int>(CadParamTable{}.param_line.size()));
}

const TemplateRecord* relabelled_template(std::string_view name, int group, int entry) {
  const TemplateRecord* record = find_template_record(trimmed(name));
  if (record == nullptr || record->fields.empty() || !spl::in_tables(group, entry))
    return nullptr;
  const CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = CadParamTable::cell(group, entry);
  const auto count = static_cast<std::size_t>(template_line_count(name));
  for (std::size_t j = 0; j < count; ++j) {
    const std::string_view line = t.param_line[j][cell].view();
    if (!names_script_variable(line)) continue;
    const TemplateField* f = spl::field_read_as(record->fields, trimmed(spl::variable_of(line)));
    if (f == nullptr || f->place != FieldPlace::Par || f->index != static_cast<int>(j + 1))
      return record;
  }
  return nullptr;
}

void write_template_fields_script(const TemplateRecord& record, int group, int entry, int unit) {
  if (!spl::in_tables(group, entry)) return;
  const CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = CadParamTable::cell(group, entry);
  for (const TemplateField& f : record.fields) {
    if (f.place == FieldPlace::Curve1 || f.place == FieldPlace::Curve2) {
      write_script_line(unit, spl::curve_line(f.name, "'dummy'"));
      continue;
    }
    const std::string value = spl::stored_value_field(t, cell, f);
    if (!value.empty())
      write_script_line(unit,
                        spl::parameter_line(f.name, value, spl::line_naming(t, cell, f.name)));
  }
}

std::vector<const TemplateField*> unassigned_fields(const TemplateRecord& record, int group,
                                                    int entry,
                                                    std::span<const std::string_view> written) {
  std::vector<const TemplateField*> left;
  if (!spl::in_tables(group, entry)) return left;
  // The variables that the parameter lines of the macro's dialog and its count lines assign.
  ParamLines lines;
  std::string title;
  int n = 0;
  input_text(group, entry, lines, title, n, static_cast<int>(spl::kTextLine), 40);
  std::vector<std::string> named(written.begin(), written.end());
  const auto count = static_cast<std::size_t>(template_line_count(record.name()));
  for (std::size_t j = 0; j < count && j < lines.size(); ++j)
    if (names_script_variable(lines[j])) named.emplace_back(trimmed(spl::variable_of(lines[j])));
  if (group < 4 || group == 17)
    for (const std::string& line : spl::count_lines(group, entry))
      if (names_script_variable(line)) named.emplace_back(trimmed(spl::variable_of(line)));
  const auto is_named = [&](std::string_view v) {
    return !v.empty() && std::ranges::find(named, v) != named.end();
  };
  for (const TemplateField& f : record.fields) {
    // A soft variable has the reader's own value.
    if (f.soft) continue;
    if (!is_named(f.name) && !is_named(f.alias)) left.push_back(&f);
  }
  return left;
}

void write_unassigned_fields_script(std::span<const TemplateField* const> fields, int group,
                                    int entry, int unit,
                                    const std::function<bool(std::string_view, float&)>& other,
                                    std::string_view curve_1) {
  if (!spl::in_tables(group, entry)) return;
  const CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = CadParamTable::cell(group, entry);
  for (const TemplateField* f : fields) {
    if (f->place == FieldPlace::Curve1 || f->place == FieldPlace::Curve2) {
      const std::string_view text = f->place == FieldPlace::Curve1 ? curve_1 : "'dummy'";
      write_script_line(unit, spl::curve_line(f->name, text));
      continue;
    }
    std::string value = spl::stored_value_field(t, cell, *f);
    float v = 0.0f;
    if (value.empty() && f->place == FieldPlace::None && other && other(f->name, v))
      value = spl::dimension_field(v) + " --   ";
    if (!value.empty())
      write_script_line(unit,
                        spl::parameter_line(f->name, value, spl::line_naming(t, cell, f->name)));
  }
}

}  // namespace quelm::model
