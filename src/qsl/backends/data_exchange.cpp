/*
 * Moves model data between the database and a coupled script by numeric kind codes. One static
 * table ties a code to its storage type, its capacity, an accessor for the database column and a
 * rule for the keys it may hold. A get copies the column into a script array; a set checks index
 * and value before it writes one cell. The other functions hand out curve names, curve points and
 * a path voltage. Kinds 4015 to 4024 read the curve text that lua_get_mc_name fills, so that call
 * has to come first for them to be current.
 */
#include "qsl/backends/data_exchange.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/mag_voltage.h"
#include "calc/eval/path_in_model.h"
#include "calc/eval/point_flux.h"
#include "calc/magstat/bh_curves_ready.h"
#include "io/units/unit_table.h"
#include "model/db/model_db.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_key_curves.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace data_exchange {

using model::ModelDb;
using I4Column = ZeroedColumn<std::int32_t>* (*)(ModelDb&);
using I2Column = ZeroedColumn<std::int16_t>* (*)(ModelDb&);
using R4Column = ZeroedColumn<float>* (*)(ModelDb&);

// What a key or link column must name when it is set (0 is always allowed: no record, or the
// end of a list).
enum class Ref { None, Node, SignedNode, SignedChain, Element, SignedSe, Se, Sr, Wb, Head, Link };
// The four-character sources.
enum class Text { None, SeCurve, SrName, WbName };

// Exactly one of i4, i2, r4 and text is set in an entry, and lua_data_fet picks its branch by
// looking for the accessor that is not null. A new storage type therefore needs a branch there as
// well as a builder here.
struct Column {
  FetKind k;
  Ref ref = Ref::None;
  int pool = 0;   // Head, Link: cells of the pool
  int owner = 0;  // Link: keys of the owners whose negated key ends a list
  I4Column i4 = nullptr;
  I2Column i2 = nullptr;
  R4Column r4 = nullptr;
  Text text = Text::None;
};

using S = FetStorage;
constexpr int kNodes = model::kMaxNodes, kChains = model::kMaxNodeChains,
              kElements = model::kMaxElements, kSes = model::kMaxSuperelements,
              kSrs = model::kMaxSubregions, kWbs = model::kMaxWindings;

// The slot is a parameter because two value slots share this storage: 1 for occupancy flags, 2 for
// other integers. The 2-byte and real builders have one fixed slot each.
Column i4(int kind, int cap, int slot, I4Column c, Ref ref = Ref::None, int pool = 0,
          int owner = 0) {
  return {{kind, S::I4, cap, slot}, ref, pool, owner, c, nullptr, nullptr, Text::None};
}
Column i2(int kind, int cap, I2Column c, Ref ref = Ref::None, int pool = 0, int owner = 0) {
  return {{kind, S::I2, cap, 3}, ref, pool, owner, nullptr, c, nullptr, Text::None};
}
// No reference rule is given, since a set of a real returns before names_record is reached.
Column r4(int kind, int cap, R4Column c) {
  return {{kind, S::R4, cap, 4}, Ref::None, 0, 0, nullptr, nullptr, c, Text::None};
}
// Slot 0 is what makes lua_data_fet refuse a set of these kinds.
Column c4(int kind, int cap, Text t) {
  return {{kind, S::C4, cap, 0}, Ref::None, 0, 0, nullptr, nullptr, nullptr, t};
}

