#include "app/program_state.h"

#include "io/dir_search.h"
#include "io/unit_table.h"
#include "app/program_entry.h"
#include "msk/lun_pool.h"
#include "msk/msk_state.h"
#include "platform/console_screen.h"
#include "platform/terminal_device.h"

namespace quelm {

ProgramState::ProgramState()
    : units(std::make_unique<io::UnitTable>()),
      dir_search(std::make_unique<io::DirSearch>()),
      msk_lun_pool(std::make_unique<msk::LunPool>()),
      entry(std::make_unique<EntryState>()),
      tty(std::make_unique<platform::TtyRestore>()),
      console(std::make_unique<platform::ConsoleState>()),
      msk(std::make_unique<msk::MskState>()) {}

// The console goes first: it gives the terminal back while the rest still stands.
ProgramState::~ProgramState() { console.reset(); }

namespace {
// The only mutable static of the program: the current state object.
std::unique_ptr<ProgramState>& current_state() {
  static std::unique_ptr<ProgramState> current;
  return current;
}
}  // namespace

ProgramState& state() {
  auto& current = current_state();
  if (!current) current = std::make_unique<ProgramState>();
  return *current;
}

void reset_state() {
  auto& current = current_state();
  current.reset();  // closes what the old state had connected before the new one starts
  current = std::make_unique<ProgramState>();
}

}  // namespace quelm
