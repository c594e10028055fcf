// Scripts are read through one bounded read: the script a run starts with and the files a
// script loads itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "io/files/text_lines.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/script_loader.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

using ScriptLoaderTest = QslFixture;

// A file of `size` bytes that takes no room on the disk.
void write_sparse_file(const std::string& path, off_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

// A device or a file beyond the bound is refused naming the file, before the interpreter parses
// any of it, whether it is the script of the run or one the script loads. Before, the
// interpreter's own loader read them: /dev/zero was refused as "/dev/zero:1: unexpected symbol
// near '<\0>'", and a device of endless text would have been read without end.
TEST_F(ScriptLoaderTest, ADeviceOrAFileBeyondTheBoundIsRefusedNamingIt) {
  const std::string big = file("big.qsl");
  write_sparse_file(big, static_cast<off_t>(io::kLargestTextFile) + 1);
  const std::string device = "cannot read /dev/zero: it is no regular file";
  const std::string too_long = "cannot read " + big + ": it is longer than 268435456 bytes";
  struct Case {
    const char* name;
    std::string script;  // the script run, or the text of a script that loads the file
    std::string error;   // the error the run ends with
  };
  const Case cases[] = {
      {"the script a device", "/dev/zero", device},
      {"the script beyond the bound", big, too_long},
      {"a device run by dofile", "dofile('/dev/zero')", device},
      {"a file beyond the bound run by dofile", "dofile('" + big + "')", too_long},
      {"a device loaded by loadfile",
       "local f, e = loadfile('/dev/zero') assert(f == nil) error(e, 0)", device},
      {"a module beyond the bound", "package.path = '" + file("?.qsl") + "' require('big')",
       "error loading module 'big' from file '" + big + "':\n\t" + too_long},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.script;
    if (c.script.find('(') != std::string::npos) {
      path = file("loads.qsl");
      quelm::test::write_file(path, c.script + "\n");
    }
    EXPECT_EQ(qsl_run_script(qsl_state().context, path, {"quelm"}), 1);
    EXPECT_NE(qsl_state().error_summary.find(c.error), std::string::npos)
        << qsl_state().error_summary;
  }
  // A pipe named as the script of the program's run is refused without waiting for its writer
  // (before, the check that the script is there opened it and waited without end).
  const std::string pipe = file("pipe.qsl");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::string summary;
  int error_flag = 0;
  EXPECT_EQ(qsl_start(pipe, summary, error_flag), 0);
  EXPECT_EQ(error_flag, 1);
  EXPECT_EQ(qsl_state().error_summary, "QSL-ERROR: cannot read " + pipe + ": it is no regular file");
}

// A script read through the bound runs as before: a byte-order mark and a first line of "#" are
// skipped with the line numbers kept, the files it loads run and give their values, and their
// errors name their file and line.
TEST_F(ScriptLoaderTest, ScriptsAndTheFilesTheyLoadRunAsBefore) {
  quelm::test::write_file(file("part.qsl"), "local a = ...\nreturn 6 * 7\n");
  quelm::test::write_file(file("mod.qsl"), "return {seven = 7}\n");
  quelm::test::write_file(file("bad.qsl"), "x = 1\ny = = 2\n");
  quelm::test::write_file(
      file("main.qsl"),
      "\xEF\xBB\xBF#!/usr/bin/env quelm\n"
      "answer = dofile('" + file("part.qsl") + "')\n"
      "package.path = '" + file("?.qsl") + "'\n"
      "seven = require('mod').seven\n"
      "local f = loadfile('" + file("part.qsl") + "', 't', {})\n"
      "again = f()\n"
      "local g, e = loadfile('" + file("bad.qsl") + "')\n"
      "bad = e\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, file("main.qsl"), {"quelm"}), 0);
  EXPECT_EQ(eval("answer"), "42");
  EXPECT_EQ(eval("seven"), "7");
  EXPECT_EQ(eval("again"), "42");
  EXPECT_EQ(eval("bad"), file("bad.qsl") + ":2: unexpected symbol near '='");
  // An error of the script itself names its line, counted with the first one.
  quelm::test::write_file(file("err.qsl"), "#!/usr/bin/env quelm\nlocal x = nil\nprint(x.y)\n");
  EXPECT_EQ(qsl_run_script(qsl_state().context, file("err.qsl"), {"quelm"}), 1);
  EXPECT_NE(qsl_state().error_summary.find(file("err.qsl") + ":3: attempt to index"),
            std::string::npos)
      << qsl_state().error_summary;
}

}  // namespace
}  // namespace quelm::qsl::test
