/*
 * Decides whether the node chains form closed outlines by counting how many chain ends meet at a
 * node, and tidies the chain table on the way. check_nc_closed is the gate; it goes through
 * check_open_ndchn, which runs report_open_ends and then saves the parameters. They share
 * ndchn_check_flag: it is 1 from the start of a count and back to 0 once the user has been asked,
 * so a set flag lets the gate pass without counting. Order matters: empty records leave first,
 * ends are counted next, then duplicates go, and the open chains are marked last.
 */
#include "model/chains/ndchn_open_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/messages.h"
#include "model/db/mesh_index.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/model_drawing.h"
#include "model/draw/sketch_lines.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
constexpr int kMarkSymbol = 3;
constexpr int kAnswerYes = 2;

int report_open_ends(int ask, std::string& message);
}  // namespace

int check_open_ndchn(int ask, std::string& message) {
  const int result = report_open_ends(ask, message);
  NdchnState& s = ndchn_state();
  // The table may already be tidied here, so this throw does not undo deletions. The save runs
  // whatever the result was.
  if (s.save_params == nullptr)
    throw RuntimeException("the parameter file's save is not installed", __FILE__, __LINE__,
                           "check_open_ndchn");
  s.save_params();
  return result;
}

void check_nc_closed(int& stop) {
  stop = 0;
  if (ndchn_state().ndchn_check_flag != 0) return;
  std::string message;
  // Result -1 stops as well: the user has just had chains deleted, the flag is 0 again, and the
  // next call counts afresh.
  if (check_open_ndchn(1, message) != 0) {
    stop = 1;
    write_mess(kChainsNotClosed);
  }
}

namespace {
int report_open_ends(int ask, std::string& message) {
  ndchn_state().ndchn_check_flag = 1;
  message.clear();
  ModelDb& d = db();
  NdchnTable& t = d.ndchn_table;
  // Records without nodes go straight out of the table.
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] == 1 && t.ncnod1[u] == 0 && t.ncnod2[u] == 0) {
      release_key(t, k, d.db_counters[NUMNC]);
      mesh_index_chain_changed(k);
    }
  }
  struct Rec {
    int key, s, e;
    bool deleted;
  };
  std::vector<Rec> recs;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] == 1) recs.push_back({k, std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u]), false});
  }
  std::vector<std::uint8_t> ends(static_cast<std::size_t>(kMaxNodes) + 1, 0);
  auto count_end = [&](int n) {
    if (n < 1 || n > kMaxNodes) return;
    auto& c = ends[static_cast<std::size_t>(n)];
    // Saturates at 2, since what matters is whether fewer than two ends meet. A chain with the
    // same node at both ends counts twice and is not open.
    if (c < 2) ++c;
  };
  for (const Rec& r : recs) {
    count_end(r.s);
    count_end(r.e);
  }
  auto open_end = [&](int n) {
    return n >= 1 && n <= kMaxNodes && ends[static_cast<std::size_t>(n)] < 2;
  };
  int result = std::any_of(recs.begin(), recs.end(),
                           [&](const Rec& r) { return open_end(r.s) || open_end(r.e); })
                   ? 1
                   : 0;
  // Duplicates: the earlier of two records joining the same nodes goes, so every record but
  // the last of the records on one pair of nodes (either way round), in key order.
  std::vector<std::pair<std::uint64_t, std::size_t>> pairs;
  pairs.reserve(recs.size());
  for (std::size_t i = 0; i < recs.size(); ++i) {
    const auto lo = static_cast<std::uint32_t>(std::min(recs[i].s, recs[i].e));
    const auto hi = static_cast<std::uint32_t>(std::max(recs[i].s, recs[i].e));
    // Smaller node in the high half, so chains 3-7 and 7-3 get the same key; the record index
    // breaks ties in the sort.
    pairs.emplace_back((static_cast<std::uint64_t>(lo) << 32) | hi, i);
  }
  std::sort(pairs.begin(), pairs.end());
  std::vector<std::uint8_t> later_twin(recs.size(), 0);
  for (std::size_t k = 0; k + 1 < pairs.size(); ++k) {
    // With records 0, 4 and 6 on one pair, 0 and 4 are marked and 6 stays.
    if (pairs[k].first == pairs[k + 1].first) later_twin[pairs[k].second] = 1;
  }
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (later_twin[i] == 0) continue;
    del_ndchn_record(recs[i].key);
    recs[i].deleted = true;
  }
  if (result == 0) return 0;
  const bool green = grf::colour_var(grf::kColourNodeChains) == 1;
  const int colour = green ? 2 : 1;  // colour index 1 red, 2 green
  message = green ? kGreenOpenEnds : kRedOpenEnds;
  std::vector<int> open;
  for (const Rec& r : recs) {
    if (r.deleted || !(open_end(r.s) || open_end(r.e))) continue;
    open.push_back(r.key);
    float xs, ys, xe, ye;
    node_xy(r.s, xs, ys);
    node_xy(r.e, xe, ye);
    model::draw_symbol(xs, ys, colour, kMarkSymbol);
    model::draw_symbol(xe, ye, colour, kMarkSymbol);
    model::draw_line_dxf(xs, ys, xe, ye, colour);
  }
  if (ask < 1) return result;
  int answer = 1;
  model::message_n(message, 1, answer);
  if (answer == kAnswerYes) {
    for (int k : open) {
      // Asked again for each key, because the list was made before the deletions of this loop.
      if (t.in_use(k)) del_ndchn(k);
    }
  }
  ndchn_state().ndchn_check_flag = 0;
  return answer == kAnswerYes ? -1 : 1;
}
}  // namespace

}  // namespace quelm::model
