// Ordered views of the front (FrontOrder) and the places of the front indices.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/mesh/mesh_front_internal.h"

namespace quelm::model::front {

namespace {
constexpr auto kFrontOrderCap = static_cast<std::size_t>(kFrontCapacity) + 1;
constexpr int kSumShift = 90;  // the sum of the lengths counts units of 2^-90

// The length in units of 2^-90 when it is a whole number of them.
template <class Wide>
bool fixed_length(float l, Wide& units) {
  if (!(l >= 0.0f) || !std::isfinite(l)) return false;
  if (l == 0.0f) {
    units = 0;
    return true;
  }
  int e = 0;
  const float m = std::frexp(l, &e);  // l = m 2^e, m in [0.5, 1): 24 bits of mantissa
  const auto mantissa = static_cast<std::int64_t>(std::ldexp(m, 24));
  const int shift = e - 24 + kSumShift;  // l = mantissa 2^(e - 24)
  if (shift < 0 || shift > 100) return false;
  units = static_cast<Wide>(mantissa) << shift;
  return true;
}
}  // namespace

// ---- Places ------------------------------------------------------------------------------

void Front::spread_places(int i) {
  const std::uint64_t step = std::numeric_limits<std::uint64_t>::max() /
                             static_cast<std::uint64_t>(std::max(length, 1) + 1);
  std::uint64_t p = 0;
  int k = i;
  for (int n = 0; n < length; ++n) {
    place[static_cast<std::size_t>(k)] = p;
    p += step;
    k = nx(k);
  }
  ++relabels;
}

void Front::give_place(int i) {
  const std::uint64_t before = place[static_cast<std::size_t>(in_edge[static_cast<std::size_t>(i)])];
  const std::uint64_t after = place[static_cast<std::size_t>(nx(i))];
  const std::uint64_t gap = after - before;  // modulo 2^64: also across the wrap of the places
  if (gap >= 2) {
    place[static_cast<std::size_t>(i)] = before + gap / 2;
    return;
  }
  // The front counts the joined index already or not: spread over one more to be sure.
  ++length;
  spread_places(i);
  --length;
}

// ---- Views -------------------------------------------------------------------------------

void FrontOrder::put(std::set<Key>& set, std::vector<Entry>& entries, int i, bool in,
                     double value, std::uint64_t place) {
  // A value that is not a number is never the smallest on a walk either (its comparisons fail).
  if (std::isnan(value)) in = false;
  top_ = std::max(top_, at(i) + 1);
  Entry& e = entries[at(i)];
  if (e.in) {
    if (in && e.value == value && e.place == place) return;
    if (in) {
      // The entry moves: its node is taken out and put back with the new key, not freed and
      // allocated anew.
      auto node = set.extract(e.at);
      node.value() = {value, place, i};
      e = {true, value, place, set.insert(std::move(node)).position};
      return;
    }
    set.erase(e.at);
    e.in = false;
  }
  if (!in) return;
  e = {true, value, place, set.insert({value, place, i}).first};
}

void FrontOrder::refresh_edge(const Front& f, int i) {
  const std::size_t u = at(i);
  const bool on = f.on(i);
  const float l = on ? front_edge_len(f, i) : 0.0f;
  // Most touches leave the edge as it was: its length stays in the set and in the sum.
  if (has_length_[u] && on && l == length_of_[u]) return;
  // The node of the old length, when there is one, carries the new length into the set.
  std::multiset<float>::node_type node;
  if (has_length_[u]) {
    const float old = length_of_[u];
    Wide units;
    if (std::isnan(old)) {
      --inexact_;
    } else {
      node = lengths_.extract(length_at_[u]);
      if (fixed_length(old, units)) {
        sum_ -= units;
      } else {
        --inexact_;
      }
    }
    has_length_[u] = 0;
  }
  if (!on) return;
  top_ = std::max(top_, u + 1);
  length_of_[u] = l;
  has_length_[u] = 1;
  if (std::isnan(l)) {  // kept out of the ordered set; the statistics walk the front
    ++inexact_;
    return;
  }
  if (node.empty()) {
    length_at_[u] = lengths_.insert(l);
  } else {
    node.value() = l;
    length_at_[u] = lengths_.insert(std::move(node));
  }
  Wide units;
  if (fixed_length(l, units)) {
    sum_ += units;
  } else {
    ++inexact_;
  }
}

void FrontOrder::refresh_angle(const Front& f, int i) {
  put(angles_, angle_entry_, i, f.on(i), f.ang(i), f.place[at(i)]);
}

void FrontOrder::refresh_apex(const Front& f, int q) {
  bool is_first = false, is_both = false;
  double len = 0.0;
  if (f.on(q)) {
    const int a = f.nx(f.nx(q)), b = f.nx(a);
    if (f.mark(a) >= 0) {
      auto first_choice = [](float x, float y) {
        return x > 95.0f && x <= 145.0f && y > 110.0f && y <= 285.0f;
      };
      auto wide = [](float x) { return x > 110.0f && x <= 285.0f; };
      const float aa = f.ang(a), ab = f.ang(b);
      is_first = first_choice(aa, ab) || first_choice(ab, aa);
      is_both = wide(aa) && wide(ab);
      if (is_first || is_both) len = front_edge_len(f, a);
    }
  }
  const std::uint64_t place = f.place[at(q)];
  put(first_, first_entry_, q, is_first, len, place);
  put(both_, both_entry_, q, is_both, len, place);
}

void FrontOrder::refresh_ears(const Front& f, int q) {
  bool ok[kEarKinds] = {};
  if (f.on(q) && f.mark(f.nx(q)) != kMarkRejected) ears_acceptable(f, q, kEarLimits, kEarKinds, ok);
  bool area_known = false;
  double area = 0.0;
  for (int kind = 0; kind < kEarKinds; ++kind) {
    if (ok[kind] && !area_known) {
      area = ear_twice_area(f, q);
      area_known = true;
    }
    put(ears_[kind], ear_entry_[kind], q, ok[kind], ok[kind] ? area : 0.0, f.place[at(q)]);
  }
}

void FrontOrder::refresh(const Front& f, int i) {
  // Index i touched: its own entries, the edge before it, and the choices of the three indices
  // before it, whose next three indices it is one of.
  auto once = [&](int k) {
    if (seen_[at(k)] == pass_) return false;
    seen_[at(k)] = pass_;
    return true;
  };
  auto before = [&](int k) {
    const int b = f.in_edge[at(k)];
    return (b > 0 && f.on(b) && f.nx(b) == k) ? b : 0;
  };
  // An index touched again in the pass has its entries for the front as it is already.
  if (touched_seen_[at(i)] == pass_) return;
  touched_seen_[at(i)] = pass_;
  refresh_angle(f, i);
  refresh_edge(f, i);
  int q = i;
  for (int step = 0; step < 4 && q > 0; ++step) {
    if (step == 1) refresh_edge(f, q);
    if (once(q)) {
      refresh_apex(f, q);
      refresh_ears(f, q);
    }
    if (!f.on(q)) break;
    q = before(q);
  }
}

void FrontOrder::sync(Front& f) {
  // The entries by front index cover the indices the fronts have taken so far (doubling as they
  // grow), not the whole capacity: at 181 bytes an index that was 29 MB written at the first
  // mesh and held for the run, where a cross-section's largest front takes a few thousand.
  const std::size_t need =
      std::min(kFrontOrderCap, static_cast<std::size_t>(std::max(f.top, 0)) + 1);
  if (seen_.size() < need) {
    const std::size_t room =
        std::min(kFrontOrderCap, std::max({need, 2 * seen_.size(), std::size_t{1024}}));
    seen_.resize(room, 0);
    touched_seen_.resize(room, 0);
    length_of_.resize(room, 0.0f);
    has_length_.resize(room, 0);
    length_at_.resize(room);
    angle_entry_.resize(room);
    first_entry_.resize(room);
    both_entry_.resize(room);
    for (auto& e : ear_entry_) e.resize(room);
  }
  if (++pass_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    std::fill(touched_seen_.begin(), touched_seen_.end(), 0);
    pass_ = 1;
  }
  if (!built_ || relabels_ != f.relabels) {
    // Every entry anew: clear what is there, then every index of the front.
    lengths_.clear();
    const auto top = static_cast<std::ptrdiff_t>(top_);
    std::fill(has_length_.begin(), has_length_.begin() + top, 0);
    sum_ = 0;
    inexact_ = 0;
    angles_.clear();
    first_.clear();
    both_.clear();
    for (auto& e : ears_) e.clear();
    for (auto* entries : {&angle_entry_, &first_entry_, &both_entry_, &ear_entry_[0], &ear_entry_[1]}) {
      for (auto e = entries->begin(); e != entries->begin() + top; ++e) e->in = false;
    }
    top_ = 0;
    int i = f.p;
    for (int k = 0; k < f.length; ++k) {
      refresh_angle(f, i);
      refresh_edge(f, i);
      refresh_apex(f, i);
      refresh_ears(f, i);
      i = f.nx(i);
    }
    built_ = true;
    relabels_ = f.relabels;
    f.touched.clear();
    read_ = 0;
    return;
  }
  for (; read_ < f.touched.size(); ++read_) refresh(f, f.touched[read_]);
  f.touched.clear();
  read_ = 0;
}

const FrontOrder::Key* FrontOrder::smallest(const std::set<Key>& set, std::uint64_t origin,
                                            bool last) {
  if (set.empty()) return nullptr;
  const double value = std::get<0>(*set.begin());
  // The entries of that value lie in place order; counted from the origin, the first is the
  // first at or after the origin (else the first of all), the last the last before the origin
  // (else the last of all).
  const auto from = set.lower_bound({value, origin, std::numeric_limits<std::int32_t>::min()});
  if (!last) {
    if (from != set.end() && std::get<0>(*from) == value) return &*from;
    return &*set.begin();
  }
  if (from != set.begin() && std::get<0>(*std::prev(from)) == value) return &*std::prev(from);
  const auto end = set.upper_bound({value, std::numeric_limits<std::uint64_t>::max(),
                                    std::numeric_limits<std::int32_t>::max()});
  return &*std::prev(end);
}

int FrontOrder::apex_edge(const Front& f) const {
  // The shortest first-choice edge, unless an edge with both end angles wide is shorter than
  // half of it; among equal lengths the first on the walk from P.
  const std::uint64_t origin = f.place[at(f.p)];
  const Key* first = smallest(first_, origin, false);
  if (first != nullptr && !(std::get<0>(*first) < 1e30f)) first = nullptr;
  const float kept = (first != nullptr ? static_cast<float>(std::get<0>(*first)) : 1e30f) * 0.5f;
  const Key* both = smallest(both_, origin, false);
  if (both != nullptr && std::get<0>(*both) < kept) return std::get<2>(*both);
  return first != nullptr ? std::get<2>(*first) : 0;
}

int FrontOrder::best_ear(const Front& f, int kind, double& area) const {
  // The smallest twice-area, the last on the walk from P among equal ones.
  area = std::numeric_limits<double>::max();
  const Key* k = smallest(ears_[kind], f.place[at(f.p)], true);
  if (k == nullptr) return 0;
  area = std::get<0>(*k);
  return std::get<2>(*k);
}

int FrontOrder::sharpest(const Front& f, int start) const {
  const Key* k = smallest(angles_, f.place[at(f.nx(start))], false);
  if (k == nullptr) return start;
  return f.in_edge[at(std::get<2>(*k))];
}

bool FrontOrder::stats(const Front& f, EdgeStats& s) const {
  if (lengths_.empty() || inexact_ != 0 || lengths_.size() != static_cast<std::size_t>(f.length)) {
    return false;
  }
  // The walk sums the lengths in double precision. Every length is a whole number of units of
  // the last place of the smallest non-zero length; when the sum is below 2^53 of these units,
  // so is every partial sum, every addition of the walk is exact, and the walk's sum is this.
  int shift = 0;
  const auto positive = lengths_.upper_bound(0.0f);
  if (positive != lengths_.end()) {
    int e = 0;
    std::frexp(*positive, &e);
    shift = e - 24 + kSumShift;
    if (shift < 0) return false;
  }
  const Wide units = sum_ >> shift;
  if ((units << shift) != sum_ || units >= (static_cast<Wide>(1) << 53)) return false;
  const double sum = std::ldexp(static_cast<double>(static_cast<std::int64_t>(units)),
                                shift - kSumShift);
  s.shortest = *lengths_.begin();
  s.longest = *lengths_.rbegin();
  s.mean = static_cast<float>(sum / f.length);
  return true;
}

}  // namespace quelm::model::front
