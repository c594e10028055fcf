// One pre-dimensioning run through the template dispatcher in a scratch folder: the design
// file, the template parameter sets, the TAVEX and VELTOR input files and the model script,
// read back line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"
#include "calc/pmdesign/pm_dimensions.h"
#include "calc/pmdesign/pm_param_sets.h"
#include "ui/pmdesign/pm_design_hooks.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {
namespace pm_design_run_test {
namespace {

using calc::PmDesign;
using calc::PmParamSet;
using calc::pm_lamination_set;
using calc::pm_magnet_set;
using calc::pm_size_machine;

std::vector<std::string> lines_of(const std::string& path) {
  const std::string text = quelm::test::read_file(path);
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at));
  return out;
}

// The number of a value line between `from` and `to` (0-based byte positions).
double number(const std::string& line, std::size_t from, std::size_t to) {
  return std::stod(std::string(trimmed(line.substr(from, to - from))));
}

const float kExample[] = {10, 400, 50, 2, 3, 36, 20, 1, 0.8f, 1.6f, 1.4f, 0, 2, 1,
                          90, 0.9f, 0.4f, 1, 1, 1.2f, 900, 80, 0.9f, 5, 1.5f, 1};

class PmDesignRun : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    dir.enter();
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out, in_form, out_form);
    state().io.model_file->model_name = "motor";
    for (std::size_t k = 0; k < std::size(kExample); ++k) par[k] = kExample[k];
  }

  // The design run as the template dialog starts it.
  void run() {
    int group = 10, entry = 7;
    ASSERT_EQ(state().model.cad_params->name(group, entry), "pm_motor_d");
    for (std::string& l : texts.lines) l = std::string(53, ' ');
    for (std::string& l : texts.count_lines) l = std::string(53, ' ');
    texts.history_text = std::string(40, ' ');
    texts.script_name = std::string(255, ' ');
    texts.heading = std::string(40, ' ');
    makro_dispatch(group, entry, par, gpar, ipar, ierr, texts);
  }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::vector<std::string> said;
  TplPar par{};
  TplGpar gpar{};
  TplIpar ipar{};
  int ierr = -1;
  MaskTexts texts;
};

TEST_F(PmDesignRun, TheDesignFileHoldsItsSectionsAtTheirLines) {
  quelm::test::write_file("MAKRO_AUTO.dat", std::string(400, 'x') + "\nold\n");
  run();
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> lines = lines_of("MAKRO_AUTO.dat");
  ASSERT_EQ(lines.size(), 287u) << "227 lines to EOF, 55 of echo and report, cogging, 4 EOF_2";
  EXPECT_EQ(lines[226], blank_pad("EOF", 90));
  EXPECT_EQ(lines[14], blank_pad("Z15            Da1 [mm] =             234.182! Durchmesser Blechpaket Staender aussen", 90));
  for (std::size_t k = 0; k < 227; ++k) {
    const std::size_t n = lines[k].size();
    EXPECT_TRUE(n == 90 || n == 100 || n == 110 || n == 115 || n == 120) << k + 1 << ": " << n;
  }
  EXPECT_EQ(lines[1].substr(87), " **") << "a two-byte letter in the title";
  EXPECT_EQ(number(lines[89], 25, 45), 1.0) << "NUT_TYPE of the stator";
  EXPECT_EQ(number(lines[90], 25, 45), 3.0) << "SLOT_NR of the stator";
  EXPECT_EQ(lines[93], blank_pad("         0", 90)) << "the stator set begins";
  EXPECT_EQ(number(lines[119], 25, 45), 3.0);
  EXPECT_EQ(number(lines[120], 25, 45), 1.0);
  const std::string t1 = lines[227 + 37];
  EXPECT_EQ(t1.substr(0, 25), "        t1            =  ");
  EXPECT_EQ(t1.substr(25, 20), std::string(19, ' ') + "4");
  EXPECT_EQ(lines[227 + 4].substr(40), "               3.000");
  EXPECT_EQ(lines[227 + 23].size(), 60u);
  EXPECT_TRUE(lines[227 + 55].starts_with("      control cogging: Number of slots Q"));
  EXPECT_EQ(lines.back(), blank_pad("EOF_2", 115));
  // The template has no parameter texts in the catalogue yet, which its data-sheet step says.
  std::erase(said, std::string("Not yet implemented"));
  EXPECT_EQ(said, std::vector<std::string>{
                      " Number of slots Q and poles 2*p are not prime to each other -> cogging torque! "});
  EXPECT_EQ(par[0], 10.0f) << "par comes back as it went in";
  EXPECT_EQ(gpar[0], 4.0f);
  EXPECT_EQ(gpar[1], 1.0f);
  EXPECT_EQ(state().model.templates->script_export.script_recording, 0);
}

