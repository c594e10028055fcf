// The script block behind the TAVEX data: the curve keys, the stored parameters of the chosen
// magnet template as script variables and the call that builds the template.
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_records.h"
#include "calc/pmdesign/pm_design_file.h"
#include "calc/pmdesign/pm_program_files.h"

namespace quelm::calc {

namespace pm_magnet_script_block {
namespace {

constexpr std::size_t kScript = 80;
constexpr std::size_t kWide = 115;
constexpr int kMagnetGroup = 3;

struct Out {
  int unit;
  void wide(std::string_view s) const { io::write_fmt(unit, "(A)", blank_pad(s, kWide)); }
  void script(std::string_view s) const { io::write_fmt(unit, "(A)", blank_pad(s, kScript)); }
  void blank() const { io::write_fmt(unit, "(A)", " "); }
};

// A line of `text` with `s` put in from column `column` (1-based).
void put(std::string& line, std::size_t column, std::string_view s) {
  line.replace(column - 1, s.size(), s);
}

std::string curve_key_line(std::string_view key) {
  std::string line(kScript, ' ');
  put(line, 1, key);
  put(line, 21, "dummy");
  return line;
}

// Lines of 53 characters shorter than 41 without trailing blanks hold no script name.
bool has_name(std::string_view text_line) { return trim_len(text_line) > 40; }

}  // namespace
}  // namespace pm_magnet_script_block

std::string magnet_script_line(std::string_view text_line, float value, bool count) {
  namespace b = pm_magnet_script_block;
  const std::string text = blank_pad(text_line, 53);
  std::string line(b::kScript, ' ');
  b::put(line, 1, std::string_view(text).substr(38, 15));
  b::put(line, 17, "  =  ");
  b::put(line, 22, count ? io::fmt_string("(I10)", static_cast<int>(value))
                         : io::script_number(value, 10, 3));
  b::put(line, 35, "--");
  b::put(line, 41, std::string_view(text).substr(0, 38));
  return line;
}

void write_magnet_script_block(int unit, const PmDesign& d, const PmDesignServices& services) {
  namespace b = pm_magnet_script_block;
  const b::Out o{unit};
  o.wide("");
  o.wide("");
  o.wide("! ---------- Eingabegr\xc3\xb6\xc3\x9f" "en der Statormagnetisierungskennlinie f\xc3\xbcr QUELM-Skript");
  o.blank();
  o.script(b::curve_key_line(" m.mcvkey_yoke ="));
  o.wide("");
  o.wide("");
  o.wide("! ---------- Eingabegr\xc3\xb6\xc3\x9f" "en der Magnetmaske f\xc3\xbcr QUELM-Skript");
  o.wide("");
  model::CadParamTable& t = *state().model.cad_params;
  // The magnet templates' names at their places of group 3.
  for (const model::TemplateRecord& r : model::template_records())
    for (const model::TemplatePlace& p : r.places)
      if (p.group == b::kMagnetGroup) t.name(p.group, p.entry) = p.name;
  const int group = b::kMagnetGroup, entry = pm_magnet_entry(d.im);
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  // The trace of the template taken goes where the text of a script goes: to the log of a
  // script run, else to the standard output.
  for (int k = 0; k < 20; ++k) services.trace("\n");
  o.script(" -- CAD-Parameter Data:");
  o.blank();
  const std::string name = blank_pad(t.name(group, entry).view(), b::kScript);
  const std::string name_line = blank_pad("--  " + name, b::kScript);
  services.trace(" NAME, TEXT2, TEXT" + name + name + name_line + "\n");
  o.script(name_line);
  o.blank();
  for (std::size_t k = 0; k < 30; ++k) {
    const std::string_view line = t.param_line[k][cell].view();
    if (b::has_name(line)) o.script(magnet_script_line(line, t.value[k][cell], false));
  }
  model::CountLines counts;
  model::int_param_text(group, entry, counts, std::span<const float>(), 53);
  if (b::has_name(counts[0]))
    o.script(magnet_script_line(counts[0], static_cast<float>(t.ivalue[0][cell]), true));
  if (b::has_name(counts[1]))
    o.script(magnet_script_line(counts[1], static_cast<float>(t.ivalue[1][cell]), true));
  if (b::has_name(counts[2])) o.script(magnet_script_line(counts[2], t.gvalue[2][cell], false));
  o.blank();
  o.script(b::curve_key_line(" m.mcvkey_yoke ="));
  const std::string_view trimmed_name = trimmed(name);
  // A template whose reader takes the shaft's conductivity gets it from the dimension of its
  // field, with the shaft's curve key; no parameter line names it.
  const model::TemplateRecord* record = model::find_template_record(trimmed_name);
  if (const model::TemplateField* f = record != nullptr ? record->field("m.cond_shaft") : nullptr) {
    std::string shaft(b::kScript, ' ');
    b::put(shaft, 1, " m.cond_shaft  =   ");
    b::put(shaft, 20, io::script_number(t.value[static_cast<std::size_t>(f->index - 1)][cell], 10, 3));
    b::put(shaft, 35, "--");
    b::put(shaft, 41, "El. Conductivity of shaft [S/m]");
    o.script(shaft);
    o.blank();
    o.script(b::curve_key_line(" m.mcvkey_myoke ="));
    o.blank();
    o.script(b::curve_key_line(" m.mcvkey_mshaft ="));
  }
  o.blank();
  // Every magnet template is a pre-model.
  o.script(" pre_models(\"" + std::string(trimmed_name) + "\");");
  o.blank();
}

}  // namespace quelm::calc
