/*
 * Builds the move and force paths of a fast run from the machine radii and the move settings, and
 * puts them into the shared path slots. The entry function clears the slots, drops a redundant
 * second radius and then branches on the move action: circles or arcs for a rotating model, one
 * polyline or rectangle for a linear one. Generated paths have a test point that must lie in air
 * before they are stored. Failures set the caller's status and zero the first radius, while some
 * exits leave the status at 0 with a path empty.
 */
#include "calc/fastrun/fast_path_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_results.h"
#include "model/chains/ndchn_services.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace fast_path_setup_detail {
namespace {

constexpr int kMessageRow = 23, kMessageAttribute = 5;
constexpr int kPromptRow = 1, kPromptAttribute = 9;
constexpr std::size_t kPromptLength = 60;
constexpr int kPickMode = 8, kAfterPickMode = 40;
constexpr int kKeyEnd = '.';  // the key that ends a pointer input
constexpr int kMarkColour = 1, kMarkSymbol = 3;
constexpr float kPointerReach = 1.1f;  // the rectangle about a picked point
constexpr float kLineReach = 1.3f;     // the rectangle about the part beyond the air-gap line

constexpr std::string_view kPromptPath1 = "Define path for move and force  with pointer in 1. airgap";
constexpr std::string_view kPromptPath2 = "Define move+force-path with pointer in 2. airgap, or <.> or";
constexpr std::string_view kPromptPolyline = "Define path in airgap and around part moved, max 15 points";
constexpr std::string_view kPromptCentre = "Define center of path for move with pointer in 1. airgap";

bool batch() { return control().batch_mode != 0; }

void prompt(std::string_view text) {
  // Padding to a fixed length lets an empty text wipe the previous prompt from the row.
  if (!batch()) model::show_message_gr(kPromptRow, 1, kPromptAttribute, blank_pad(text, kPromptLength));
}

void say(std::string& message, std::string_view text) {
  message = message.empty() ? std::string(text) : blank_pad(text, message.size());
}

// Where a test point lies: in no element, in iron or a magnet (relative reluctivity below 1),
// or in air.
enum class Place { Outside, Iron, Air };

// The cast truncates, so 0.95 becomes 0 and counts as Iron, while exactly 1.0 counts as Air.
// Callers accept Air alone.
Place place_of(float x, float y) {
  int key = 0, st = 1;
  model::find_ele_at_xy(x, y, key, st);
  if (st != 0 || key < 1) return Place::Outside;
  const float nu = model::db().ele_table.reluc_1[static_cast<std::size_t>(key)];
  return static_cast<int>(nu) < 1 ? Place::Iron : Place::Air;
}

// Lives for one call. The references write straight to the caller's status and message, and mp, mc
// and stored alias the program state, so every change here outlasts the set-up.
struct PathSetup {
  int& ierr;
  std::string& message;
  const FastPathInput& input;
  MachineParam& mp = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  FcPathPoints& stored = *state().calc.fc_path;

  // Path 1 without points: the set-up fails.
  void fail_input() {
    say(message, kFastPathInputError);
    if (!batch()) write_mess_at(kMessageRow, 1, kMessageAttribute, kFastPathInputError);
    ierr = 1;
    mp.fc_radius = 0.0f;
  }
  void fail_not_in_air() {
    say(message, kFastPathNotInAir);
    ierr = 1;
    mp.fc_radius = 0.0f;
  }
  // The path into its slot; one the slot refuses (too many points, said on the message line)
  // is an input error: the run would go on with the slot's earlier path.
  bool stored_in(int slot, std::span<const float> xs, std::span<const float> ys) {
    if (set_path_slot(slot, xs, ys) == 0) return true;
    fail_input();
    return false;
  }