// Head and report against records written by gfortran with the same single-precision sizing.
TEST_F(PmDesignRun, HeadAndReportAreTheReferenceRecords) {
  run();
  const std::vector<std::string> lines = lines_of("MAKRO_AUTO.dat");
  ASSERT_EQ(lines.size(), 287u);
  std::string head, report;
  for (std::size_t k = 0; k < 86; ++k) head += lines[k] + "\n";
  for (std::size_t k = 227; k < lines.size(); ++k) report += lines[k] + "\n";
  EXPECT_EQ(quelm::test::file_difference(head, quelm::test::read_file(quelm::test::fixture("pmdesign/design_head.txt"))), "");
  EXPECT_EQ(quelm::test::file_difference(report, quelm::test::read_file(quelm::test::fixture("pmdesign/design_report.txt"))), "");
}

// The template sections and data sheets up to "EOF", the TAVEX file with its script block,
// the VELTOR file and the sets the run leaves on disk against records written by gfortran.
TEST_F(PmDesignRun, TheFilesAreTheReferenceRecords) {
  run();
  const std::vector<std::string> lines = lines_of("MAKRO_AUTO.dat");
  ASSERT_EQ(lines.size(), 287u);
  std::string sections;
  for (std::size_t k = 86; k < 227; ++k) sections += lines[k] + "\n";
  const auto reference = [](const char* name) {
    return quelm::test::read_file(quelm::test::fixture(std::string("pmdesign/") + name));
  };
  EXPECT_EQ(quelm::test::file_difference(sections, reference("design_sections.txt")), "");
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(folder + "motor.ein"), reference("tavex_file.txt")), "");
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(folder + "motor.SDA"), reference("veltor_file.txt")), "");
  // S2 and the outer sector are written last under their names.
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(folder + "pm_dimens_stat3.CS3"),
                                  reference("set_stator_in.txt")), "");
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(folder + "pm_dimens_sector.SEC"),
                                  reference("set_sector_out.txt")), "");
}

// The stator outside the air gap and the inner sector, the first sets of an inner-pole run,
// through the same writer.
TEST_F(PmDesignRun, TheFirstSetsAreTheReferenceRecords) {
  PmDesign d;
  ASSERT_TRUE(pm_size_machine(par, d));
  struct Case {
    PmParamSet set;
    const char* file;
    const char* reference;
  };
  const Case cases[] = {
      {pm_lamination_set(d, true), "pm_dimens_stat3.CS3", "pmdesign/set_stator_out.txt"},
      {pm_magnet_set(d, false), "pm_dimens_sector.SEC", "pmdesign/set_sector_in.txt"},
  };
  for (const Case& c : cases) {
    std::string path = c.set.proposed;
    pm_save_set(c.set, path, "CAD by slot parameters:");
    EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(folder + c.file),
                                    quelm::test::read_file(quelm::test::fixture(c.reference))),
              "")
        << c.file;
  }
}

TEST_F(PmDesignRun, TheParameterSetsAreWrittenStoredAndReadBack) {
  run();
  const std::string ending =
      std::string(trimmed(state().model.cad_params->code(1, 3).view()));
  const std::vector<std::string> stator = lines_of(folder + "pm_dimens_stat3." + ending);
  ASSERT_EQ(stator.size(), 23u);
  EXPECT_EQ(stator[0], "         0");
  EXPECT_EQ(stator[5].substr(0, 49), "Total number of teeth on 2pi          m.tot_num_s");
  EXPECT_EQ(std::stoi(stator[5].substr(49)), 36);
  EXPECT_EQ(std::stoi(stator[6].substr(49)), 9);
  EXPECT_EQ(stator[9].substr(0, 49), "Inner diameter        DI         [mm] m.inside_di");
  EXPECT_NEAR(std::stod(stator[9].substr(49)), 135.16, 0.01) << "S2: the bore less the air gap";
  const std::vector<std::string> sector = lines_of(folder + "pm_dimens_sector.SEC");
  ASSERT_EQ(sector.size(), 23u);
  EXPECT_EQ(std::stoi(sector[5].substr(49)), 4);
  EXPECT_EQ(std::stoi(sector[6].substr(49)), 1);
  EXPECT_NEAR(std::stod(sector[8].substr(49)), 68.58, 0.01) << "the outer sector: RA = D/2";
  // The design file carries S2 in its stator section and the outer sector in its rotor one.
  const std::vector<std::string> design = lines_of("MAKRO_AUTO.dat");
  EXPECT_EQ(trimmed(design[93 + 9]), trimmed(stator[9]));
  EXPECT_EQ(trimmed(design[123 + 8]), trimmed(sector[8]));
}