// Built once, on the first call. The accessors get the database as an argument, so the table holds
// no pointer into it. Lists take three kinds: 1006 holds the first cell for a node, 1008 the
// element in a cell and 1007 the next cell, or the negated node key at the end of the list.
const std::vector<Column>& columns() {
  static const std::vector<Column> kColumns = [] {
    std::vector<Column> c = {
        i4(1001, kNodes, 1, [](ModelDb& d) { return &d.nod_table.flag; }),
        r4(1002, kNodes, [](ModelDb& d) { return &d.nod_table.x; }),
        r4(1003, kNodes, [](ModelDb& d) { return &d.nod_table.y; }),
        i2(1004, kNodes, [](ModelDb& d) { return &d.nod_table.bc; }),
        i4(1005, kNodes, 2, [](ModelDb& d) { return &d.nod_table.per_nd; }, Ref::SignedNode),
        i4(1006, kNodes, 2, [](ModelDb& d) { return &d.nod_table.el_pntr; }, Ref::Head,
           model::kMaxNodeEleCells),
        i4(1007, model::kMaxNodeEleCells, 2, [](ModelDb& d) { return &d.nd_el_pool.link; },
           Ref::Link, model::kMaxNodeEleCells, kNodes),
        i4(1008, model::kMaxNodeEleCells, 2, [](ModelDb& d) { return &d.nd_el_pool.value; },
           Ref::Element),
        r4(1009, kNodes, [](ModelDb& d) { return &d.nod_table.vp_re; }),
        i4(2001, kChains, 1, [](ModelDb& d) { return &d.ndchn_table.flag; }),
        i4(2002, kChains, 2, [](ModelDb& d) { return &d.ndchn_table.ncnod1; }, Ref::SignedNode),
        i4(2003, kChains, 2, [](ModelDb& d) { return &d.ndchn_table.ncnod2; }, Ref::SignedNode),
        i4(2004, kChains, 2, [](ModelDb& d) { return &d.ndchn_table.ncnodmid; }, Ref::SignedNode),
        i4(3001, kElements, 1, [](ModelDb& d) { return &d.ele_table.flag; }),
        i2(3002, kElements, [](ModelDb& d) { return &d.ele_table.type; }),
        i2(3003, kElements, [](ModelDb& d) { return &d.ele_table.sekey; }, Ref::SignedSe),
        i4(3004, kElements, 2, [](ModelDb& d) { return &d.ele_table.nd_pntr; }, Ref::Head,
           model::kMaxEleNodeCells),
        i4(3005, model::kMaxEleNodeCells, 2, [](ModelDb& d) { return &d.el_nd_pool.link; },
           Ref::Link, model::kMaxEleNodeCells, kElements),
        i4(3006, model::kMaxEleNodeCells, 2, [](ModelDb& d) { return &d.el_nd_pool.value; },
           Ref::Node),
        r4(3007, kElements, [](ModelDb& d) { return &d.ele_table.mag_1; }),
        r4(3008, kElements, [](ModelDb& d) { return &d.ele_table.mag_2; }),
        r4(3009, kElements, [](ModelDb& d) { return &d.ele_table.reluc_1; }),
        i4(4001, kSes, 1, [](ModelDb& d) { return &d.se_table.flag; }),
        i2(4002, kSes, [](ModelDb& d) { return &d.se_table.col; }),
        i2(4003, kSes, [](ModelDb& d) { return &d.se_table.cond_typ; }),
        i2(4004, kSes, [](ModelDb& d) { return &d.se_table.mcv_typ; }),
        r4(4005, kSes, [](ModelDb& d) { return &d.se_table.conduc; }),
        r4(4006, kSes, [](ModelDb& d) { return &d.se_table.rlength; }),
        i2(4007, kSes, [](ModelDb& d) { return &d.se_table.srkey; }, Ref::Sr),
        i4(4008, kSes, 2, [](ModelDb& d) { return &d.se_table.elpntr; }, Ref::Head,
           model::kMaxSeEleCells),
        i4(4009, model::kMaxSeEleCells, 2, [](ModelDb& d) { return &d.se_el_pool.link; },
           Ref::Link, model::kMaxSeEleCells, kSes),
        i4(4010, model::kMaxSeEleCells, 2, [](ModelDb& d) { return &d.se_el_pool.value; },
           Ref::Element),
        i4(4011, kSes, 2, [](ModelDb& d) { return &d.se_table.ncpntr; }, Ref::Head,
           model::kMaxSeNcCells),
        i4(4012, model::kMaxSeNcCells, 2, [](ModelDb& d) { return &d.se_nc_pool.link; },
           Ref::Link, model::kMaxSeNcCells, kSes),
        i4(4013, model::kMaxSeNcCells, 2, [](ModelDb& d) { return &d.se_nc_pool.value; },
           Ref::SignedChain),
        r4(4014, kSes, [](ModelDb& d) { return &d.se_table.curd_re; }),
    };
    // Ten kinds of four characters cover 40 characters of curve text: 4015 delivers characters 0
    // to 3 and 4024 characters 36 to 39.
    for (int k = 4015; k <= 4024; ++k) c.push_back(c4(k, kSes, Text::SeCurve));
    const std::vector<Column> rest = {
        i4(5001, kSrs, 1, [](ModelDb& d) { return &d.sr_table.flag; }),
        i2(5002, kSrs, [](ModelDb& d) { return &d.sr_table.type; }),
        i2(5003, kSrs, [](ModelDb& d) { return &d.sr_table.col; }),
        i2(5004, kSrs, [](ModelDb& d) { return &d.sr_table.sepntr; }, Ref::Head,
           model::kMaxSrSeCells),
        i2(5005, model::kMaxSrSeCells, [](ModelDb& d) { return &d.sr_se_pool.link; }, Ref::Link,
           model::kMaxSrSeCells, kSrs),
        i2(5006, model::kMaxSrSeCells, [](ModelDb& d) { return &d.sr_se_pool.value; }, Ref::Se),
        i2(5007, kSrs, [](ModelDb& d) { return &d.sr_table.curdir; }),
        i2(5008, kSrs, [](ModelDb& d) { return &d.sr_table.wbkey; }, Ref::Wb),
        i2(5009, kSrs, [](ModelDb& d) { return &d.sr_table.nturns; }),
        r4(5010, kSrs, [](ModelDb& d) { return &d.sr_table.cur_re; }),
        r4(5011, kSrs, [](ModelDb& d) { return &d.sr_table.volt_re; }),
        c4(5012, kSrs, Text::SrName),
        i4(6001, kWbs, 1, [](ModelDb& d) { return &d.wb_table.flag; }),
        r4(6002, kWbs, [](ModelDb& d) { return &d.wb_table.nturns; }),
        r4(6003, kWbs, [](ModelDb& d) { return &d.wb_table.cur_re; }),
        r4(6004, kWbs, [](ModelDb& d) { return &d.wb_table.volt_re; }),
        c4(6005, kWbs, Text::WbName),
        i2(6006, kWbs, [](ModelDb& d) { return &d.wb_table.srpntr; }, Ref::Head,
           model::kMaxWbSrCells),
        i2(6007, model::kMaxWbSrCells, [](ModelDb& d) { return &d.wb_sr_pool.link; }, Ref::Link,
           model::kMaxWbSrCells, kWbs),
        i2(6008, model::kMaxWbSrCells, [](ModelDb& d) { return &d.wb_sr_pool.value; }, Ref::Sr),
        i4(7001, model::kMaxCurves, 1, [](ModelDb& d) { return &d.mc_table.flag; }),
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
  }();
  return kColumns;
}

// A linear search, so the order of the entries does not matter. The pointer stays valid because
// the table is static and constant.
const Column* find(int kind) {
  for (const Column& c : columns())
    if (c.k.kind == kind) return &c;
  return nullptr;
}

// Four characters as one integer, each a signed byte: c1 + 256 c2 + 65536 c3 + 16777216 c4.
std::int32_t pack4(const char* c) {
  // Summed in 64 bits because four bytes of -128 give -2155905152, which is below the 32-bit
  // range. "AB" with two blanks gives 65 + 66 · 256 + 32 · 65536 + 32 · 16777216 = 538985025.
  std::int64_t v = 0;
  for (int i = 3; i >= 0; --i) v = v * 256 + static_cast<signed char>(c[i]);
  return static_cast<std::int32_t>(v);
}

// Delivers an entry for every key up to the capacity, used or not, so that position and key keep
// their fixed relation: key 1 is out[0].
std::vector<std::int32_t> text_column(const Column& c) {
  std::vector<std::int32_t> out(static_cast<std::size_t>(c.k.capacity), 0);
  ModelDb& d = model::db();
  for (int key = 1; key <= c.k.capacity; ++key) {
    const auto u = static_cast<std::size_t>(key);
    const char* chars = nullptr;
    if (c.text == Text::SeCurve) {
      // Kind 4017, for example, starts at character 4 · 2 = 8.
      chars = qsl_state().se_curve_text[u].data() + 4 * (c.k.kind - 4015);
    } else if (c.text == Text::SrName) {
      chars = d.sr_table.name[u].data();
    } else {
      chars = d.wb_table.name[u].data();
    }
    out[u - 1] = pack4(chars);
  }
  return out;
}

// Tells whether a value may be stored in a key or link column. The sign matters: the signed rules
// look up the absolute value, while the plain ones refuse a negative key even if its positive
// counterpart exists.
bool names_record(const Column& c, std::int64_t v) {
  if (v == 0) return true;
  const ModelDb& d = model::db();
  const int key = static_cast<int>(std::llabs(v));
  switch (c.ref) {
    case Ref::None: return true;
    case Ref::Node: return v > 0 && d.nod_table.in_use(key);
    case Ref::SignedNode: return d.nod_table.in_use(key);
    case Ref::SignedChain: return d.ndchn_table.in_use(key);
    case Ref::Element: return v > 0 && d.ele_table.in_use(key);
    case Ref::SignedSe: return d.se_table.in_use(key);
    case Ref::Se: return v > 0 && d.se_table.in_use(key);
    case Ref::Sr: return v > 0 && d.sr_table.in_use(key);
    case Ref::Wb: return v > 0 && d.wb_table.in_use(key);
    case Ref::Head: return v > 0 && v <= c.pool;
    // A range test only. In kind 1007 a positive value is the next pool cell, while -12 ends the
    // list of node 12; whether that cell or node is in use is not asked.
    case Ref::Link: return v > 0 ? v <= c.pool : -v <= c.owner;
  }
  return false;
}

// The attribute tells the compiler that control does not come back, so the code after a refused
// null column or bad index may rely on the check. It holds only as long as qsl_error_f leaves by a
// script error.
[[noreturn]] void refuse(int operation, const std::string& why) {
  qsl_error_f(std::string(operation == 1 ? "QLM_GetData_FET(), " : "QLM_SetData_FET(), ") + why);
}

}  // namespace data_exchange

