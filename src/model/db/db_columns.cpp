#include "model/db/db_columns.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quelm::model {

namespace {

// The parts of one table or pool go in with the slots of it in use: all of them for the
// tables taken whole, slots 0 to one beyond the reach for the large ones, whose every column,
// flag and stack a clear sets to 0.
class PartList {
 public:
  explicit PartList(std::vector<DbPart>& out) : out_(out) {}

  template <class T, class A>
  PartList& add(std::vector<T, A>& v, DbPartKind kind = DbPartKind::Mesh) {
    const std::span<std::byte> bytes = std::as_writable_bytes(std::span<T>(v));
    const std::size_t used = std::min(bytes.size(), slots_ * sizeof(T));
    out_.push_back({bytes, kind, used});
    return *this;
  }
  template <class T>
  PartList& word(T& w, DbPartKind kind = DbPartKind::Mesh) {
    out_.push_back({std::as_writable_bytes(std::span<T, 1>(&w, 1)), kind, sizeof(T)});
    return *this;
  }
  // A table or pool of a few slots: every part whole.
  template <class W>
  PartList& table(DbTableT<W>& t) {
    slots_ = kWhole;
    return bookkeeping(t);
  }
  template <class W>
  PartList& pool(DbPoolT<W>& p) {
    slots_ = kWhole;
    return cells(p);
  }
  // A large table or pool: its parts up to one beyond its reach.
  template <class W>
  PartList& ranged_table(DbTableT<W>& t) {
    slots_ = slots_to(reach_of(t));
    return bookkeeping(t);
  }
  template <class W>
  PartList& ranged_pool(DbPoolT<W>& p) {
    slots_ = slots_to(reach_of(p));
    return cells(p);
  }
  // Columns beside a table, in use up to their own reach.
  PartList& within(std::int32_t reach) {
    slots_ = slots_to(reach);
    return *this;
  }

 private:
  static constexpr std::size_t kWhole = static_cast<std::size_t>(-1) / 16;
  static std::size_t slots_to(std::int32_t reach) {
    return static_cast<std::size_t>(std::max(reach, 0)) + 2;
  }
  template <class W>
  PartList& bookkeeping(DbTableT<W>& t) {
    return add(t.flag)
        .word(t.cursor, DbPartKind::Cursor)
        .word(t.hwm)
        .word(t.top)
        .add(t.free_keys)
        .word(t.reach, DbPartKind::Reach);
  }
  template <class W>
  PartList& cells(DbPoolT<W>& p) {
    return add(p.value)
        .add(p.link)
        .word(p.cursor, DbPartKind::Cursor)
        .word(p.hwm)
        .word(p.top)
        .add(p.free_cells)
        .word(p.reach, DbPartKind::Reach);
  }

  std::vector<DbPart>& out_;
  std::size_t slots_ = kWhole;
};

constexpr DbPartKind kField = DbPartKind::Field;
constexpr DbPartKind kWinding = DbPartKind::WindingValues;

// A part of fixed size taken whole.
template <class T, std::size_t N>
DbPart whole(std::span<T, N> s, DbPartKind kind) {
  const std::span<std::byte> bytes = std::as_writable_bytes(s);
  return {bytes, kind, bytes.size()};
}

}  // namespace

