#include "model/db/model_db.h"

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {

namespace {
std::size_t slots(int capacity) { return static_cast<std::size_t>(capacity) + 1; }

template <class T>
std::vector<T> column(int capacity, T init = T{}) {
  return std::vector<T>(slots(capacity), init);
}

constexpr Name4 kBlankName{' ', ' ', ' ', ' '};

template <std::size_t N>
std::array<char, N> blank_text() {
  std::array<char, N> t;
  t.fill(' ');
  return t;
}
}  // namespace

PntTable::PntTable()
    : DbTable(kMaxPoints, true), x(column<float>(kMaxPoints)), y(column<float>(kMaxPoints)) {}

LinTable::LinTable()
    : DbTable(kMaxLines, true),
      pnt1(column<std::int16_t>(kMaxLines)),
      pnt2(column<std::int16_t>(kMaxLines)) {}

NodTable::NodTable()
    : DbTable(kMaxNodes, true),
      bc(column<std::int16_t>(kMaxNodes)),
      per_nd(column<std::int32_t>(kMaxNodes)),
      sv_pntr(column<std::int32_t>(kMaxNodes)),
      x(column<float>(kMaxNodes)),
      y(column<float>(kMaxNodes)),
      vp_re(column<float>(kMaxNodes)),
      vp_im(column<float>(kMaxNodes)),
      el_pntr(column<std::int32_t>(kMaxNodes)),
      sol_1(column<float>(kMaxNodes)),
      sol_2(column<float>(kMaxNodes)),
      eq_word2(column<std::int32_t>(kMaxNodes)) {}

NdchnTable::NdchnTable()
    : DbTable(kMaxNodeChains, true),
      ncnod1(column<std::int32_t>(kMaxNodeChains)),
      ncnod2(column<std::int32_t>(kMaxNodeChains)),
      ncnodmid(column<std::int32_t>(kMaxNodeChains)) {}

EleTable::EleTable()
    : DbTable(kMaxElements, true),
      type(column<std::int16_t>(kMaxElements)),
      sekey(column<std::int16_t>(kMaxElements)),
      reluc_1(column<float>(kMaxElements)),
      reluc_2(column<float>(kMaxElements)),
      mag_1(column<float>(kMaxElements)),
      mag_2(column<float>(kMaxElements)),
      nd_pntr(column<std::int32_t>(kMaxElements)),
      loss_density(column<float>(kMaxElements)),
      loss_word(column<float>(kMaxElements)),
      ts_word(column<float>(kMaxElements)) {}

SeTable::SeTable()
    : DbTableT<std::int16_t>(kMaxSuperelements, true),
      col(column<std::int16_t>(kMaxSuperelements)),
      mcv_typ(column<std::int16_t>(kMaxSuperelements)),
      cond_typ(column<std::int16_t>(kMaxSuperelements)),
      vel_sys(column<std::int16_t>(kMaxSuperelements)),
      srkey(column<std::int16_t>(kMaxSuperelements)),
      velo_1(column<float>(kMaxSuperelements)),
      velo_2(column<float>(kMaxSuperelements)),
      conduc(column<float>(kMaxSuperelements)),
      rlength(column<float>(kMaxSuperelements)),
      curd_re(column<float>(kMaxSuperelements)),
      curd_im(column<float>(kMaxSuperelements)),
      e_modul(column<float>(kMaxSuperelements)),
      poisson(column<float>(kMaxSuperelements)),
      spec_weight(column<float>(kMaxSuperelements)),
      damping_x(column<float>(kMaxSuperelements)),
      damping_y(column<float>(kMaxSuperelements)),
      th_conduct(column<float>(kMaxSuperelements)),
      th_capacity(column<float>(kMaxSuperelements)),
      expansion(column<float>(kMaxSuperelements)),
      temperature(column<float>(kMaxSuperelements)),
      fill_factor(column<float>(kMaxSuperelements)),
      elpntr(column<std::int32_t>(kMaxSuperelements)),
      ncpntr(column<std::int32_t>(kMaxSuperelements)) {}

SrTable::SrTable()
    : DbTable(kMaxSubregions, false),
      type(column<std::int16_t>(kMaxSubregions)),
      col(column<std::int16_t>(kMaxSubregions)),
      name(column<Name4>(kMaxSubregions, kBlankName)),
      curdir(column<std::int16_t>(kMaxSubregions)),
      wbkey(column<std::int16_t>(kMaxSubregions)),
      nturns(column<std::int16_t>(kMaxSubregions)),
      word(column<std::int16_t>(kMaxSubregions)),
      area(column<float>(kMaxSubregions)),
      cur_re(column<float>(kMaxSubregions)),
      cur_im(column<float>(kMaxSubregions)),
      volt_re(column<float>(kMaxSubregions)),
      volt_im(column<float>(kMaxSubregions)),
      sepntr(column<std::int16_t>(kMaxSubregions)) {}

WbTable::WbTable()
    : DbTable(kMaxWindings, false),
      col(column<std::int16_t>(kMaxWindings)),
      name(column<Name4>(kMaxWindings, kBlankName)),
      nturns(column<float>(kMaxWindings)),
      first_srkey(column<std::int16_t>(kMaxWindings)),
      word(column<std::int16_t>(kMaxWindings)),
      value(column<float>(kMaxWindings)),
      cur_re(column<float>(kMaxWindings)),
      cur_im(column<float>(kMaxWindings)),
      volt_re(column<float>(kMaxWindings)),
      volt_im(column<float>(kMaxWindings)),
      extra_1(column<float>(kMaxWindings)),
      extra_2(column<float>(kMaxWindings)),
      srpntr(column<std::int16_t>(kMaxWindings)),
      group(column<std::int16_t>(kMaxWindings)),
      ext_src_words(column<std::array<std::int16_t, 2>>(kMaxWindings)),
      ext_src_values(column<std::array<float, 3>>(kMaxWindings)),
      cage_count(column<std::int16_t>(kMaxWindings)),
      cage_values(column<std::array<float, 4>>(kMaxWindings)) {}

McTable::McTable()
    : DbTable(kMaxCurves, false),
      name(column(kMaxCurves, blank_text<80>())),
      name2(column(kMaxCurves, blank_text<40>())),
      text3(column(kMaxCurves, blank_text<40>())) {}

CfTable::CfTable()
    : DbTable(kMaxCurveFiles, false),
      head(column<std::int16_t>(kMaxCurveFiles)),
      name(column<Name4>(kMaxCurveFiles, kBlankName)) {
  hwm = 1;  // one curve-file list
}

GrpTable::GrpTable()
    : DbTable(kMaxGroups, false),
      number(column<std::int16_t>(kMaxGroups)),
      name(column<Name4>(kMaxGroups, kBlankName)),
      type(column<std::int16_t>(kMaxGroups)) {}

SpareTableA::SpareTableA()
    : DbTable(kSpareSlotsA, false),
      head(column<std::int16_t>(kSpareSlotsA)),
      word_1(column<std::int16_t>(kSpareSlotsA)),
      word_2(column<std::int16_t>(kSpareSlotsA)),
      text20(column(kSpareSlotsA, blank_text<20>())),
      text80(column(kSpareSlotsA, blank_text<80>())) {}

SpareTableB::SpareTableB()
    : DbTable(kSpareSlotsB, false),
      word(column<std::int32_t>(kSpareSlotsB)),
      text(column(kSpareSlotsB, blank_text<80>())) {}

NodVpColumns::NodVpColumns() {
  for (auto& c : vp) c = column<float>(kMaxNodes);
}

ModelDb::ModelDb()
    : nd_el_pool(kMaxNodeEleCells, true),
      el_nd_pool(kMaxEleNodeCells, true),
      se_nc_pool(kMaxSeNcCells, true),
      se_el_pool(kMaxSeEleCells, true),
      sr_se_pool(kMaxSrSeCells, true),
      wb_sr_pool(kMaxWbSrCells, false),
      cf_mc_pool(kMaxCurveFileCells, false),
      spare_pool_a(kSpareCellsA, true),
      spare_pool_b(kSpareCellsB, false) {}

namespace {
template <class T>
std::size_t bytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

template <class T, class... More>
std::size_t bytes(const std::vector<T>& v, const More&... more) {
  return bytes(v) + bytes(more...);
}

template <class T>
std::size_t table_bytes(const T& t) {
  return bytes(t.flag, t.free_keys);
}

template <class P>
std::size_t pool_bytes(const P& p) {
  return bytes(p.value, p.link, p.free_cells);
}
}  // namespace

std::size_t ModelDb::memory_bytes() const {
  std::size_t n = sizeof(ModelDb);
  n += table_bytes(pnt_table) + bytes(pnt_table.x, pnt_table.y);
  n += table_bytes(lin_table) + bytes(lin_table.pnt1, lin_table.pnt2);
  const NodTable& nd = nod_table;
  n += table_bytes(nd) + bytes(nd.bc, nd.per_nd, nd.sv_pntr, nd.x, nd.y, nd.vp_re, nd.vp_im,
                               nd.el_pntr, nd.sol_1, nd.sol_2, nd.eq_word2);
  n += table_bytes(ndchn_table) +
       bytes(ndchn_table.ncnod1, ndchn_table.ncnod2, ndchn_table.ncnodmid);
  const EleTable& el = ele_table;
  n += table_bytes(el) + bytes(el.type, el.sekey, el.reluc_1, el.reluc_2, el.mag_1, el.mag_2,
                               el.nd_pntr, el.loss_density, el.loss_word, el.ts_word);
  const SeTable& se = se_table;
  n += table_bytes(se) + bytes(se.col, se.mcv_typ, se.cond_typ, se.vel_sys, se.srkey) +
       bytes(se.velo_1, se.velo_2, se.conduc, se.rlength, se.curd_re, se.curd_im) +
       bytes(se.e_modul, se.poisson, se.spec_weight, se.damping_x, se.damping_y, se.th_conduct,
             se.th_capacity, se.expansion, se.temperature, se.fill_factor) +
       bytes(se.elpntr, se.ncpntr);
  const SrTable& sr = sr_table;
  n += table_bytes(sr) + bytes(sr.type, sr.col, sr.name, sr.curdir, sr.wbkey, sr.nturns, sr.word,
                               sr.area, sr.cur_re, sr.cur_im, sr.volt_re, sr.volt_im, sr.sepntr);
  const WbTable& wb = wb_table;
  n += table_bytes(wb) + bytes(wb.col, wb.name, wb.nturns, wb.first_srkey, wb.word, wb.value,
                               wb.cur_re, wb.cur_im, wb.volt_re, wb.volt_im, wb.extra_1, wb.extra_2,
                               wb.srpntr, wb.group, wb.ext_src_words, wb.ext_src_values,
                               wb.cage_count, wb.cage_values);
  n += table_bytes(mc_table) + bytes(mc_table.name, mc_table.name2, mc_table.text3);
  n += table_bytes(cf_table) + bytes(cf_table.head, cf_table.name);
  n += table_bytes(grp_table) + bytes(grp_table.number, grp_table.name, grp_table.type);
  const SpareTableA& sa = spare_table_a;
  n += table_bytes(sa) + bytes(sa.head, sa.word_1, sa.word_2, sa.text20, sa.text80);
  n += table_bytes(spare_table_b) + bytes(spare_table_b.word, spare_table_b.text);
  n += pool_bytes(spare_pool_a) + pool_bytes(spare_pool_b);
  n += pool_bytes(nd_el_pool) + pool_bytes(el_nd_pool) + pool_bytes(se_nc_pool) +
       pool_bytes(se_el_pool) + pool_bytes(sr_se_pool) + pool_bytes(wb_sr_pool) +
       pool_bytes(cf_mc_pool);
  for (const auto& column : nod_vp_columns.vp) n += bytes(column);
  return n;
}

std::unique_ptr<ModelDb> ModelDb::clone() const {
  return std::unique_ptr<ModelDb>(new ModelDb(*this));
}

void ModelDb::assign(const ModelDb& other) {
  if (this != &other) *this = other;
}

ModelDb& db() { return *state().model.db; }

McKeyCurves& mc_key_curves() { return *state().model.mc_key_curves; }

void get_db_limits(std::array<std::int32_t, kDbCounterCount>& counters,
                   std::array<std::int32_t, kDbLimitCount>& limits) {
  counters = db().db_counters;
  int nelmax = control().problem_type == kProblemMagnetostatic ? kMaxNonZeroStatic
                                                                           : kMaxNonZeroOther;
  limits = {kMaxPoints,     kMaxLines,        kMaxNodes,         kMaxNodeEleCells, kMaxNodeChains,
            kMaxElements,   kMaxEleNodeCells, kMaxSuperelements, kMaxSeNcCells,    kMaxSeEleCells,
            kMaxSubregions, kMaxSrSeCells,    kMaxWindings,      kMaxWbSrCells,    nelmax};
}

}  // namespace quelm::model
