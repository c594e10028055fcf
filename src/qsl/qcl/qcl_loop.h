// The command-line loop and command files: `qcl_run` prompts, reads lines through the
// console's `read_line`, parses and executes them, and reports command failures without
// leaving; `exec_qcl_file` runs a command file line by line with an echo; `qcl_enter` is the
// entry from the masks with the banner; `qcl_notices` the page of library notices.
#pragma once

#include <string>

namespace quelm::qsl {

// The loop; returns the end code of its instance (0 when the input ended without one, 1 after
// t, 2 after c, s, s n). While it runs, runtime output also goes to the console (bit 0x40).
int qcl_run();
// Runs the command file; a command that fails is reported at its line and the file goes on.
// Returns the number of commands that failed (0 when every one ran), with "<n> command(s) of
// <path> failed, the first at line <k>" in `message` (else empty). A file that cannot be
// opened raises FileNotFoundException with the path, one that is running already (a file that
// runs itself, directly or through another) FileInUseException. A line the bounded text
// reader refuses (too long, the file too large) or one holding a NUL byte ends the file and
// counts as a failure at that line.
int exec_qcl_file(const std::string& path, std::string& message);
// The masks' entry: the banner, the loop, then "# terminate command line mode". Returns 0.
int qcl_enter();
// The banner of the command line.
void qcl_banner();
// The page of library notices; waits for one key.
void qcl_notices();

}  // namespace quelm::qsl
