#include "app/program_state.h"

#include "calc/element_state.h"
#include "calc/sparse_state.h"
#include "grf/window.h"
#include "io/dir_search.h"
#include "io/elemat_file.h"
#include "model/mc_key_curves.h"
#include "ui/punch_zones.h"
#include "io/unit_table.h"
#include "msk/lun_pool.h"

namespace quelm {

ProgramState::ProgramState()
    : units(std::make_unique<io::UnitTable>()),
      dir_search(std::make_unique<io::DirSearch>()),
      msk_lun_pool(std::make_unique<msk::LunPool>()),
      sparse(std::make_unique<calc::SparseState>()),
      element_state(std::make_unique<calc::ElementState>()),
      mc_key_curves(std::make_unique<model::McKeyCurves>()),
      elemat_scratch(std::make_unique<io::ElematScratch>()),
      graph_window(std::make_unique<grf::GraphWindow>()),
      punch_zones(std::make_unique<ui::PunchZones>()) {}

ProgramState::~ProgramState() = default;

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