  // A rotating model: the circle of radius r about the origin, or the arc mask. False when
  // the set-up ends (failed, or path 2 left empty).
  bool rotating_path(int i, float r) {
    PathSpec spec;
    spec.mode = 0;
    spec.colour = 1;
    // A zero radius means ask the designer; a batch run cannot, so it drops to the last branch.
    // There path 1 is an error, but a missing path 2 just ends the set-up with ierr still 0.
    if (r == 0.0f && !batch()) {
      int cancel = 0;
      if (input.arc)
        input.arc(spec, cancel, i == 1 ? kPromptPath1 : kPromptPath2);
      else
        cancel = 1;
      if (cancel != 0) {
        if (i == 1) fail_input();
        return false;
      }
    } else if (r > 0.0f) {
      float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
      model::ndchn_extent(xmin, ymin, xmax, ymax);
      // The test point is put at the bearing of the middle of the model, because a model may cover
      // just a sector. With extents 0 to 0.1 in x and y the bearing is 45 degrees, and r = 0.05
      // gives about (0.035, 0.035).
      const float t = std::atan2(0.5f * (ymin + ymax), 0.5f * (xmin + xmax));
      spec.x1 = r * std::cos(t);
      spec.y1 = r * std::sin(t);
    } else {
      if (i == 1) fail_input();
      return false;
    }
    path_slot(kSlotForcePath2).count = 0;
    const Place at = place_of(spec.x1, spec.y1);
    // A second radius outside every element is tolerated: path 1 stays valid, ierr stays 0, and
    // the message alone tells the caller.
    if (at == Place::Outside && i == 2) {
      say(message, kFastPathNotInAir);
      mp.fc_radius2 = 0.0f;
      return false;
    }
    if (at != Place::Air) {
      fail_not_in_air();
      return false;
    }
    std::vector<float> xs, ys;
    def_move_path(spec, xs, ys);
    // Measured from the centre in the spec, so an arc from the mask reports its own radius.
    const float radius = std::hypot(spec.x1 - spec.xc, spec.y1 - spec.yc);
    if (!stored_in(i == 1 ? kSlotForcePath1 : kSlotForcePath2, xs, ys)) return false;
    // Has to precede the assignment below, which overwrites the radius for path 1.
    mc.fc_radius_old = mp.fc_radius;
    if (i == 1) {
      mp.fc_radius = radius;
    } else {
      mp.fc_radius2 = radius;
    }
    prompt("");
    return true;
  }

  void store_path1(const std::vector<float>& xs, const std::vector<float>& ys) {
    if (!stored_in(kSlotForcePath1, xs, ys)) return;
    stored.count = std::min(static_cast<int>(xs.size()), static_cast<int>(stored.x.size()));
  }

  // The polyline of up to 15 points entered with the pointer, ended by ".".
  void polyline_by_pointer() {
    prompt(kPromptPolyline);
    std::vector<float> xs(kFastPolylinePoints, 0.0f), ys(kFastPolylinePoints, 0.0f);
    int n = input.polyline ? input.polyline(xs, ys) : 0;
    prompt("");
    n = std::min(n, kFastPolylinePoints);
    if (n < 1) {
      // The radius stays as it was.
      const float kept = mp.fc_radius;
      // fail_input zeroes the radius, hence the copy taken before it and put back after it.
      fail_input();
      mp.fc_radius = kept;
      return;
    }
    xs.resize(static_cast<std::size_t>(n));
    ys.resize(static_cast<std::size_t>(n));
    std::copy(xs.begin(), xs.end(), stored.x.begin());
    std::copy(ys.begin(), ys.end(), stored.y.begin());
    store_path1(xs, ys);
  }

  // The rectangle about a point picked with the pointer ("." ends without a path).
  void rectangle_by_pointer(bool in_x, bool in_y) {
    for (;;) {
      prompt(kPromptCentre);
      float x = 0.0f, y = 0.0f;
      // Preset to the end key, so a pick that leaves it unchanged ends the input.
      int key = kKeyEnd;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(kPickMode, x, y, key, pick_r, pick_phi, pick_status);
      prompt("");
      if (key == kKeyEnd) return;
      // The rectangle needs exactly one move direction; in_x equal to in_y means there is none to
      // build it for.
      if (control().coord_system == kCoordPolar || in_x == in_y) return fail_input();
      float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
      model::ndchn_extent(xmin, ymin, xmax, ymax);
      const float k = kPointerReach;
      std::vector<float> xs, ys;
      float radius = 0.0f;
      if (in_y) {
        // The factor pushes the far sides past the model edge by a tenth of the distance. With y =
        // 0.02 and a model from 0 to 0.04, low is -0.002 and high 0.042. The side through x runs
        // along the air gap.
        const float low = y - k * (y - ymin), right = x + k * (xmax - x), high = y + k * (ymax - y);
        xs = {x, x, right, right, x, x};
        ys = {y, low, low, high, high, y};
        // For a linear model the radius field holds the position of the air-gap line: x when
        // moving in y, otherwise y. rectangle_at_line reads it the same way.
        radius = x;
      } else {
        const float left = x - k * (x - xmin), low = y - k * (y - ymin), right = x + k * (xmax - x);
        xs = {x, left, left, right, right, x};
        ys = {y, y, low, low, y, y};
        radius = y;
      }
      if (place_of(x, y) != Place::Air) {
        say(message, kFastPathNotInAir);
        write_mess_at(kMessageRow, 1, kMessageAttribute, kFastPathNotInAir);
        continue;
      }
      mp.fc_radius = radius;
      store_path1(xs, ys);
      pick_status = 1;
      model::locate_rph(kAfterPickMode, x, y, key, pick_r, pick_phi, pick_status);
      return;
    }
  }