// Operation 1 is a get and any other number is handled as a set. Failures leave through refuse, so
// `status` has no value but 0.
void lua_data_fet(int operation, int kind, int index, const FetValues& values, int& status) {
  using namespace data_exchange;  // NOLINT(google-build-using-namespace)
  status = 0;
  const Column* c = find(kind);
  if (c == nullptr) refuse(operation, "unknown data kind " + std::to_string(kind));
  ModelDb& d = model::db();
  const auto cap = static_cast<std::size_t>(c->k.capacity);
  if (operation == 1) {
    int write = 0;
    if (c->r4 != nullptr) {
      const auto& col = *c->r4(d);
      // Cell 0 is skipped, so the first script value belongs to key 1. The column must hold
      // capacity + 1 cells for this span.
      qsl_setfloatarray("dat", std::span<const float>(col).subspan(1, cap), write);
    } else if (c->i4 != nullptr) {
      const auto& col = *c->i4(d);
      qsl_setintarray("dat", std::span<const std::int32_t>(col).subspan(1, cap), write);
    } else {
      std::vector<std::int32_t> wide;
      if (c->i2 != nullptr) {
        const auto& col = *c->i2(d);
        wide.assign(col.begin() + 1, col.begin() + 1 + static_cast<std::ptrdiff_t>(cap));
      } else {
        wide = text_column(*c);
      }
      qsl_setintarray("dat", wide, write);
    }
    return;
  }
  if (c->k.slot == 0) refuse(operation, "data kind " + std::to_string(kind) + " is read only");
  if (index < 1 || index > c->k.capacity)
    refuse(operation, "index " + std::to_string(index) + " out of range 1.." +
                          std::to_string(c->k.capacity));
  const auto u = static_cast<std::size_t>(index);
  // Reals are stored as given, without a range or reference check.
  if (c->r4 != nullptr) {
    (*c->r4(d))[u] = values.real;
    return;
  }
  // Slot 3 supplies a 2-byte value, so the cast to 16 bits at the end loses nothing. The wide type
  // lets names_record negate any of the values without overflow.
  const std::int64_t v = c->k.slot == 1 ? values.flag
                         : c->k.slot == 2 ? values.integer
                                          : values.short_integer;
  // Checked before the write, so a refused value leaves the column as it was. A key must name a
  // record in use, so a script that builds a model has to create the records before the references
  // to them. Only this one cell changes; the head, link and value cells of a list are separate
  // sets.
  if (!names_record(*c, v))
    refuse(operation, "value " + std::to_string(v) + " names no record for data kind " +
                          std::to_string(kind));
  if (c->i4 != nullptr) {
    (*c->i4(d))[u] = static_cast<std::int32_t>(v);
  } else {
    (*c->i2(d))[u] = static_cast<std::int16_t>(v);
  }
}

