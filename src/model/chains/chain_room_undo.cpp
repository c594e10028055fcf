/*
 * Copies the model before chains are stored and assigns the copy back when the room watch has
 * recorded a refusal. Because a copy costs time, polyline_room_certain first estimates the table
 * entries a polyline may need, and the copy is skipped when they surely fit.
 * store_ndchn_geom_whole runs the sequence: estimate, copy, store, put back.
 */
#include "model/chains/chain_room_undo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/point_search.h"

namespace quelm::model {

ChainRoomUndo::ChainRoomUndo(bool needed, ModelDb* buffer)
    : check_flag_(ndchn_state().ndchn_check_flag) {
  if (!needed) return;
  if (buffer == nullptr) {
    // own_ holds the clone, while copy_ only points at whichever copy is in use; a caller's buffer
    // must therefore outlive the last put_back.
    own_ = db().clone();
    copy_ = own_.get();
    return;
  }
  buffer->assign(db());
  copy_ = buffer;
}

bool ChainRoomUndo::put_back() { return put_back(false); }

bool ChainRoomUndo::put_back(bool refused) {
  if (!room_.hit() && !refused && !restored_) return false;
  if (!restored_ && copy_ != nullptr) {
    db().assign(*copy_);
    // The model was replaced as a whole, so an index built on the refused state no longer matches
    // it.
    mesh_index_stale();
    // Storing a chain clears the open-chain check; the model put back has not been checked.
    ndchn_state().ndchn_check_flag = check_flag_;
  }
  restored_ = true;
  return true;
}

bool ChainRoomUndo::put_back_said() {
  if (!put_back()) return false;
  write_mess(text());
  return true;
}

bool polyline_room_certain(std::span<const float> x, std::span<const float> y, int n,
                           int mode) {
  // The sign of n is dropped and the count clipped to both spans, so the element ranges below stay
  // inside them.
  n = std::min({std::abs(n), static_cast<int>(x.size()), static_cast<int>(y.size())});
  if (n <= 0) return true;
  const auto count = static_cast<std::size_t>(n);
  const auto [x0, x1] = std::minmax_element(x.begin(), x.begin() + static_cast<long>(count));
  const auto [y0, y1] = std::minmax_element(y.begin(), y.begin() + static_cast<long>(count));
  if (mode != 0) return store_room_certain(*x0, *y0, *x1, *y1, n);
  // As for chains: four records for each point and for each line near the box (split at
  // most twice).
  const double widen = std::max(0.05 * std::hypot(*x1 - *x0, *y1 - *y0),
                                4.0 * static_cast<double>(ndchn_store_distance()));
  const ModelDb& d = db();
  long near = 0;
  for (int k = 1; k <= d.lin_table.hwm; ++k) {
    if (!d.lin_table.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    // The box starts inverted, so the first end point sets all four bounds.
    double lx0 = 1e30, ly0 = 1e30, lx1 = -1e30, ly1 = -1e30;
    for (const int p : {std::abs(d.lin_table.pnt1[u]), std::abs(d.lin_table.pnt2[u])}) {
      const auto v = static_cast<std::size_t>(p);
      lx0 = std::min<double>(lx0, d.pnt_table.x[v]);
      lx1 = std::max<double>(lx1, d.pnt_table.x[v]);
      ly0 = std::min<double>(ly0, d.pnt_table.y[v]);
      ly1 = std::max<double>(ly1, d.pnt_table.y[v]);
    }
    if (lx1 >= *x0 - widen && lx0 <= *x1 + widen && ly1 >= *y0 - widen && ly0 <= *y1 + widen)
      ++near;
  }
  // Ten points with three lines near the box give 4 * 13 + 8 = 60 entries.
  const long writes = 4L * (static_cast<long>(n) + near) + 8;
  // The cap keeps the cast within int while still asking for more than kMaxPoints.
  const int wanted = static_cast<int>(std::min<long>(writes, kMaxPoints + 1L));
  std::string unused;
  return db_room(NUMLN, wanted, unused) == 0 && db_room(NUMPT, wanted, unused) == 0;
}

void store_ndchn_geom_whole(std::span<float> x, std::span<float> y, int n, int arc, int kind,
                            int& status) {
  // Must be constructed before the store call, so that the copy holds the model without the new
  // polyline.
  ChainRoomUndo undo(!polyline_room_certain(x, y, n, ndchn_state().store_mode));
  store_ndchn_geom(x, y, n, arc, kind, status);
  if (undo.put_back_said()) status = 1;
}

}  // namespace quelm::model
