/*
 * Derives the slot layout from the key data, then joins two independent results: which slots
 * belong to which phase belt, and which superelement lies under each conductor marker. Inputs and
 * results both live in the shared record returned by `sm()`, so the marker lists must be filled
 * and the superelements built before the call. Markers are assigned to slots purely by their order
 * in the list. The signed strand lists can therefore be written only after the marker walk has
 * finished. Results of an earlier run are partly cleared first, and the checks on table sizes come
 * before the indexing that depends on them.
 */
#include "model/turbo/sm_stator_winding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_rotor_slot_check.h"

namespace quelm::model {

namespace sm_stator_winding_detail {
namespace {

constexpr int kBelts = 6;

// Slot number x wrapped into 1..n.
int wrap_slot(int x, int n) { return ((x - 1) % n + n) % n + 1; }

void open_scratch_segment() {
  grf::g_close_segment();
  grf::g_create_segment(blank_pad("SCRATCH", 80));
}

}  // namespace
}  // namespace sm_stator_winding_detail

void sm_stator_winding(int shift, int& status) {
  using namespace sm_stator_winding_detail;
  SmModelCommon& r = sm();
  status = 0;
  grf::g_close_segment();
  r.strand_sub_count.fill(0);
  for (auto& layer : r.slot_conductor_se)
    for (auto& slot : layer) slot = {0, 0};
  r.row7_mean_radius = 0.0f;
  // Zero key data return with status 0 and the tables just cleared; the test also keeps the
  // divisions below from dividing by zero.
  if (r.PPZ == 0 || r.ANZS == 0 || r.NNS == 0 || r.ANZP == 0) return;

  if (r.NNS % (2 * r.PPZ * r.ANZS) != 0) {
    write_mess(" Stator winding: the slot number NNS is no multiple of 2 PPZ ANZS");
    status = kSmWindingRefused;
    return;
  }
  int s = r.NNS / (2 * r.PPZ);
  const int q = s / r.ANZS;
  r.slots_per_pole_strand = q;
  r.chording = r.ANZS * q - r.WISCH;
  // With NNS = 36, PPZ = 1, ANZS = 3 and WISCH = 15, s is 18, q is 6 and the chording 3. The sum 9
  // is odd, so the model edges cut through slots: the first and last are half slots and s grows to
  // 19.
  r.half_slot_flag = sm_is_multiple(q + r.chording, 2) ? 0 : 1;
  if (r.half_slot_flag == 1) ++s;
  r.turns_factor = static_cast<float>(static_cast<double>(r.NNS) / (r.ANZP * r.ANZS * r.PPZ));
  if (q > kSmMaxSlotsPerBelt || s > kSmMaxSlotPositions) {
    write_mess(" Stator winding: more than 20 slots per belt or 120 slots per pole pitch");
    status = kSmWindingRefused;
    return;
  }
  for (int w = 0; w < kSmMarkerLists; ++w) {
    // The stored count is one above the number of markers, hence the - 1 here and in the marker
    // walk.
    if (r.strand_point_count[static_cast<std::size_t>(w)] - 1 > kSmMarkersPerList) {
      write_mess(" Stator winding: more than 500 conductor markers in one list");
      status = kSmWindingRefused;
      return;
    }
  }
  // The belt table below fits three strands only; other strand numbers end here with status 0 and
  // just the slot figures set.
  if (r.ANZS != 3) {
    open_scratch_segment();
    return;
  }

  // Phase belts: layer-1 and layer-2 slot of entry m of belt i (0 = outside the model).
  r.half_chording = r.chording / 2;
  const int t = r.half_chording + shift;
  const int e = r.half_slot_flag == 1 ? (3 - q) / 2 : (2 - q) / 2;
  // Entries 0 to 2 are the positive belts of the strands, 3 to 5 their return belts 3 q slots (one
  // pole pitch) further on; 7 q wraps round to q.
  const int starts[kBelts] = {e + t,         e + 2 * q + t, e + 4 * q + t,
                              e + 3 * q + t, e + 5 * q + t, e + 7 * q + t};
  const int n_pair = r.NNS / r.PPZ;
  std::vector<std::array<std::array<int, 2>, kSmMaxSlotsPerBelt>> belts(kBelts);
  for (int i = 0; i < kBelts; ++i) {
    for (int m = 0; m < q; ++m) {
      for (int layer = 0; layer < 2; ++layer) {
        // Layer 2 lies one chording behind layer 1. In the example above with shift 0, belt 0
        // starts at 0: layer 1 takes slots 36, 1 to 5 and layer 2 takes 33 to 36, 1, 2. Slots
        // above s = 19 become 0.
        const int slot = wrap_slot(starts[i] + m - (layer == 1 ? r.chording : 0), n_pair);
        belts[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)][static_cast<std::size_t>(layer)] =
            slot > s ? 0 : slot;
      }
    }
  }

