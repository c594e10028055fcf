#include "model/templates/hole_templates.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/hole_layouts.h"
#include "model/templates/kept_mesh_check.h"
#include "model/templates/key_point_chains.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_history.h"
#include "model/templates/template_window.h"

namespace quelm::model {

namespace {

// History slots and catalogue places (group 4) of the hole templates.
constexpr int kSlotHoleTeeth = 20, kSlotHoleGeneral = 21, kSlotHoleMulti = 22;
constexpr int kHoleGroup = 4;
constexpr int kEntryHoleTeeth = 1, kEntryHoleGeneral = 2, kEntryHoleMulti = 3;

void record_call(int slot, int entry, const TplPar& par, const TplGpar& gpar,
                 const TplIpar& ipar) {
  control().model_part_idx = slot;
  save_cad_param_history(kHoleGroup, entry, std::span<const float>(par),
                         std::span<const float>(gpar), std::span<const std::int32_t>(ipar));
}

// Frames the window and lays the chains as polar point lists. ierr is 1 when the store failed
// for any chain (later chains are still laid), else 0: the end points that the chain store
// snaps onto the chains laid before (status 2 and 3) are how the halves of a hole meet.
void lay_holes(HolePlan& plan, int& ierr) {
  const HoleWindow& w = plan.window;
  set_window_sector(w.total, w.generated, w.start, w.r1, w.r2);
  // The holes divide the superelements they cut: their mesh goes, and the run says so.
  const KeptMeshCheck mesh;
  bool failed = false;
  for (PolarLine& c : plan.chains) {
    int status = 0;
    def_nc_points(c.size(), c.r, c.phi, 2, status);
    failed = failed || status == 1;
  }
  ierr = failed ? 1 : 0;
  if (const int lost = mesh.lost(); lost > 0) write_mess(mesh.removal(lost));
}

// The smallest and the largest radius of the model's nodes (m); false for a model without any.
bool model_radii(float& r_min, float& r_max) {
  const NodTable& t = db().nod_table;
  bool any = false;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const float r = std::hypot(t.x[u], t.y[u]);
    r_min = any ? std::min(r_min, r) : r;
    r_max = any ? std::max(r_max, r) : r;
    any = true;
  }
  return any;
}

// The part the model holds: its radii and, where it spans part of the circle, its edges (the
// ends of the widest gap between the angles of its nodes; a ring leaves no gap of 5 degrees).
HolePart model_part() {
  HolePart part;
  part.any = model_radii(part.r_min, part.r_max);
  if (!part.any) return part;
  const NodTable& t = db().nod_table;
  std::vector<float> angles;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] == 1) angles.push_back(std::atan2(t.y[u], t.x[u]));
  }
  std::sort(angles.begin(), angles.end());
  constexpr float kTwoPiF = 6.2831853f;
  float widest = kTwoPiF + angles.front() - angles.back();
  std::size_t after = 0;  // the first angle after the widest gap
  for (std::size_t i = 1; i < angles.size(); ++i) {
    if (angles[i] - angles[i - 1] > widest) {
      widest = angles[i] - angles[i - 1];
      after = i;
    }
  }
  constexpr float kRingGap = 5.0f * 3.1415927f / 180.0f;
  if (widest <= kRingGap) return part;
  part.sector = true;
  part.from = angles[after];
  part.to = angles[after == 0 ? angles.size() - 1 : after - 1];
  return part;
}

// The holes fitted into the part the model holds: refused outside it (ierr 1, false), or the
// first or last hole on the part's edge laid as its half (the switch at `first_par`,
// `last_par` of par set, and said).
bool fit_into_part(TplPar& par, float first, float last, bool halves, int first_par,
                   int last_par, int& ierr) {
  const HoleFit fit = hole_part_fit(par, first, last, model_part(), halves);
  if (!fit.refusal.empty()) {
    write_mess(fit.refusal);
    ierr = 1;
    return false;
  }
  const auto half = [&par](int k, std::string_view name, std::string_view why) {
    float& p = par[static_cast<std::size_t>(k - 1)];
    if (p > 1e-6f) return;
    write_mess(tpl_taken_text(TplField{name, TplArg::par, k, TplUnit::none}, p, 1.0, why));
    p = 1.0f;
  };
  if (fit.first_half) half(first_par, "m.hole_first", "the first hole lies on the part's edge");
  if (fit.last_half) half(last_par, "m.hole_last", "the last hole lies on the part's edge");
  return true;
}

}  // namespace

void nodechain_hole_multi(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  template_prologue();
  HolePlan plan = hole_multi_plan(par, gpar, ipar);
  if (plan.build) {
    // The first hole of the first section and the last of the last.
    const int total = std::max(1, ipar[0]);
    const int gen = std::min(ipar[1], total);
    const float rc = par[0] * 0.001f;
    const float delta = std::asin(std::clamp(0.5f * par[10] * 0.001f / rc, -1.0f, 1.0f));
    const float first = gpar[2] * 3.1415927f / 180.0f;
    const float last = first + static_cast<float>(gen - 1) * 6.2831853f / static_cast<float>(total) +
                       static_cast<float>(plan.copies - 1) * 2.0f * delta;
    if (!fit_into_part(par, first, last, gen > 1 || plan.copies >= 2, 12, 13, ierr)) return;
    plan = hole_multi_plan(par, gpar, ipar);
  }
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[1] = plan.copies;
  if (ipar[0] == ipar[1]) tpl.tpl_full_circle = 1;
  if (!plan.record) return;
  record_call(kSlotHoleMulti, kEntryHoleMulti, par, gpar, ipar);
  if (plan.build) lay_holes(plan, ierr);
}

void nodechain_hole_teeth(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  template_prologue();
  HolePlan plan = hole_teeth_plan(par, gpar, ipar);
  if (!plan.record) return;
  // The holes go into the teeth of the slotted part the model holds.
  float r_min = 0.0f, r_max = 0.0f;
  const bool has_part = model_radii(r_min, r_max);
  if (const std::string refusal = hole_teeth_refusal(par, has_part, r_min, r_max);
      !refusal.empty()) {
    write_mess(refusal);
    ierr = 1;
    return;
  }
  if (ipar[0] == ipar[1]) ndchn_state().tpl.tpl_full_circle = 1;
  record_call(kSlotHoleTeeth, kEntryHoleTeeth, par, gpar, ipar);
  if (plan.build) lay_holes(plan, ierr);
}

void nodechain_hole_general(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  template_prologue();
  HolePlan plan = hole_general_plan(par, gpar, ipar);
  if (plan.build) {
    const int gen = std::clamp(ipar[1], 0, std::max(ipar[0], 0));
    const float first = gpar[2] * 3.1415927f / 180.0f;
    const float last = first + static_cast<float>(gen - 1) * 6.2831853f / static_cast<float>(ipar[0]);
    if (!fit_into_part(par, first, last, gen >= 2, 10, 11, ierr)) return;
    plan = hole_general_plan(par, gpar, ipar);
  }
  TplGeomState& tpl = ndchn_state().tpl;
  tpl.tpl_counts[0] = ipar[0];
  tpl.tpl_counts[1] = ipar[1];
  if (ipar[0] == ipar[1]) tpl.tpl_full_circle = 1;
  tpl.tpl_radii[1] = 0.0f;
  if (!plan.record) return;
  record_call(kSlotHoleGeneral, kEntryHoleGeneral, par, gpar, ipar);
  tpl.tpl_radii[1] = plan.t1_radius;
  if (plan.build) lay_holes(plan, ierr);
}

}  // namespace quelm::model
