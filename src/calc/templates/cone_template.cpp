#include "calc/templates/cone_template.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/force_path_tab.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/draw_primitives.h"
#include "model/geometry/window_extent.h"

namespace quelm::calc {

namespace {

constexpr float kPiF = 3.1415927f;
constexpr int kKindLine = 8;
constexpr int kMarkColour = 2;
constexpr int kMarkSymbol = 1;
constexpr int kCoreSegments = 11;
constexpr int kSegments = 21;

// Segment k (1..21): its end points.
int seg_from(int k) { return k <= kCoreSegments ? k - 1 : k; }
int seg_to(int k) { return k <= kCoreSegments ? k : k + 1; }

float seg_length(const ConeKeyPoints& p, int k) {
  const auto a = static_cast<std::size_t>(seg_from(k)), b = static_cast<std::size_t>(seg_to(k));
  return std::hypot(p.r[b] - p.r[a], p.z[b] - p.z[a]);
}

// One two-point node chain.
void store_piece(float r1, float z1, float r2, float z2) {
  std::array<float, 2> r{r1, r2}, z{z1, z2};
  int status = 0;
  model::ndchn_state().store_mode = 1;
  model::store_ndchn_geom(r, z, 2, 0, kKindLine, status);
}

// Segment k in count - 1 equal pieces; nothing for a segment without length.
void store_segment(const ConeKeyPoints& p, int k, int count) {
  if (seg_length(p, k) <= 1e-15f) return;
  const auto a = static_cast<std::size_t>(seg_from(k)), b = static_cast<std::size_t>(seg_to(k));
  const float dr = (p.r[b] - p.r[a]) / static_cast<float>(count - 1);
  const float dz = (p.z[b] - p.z[a]) / static_cast<float>(count - 1);
  for (int i = 0; i < count - 1; ++i) {
    const float fi = static_cast<float>(i);
    store_piece(p.r[a] + fi * dr, p.z[a] + fi * dz, p.r[a] + (fi + 1.0f) * dr,
                p.z[a] + (fi + 1.0f) * dz);
  }
}

}  // namespace

ConeKeyPoints stat_motor_1_key_points(const model::TplPar& par, const model::TplGpar& gpar) {
  float P[16] = {};
  for (int i = 1; i <= 15; ++i) P[i] = 0.001f * par[static_cast<std::size_t>(i - 1)];
  P[6] = par[5] * kPiF / 180.0f;
  ConeKeyPoints p;
  p.gap = 0.001f * gpar[1];
  if (p.gap < 1e-4f) p.gap = 2e-4f;
  const float e = -p.gap;
  const float cone_z = (P[7] - P[3] - P[5]) * std::cos(P[6]) / std::sin(P[6]) - P[4];
  const float pts[23][2] = {
      {P[1], P[2]},           {P[1], 0.0f},           {P[14], 0.0f},
      {P[3], 0.0f},           {P[3], e},              {P[3], -P[4]},
      {P[3] + P[5], -P[4]},   {P[7], cone_z},         {P[7], P[8] - P[9]},
      {P[7], P[8]},           {P[7], P[2]},           {P[1], P[2]},
      {P[10], e},             {P[10], e - P[11]},     {0.0f, e - P[11]},
      {0.0f, P[13] + e - P[15]}, {P[12], P[13] + e - P[15]}, {P[12], e - P[15]},
      {P[14], e - P[15]},     {P[14], -P[4]},         {P[14], e},
      {P[1], e},              {P[10], e}};
  for (std::size_t i = 0; i < 23; ++i) {
    p.r[i] = pts[i][0];
    p.z[i] = pts[i][1];
  }
  return p;
}

std::array<int, 21> stat_motor_1_segment_counts(const ConeKeyPoints& p) {
  // nint(f x L) + 1 with L in millimetres.
  const auto by_length = [&](int k, float f) { return model::nint(f * 1000.0f * seg_length(p, k)) + 1; };
  std::array<int, 22> c{};  // [k], k = 1..21
  for (int k : {1, 8, 10, 11, 12, 13, 14, 15, 16}) c[static_cast<std::size_t>(k)] = by_length(k, 1.0f);
  for (int k : {2, 5, 21}) c[static_cast<std::size_t>(k)] = by_length(k, 4.0f);
  for (int k : {9, 18}) c[static_cast<std::size_t>(k)] = by_length(k, 3.0f);
  c[3] = c[4] = 2;
  c[6] = by_length(4, 10.0f);
  c[7] = c[19] = c[5];
  c[17] = by_length(15, 1.0f);
  c[20] = c[2];
  std::array<int, 21> counts{};
  for (std::size_t k = 1; k <= kSegments; ++k) counts[k - 1] = std::max(c[k], 2);
  return counts;
}

void nodechain_stat_motor_1(model::TplPar& par, model::TplGpar& gpar, model::TplIpar&, int&) {
  control().coord_system = kCoordRz;
  const float p2 = 0.001f * par[1], p7 = 0.001f * par[6], p15 = 0.001f * par[14];
  model::set_window_extent(-0.5f * p7, -1.2f * p15, 1.2f * p7, 1.2f * p2, 1);

  float& max_dist = grf::view().max_dist;
  const float saved_max_dist = max_dist;
  max_dist = 1e-4f;
  // The answer is not used; an unattended run does not wait for it.
  int answer = 1;
  if (control().batch_mode == 0) choice_dialog("VERSUCH TEXT", kChoiceNoYes, answer);

  const ConeKeyPoints p = stat_motor_1_key_points(par, gpar);
  const std::array<int, 21> counts = stat_motor_1_segment_counts(p);
  for (std::size_t i = 0; i < p.r.size(); ++i) model::draw_symbol(p.r[i], p.z[i], kMarkColour, kMarkSymbol);

  for (int k = 1; k <= kSegments; ++k) {
    // The core's pick distance: wide for the shell segment, narrow elsewhere; the armature
    // keeps the last one.
    if (k <= kCoreSegments) max_dist = k == 8 ? 0.05f : 0.001f;
    store_segment(p, k, counts[static_cast<std::size_t>(k - 1)]);
  }
  // The pieces that close the air-gap regions between core and armature.
  const float P1 = 0.001f * par[0], P3 = 0.001f * par[2], P4 = 0.001f * par[3],
              P14 = 0.001f * par[13];
  const float e = -p.gap;
  store_piece(P1, 0.0f, P1, e);
  store_piece(P14, 0.0f, P14, e);
  store_piece(P3, e, P14, e);
  store_piece(P3, -P4, P14, -P4);
  max_dist = saved_max_dist;

  // The force path: a closed polygon round the armature through the middle of the gap, the
  // only path. Its definition is the closed polyline through the four corners, from which a
  // script run's calculation lays the same five points again.
  const float m = (P3 + P14) / 2.0f;
  const float top = -p.gap / 2.0f, bottom = e - p15 - 0.0005f;
  const std::array<float, 5> r{-m / 2.0f, m, m, -m / 2.0f, -m / 2.0f};
  const std::array<float, 5> z{top, top, bottom, bottom, top};
  calc::ForcePath path;
  path.type = calc::kPathPolyline;
  path.open_flag = 0;
  path.input_type = 0;
  path.polyline_kind = 0;
  path.def_count = 4;
  std::copy_n(r.begin(), 4, path.def_x.begin());
  std::copy_n(z.begin(), 4, path.def_y.begin());
  calc::set_force_path(0, path, r, z);
  state().calc.move_paths->count = 1;
}

}  // namespace quelm::calc