  // The superelement under every conductor marker.
  std::vector<int> found;
  double row7_sum = 0.0;
  int row7_count = 0;
  for (int w = 1; w <= kSmMarkerLists; ++w) {
    const auto wi = static_cast<std::size_t>(w - 1);
    const int markers = r.strand_point_count[wi] - 1;
    if (markers < 1) continue;
    int slot = 1, half = 1;
    int row = 0;
    for (int j = 0; j < markers; ++j) {
      const float x = r.STRANG_X[wi][static_cast<std::size_t>(j)];
      const float y = r.STRANG_Y[wi][static_cast<std::size_t>(j)];
      int key = 0, st = 0;
      find_se_at_xy(x, y, key, st);
      draw_symbol(x, y, 6, 3);
      if (key == 0) draw_symbol(x, y, 7, 3);
      if (st != 0) {
        status = kSmWindingMarkerOutside;
        return;
      }
      if (w <= 2) {
        if (slot <= kSmMaxSlotPositions)
          r.slot_conductor_se[wi][static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(half - 1)] = key;
        // Slot 1 has a single marker in the half-slot case, so the markers run (1,1), (2,1),
        // (2,2), (3,1) as slot and half; otherwise they run (1,1), (1,2), (2,1).
        if (r.half_slot_flag == 1 && slot == 1) {
          slot = 2;
        } else if (half == 1) {
          half = 2;
        } else {
          ++slot;
          half = 1;
        }
      } else if (w >= 7) {
        if (row < kSmMarkersPerList) r.strand_se_keys[wi][static_cast<std::size_t>(row++)] = key;
        r.strand_sub_count[wi] = row;
        if (w == 7) {
          row7_sum += std::hypot(static_cast<double>(x), static_cast<double>(y));
          ++row7_count;
        }
      }
      // One superelement under two markers (a marker in no superelement is not compared).
      if (key != 0 && std::find(found.begin(), found.end(), key) != found.end()) {
        status = kSmWindingMarkerTwice;
        return;
      }
      found.push_back(key);
    }
  }
  if (row7_count > 0) r.row7_mean_radius = static_cast<float>(row7_sum / row7_count);

  // Strand lists of the belts: layer 1 of entry m, layer 2 of entry m, then entry m + 1.
  for (int row = 0; row < 3; ++row) r.strand_sub_count[static_cast<std::size_t>(row)] = 0;
  for (int i = 0; i < kBelts; ++i) {
    const int strand = i < 3 ? i : i - 3;
    const int sign = i < 3 ? 1 : -1;
    auto& keys = r.strand_se_keys[static_cast<std::size_t>(strand)];
    int& count = r.strand_sub_count[static_cast<std::size_t>(strand)];
    for (int m = 0; m < q; ++m) {
      for (int layer = 0; layer < 2; ++layer) {
        const int n = belts[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)][static_cast<std::size_t>(layer)];
        if (n == 0) continue;
        const auto& halves = r.slot_conductor_se[static_cast<std::size_t>(layer)][static_cast<std::size_t>(n - 1)];
        if (count < kSmMarkersPerList) keys[static_cast<std::size_t>(count++)] = sign * halves[0];
        // An edge slot contributes only its first half, since the other half lies beyond the
        // model.
        const bool boundary_half = r.half_slot_flag == 1 && (n == 1 || n == s);
        if (!boundary_half && count < kSmMarkersPerList)
          keys[static_cast<std::size_t>(count++)] = sign * halves[1];
      }
    }
  }
  r.strand_count = 8;
  r.strand_list.fill(0);
  const int in_use[] = {1, 2, 3, 7, 8, 9, 10, 11};
  std::copy(std::begin(in_use), std::end(in_use), r.strand_list.begin());
  r.pole_pitch_airgap = static_cast<float>(r.airgap_radius * kSmPi / r.PPZ);

  // Winding factors of the orders 1..21 and the electrical axis of each strand.
  const double a = kSmPi / (r.ANZS * q);
  for (int nu = 1; nu <= 21; ++nu) {
    // Distribution factor times pitch factor: for q = 6 and WISCH = 15, order 1 gives 0.956 *
    // 0.966 = 0.924.
    r.winding_factors[static_cast<std::size_t>(nu - 1)] = static_cast<float>(
        std::sin(nu * q * a / 2.0) / (q * std::sin(nu * a / 2.0)) *
        std::sin(nu * (kSmPi / 2.0) * r.WISCH / (r.ANZS * q)));
  }
  // Electrical angle of one slot, 10 degrees for 36 slots and PPZ = 1; strands then lie 2 q g =
  // 120 degrees apart, and half the chording is taken off to centre between the layers.
  const double g = r.PPZ * kSmTwoPi / r.NNS;
  for (int i = 0; i < r.ANZS && i < kSmMaxStrands; ++i)
    r.WICKLUNGS_MITTELWINKEL[static_cast<std::size_t>(i)] =
        static_cast<float>((t + 2 * i * q) * g - r.chording * 0.5 * g);
  open_scratch_segment();
}

}  // namespace quelm::model
