// The bound on the lines of the text files read outside the units: a line too long to take
// (a file of another kind, a device of endless bytes) is refused by each reader with the line
// it stands in, not read on until memory runs out.
#include "io/files/text_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "calc/makro/makro_input_file.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "model/cad/dxf_groups.h"
#include "model/cad/iges_global.h"
#include "model/mesh/gmsh/gmsh_mesh.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/sp_rotor_files.h"
#include "support/test_support.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::io {
namespace {

TEST(TextLines, ALineUpToTheBoundIsTakenALongerOneIsRefusedWithItsPlace) {
  const std::string longest(kLongestTextLine, 'x');
  std::istringstream in("first\r\n" + longest + "\r\n" + longest + "y\nlast\n");
  TextLines lines(in, "pm.txt");
  std::string line;
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "first\r");  // as std::getline gives it
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line.size(), kLongestTextLine + 1);
  EXPECT_FALSE(lines.next(line));
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(lines.fault(), "line 3 of pm.txt is longer than 1048576 characters");
  EXPECT_FALSE(lines.next(line));  // and stays refused
  EXPECT_EQ(lines.number(), 2);
  EXPECT_EQ(UnitTable::kLongestLine, kLongestTextLine);  // the units' reads have the same bound
}

// A file whose second line runs on for 2 MiB without a line end.
std::string write_overlong(const quelm::test::ScratchDir& dir, const std::string& name,
                           const std::string& first_line) {
  const std::string path = dir.file(name);
  std::ofstream out(path, std::ios::binary);
  out << first_line << '\n' << std::string(2 * kLongestTextLine, '7');
  return path;
}

TEST(TextLines, EveryReaderOfTextFilesRefusesALineTooLongToTake) {
  quelm::test::ScratchDir dir;
  dir.enter();
  struct Case {
    const char* reader;
    std::string first_line;
    // Reads the file; the refusal's message (empty when the reader took the file).
    std::function<std::string(const std::string& path)> read;
    const char* before;  // what the message holds before the line's own words
    const char* after;
  } cases[] = {
      {"DXF import", "  0",
       [](const std::string& path) {
         model::DxfFile file;
         return file.open(path) ? std::string() : file.fault();
       },
       "", ""},
      {"Gmsh import", "$MeshFormat",
       [](const std::string& path) {
         model::GmshImport mesh;
         std::ostringstream out;
         return model::gmsh_read_mesh(path, mesh, out) == model::kMshRefused ? mesh.refusal
                                                                             : std::string();
       },
       "", ""},
      {"salient-pole input file", "   UN = 6300. ! x",
       [](const std::string& path) {
         auto sp = std::make_unique<model::SpRotorCommon>();
         sp->sp_ein_file = path;
         std::string message;
         return model::sp_read_input_files(*sp, message) == 1 ? message : std::string();
       },
       "E44: The *.ein file cannot be read! ", ""},
      {"template block for the design input", "block line 1",
       [](const std::string& path) {
         std::string message;
         return ui::update_makro_auto_file(path + ".none", path, 2, 7, 0, message) ? std::string()
                                                                                   : message;
       },
       " ", ""},
      {"design input of the synchronous machine", "title",
       [](const std::string& path) {
         calc::MakroAutoInput in;
         std::string message;
         return calc::read_makro_auto_input(path, in, message) ? std::string() : message;
       },
       " ", "! "},
      {"design input of the induction machine", "title",
       [](const std::string& path) {
         calc::MakroAsynInput in;
         std::string message;
         return calc::read_makro_asyn_input(path, in, message) ? std::string() : message;
       },
       " ", "! "},
  };
  for (const Case& c : cases) {
    const std::string path = write_overlong(dir, "case.txt", c.first_line);
    EXPECT_EQ(c.read(path), c.before + ("line 2 of " + path + " is longer than 1048576 characters") +
                                c.after)
        << c.reader;
  }
}

TEST(TextLines, AStreamOfIgesRecordsBeyondTheBoundIsNotCopied) {
  quelm::test::ScratchDir dir;
  dir.enter();
  // A record stream of 300 MiB: no line end after the first 100 characters. Sparse, so that
  // it takes no room on the disk.
  const std::string path = dir.file("huge.igs");
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(100, 'S') << '\n';
  }
  std::filesystem::resize_file(path, std::uintmax_t{300} << 20);
  int unit = 0;
  file_open(path, kFormText, kModeOld, unit);
  ASSERT_GT(unit, 0);
  std::string reason;
  EXPECT_FALSE(model::check_iges_format(unit, path, reason));
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(reason, "Error in File-data, " + path +
                        " is longer than 268435456 bytes: its records are not copied");
  EXPECT_FALSE(std::filesystem::exists("cad.tmp"));
}

}  // namespace
}  // namespace quelm::io
