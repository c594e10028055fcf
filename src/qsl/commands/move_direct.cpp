#include "qsl/commands/move_direct.h"

#include <algorithm>
#include <memory>
#include <span>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/rotor_turn.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/rotor_move.h"
#include "qsl/backends/lua_displace.h"
#include "store/buffers/work_buffers.h"

namespace quelm::qsl {

namespace {

// The buffer that holds a command's initial state, and the command's saved flag.
struct InitialState {
  int (*save)();
  int (*restore)();
  int& saved;
};

// The model as it is at the call of a movement: the database and the air-gap cuts that the
// move keeps, put back when the movement fails.
class ModelAtCall {
 public:
  ModelAtCall() : db_(model::db().clone()), cuts_(model::airgap_cut_state()) {}
  void put_back() const {
    model::db().assign(*db_);
    model::mesh_index_stale();
    model::airgap_cut_state() = cuts_;
  }

 private:
  std::unique_ptr<model::ModelDb> db_;
  model::AirgapCutState cuts_;
};

// A refused save or restore of the buffer: its status and the model-file message.
int buffer_failure(int status, std::string& message) {
  message = state().io.model_file->message;
  return status;
}

// A command's initial state is gone when its buffer no longer holds it: the model's work
// files were made anew without a new model (a model loaded through the dialog, a copy saved
// under another name), which leaves the buffers empty. The next movement then saves the
// model as it stands, as the first one does; an absolute move would else find nothing to
// restore and turn from wherever the model stands, each call further.
void forget_lost_initial(int& saved, int& path_on_initial, io::WorkBuffer buffer) {
  if (saved != 0 && state().io.model_file->saved(buffer) == 0) saved = 0;
  if (saved == 0) path_on_initial = 0;  // a new initial state is saved
}

// The steps every movement shares: the initial state saved at the first call, then by mode.
// `move` executes the movement from the model as it stands and gives its status and message.
template <class Move>
int run_movement(const InitialState& initial, int dmod, std::string& message, Move&& move) {
  message.clear();
  if (initial.saved == 0) {
    if (const int s = initial.save(); s != 0) return buffer_failure(s, message);
    initial.saved = 1;
  }
  switch (dmod) {
    case kMoveSave:
      if (const int s = initial.save(); s != 0) return buffer_failure(s, message);
      return 0;
    case kMoveAbsolute:
    case kMoveIncremental: {
      const ModelAtCall at_call;
      if (dmod == kMoveAbsolute) {
        if (const int s = initial.restore(); s != 0) return buffer_failure(s, message);
      }
      const int status = move(message);
      if (status != 0) at_call.put_back();
      return status;
    }
    case kMoveReset: {
      // The next call saves anew, also when this restore is refused.
      initial.saved = 0;
      if (const int s = initial.restore(); s != 0) return buffer_failure(s, message);
      model::redraw_pictures();
      model::draw_model();
      model::set_window_ndchn(1);
      return 0;
    }
    default:
      return 0;
  }
}

// What the movement routine is told about its path: 0 reuse the kept path and join state, else
// make them anew. The kept state describes the mesh it was made on, so it is reused only by an
// absolute move without checks after an absolute move on the same initial state.
int new_path_mode(int cmod, int dmod, int path_on_initial) {
  const bool reuse =
      cmod <= kMoveCheckNone && dmod == kMoveAbsolute && path_on_initial == 1;
  return reuse ? 0 : std::max(cmod, 1);
}

// The result of a direct function: the status, the message with a newline on failure.
int direct_result(int status, std::string& message) {
  if (status == 0) {
    message.clear();
  } else {
    message = std::string(trimmed(message)) + "\n";
  }
  return status;
}

}  // namespace

RotateState& rotate_state() { return *state().qsl.rotate_state; }
DisplaceState& displace_state() { return *state().qsl.displace_state; }

void forget_initial_moves() {
  rotate_state().saved = 0;
  rotate_state().path_on_initial = 0;
  displace_state().saved = 0;
  displace_state().path_on_initial = 0;
  model::AirgapCutState& cuts = model::airgap_cut_state();
  const int question_mode = cuts.cut_question_mode;
  cuts = model::AirgapCutState{};
  cuts.cut_question_mode = question_mode;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.turn_period = 0.0f;
  mc.turn_period_kind = 0;
  mc.turn_boundary_count = 0;
  mc.turn_pitch_counter = 0;
  *state().qsl.displace_region = DisplaceRegion{};
}

int rotate_direct(float agr, float angle, int dsel, int dmod, int cmod, int mfact, float dphi,
                  std::string& message) {
  message.clear();
  if (!(agr > 0.0f) && dmod == kMoveAbsolute) {
    message = "Radius specifying the movement path have to be greater than zero";
    return direct_result(1, message);
  }
  if (dsel < 0 || dsel > 1) {
    message = "Argument dsel have to be 0 or 1";
    return direct_result(1, message);
  }
  if (control().coord_system != kCoordPolar) {
    message = "Reference system have to be polar (r-phi)";
    return direct_result(1, message);
  }
  RotateState& s = rotate_state();
  forget_lost_initial(s.saved, s.path_on_initial, io::WorkBuffer::Rotation);
  const InitialState initial{store::save_wrkbuf_rotate, store::rest_wrkbuf_rotate, s.saved};
  const int status = run_movement(initial, dmod, message, [&](std::string& text) {
    int count = mfact;
    float tolerance = dphi;
    int ierr = 0;
    calc::rotate_rotor_airgap(agr, angle, dsel, new_path_mode(cmod, dmod, s.path_on_initial),
                              count, tolerance, ierr, text);
    s.path_on_initial = ierr == 0 && dmod == kMoveAbsolute ? 1 : 0;
    return ierr;
  });
  if (dmod == kMoveSave) s.path_on_initial = 0;
  return direct_result(status, message);
}

int displace_direct(const std::array<float, kDisplaceMaxPoints>& ppx,
                    const std::array<float, kDisplaceMaxPoints>& ppy, int npp, float x,
                    float y, int dsel, int dmod, int cmod, int mfact, float dphi,
                    std::string& message) {
  message.clear();
  int status = 1;
  if (npp < 3) {
    message = "Invalid move path specification";
  } else if (dsel < 0 || dsel > 1) {
    message = "Argument dsel has to be 0 or 1";
  } else if (control().coord_system != kCoordCartesian) {
    message = "Reference system has to be cartesian";
  } else {
    status = displace_exec(ppx, ppy, npp, x, y, dsel, dmod, cmod, mfact, dphi, message);
  }
  return direct_result(status, message);
}

int displace_exec(const std::array<float, kDisplaceMaxPoints>& ppx,
                  const std::array<float, kDisplaceMaxPoints>& ppy, int npp, float x, float y,
                  int dsel, int dmod, int cmod, int mfact, float dphi, std::string& message) {
  DisplaceState& s = displace_state();
  forget_lost_initial(s.saved, s.path_on_initial, io::WorkBuffer::Displacement);
  const InitialState initial{store::save_wrkbuf_displace, store::rest_wrkbuf_displace, s.saved};
  const int points = std::min(npp, kDisplaceMaxPoints);
  const int status = run_movement(initial, dmod, message, [&](std::string& text) {
    int result = 0;
    lua_displace(std::span<const float>(ppx.data(), static_cast<std::size_t>(points)),
                 std::span<const float>(ppy.data(), static_cast<std::size_t>(points)), points, x,
                 y, dsel, new_path_mode(cmod, dmod, s.path_on_initial), mfact, dphi, result,
                 text);
    s.path_on_initial = result == 0 && dmod == kMoveAbsolute ? 1 : 0;
    return result;
  });
  if (dmod == kMoveSave) s.path_on_initial = 0;
  message = std::string(trimmed(message));
  return status;
}

}  // namespace quelm::qsl
