// The picture files of the script commands: a name's ending chooses the format of that file
// only (".svg" SVG, ".png" PNG, ".eps" and ".ps" PostScript); any other name is written in the
// run's hardcopy format, also after a file of another format. Each file is told by its first
// bytes. A diagram of script data at the default position, without a model, stands whole in
// every format, its texts readable in the SVG.
#include <gtest/gtest.h>

#include <lodepng.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "base/program_state.h"
#include "grf/plot_settings.h"
#include "msk/mask_library.h"
#include "qsl_fixture.h"
#include "solved_block_model.h"

namespace quelm::qsl::test {
namespace {

namespace fs = std::filesystem;

// A solved linear model: a steel block in an air box with a coil beside it.
const std::string kSolvedBlock = solved_block_model("pictures", "picture devices");

// The format of a picture file by its first bytes.
std::string format_of(const std::string& path) {
  if (!fs::exists(path)) return "missing";
  const std::string head = quelm::test::read_file(path).substr(0, 64);
  if (head.starts_with("\x89PNG")) return "PNG";
  if (head.starts_with("%!PS")) return "PS";
  if (head.find("<svg") != std::string::npos) return "SVG";
  if (head.starts_with("IN;")) return "HPGL";
  return "other";
}

class PictureDevices : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    msk::msk_set_mode(msk::kRunBatch);
  }
};

TEST_F(PictureDevices, TheEndingChoosesTheFormatOfThatFileOnly) {
  ASSERT_EQ(run(kSolvedBlock), "") << log();
  // The run's format is HPGL, which no ending asks for.
  state().grf.hardcopy->device = grf::kHardcopyHpgl;
  struct Case {
    const char* command;
    const char* file;
    const char* format;
  };
  const Case cases[] = {
      {"field_lines('%s', 5)", "f1.png", "PNG"},
      {"field_lines('%s', 5)", "f2.ps", "PS"},
      {"field_lines('%s', 5)", "f3.pic", "HPGL"},
      {"field_lines('%s', 5)", "f4.svg", "SVG"},
      {"field_lines('%s', 5)", "f5.eps", "PS"},
      {"field_lines('%s', 5)", "f6.lines", "HPGL"},
      {"color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')", "c1.png", "PNG"},
      {"color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')", "c2.plt", "HPGL"},
      {"color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')", "c3.eps", "PS"},
      {"color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')", "c4.ps", "PS"},
      {"color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')", "c5.svg", "SVG"},
      {"color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')", "c6.dat", "HPGL"},
      {"save_metafile('%s')", "s1.png", "PNG"},
      {"save_metafile('%s')", "s2.out", "HPGL"},
      {"save_metafile('%s')", "s3.ps", "PS"},
      {"save_metafile('%s')", "s4.PS", "PS"},
      {"save_metafile('%s')", "s5.svg", "SVG"},
      {"save_metafile('%s')", "s6", "HPGL"},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    command.replace(command.find("%s"), 2, c.file);
    ASSERT_EQ(run(command), "") << command << "\n" << log();
    EXPECT_EQ(format_of(file(c.file)), c.format) << command;
    EXPECT_EQ(state().grf.hardcopy->device, grf::kHardcopyHpgl) << command;
  }
}

// The three commands that write a picture, with the file's name for %s.
constexpr const char* kWriters[] = {"field_lines('%s', 5)", "color_gradation(0, 0, 'tot', 'Babs', 0, 0, '%s')",
                                    "save_metafile('%s')"};

std::string with_name(std::string command, const std::string& name) {
  command.replace(command.find("%s"), 2, name);
  return command;
}

// A picture written to a full device (a link to /dev/full) fails the command with the file's
// name and the system's reason, in every format, and the link stays a link.
TEST_F(PictureDevices, AWriteThatFailsIsAScriptErrorNamingFileAndReason) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(run(kSolvedBlock), "") << log();
  for (const char* ending : {".svg", ".png", ".eps"}) {
    const std::string full = file(std::string("full") + ending);
    fs::create_symlink("/dev/full", full);
    for (const char* writer : kWriters) {
      const std::string command = with_name(writer, full);
      const std::string error = run(command);
      const std::string name = command.substr(0, command.find('('));
      EXPECT_NE(error.find(name + "(),"), std::string::npos) << command << ": " << error;
      EXPECT_NE(error.find("cannot write outputfile " + full + ": No space left on device"), std::string::npos)
          << command << ": " << error;
      EXPECT_TRUE(fs::is_symlink(full)) << command;
    }
  }
  // A folder that is not there: the name and the reason.
  const std::string missing = file("missing/p.svg");
  for (const char* writer : kWriters) {
    const std::string error = run(with_name(writer, missing));
    EXPECT_NE(error.find("cannot open outputfile " + missing + ": No such file or directory"), std::string::npos)
        << writer << ": " << error;
  }
}