void lua_get_mc_name(int& status, std::string& message) {
  status = 0;
  message = blank_pad("", 60);
  model::ModelDb& d = model::db();
  int top = 0;
  // Finds the highest superelement in use, which bounds the inner loop below. With none in use
  // `top` stays 0 and no text is written.
  for (int key = model::kMaxSuperelements; key >= 1; --key) {
    if (d.se_table.in_use(key)) {
      top = key;
      break;
    }
  }
  auto& texts = qsl_state().se_curve_text;
  for (int mc = 1; mc <= model::kMaxCurves; ++mc) {
    if (!d.mc_table.in_use(mc)) continue;
    const auto& field = d.mc_table.name2[static_cast<std::size_t>(mc)];
    for (int se = 1; se <= top; ++se) {
      const auto u = static_cast<std::size_t>(se);
      // Superelements with no curve, or with the number of an unused curve, match no pass of the
      // outer loop and keep their old text.
      if (d.se_table.in_use(se) && d.se_table.mcv_typ[u] == mc) texts[u] = field;
    }
  }
}

void lua_get_nonlin_mat(int n) {
  // The test uses kMaxCurves but the message spells out 1..20, so a change of the constant needs a
  // change of the text.
  if (n < 1 || n > model::kMaxCurves)
    qsl_error_f("QLM_Get_NonlinMat(), curve number " + std::to_string(n) + " out of range 1..20");
  int status = 0;
  std::string message, names;
  status = calc::load_bh_curves(message, 60, names).code;
  // The file check runs only after a successful load, and a non-zero status from either one ends
  // in the script error.
  if (status == 0) model::check_mc_files(status);
  if (status != 0) {
    const std::string why = !trimmed(names).empty() ? std::string(trimmed(names))
                                                    : std::string(trimmed(message));
    qsl_error_f("QLM_Get_NonlinMat(), the magnetisation curves cannot be loaded: " + why);
  }
  // Zero from the start, so the cells behind the last point are 0 and both arrays go out at full
  // length whatever the curve holds.
  std::array<float, model::kMcPoints> b{}, h{};
  int points = 0;
  // A curve number without a record is no error: the script gets zeros and a point count of 0.
  if (const model::McKeyCurve* c = state().model.mc_key_curves->curve(n, 1)) {
    // Keeps the copy within the fixed arrays, even for a negative or too large point count.
    points = std::clamp(c->npts, 0, model::kMcPoints);
    for (int i = 0; i < points; ++i) {
      b[static_cast<std::size_t>(i)] = c->b[static_cast<std::size_t>(i)];
      h[static_cast<std::size_t>(i)] = c->h[static_cast<std::size_t>(i)];
    }
  }
  int write = 0;
  qsl_setfloatarray("dat_nlmB", b, write);
  qsl_setfloatarray("dat_nlmH", h, write);
  // An array of one, because the script interface takes integers as a sequence.
  const std::array<std::int32_t, 1> count = {points};
  qsl_setintarray("dat_nlmNum", count, write);
}

bool lua_calc_mag_voltage(float x1, float y1, float x2, float y2, float& voltage,
                          std::string& reason) {
  constexpr int kVoltageUnit = 83;
  // Lives until the function returns, so the tests and the voltage below refer to the same state.
  const store::TsStateRead last_run;
  const int unit = state().io.units->is_open(kVoltageUnit) ? kVoltageUnit : 0;
  const std::array<float, 2> x = {x1, x2}, y = {y1, y2};
  reason.clear();
  // The path is tested first, so a path outside the model is the reason given even when there is
  // no field either.
  if (!calc::path_in_model(x, y)) {
    reason = calc::kPathLeavesModel;
    return false;
  }
  if (!calc::field_solution_held()) {
    reason = calc::kNoFieldSolution;
    return false;
  }
  // mag_voltage fills this list as a by-product; it is dropped here.
  std::vector<std::int32_t> elements;
  voltage = calc::mag_voltage(unit, x, y, elements);
  return true;
}

}  // namespace quelm::qsl
