#include "calc/eval/induct_matrix.h"

#include <cmath>
#include <memory>
#include <span>

#include "model/db/mesh_index.h"
#include "base/work_control.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/solver/field_status.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/mtx_file.h"
#include "calc/magstat/node_numbering.h"
#include "calc/eval/smx_matrix.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "calc/magstat/vp_pass.h"
#include "model/regions/slim_couplings.h"
#include "model/regions/velocity_nodes.h"
#include "base/messages.h"
#include "model/chains/ndchn_open_check.h"
#include "model/db/model_scans.h"
#include "model/regions/boundary_chains.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/db/model_db.h"
#include "model/db/db_record_change.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {

constexpr int kNoticeRow = 23, kNoticeAttr = 9;  // the notice of simplified slim elements

constexpr std::string_view kRowFormat = "(6(1PG15.7E2))";
constexpr std::string_view kSolutionFailed =
    " Field solution failed - the row holds the fluxes of the solution in memory ";
constexpr float kPassTolerance = 5.0e-6f;
constexpr float kPlaneScale = 0.001f;  // Vs/m to Vs/mm
constexpr float kRzScale = kTwoPi;

// The model database and the solver's state words as they were before the test currents; put
// back whatever way the calculation ends.
class ModelKeeper {
 public:
  ModelKeeper()
      : db_(model::db().clone()), nonlin_(*state().calc.nonlin), solver_(*state().calc.solver) {}
  ~ModelKeeper() {
    state().model.db = std::move(db_);
    model::mesh_index_stale();
    *state().calc.nonlin = nonlin_;
    *state().calc.solver = solver_;
  }
  ModelKeeper(const ModelKeeper&) = delete;
  ModelKeeper& operator=(const ModelKeeper&) = delete;

 private:
  std::unique_ptr<model::ModelDb> db_;
  NonlinState nonlin_;
  SolverControl solver_;
};

// The control words of the solution that the matrix runs change.
class ControlKeeper {
 public:
  ControlKeeper() : nonlin_flag_(control().nonlin_flag) {}
  ~ControlKeeper() { control().nonlin_flag = nonlin_flag_; }
  ControlKeeper(const ControlKeeper&) = delete;
  ControlKeeper& operator=(const ControlKeeper&) = delete;

 private:
  int nonlin_flag_;
};

// Whether the model can be solved: closed node chains, a mesh, boundary conditions.
bool smx_model_ready() {
  int stop = 0;
  model::check_nc_closed(stop);
  if (stop != 0) return false;  // the check has told the user
  if (control().ctrl_word_block.integer(model::kWordMeshComplete) == 0) {
    write_mess(" Mesh not generated in all superelements. Check mesh !!");
    return false;
  }
  int status = 0;
  if (model::chk_bcond_nodes(status) == 0) {
    write_mess(status == 2 ? model::kTextZeroPotentialMissing
                           : model::kTextNoBoundaryConditions);
    return false;
  }
  return true;
}

// Flux per millimetre of every region in the solution in memory.
void flux_row(const std::vector<model::MtxRegion>& regions, std::vector<float>& row) {
  const ControlState& c = control();
  const float scale = c.coord_system == kCoordRz ? kRzScale : kPlaneScale;
  const bool harmonic = time_harmonic_field(c);
  for (std::size_t j = 0; j < regions.size(); ++j) {
    int kind = regions[j].kind;
    float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
    calc_flux_wdg(kind, regions[j].key, flux, flux_im, cur_re, cur_im, turns);
    row[j] = harmonic ? -(scale * c.field_freq * flux_im) : scale * flux;
  }
}

}  // namespace

