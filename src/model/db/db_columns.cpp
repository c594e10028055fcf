#include "model/db/db_columns.h"

#include <cstring>

namespace quelm::model {

namespace {

class PartList {
 public:
  explicit PartList(std::vector<DbPart>& out) : out_(out) {}

  template <class T>
  PartList& add(std::vector<T>& v, DbPartKind kind = DbPartKind::Mesh) {
    out_.push_back({std::as_writable_bytes(std::span<T>(v)), kind});
    return *this;
  }
  template <class T>
  PartList& word(T& w, DbPartKind kind = DbPartKind::Mesh) {
    out_.push_back({std::as_writable_bytes(std::span<T, 1>(&w, 1)), kind});
    return *this;
  }
  template <class W>
  PartList& table(DbTableT<W>& t) {
    return add(t.flag).word(t.cursor, DbPartKind::Cursor).word(t.hwm).word(t.top).add(t.free_keys);
  }
  template <class W>
  PartList& pool(DbPoolT<W>& p) {
    return add(p.value).add(p.link).word(p.cursor, DbPartKind::Cursor).word(p.hwm).word(p.top).add(
        p.free_cells);
  }

 private:
  std::vector<DbPart>& out_;
};

constexpr DbPartKind kField = DbPartKind::Field;
constexpr DbPartKind kWinding = DbPartKind::WindingValues;

}  // namespace

std::vector<DbPart> db_parts(ModelDb& d) {
  std::vector<DbPart> parts;
  parts.reserve(260);
  PartList l(parts);
  // The counters: the sixteen words, of which NELO and NEQNS belong to the solution.
  {
    auto* c = d.db_counters.data();
    parts.push_back({std::as_writable_bytes(std::span<std::int32_t>(c, NELO)), DbPartKind::Mesh});
    parts.push_back(
        {std::as_writable_bytes(std::span<std::int32_t>(c + NELO, kDbCounterCount - NELO)), kField});
  }
  l.table(d.pnt_table).add(d.pnt_table.x).add(d.pnt_table.y);
  l.table(d.lin_table).add(d.lin_table.pnt1).add(d.lin_table.pnt2);
  NodTable& nd = d.nod_table;
  l.table(nd).add(nd.bc).add(nd.per_nd).add(nd.sv_pntr, kField).add(nd.x).add(nd.y);
  l.add(nd.vp_re, kField).add(nd.vp_im, kField).add(nd.el_pntr).add(nd.sol_1, kField);
  l.add(nd.sol_2, kField).add(nd.vp_prev, kField).add(nd.eq_word2, kField);
  l.pool(d.nd_el_pool);
  NdchnTable& nc = d.ndchn_table;
  l.table(nc).add(nc.ncnod1).add(nc.ncnod2).add(nc.ncnodmid);
  EleTable& el = d.ele_table;
  l.table(el).add(el.type).add(el.sekey);
  l.add(el.reluc_1, DbPartKind::Reluctivities).add(el.reluc_2, DbPartKind::Reluctivities);
  l.add(el.mag_1, kField).add(el.mag_2, kField).add(el.nd_pntr);
  l.add(el.loss_density, DbPartKind::Results).add(el.loss_word, DbPartKind::Results);
  l.add(el.ts_word, DbPartKind::Results);
  l.pool(d.el_nd_pool);
  SeTable& se = d.se_table;
  l.table(se).add(se.col).add(se.mcv_typ).add(se.cond_typ).add(se.vel_sys).add(se.srkey);
  l.add(se.velo_1).add(se.velo_2).add(se.conduc).add(se.rlength).add(se.curd_re).add(se.curd_im);
  l.add(se.e_modul).add(se.poisson).add(se.spec_weight).add(se.damping_x).add(se.damping_y);
  l.add(se.th_conduct).add(se.th_capacity).add(se.expansion).add(se.temperature);
  l.add(se.fill_factor).add(se.elpntr).add(se.ncpntr);
  l.pool(d.se_nc_pool).pool(d.se_el_pool);
  SrTable& sr = d.sr_table;
  l.table(sr).add(sr.type).add(sr.col).add(sr.name).add(sr.curdir).add(sr.wbkey).add(sr.nturns);
  l.add(sr.word).add(sr.area).add(sr.cur_re, kField).add(sr.cur_im, kField);
  l.add(sr.volt_re, kWinding).add(sr.volt_im, kWinding).add(sr.sepntr);
  l.pool(d.sr_se_pool);
  WbTable& wb = d.wb_table;
  l.table(wb).add(wb.col).add(wb.name).add(wb.nturns).add(wb.first_srkey).add(wb.word);
  l.add(wb.value).add(wb.cur_re, kField).add(wb.cur_im, kField).add(wb.volt_re, kWinding);
  l.add(wb.volt_im, kWinding).add(wb.extra_1).add(wb.extra_2).add(wb.srpntr).add(wb.group);
  l.add(wb.ext_src_words).add(wb.ext_src_values).add(wb.cage_count).add(wb.cage_values);
  l.pool(d.wb_sr_pool);
  l.table(d.mc_table).word(d.mc_table.count).add(d.mc_table.name).add(d.mc_table.name2);
  l.add(d.mc_table.text3);
  l.table(d.cf_table).word(d.cf_table.count).add(d.cf_table.head).add(d.cf_table.name);
  l.pool(d.cf_mc_pool).word(d.cf_mc_count);
  GrpTable& g = d.grp_table;
  l.table(g).word(g.count).add(g.number).add(g.name).add(g.type);
  parts.push_back({std::as_writable_bytes(std::span(g.words)), DbPartKind::Mesh});
  SpareTableA& sa = d.spare_table_a;
  l.table(sa).word(sa.count).add(sa.head).add(sa.word_1).add(sa.word_2).add(sa.text20);
  l.add(sa.text80).pool(d.spare_pool_a).word(d.spare_pool_a_count);
  SpareTableB& sb = d.spare_table_b;
  l.table(sb).word(sb.count).add(sb.word).add(sb.text).pool(d.spare_pool_b);
  l.word(d.spare_pool_b_count);
  parts.push_back({std::as_writable_bytes(std::span(d.ele_poly_nodes)), DbPartKind::Mesh});
  for (auto& column : d.nod_vp_columns.vp) l.add(column, kField);
  parts.push_back({std::as_writable_bytes(std::span(d.nod_vp_columns.count)), kField});
  return parts;
}

std::uint64_t db_fingerprint(ModelDb& d, unsigned kinds) {
  // A multiply-rotate mix of the 8-byte words of every part, its length and its tail.
  constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  std::uint64_t h = 0x27D4EB2F165667C5ull;
  const auto mix = [&](std::uint64_t v) {
    h ^= v * kPrime2;
    h = (h << 31 | h >> 33) * kPrime1;
  };
  for (const DbPart& part : db_parts(d)) {
    if ((kinds & db_kind_bit(part.kind)) == 0) continue;
    const std::byte* p = part.bytes.data();
    const std::size_t n = part.bytes.size();
    mix(n);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t v;
      std::memcpy(&v, p + i, 8);
      mix(v);
    }
    if (i < n) {
      std::uint64_t tail = 0;
      std::memcpy(&tail, p + i, n - i);
      mix(tail);
    }
  }
  return h;
}

}  // namespace quelm::model