  // The rectangle about the part beyond the air-gap line at r.
  void rectangle_at_line(float r, bool in_x, bool in_y) {
    mp.fc_radius2 = 0.0f;
    // Without a single direction the call fails either way; the test at the origin only selects
    // the message.
    if (in_x == in_y) {
      if (place_of(0.0f, 0.0f) != Place::Air) return fail_not_in_air();
      return fail_input();
    }
    float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
    model::ndchn_extent(xmin, ymin, xmax, ymax);
    const float k = kLineReach;
    std::vector<float> xs, ys;
    float tx = 0.0f, ty = 0.0f;
    if (in_y) {
      // The start point sits inside the model height, and the sides overshoot from there. For ymin
      // 0 and ymax 0.13, y0 is 0.1, low -0.03 and high 0.139.
      const float y0 = ymin + (ymax - ymin) / k;
      const float low = y0 - k * (y0 - ymin), right = r + k * (xmax - r), high = y0 + k * (ymax - y0);
      xs = {r, r, right, right, r, r};
      ys = {y0, low, low, high, high, y0};
      tx = r;
      ty = y0;
    } else {
      // The line is extended by d at both ends: a width from 0 to 0.13 gives d = 0.1 and a path
      // from 0.23 to -0.1. The rectangle closes below the line.
      const float d = (xmax - xmin) / k, low = r - k * (r - ymin);
      xs = {xmax + d, xmin - d, xmin - d, xmax + d, xmax + d};
      ys = {r, r, low, low, r};
      tx = 0.5f * (xmax + xmin);
      ty = r;
    }
    model::draw_symbol(tx, ty, kMarkColour, kMarkSymbol);
    if (place_of(tx, ty) != Place::Air) return fail_not_in_air();
    mp.fc_radius = r;
    store_path1(xs, ys);
  }

  // A model that does not rotate: path 1 only.
  void linear_path(float r) {
    // Here the two fields are the x and y components of the move. Values 5 and 0 give in_x; two
    // zero or two non-zero values leave both flags false.
    const bool in_x = mc.range_phi != 0.0f && mc.phi_start == 0.0f;
    const bool in_y = mc.phi_start != 0.0f && mc.range_phi == 0.0f;
    if (stored.control == 1) {
      // The clamp keeps the iterators below inside the arrays. Two or more points are used as
      // stored, without an air test; a single point is an error.
      const int n = std::clamp(stored.count, 0, static_cast<int>(stored.x.size()));
      if (n > 1) {
        const std::vector<float> xs(stored.x.begin(), stored.x.begin() + n);
        const std::vector<float> ys(stored.y.begin(), stored.y.begin() + n);
        stored_in(kSlotForcePath1, xs, ys);
        return;
      }
      if (n == 0 && !batch()) return polyline_by_pointer();
      return fail_input();
    }
    if (stored.control != 0) return fail_input();
    if (r == 0.0f) {
      // Nothing waits in a batch run.
      if (batch()) return fail_input();
      return rectangle_by_pointer(in_x, in_y);
    }
    rectangle_at_line(r, in_x, in_y);
  }
};

}  // namespace
}  // namespace fast_path_setup_detail

void input_fast_path(int npaths, int& ierr, std::string& message, const FastPathInput& input) {
  for (int slot : {kSlotMovePath, kSlotForcePath1, kSlotForcePath2})
    path_slot(slot).count = 0;
  ierr = 0;
  if (npaths < 0) return;
  fast_path_setup_detail::PathSetup s{ierr, message, input};
  if (control().batch_mode == 0) {
    model::redraw_pictures();
    model::draw_model();
  }
  MachineParam& mp = s.mp;
  // Equal radii describe the same gap, and a second radius without a first has no path to follow.
  // Radii 0.05 and 0.05 therefore become 0.05 and 0.
  if (mp.fc_radius2 == mp.fc_radius || (mp.fc_radius == 0.0f && mp.fc_radius2 != 0.0f))
    mp.fc_radius2 = 0.0f;
  if (s.mc.move_action != 0) return s.linear_path(mp.fc_radius);
  // Path 1 must succeed before path 2 is tried; the first false ends the loop with whatever status
  // was set.
  for (int i = 1; i <= std::min(npaths, 2); ++i) {
    const float r = i == 1 ? mp.fc_radius : mp.fc_radius2;
    if (!s.rotating_path(i, r)) return;
  }
}

}  // namespace quelm::calc