TEST_F(PmDesignRun, TheTavexFileHoldsTheDesignAndTheMagnetBlock) {
  run();
  const std::vector<std::string> lines = lines_of(folder + "motor.ein");
  ASSERT_GE(lines.size(), 138u);
  struct Case {
    std::size_t line;
    double want;
  };
  const Case cases[] = {{24, 3.59},  {27, 6.16},   {26, 10.49},  {29, 12.40}, {30, 12.40},
                        {60, 252.72}, {64, 3.67},  {84, 35.64},  {109, 84.92}, {95, 0.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(number(lines[c.line - 1], 12, 37), c.want, 0.01) << c.line;
  EXPECT_NEAR(number(lines[117], 13, 38), 11.47, 0.005);
  EXPECT_NEAR(number(lines[131], 13, 38), -89.10, 0.005);
  EXPECT_EQ(lines[11].size(), 152u);
  EXPECT_EQ(lines[96].size(), 153u);
  EXPECT_EQ(lines[128].size(), 151u);
  EXPECT_EQ(lines[5].substr(12, 12), "         1.0");
  EXPECT_TRUE(lines[14].ends_with("fache Strangverschachtel"));
  bool call = false;
  for (std::size_t k = 138; k < lines.size(); ++k)
    if (lines[k].starts_with(" pre_models(\"Magnet-Sector\");")) call = true;
  EXPECT_TRUE(call);
}

TEST_F(PmDesignRun, TheVeltorFileAndTheWindingSet) {
  run();
  const std::vector<std::string> lines = lines_of(folder + "motor.SDA");
  ASSERT_EQ(lines.size(), 69u);
  EXPECT_EQ(lines[7].size(), 179u);
  EXPECT_NEAR(number(lines[7], 54, 64), 5 * 17.819, 0.005);
  EXPECT_NEAR(number(lines[51], 54, 64), 1500.0, 0.0005);
  EXPECT_EQ(lines[59].substr(0, 54).back(), '.') << "setting 111 loses its colon";
  const std::vector<std::string> wdg = lines_of(folder + "pm_dimens_wdg.WID");
  ASSERT_EQ(wdg.size(), 23u);
  EXPECT_NEAR(std::stod(wdg[8 + 7].substr(49)), 9.0, 1e-6) << "36 slots on 4 poles: 9 in the model";
}

// An outer-pole machine with the magnet-and-reluctance rotor: its set and the slotted inner
// lamination are written; the stator section carries the magnet set under its own numbers.
TEST_F(PmDesignRun, AnOuterPoleMachineCarriesItsMagnetSetInTheStatorSection) {
  par[17] = 2;
  par[18] = 7;
  run();
  EXPECT_EQ(ierr, 0);
  const std::string reluct =
      folder + "pm_dimens_reluctance." +
      std::string(trimmed(state().model.cad_params->code(3, 16).view()));
  const std::vector<std::string> set = lines_of(reluct);
  ASSERT_EQ(set.size(), 23u);
  EXPECT_EQ(std::stoi(set[1]), 3);
  const std::vector<std::string> lines = lines_of("MAKRO_AUTO.dat");
  ASSERT_EQ(lines.size(), 287u);
  EXPECT_EQ(number(lines[89], 25, 45), 3.0);
  EXPECT_EQ(number(lines[90], 25, 45), 16.0);
  EXPECT_EQ(lines[93 + 4], blank_pad(set[4], 90)) << "the magnet set's title";
  EXPECT_EQ(lines[119].substr(0, 24), "120    NUT_TYPE        =");
  EXPECT_EQ(number(lines[119], 25, 45), 2.0);
  EXPECT_EQ(number(lines[120], 25, 45), 12.0);
  EXPECT_EQ(lines[226], blank_pad("EOF", 90));
  // The magnet set comes first, then the slotted inner lamination.
  const std::string script = quelm::test::read_file(folder + "motorn.qsl");
  const std::size_t magnet = script.find("pre_models(\"Magnet+Reluct\")");
  ASSERT_NE(magnet, std::string::npos);
  EXPECT_NE(script.find("pre_models(\"STATOR_3\")", magnet), std::string::npos);
  EXPECT_EQ(script.find("pre_models(\"STATOR_3\")"), script.find("pre_models(\"STATOR_3\")", magnet))
      << "no stator outside the gap";
}

TEST_F(PmDesignRun, AFileThatCannotBeMadeIsNamedAndEndsTheFiles) {
  // A folder of that name, not empty: no file can take its place.
  std::filesystem::create_directory("MAKRO_AUTO.dat");
  quelm::test::write_file("MAKRO_AUTO.dat/kept", "kept\n");
  run();
  EXPECT_NE(ierr, 0);
  ASSERT_FALSE(said.empty());
  EXPECT_NE(said.back().find("MAKRO_AUTO.dat"), std::string::npos) << said.back();
  EXPECT_FALSE(std::filesystem::exists(folder + "motor.ein"));
  EXPECT_FALSE(std::filesystem::exists(folder + "motor.SDA"));
  EXPECT_EQ(par[0], 10.0f);
  EXPECT_EQ(state().model.templates->script_export.script_recording, 0);
}

// The whole model script and the winding set of the example machine against the files of the
// run as recorded (tests/fixtures/pmdesign/model_script.qsl, winding_set.WID): every block,
// value and label in its place. The program version that heads the blocks is left out.
TEST_F(PmDesignRun, TheModelScriptAndTheWindingSetAreTheRecordedFiles) {
  run();
  ASSERT_EQ(ierr, 0);
  auto without_version = [](const std::string& text) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = text.substr(at, end - at + 1);
      if (!line.starts_with("--  Version ")) out += line;
    }
    return out + text.substr(at);
  };
  const auto reference = [](const char* name) {
    return quelm::test::read_file(quelm::test::fixture(std::string("pmdesign/") + name));
  };
  EXPECT_EQ(quelm::test::file_difference(
                without_version(quelm::test::read_file(folder + "motorn.qsl")),
                without_version(reference("model_script.qsl"))),
            "");
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(folder + "pm_dimens_wdg.WID"),
                                         reference("winding_set.WID")),
            "");
}

