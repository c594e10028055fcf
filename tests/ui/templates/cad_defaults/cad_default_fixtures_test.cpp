// The default sets of the templates that scripts build, kept as QSL fixtures
// (tests/fixtures/default_sets/<name>.qsl, "/" and blanks written "_"): a comment line, then one
// `m.<variable> = <value>` line for every catalogue line of the macro that names a script
// variable, its count lines included. The script-reader tests replay them; this test keeps them
// equal to what the parameter fetch gives on a new model. QUELM_WRITE_DEFAULT_SETS=1 rewrites
// them.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "model/templates/param_texts.h"
#include "support/test_support.h"
#include "ui/templates/cad_fetch_support.h"

namespace quelm::ui::cad_fetch_test {
namespace default_fixtures_test {

// The templates with a script reader whose default set is fixed (not taken from the script
// record or the machine data).
constexpr const char* kTemplates[] = {
    // rotors
    "ROTOR_SR", "ROT_HSM", "ROTOR_1", "ROTOR_2", "ROTOR_3", "ROTOR_4", "ROTOR_5", "ROTOR_8",
    "ROTOR_KS2", "ROTOR_KS3", "ROTOR_ASYN", "Rotor_FC", "Rotor_FC2",
    // stators and holes
    "STATOR_SR", "STATOR_1", "STATOR_2", "STATOR_3", "STA/ROT_3", "STATOR_flswi", "STATOR_BG",
    "STATOR_7", "STAT/ROT_7", "STATOR_5", "STATOR_6_MAGN", "HOLE_TEETH", "HOLE_MULTI",
    "HOLE_GENERAL", "STATOR_ASYN", "STATOR_4", "STATOR_KS1", "STATOR_KS2", "STATOR_KS3",
    "Stator_OFRUN", "Stator_S41", "STATOR3_Linear", "STATOR_KW",
    // magnets
    "MAGNET", "MAGNET_N", "Magnets_EMB", "Magnet-Sector", "Magnet in Iron", "Magnet Iron 2",
    "Magnet Iron 3", "Magnet Iron 4", "Magnet Iron 5", "Magnet Iron V", "Magnet+Reluct",
    "Magnet-VAC", "MAGNET_SHELL", "Magnet_BG", "M-Sector-Lin"};

std::string file_name(std::string_view name) {
  std::string f(name);
  for (char& ch : f) {
    if (ch == '/' || ch == ' ') ch = '_';
  }
  return "default_sets/" + f + ".qsl";
}

// The script variable a catalogue line ends with, or "".
std::string variable_of(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::size_t blank = line.find_last_of(' ');
  std::string_view last = blank == std::string_view::npos ? line : line.substr(blank + 1);
  return last.starts_with("m.") && last.size() > 2 ? std::string(last) : std::string();
}

std::string number(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string default_set_script(std::string_view name) {
  const Fetched f = fetch(name);
  model::ParamLines lines;
  std::string heading;
  int count = 0;
  model::input_text(f.group, f.entry, lines, heading, count, 53, 40);
  model::CountLines counts;
  model::int_param_text(f.group, f.entry, counts, f.par);
  std::ostringstream out;
  out << "-- " << name << " default set\n";
  for (int k = 1; k <= count; ++k) {
    const std::string v = variable_of(lines[static_cast<std::size_t>(k - 1)]);
    if (!v.empty()) out << v << " = " << number(f.p(k)) << "\n";
  }
  const float count_values[3] = {static_cast<float>(f.i(1)), static_cast<float>(f.i(2)), f.g(3)};
  for (int k = 0; k < 3; ++k) {
    const std::string v = variable_of(counts[static_cast<std::size_t>(k)]);
    if (!v.empty()) out << v << " = " << number(count_values[k]) << "\n";
  }
  return out.str();
}

TEST(DefaultSetFixtures, EachScriptTemplateKeepsItsDefaultSetAsAScript) {
  const char* write = std::getenv("QUELM_WRITE_DEFAULT_SETS");
  for (const char* name : kTemplates) {
    SCOPED_TRACE(name);
    reset_state();
    const std::string script = default_set_script(name);
    const std::string path = quelm::test::fixture(file_name(name));
    if (write != nullptr && std::string_view(write) == "1") quelm::test::write_file(path, script);
    EXPECT_EQ(quelm::test::read_file(path), script);
  }
}

// The generated lines for one template, as the reader issue replays them: the variables of its
// lines in order, the count variables last.
TEST(DefaultSetFixtures, TheScriptOfStator3HoldsItsLinesAndCounts) {
  const std::string script = default_set_script("STATOR_3");
  EXPECT_EQ(script,
            "-- STATOR_3 default set\n"
            "m.yoke_diam = 130\nm.inside_diam = 70\nm.slot_height = 20\nm.slot_h1 = 2\n"
            "m.slot_h2 = 4\nm.slot_width = 3\nm.slot_r1 = 0\nm.slot_r2 = 0\n"
            "m.wedge_width1 = 0\nm.wedge_width2 = 0\nm.nodedist = 1\nm.middle_line = 0\n"
            "m.tooth_width = 9\nm.slot_top_sh = 0\nm.airgap = 1\n"
            "m.tot_num_sl = 12\nm.num_sl_gen = 3\nm.zeroangl = 0\n");
}

}  // namespace default_fixtures_test
}  // namespace quelm::ui::cad_fetch_test