int calc_mtx_new(std::string& file_name, std::vector<model::MtxRegion>& regions,
                 std::string& title, int& open_flag) {
  open_flag = 0;
  const ModelKeeper keeper;  // also undoes the axis shift of the r-z check
  if (control().coord_system == kCoordRz && check_node_rco(0) != 0) return kMtxRefused;
  if (check_mtx_regions(regions) != 0) return kMtxRefused;
  int unit = 0;
  if (save_mtx_file(file_name, unit, open_flag, true, title, regions) != 0) {
    open_flag = 0;
    return kMtxRefused;
  }

  clear_se_currents();
  set_break_flag(0);
  // The slim elements are tied as in every field solution (the keeper takes the ties back).
  int slim = 0, moving = 0;
  model::se_velocity_nodes(slim, moving);
  if (slim == 1) write_mess_at(kNoticeRow, 1, kNoticeAttr, model::kSlimSimplifiedText);
  int result = kMtxDone;
  std::vector<float> row(regions.size(), 0.0f);
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const model::MtxRegion& r = regions[i];
    // A winding is excited through its record's turns, so that a winding of individual turns
    // (record 0) carries the unit current with each coil side's own turns; the header shows
    // its turns per coil side.
    const float factor =
        r.kind == model::kMtxWinding ? model::read_wb_fields(r.key).nturns : r.turns;
    set_region_current(1.0f, 0.0f, r.kind, r.key, factor);
    const int status = solve_first_pass(kPassTolerance);
    if (status == kStatusNoSources) {
      write_mess(" Model has no field sources: v-potential, currents or magnetization ");
      result = status;
      break;
    }
    // Any other failure is told, and the row comes from whatever solution is in memory.
    if (status != kPassGoOn) write_mess(kSolutionFailed);
    flux_row(regions, row);
    if (io::write_fmt(unit, kRowFormat, std::span<const float>(row)) != io::kIostatOk) {
      write_mess(io::last_io_message());
      result = kMtxWriteFailed;
      break;
    }
    if (i + 1 < regions.size()) clear_se_currents();
    if (get_break_flag() != 0) {
      result = kMtxStopped;
      break;
    }
  }

  open_flag = 0;
  std::string name = file_name;
  io::file_close(unit, name, 1, io::kModeNew);
  return result;
}

void calc_smx_matrix(int& done) {
  done = 0;
  const ModelKeeper keeper;
  const ControlKeeper control_keeper;
  control().nonlin_flag = 0;
  set_break_flag(0);
  if (!smx_model_ready()) return;

  SmxState& m = smx();
  const int n = static_cast<int>(m.table.size());
  const float scale = control().coord_system == kCoordRz ? kRzScale : kPlaneScale;
  clear_se_currents();
  bool stopped = false;
  for (int k = 1; k <= n; ++k) {
    const SmxSubWinding& excited = m.table[static_cast<std::size_t>(k - 1)];
    set_region_current(1.0f, 0.0f, excited.kind, excited.key, 1.0f);
    if (solve_first_pass(kPassTolerance) > 0) return;  // the model is put back, no message
    write_mess_at(23, 1, 5, " Calculation can be stopped with CTR^C ");
    write_mess_at(24, 60, 5, " working...");
    for (int j = 1; j <= n; ++j) {
      const SmxSubWinding& observed = m.table[static_cast<std::size_t>(j - 1)];
      int kind = observed.kind;
      float flux = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
      calc_flux_wdg(kind, observed.key, flux, flux_im, cur_re, cur_im, turns);
      m.at(k, j) = flux * scale;
    }
    if (k < n) clear_se_currents();
    if (get_break_flag() != 0) {
      stopped = true;
      break;
    }
  }
  write_mess_at(23, 1, -75, " ");
  write_mess_at(24, 60, -11, " ");
  if (stopped) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) m.at(i, j) = 0.0f;
    return;
  }
  // Both triangles take the mean of the two mutual values: the matrix is symmetric for every
  // reader.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) m.at(i, j) = m.at(j, i) = (m.at(i, j) + m.at(j, i)) * 0.5f;
  done = 1;
}

}  // namespace quelm::calc