std::vector<DbPart> db_parts(ModelDb& d) {
  std::vector<DbPart> parts;
  parts.reserve(260);
  PartList l(parts);
  // The counters: the sixteen words, of which NELO and NEQNS belong to the solution.
  {
    auto* c = d.db_counters.data();
    parts.push_back(whole(std::span<std::int32_t>(c, NELO), DbPartKind::Mesh));
    parts.push_back(whole(std::span<std::int32_t>(c + NELO, kDbCounterCount - NELO), kField));
  }
  l.ranged_table(d.pnt_table).add(d.pnt_table.x).add(d.pnt_table.y);
  l.ranged_table(d.lin_table).add(d.lin_table.pnt1).add(d.lin_table.pnt2);
  NodTable& nd = d.nod_table;
  l.ranged_table(nd).add(nd.bc).add(nd.per_nd).add(nd.sv_pntr, kField).add(nd.x).add(nd.y);
  l.add(nd.vp_re, kField).add(nd.vp_im, kField).add(nd.el_pntr).add(nd.sol_1, kField);
  l.add(nd.sol_2, kField).add(nd.vp_prev, kField).add(nd.eq_word2, kField);
  l.ranged_pool(d.nd_el_pool);
  NdchnTable& nc = d.ndchn_table;
  l.ranged_table(nc).add(nc.ncnod1).add(nc.ncnod2).add(nc.ncnodmid);
  EleTable& el = d.ele_table;
  l.ranged_table(el).add(el.type).add(el.sekey);
  l.add(el.reluc_1, DbPartKind::Reluctivities).add(el.reluc_2, DbPartKind::Reluctivities);
  l.add(el.mag_1, kField).add(el.mag_2, kField).add(el.nd_pntr);
  l.add(el.loss_density, DbPartKind::Results).add(el.loss_word, DbPartKind::Results);
  l.add(el.ts_word, DbPartKind::Results);
  l.ranged_pool(d.el_nd_pool);
  SeTable& se = d.se_table;
  l.table(se).add(se.col).add(se.mcv_typ).add(se.cond_typ).add(se.vel_sys).add(se.srkey);
  l.add(se.velo_1).add(se.velo_2).add(se.conduc).add(se.rlength).add(se.curd_re).add(se.curd_im);
  l.add(se.e_modul).add(se.poisson).add(se.spec_weight).add(se.damping_x).add(se.damping_y);
  l.add(se.th_conduct).add(se.th_capacity).add(se.expansion).add(se.temperature);
  l.add(se.fill_factor).add(se.elpntr).add(se.ncpntr);
  l.ranged_pool(d.se_nc_pool).ranged_pool(d.se_el_pool);
  SrTable& sr = d.sr_table;
  l.table(sr).add(sr.type).add(sr.col).add(sr.name).add(sr.curdir).add(sr.wbkey).add(sr.nturns);
  l.add(sr.word).add(sr.area).add(sr.cur_re, kField).add(sr.cur_im, kField);
  l.add(sr.volt_re, kWinding).add(sr.volt_im, kWinding).add(sr.sepntr);
  l.ranged_pool(d.sr_se_pool);
  WbTable& wb = d.wb_table;
  l.table(wb).add(wb.col).add(wb.name).add(wb.nturns).add(wb.first_srkey).add(wb.word);
  l.add(wb.value).add(wb.cur_re, kField).add(wb.cur_im, kField).add(wb.volt_re, kWinding);
  l.add(wb.volt_im, kWinding).add(wb.extra_1).add(wb.extra_2).add(wb.srpntr).add(wb.group);
  l.add(wb.ext_src_words).add(wb.ext_src_values).add(wb.cage_count).add(wb.cage_values);
  l.ranged_pool(d.wb_sr_pool);
  l.table(d.mc_table).word(d.mc_table.count).add(d.mc_table.name).add(d.mc_table.name2);
  l.add(d.mc_table.text3);
  l.table(d.cf_table).word(d.cf_table.count).add(d.cf_table.head).add(d.cf_table.name);
  l.pool(d.cf_mc_pool).word(d.cf_mc_count);
  GrpTable& g = d.grp_table;
  l.table(g).word(g.count).add(g.number).add(g.name).add(g.type);
  parts.push_back(whole(std::span(g.words), DbPartKind::Mesh));
  SpareTableA& sa = d.spare_table_a;
  l.table(sa).word(sa.count).add(sa.head).add(sa.word_1).add(sa.word_2).add(sa.text20);
  l.add(sa.text80).pool(d.spare_pool_a).word(d.spare_pool_a_count);
  SpareTableB& sb = d.spare_table_b;
  l.table(sb).word(sb.count).add(sb.word).add(sb.text).pool(d.spare_pool_b);
  l.word(d.spare_pool_b_count);
  parts.push_back(whole(std::span(d.ele_poly_nodes), DbPartKind::Mesh));
  l.within(d.nod_vp_columns.reach);
  for (auto& column : d.nod_vp_columns.vp) l.add(column, kField);
  parts.push_back(whole(std::span(d.nod_vp_columns.count), kField));
  l.word(d.nod_vp_columns.reach, DbPartKind::Reach);
  return parts;
}

std::uint64_t db_fingerprint(ModelDb& d, unsigned kinds) {
  // A multiply-rotate mix of the part's length and of every 8-byte word that is not 0 with its
  // place: the words past the part's in-use bytes are 0 and change nothing, so the fingerprint
  // is that of the whole part however far its reach goes. The words go to four lanes in turn
  // (word k of a part to lane k mod 4), so that the mix of a word does not wait for that of the
  // word before; the lanes are mixed into one at the end.
  constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  std::array<std::uint64_t, 4> h = {0x27D4EB2F165667C5ull, 0x165667B19E3779F9ull,
                                    0x85EBCA77C2B2AE63ull, 0x61C8864E7A143579ull};
  const auto mix = [](std::uint64_t& lane, std::uint64_t v) {
    lane ^= v * kPrime2;
    lane = (lane << 31 | lane >> 33) * kPrime1;
  };
  const auto word = [&mix](std::uint64_t& lane, const std::byte* p, std::size_t i) {
    std::uint64_t v;
    std::memcpy(&v, p + i, 8);
    if (v != 0) mix(lane, v), mix(lane, i);
  };
  for (const DbPart& part : db_parts(d)) {
    if ((kinds & db_kind_bit(part.kind)) == 0) continue;
    const std::byte* p = part.bytes.data();
    const std::size_t n = part.bytes.size();
    mix(h[0], n);
    const std::size_t used = std::min(n, part.used);
    // The whole words that reach into the in-use bytes.
    const std::size_t words = std::min((used + 7) / 8, n / 8);
    std::size_t k = 0;
    for (; k + 4 <= words; k += 4) {
      word(h[0], p, 8 * k);
      word(h[1], p, 8 * k + 8);
      word(h[2], p, 8 * k + 16);
      word(h[3], p, 8 * k + 24);
    }
    for (; k < words; ++k) word(h[k % 4], p, 8 * k);
    const std::size_t i = 8 * words;
    if (i < used) {
      std::uint64_t tail = 0;
      std::memcpy(&tail, p + i, n - i);
      if (tail != 0) mix(h[words % 4], tail), mix(h[words % 4], i);
    }
  }
  std::uint64_t all = h[0];
  for (std::size_t l = 1; l < h.size(); ++l) mix(all, h[l]);
  return all;
}

void copy_db_parts(ModelDb& to, const ModelDb& from, std::span<const std::byte* const> kept) {
  // The parts of `from` are only read.
  const std::vector<DbPart> source = db_parts(const_cast<ModelDb&>(from));
  const std::vector<DbPart> target = db_parts(to);
  for (std::size_t i = 0; i < target.size(); ++i) {
    const DbPart& t = target[i];
    if (std::find(kept.begin(), kept.end(), t.bytes.data()) != kept.end()) continue;
    const std::size_t n = std::min(t.used_with(source[i]), t.bytes.size());
    if (n > 0) std::memcpy(t.bytes.data(), source[i].bytes.data(), n);
  }
}

}  // namespace quelm::model
