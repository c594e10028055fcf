/*
 * Keeps one packed element matrix per key and returns it when the next request has exactly the
 * same inputs. After a false from reuse, the newly formed matrix goes to keep, which overwrites
 * the entry. Both walk the packed values in the same order, so the two loops must change together.
 */
#include "calc/fe/element_matrix_cache.h"

#include <algorithm>

namespace quelm::calc {

bool ElementMatrixCache::same(const Entry& e, const EleMatrixInputs& in) {
  if (e.type != in.type || e.n != in.n || e.coord_system != in.coord_system ||
      e.area != in.area || e.m1 != in.m1 || e.m2 != in.m2 || e.j != in.j || e.magnet != in.magnet)
    return false;
  // Exact comparison without tolerance: the smallest shift of a node means a new matrix.
  return std::equal(in.x, in.x + in.n, e.x.begin()) && std::equal(in.y, in.y + in.n, e.y.begin());
}

bool ElementMatrixCache::reuse(int key, const EleMatrixInputs& in, EleSystem& out) {
  if (key < 1 || static_cast<std::size_t>(key) >= entries_.size() || in.n > kEleDim) return false;
  const Entry& e = entries_[static_cast<std::size_t>(key)];
  if (!same(e, in)) return false;
  out = EleSystem{};
  out.n = e.rows;
  std::size_t k = 0;
  for (int r = 0; r < e.rows && k < e.values.size(); ++r) {
    out.q[static_cast<std::size_t>(r)] = e.values[k++];
    for (int c = 0; c <= r && k < e.values.size(); ++c) out.s[ele_idx(r, c)] = e.values[k++];
  }
  ++reused_;
  return true;
}

void ElementMatrixCache::keep(int key, const EleMatrixInputs& in, const EleSystem& sys) {
  ++formed_;
  if (key < 1 || in.n > kEleDim) return;
  // Growing leaves default entries for skipped keys; their type -1 keeps them from matching a real
  // element.
  if (static_cast<std::size_t>(key) >= entries_.size())
    entries_.resize(static_cast<std::size_t>(key) + 1);
  Entry& e = entries_[static_cast<std::size_t>(key)];
  e.type = in.type;
  e.n = in.n;
  e.coord_system = in.coord_system;
  std::copy(in.x, in.x + in.n, e.x.begin());
  std::copy(in.y, in.y + in.n, e.y.begin());
  e.area = in.area;
  e.m1 = in.m1;
  e.m2 = in.m2;
  e.j = in.j;
  e.magnet = in.magnet;
  e.rows = sys.n;
  e.values.clear();
  // Row r packs q and then r + 1 entries of S, so three rows take 2 + 3 + 4 = 9 values.
  for (int r = 0; r < sys.n; ++r) {
    e.values.push_back(sys.q[static_cast<std::size_t>(r)]);
    for (int c = 0; c <= r; ++c) e.values.push_back(sys.s[ele_idx(r, c)]);
  }
}

}  // namespace quelm::calc
