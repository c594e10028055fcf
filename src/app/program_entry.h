// The program entry: the exception context around the main routine and the process exits.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quelm {

// What the entry hands on to the main routine.
struct EntryState {
  // The program's argument list: element 0 the program, then every argument in order.
  std::vector<std::string> arg_list;
  // The mask directory of `open_mask` (from FEM_MASK), set on its first call.
  std::string mask_dir;
  bool mask_dir_set = false;
};

// Runs `body` inside the program's one exception context. An error that leaves `body` is
// reported ("\nError '%s' => '%s'\n'%s':'%d' in %s\n", or "STOP " and the text for a program
// stop, followed by the abnormal-end text) and gives kExitAbnormal; otherwise `body`'s status.
int run_guarded(const std::function<int()>& body);

// The program entry: `main` hands its arguments over unchanged.
int wqmain(int argc, char** argv);

}  // namespace quelm