// The model script begins with the FE control data and records every set of the run in order.
TEST_F(PmDesignRun, TheModelScriptRecordsTheRunInOrder) {
  run();
  const std::string script = quelm::test::read_file(folder + "motorn.qsl");
  std::size_t at = 0;
  for (const char* call : {"pre_models(\"FE-contr-data\")", "pre_models(\"STATOR_3\")",
                           "pre_models(\"Magnet-Sector\")", "pre_models(\"connect_models\")",
                           "pre_models(\"STATOR_3\")", "pre_models(\"Magnet-Sector\")",
                           "pre_models(\"Gen_winding\")", "pre_models(\"connect_models\")"}) {
    const std::size_t next = script.find(call, at);
    ASSERT_NE(next, std::string::npos) << call << " after byte " << at << "\n" << script;
    at = next + 1;
  }
  EXPECT_EQ(state().model.templates->script_export.script_unit, 0) << "the next export begins anew";
}

// A design that the slot, pole and phase checks or the sizing refuse writes nothing, not even
// the model script's first block: slots and phases that do not fit, and an outer-pole machine
// whose teeth take more than 0.9 of the pitch (Bd/Bt 0.94), whose bore the sizing widens to
// its bound. The switches of the script export stay reset and par comes back as it came.
TEST_F(PmDesignRun, ARefusedDesignWritesNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;  // (par number, value)
    const char* message;
  };
  const Case cases[] = {
      {"slots and even phases", {{5, 2.0f}, {6, 12.0f}},
       " Number of slots and even Phases are not consistent! "},
      {"outer pole, no slot fits", {{18, 2.0f}, {9, 1.5f}},
       " Bd/Bt too large for an outer-pole machine: no slot fits, change input data ! "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t k = 0; k < std::size(kExample); ++k) par[k] = kExample[k];
    for (auto [i, v] : c.set) par[static_cast<std::size_t>(i - 1)] = v;
    const TplPar entered = par;
    said.clear();
    run();
    EXPECT_NE(ierr, 0);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), c.message);
    for (const char* file : {"MAKRO_AUTO.dat", "motor.ein", "motor.SDA", "motorn.qsl"})
      EXPECT_FALSE(std::filesystem::exists(folder + file)) << file;
    const auto& x = state().model.templates->script_export;
    EXPECT_EQ(x.script_recording, 0);
    EXPECT_EQ(x.fe_block_switch, 0);
    EXPECT_EQ(x.script_unit, 0);
    EXPECT_EQ(par, entered);
  }
}

TEST_F(PmDesignRun, ARefusedInputWritesNothing) {
  par[0] = 0.0f;
  run();
  EXPECT_NE(ierr, 0);
  EXPECT_FALSE(std::filesystem::exists("MAKRO_AUTO.dat"));
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "    PN = 0! Correct rated power input ! ");
  EXPECT_EQ(par[0], 0.0f);
  EXPECT_EQ(par[1], 400.0f);
}

}  // namespace
}  // namespace pm_design_run_test
}  // namespace quelm::ui