// Names as long as the file system takes are written whole: two long names that differ only
// at their ends make two files, each in the format its ending asks for; a name longer than the
// program's longest file name is refused, never cut.
TEST_F(PictureDevices, LongNamesAreWrittenWholeOrRefusedByName) {
  ASSERT_EQ(run(kSolvedBlock), "") << log();
  const std::string prefix(240, 'p');
  int made = 0;
  for (const char* writer : kWriters) {
    for (const char* ending : {"_1.svg", "_2.eps"}) {
      const std::string name = prefix + std::to_string(++made) + ending;
      ASSERT_EQ(run(with_name(writer, name)), "") << writer << name.substr(236) << "\n" << log();
      EXPECT_EQ(format_of(file(name)), std::string(ending) == "_1.svg" ? "SVG" : "PS") << writer << ending;
    }
  }
  const std::string too_long(1024, 'q');
  for (const char* writer : kWriters) {
    const std::string command = with_name(writer, too_long);
    const std::string name = command.substr(0, command.find('('));
    const std::string error = run(command);
    EXPECT_NE(error.find(name + "(), argument "), std::string::npos) << error;
    EXPECT_NE(error.find(": the file name is longer than 1023 characters"), std::string::npos) << error;
  }
}

// The reddish pixels of a PNG file (the diagram's curve); -1 when it cannot be decoded.
int red_pixels(const std::string& path) {
  unsigned char* pixels = nullptr;
  unsigned width = 0, height = 0;
  const unsigned error = lodepng_decode32_file(&pixels, &width, &height, path.c_str());
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(pixels, &std::free);
  if (error != 0) return -1;
  int n = 0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(width) * height; ++k) {
    const unsigned char* p = pixels + 4 * k;
    if (p[3] > 128 && p[0] > 150 && p[1] < 90 && p[2] < 90) ++n;
  }
  return n;
}

bool tool_present(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST_F(PictureDevices, ADiagramAtTheDefaultPlaceStandsWholeWithoutAModel) {
  ASSERT_EQ(run("local x, y = {}, {}\n"
                "for i = 1, 40 do x[i] = i; y[i] = i * i end\n"
                "plot({x = x, y = y, color = 'red', xlabel = 'i', ylabel = 'i squared'})\n"
                "save_metafile('d.png')\n"
                "save_metafile('d.svg')\n"
                "save_metafile('d.eps')\n"),
            "")
      << log();
  // The window's picture holds the curve.
  EXPECT_GT(red_pixels(file("d.png")), 30);
  // The SVG: valid, the curve drawn, no text smaller than the window's smallest font.
  const std::string svg = quelm::test::read_file(file("d.svg"));
  const std::regex size("font-size: ([0-9]+)");
  int texts = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), size); it != std::sregex_iterator(); ++it) {
    ++texts;
    EXPECT_GE(std::stoi((*it)[1]), 6) << (*it)[0];
  }
  EXPECT_GT(texts, 5);
  if (!tool_present("rsvg-convert") || !tool_present("xmllint") || !tool_present("gs"))
    GTEST_SKIP() << "rsvg-convert, xmllint or gs missing";
  EXPECT_EQ(shell("xmllint --noout " + file("d.svg")), 0);
  ASSERT_EQ(shell("rsvg-convert -o " + file("d_svg.png") + " " + file("d.svg")), 0);
  EXPECT_GT(red_pixels(file("d_svg.png")), 30);
  // The Encapsulated PostScript holds it inside its bounding box.
  ASSERT_EQ(shell("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r72 -sOutputFile=" +
                  file("d_eps.png") + " " + file("d.eps")),
            0);
  EXPECT_GT(red_pixels(file("d_eps.png")), 30);
}

}  // namespace
}  // namespace quelm::qsl::test
