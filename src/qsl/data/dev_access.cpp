/*
 * Gives keyed access to the rows of the model's node, element, superelement, subregion and winding
 * tables, for reading, printing and the start of a write. A call resolves its table to a view,
 * finds the row by access mode, and then copies fields out or hands the key on. All calls on a
 * table share its cursor: stepping to the next row starts from wherever the previous call left it.
 * Errors travel two ways: the direct readers and the positioning routines throw through dev_fatal,
 * while the item readers and writers mostly return false with a message.
 */
#include "qsl/data/dev_access.h"

#include <cstdlib>
#include <span>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/db/db_field_lists.h"
#include "qsl/data/dev_named_fields.h"
#include "model/geometry/coord_helpers.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "store/buffers/ts_work_buffer.h"
#include "grf/view_state.h"
#include "base/numbers.h"

namespace quelm::qsl {

namespace {

using model::db;


// The bookkeeping words of one table and its two messages.
struct TableView {
  // Upper bound of the keys, not a row count: free slots may lie below it. This is a copy, so a
  // view must be taken anew once rows may have been added.
  int hwm;
  // Indexed by the key itself, with keys starting at 1; zero marks a free slot.
  std::span<const std::int32_t> flag;
  // A reference into the table, so an assignment through even a temporary view moves the real
  // cursor.
  std::int32_t& cursor;
  const char* missing;   // "... does not exist"
  const char* bad_mode;  // "... argument acc not valid"
};

TableView view_of(DevTable table) {
  model::ModelDb& d = db();
  switch (table) {
    case DevTable::Node:
      return {d.nod_table.hwm, d.nod_table.flag, d.nod_table.cursor,
              "set_nptr: node does not exist", "set_nptr: argument acc not valid"};
    case DevTable::Element:
      return {d.ele_table.hwm, d.ele_table.flag, d.ele_table.cursor,
              "set_eptr: element does not exist", "set_eptr: argument acc not valid"};
    case DevTable::Superelement:
      return {d.se_table.hwm, d.se_table.flag, d.se_table.cursor,
              "set_septr: superelement does not exist", "set_septr: argument acc not valid"};
    case DevTable::Subregion:
      return {d.sr_table.hwm, d.sr_table.flag, d.sr_table.cursor,
              "set_srptr: subregion does not exist", "set_srptr: argument acc not valid"};
    case DevTable::Winding:
      // Leaves the switch for the return below, which thereby also covers a value outside the
      // enumerators.
      break;
  }
  // The winding table's message names a subregion, as the layer always has.
  return {d.wb_table.hwm, d.wb_table.flag, d.wb_table.cursor, "set_wbptr: subregion does not exist",
          "set_wbptr: argument acc not valid"};
}

bool valid_in(const TableView& t, int key) {
  // The range tests must come first: a negative key cast to size_t would become a huge index into
  // the flags.
  return key >= 1 && key <= t.hwm && t.flag[static_cast<std::size_t>(key)] != 0;
}

// Positions by the access mode; `missing_key` is the message of a failed key test.
void position(DevTable table, int acc, int& key, const char* missing_key) {
  TableView t = view_of(table);
  // Keeping tests nothing and leaves the key as passed, so a caller that goes on to index with it
  // has to check it first.
  if (acc == kAccKeep) return;
  if (acc == kAccKey) {
    // dev_fatal throws, so a bad key never reaches the cursor.
    if (!valid_in(t, key)) dev_fatal(missing_key);
    t.cursor = key;
    return;
  }
  if (acc != kAccFirst && acc != kAccNext) dev_fatal(t.bad_mode);
  // Free slots are skipped. With the cursor at 4, a bound of 7 and slot 5 free, the next row is 6,
  // and both cursor and key become 6. The lower limit of 1 keeps a negative cursor from indexing
  // before the table.
  for (int k = acc == kAccFirst ? 1 : std::max(t.cursor + 1, 1); k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 0) {
      t.cursor = k;
      key = k;
      return;
    }
  }
  // Stepping past the last used row, or asking for the first row of an empty table, ends here with
  // an exception; cursor and key keep their old values.
  dev_fatal(t.missing);
}

// Readers with their own key test: acc 2 and 3 test the key with the reader's message (only
// acc 2 moves the cursor); acc 0 and 1 position as the table's routine.
void reader_position(DevTable table, int acc, int& key, const char* reader_message) {
  // Unlike position(), the keep mode tests the key here too, because the readers index with it
  // straight afterwards.
  if (acc == kAccKey || acc == kAccKeep) {
    TableView t = view_of(table);
    if (!valid_in(t, key)) dev_fatal(reader_message);
    if (acc == kAccKey) t.cursor = key;
    return;
  }
  position(table, acc, key, view_of(table).missing);
}

// Node marker colour: 1, or 8 on a background of colour 1; the boundary-condition colour for a
// node that carries a boundary condition.
int node_marker_colour(int bc) {
  // Only positive codes count as a boundary condition; zero and negative ones get the plain marker
  // colour.
  if (bc > 0) return grf::colour_var(grf::kColourBoundary);
  return grf::view().background_colour == 1 ? 8 : 1;
}

}  // namespace

void dev_fatal(std::string_view message) {
  // Callers rely on this never returning: they index the tables right after the call without a
  // further test. The recorded file and line are those of this statement, so the message has to
  // identify the failing routine.
  throw DevAccessError(std::string(message), __FILE__, __LINE__, "dev_fatal");
}

bool dev_key_valid(DevTable table, int key) { return valid_in(view_of(table), key); }

int dev_hwm(DevTable table) { return view_of(table).hwm; }

// For the first and next modes the key is purely an output; for the key mode it is the input.
void dev_set_ptr(DevTable table, int acc, int& key) {
  position(table, acc, key, view_of(table).missing);
}

void dev_set_nptr(int acc, int& key) { dev_set_ptr(DevTable::Node, acc, key); }
void dev_set_eptr(int acc, int& key) { dev_set_ptr(DevTable::Element, acc, key); }
void dev_set_septr(int acc, int& key) { dev_set_ptr(DevTable::Superelement, acc, key); }
void dev_set_srptr(int acc, int& key) { dev_set_ptr(DevTable::Subregion, acc, key); }
void dev_set_wbptr(int acc, int& key) { dev_set_ptr(DevTable::Winding, acc, key); }

void dev_read_node(int acc, int& key, int coord, int& bc, int& per_nd, int& sv_pntr, float& x,
                   float& y, float& vp_re, float& vp_im) {
  reader_position(DevTable::Node, acc, key, "read_node: no valid node");
  const model::NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(key);
  bc = t.bc[u];
  per_nd = t.per_nd[u];
  sv_pntr = t.sv_pntr[u];
  x = t.x[u];
  y = t.y[u];
  vp_re = t.vp_re[u];
  vp_im = t.vp_im[u];
  if (coord == 2) {
    // The conversion goes through locals, so x and y stay intact while it runs. The angle is in
    // radians; dev_print_node turns it into degrees for its printout.
    float r, phi;
    model::cart_to_pol(x, y, r, phi);
    x = r;
    y = phi;
  }
}

void dev_read_node_xy(int key, float& x, float& y) {
  // Reads by key alone and leaves the node cursor where it is.
  if (!dev_key_valid(DevTable::Node, key)) dev_fatal("read_node_xy: no valid node");
  x = db().nod_table.x[static_cast<std::size_t>(key)];
  y = db().nod_table.y[static_cast<std::size_t>(key)];
}

void dev_read_node_vp(int key, float& vp_re, float& vp_im) {
  if (!dev_key_valid(DevTable::Node, key)) dev_fatal("read_node_vp: no valid node");
  vp_re = db().nod_table.vp_re[static_cast<std::size_t>(key)];
  vp_im = db().nod_table.vp_im[static_cast<std::size_t>(key)];
}

namespace {

// The element list of node `key` in list order; the pool's cursor is left on the cell read last.
int node_elements(int key, std::vector<std::int32_t>& elements) {
  model::ModelDb& d = db();
  // Cleared before the key test, so an invalid node yields an empty list and 0 instead of an
  // exception or leftovers.
  elements.clear();
  if (!dev_key_valid(DevTable::Node, key)) return 0;
  int head = d.nod_table.el_pntr[static_cast<std::size_t>(key)];
  int n = dev_walk_list(d.nd_el_pool, head, elements);
  // A second pass over the links, made only to move the pool cursor. For cells 12, 40, 7 it ends
  // on 7; an empty list leaves the cursor alone. The count n bounds it as well as the zero link.
  for (int cell = head, i = 0; cell > 0 && i < n; ++i) {
    d.nd_el_pool.cursor = cell;
    cell = d.nd_el_pool.link[static_cast<std::size_t>(cell)];
  }
  return n;
}

}  // namespace

int dev_read_nd_ele(int acc, int& key, std::vector<std::int32_t>& elements) {
  dev_set_nptr(acc, key);
  // Matters for the keep mode, where positioning ignores the key: the current node replaces
  // whatever was passed. In the other modes the two already agree.
  key = db().nod_table.cursor;
  return node_elements(key, elements);
}

int dev_read_elnd(int acc, int& key, DevEleNodes& nodes) {
  // Positioning would accept this mode without testing the key, which is used as an index below.
  if (acc == kAccKeep) dev_fatal("read_elnd: improper access mode");
  position(DevTable::Element, acc, key, "set_eptr: element does not exist");
  if (key < 1) return 0;
  model::ModelDb& d = db();
  std::vector<std::int32_t> members;
  const int head = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
  int n = dev_walk_list(d.el_nd_pool, head, members, model::kEleNodeReadMax);
  // Only the first n entries are written; the rest of the array keeps its earlier contents, so
  // callers must go by the returned count.
  for (int i = 0, cell = head; i < n; ++i) {
    nodes[static_cast<std::size_t>(i)] = members[static_cast<std::size_t>(i)];
    d.el_nd_pool.cursor = cell;
    cell = d.el_nd_pool.link[static_cast<std::size_t>(cell)];
  }
  return n;
}

void dev_read_elem(int acc, int& key, DevElem& element) {
  // Set before positioning can throw, so a caller that catches the error finds 0 here and not an
  // old key.
  element.sekey = 0;
  reader_position(DevTable::Element, acc, key, "read_elem: no valid element");
  if (key < 1) dev_fatal("read_elem: no valid element");
  model::load_fields<model::EleFieldList>(db().ele_table, key, element);
  // The stored key may carry a sign; callers get the magnitude, so -5 is delivered as 5.
  element.sekey = std::abs(element.sekey);
}

void dev_read_se(int acc, int& key, model::SeFields& fields) {
  fields.srkey = 0;
  reader_position(DevTable::Superelement, acc, key, "read_se: no valid superelement");
  if (key < 1) dev_fatal("read_se: no valid superelement");
  model::load_fields<model::SeFieldList>(db().se_table, key, fields);
}

// ---- Reader contract ----------------------------------------------------------------------

void DevData::clear() {
  // Kind 1 means the values are in ints, kind 2 in reals. The setters do not empty the other
  // vector, so a consumer must go by kind.
  kind = 1;
  reals.clear();
  ints.clear();
  count = 0;
  list = 0;
  message.clear();
}

void DevData::set_int(std::int32_t value) { set_ints({value}); }

void DevData::set_ints(std::initializer_list<std::int32_t> values) { set_int_values(values); }

void DevData::set_int_values(std::vector<std::int32_t> values) {
  kind = 1;
  list = 0;
  ints = std::move(values);
  // Counted from the member, since the parameter has been moved from.
  count = static_cast<int>(ints.size());
}

void DevData::set_int_list(std::vector<std::int32_t> values) {
  kind = 1;
  // Marks a list, so that a list of one element, or of none, can be told from plain values.
  list = 1;
  ints = std::move(values);
  count = static_cast<int>(ints.size());
}

void DevData::set_reals(std::initializer_list<double> values) {
  std::vector<float> reals_out;
  reals_out.reserve(values.size());
  // Callers compute in double; the narrowing to float happens only here.
  for (double v : values) reals_out.push_back(static_cast<float>(v));
  set_real_values(std::move(reals_out));
}

void DevData::set_real_values(std::vector<float> values) {
  kind = 2;
  list = 0;
  reals = std::move(values);
  count = static_cast<int>(reals.size());
}

void DevData::set_columns(int columns, int rows, std::vector<float> values) {
  kind = 2;
  // Here list holds the number of columns and count the rows: 3 columns by 4 rows give list 3 and
  // count 4 for 12 values. The size of the vector is not checked against them.
  list = columns;
  reals = std::move(values);
  count = rows;
}

bool DevData::fail(std::string_view reason) {
  message = reason;
  // The constant false lets a reader set the message and return in one statement.
  return false;
}

bool dev_select(DevTable table, int acc, int& key, std::string_view item, const ReaderTexts& texts,
                DevData& data, bool& ok, void (*accepted)(int key)) {
  // The return value says whether the caller still has an item to read; when it is false, ok
  // already holds the reader's final result.
  data.clear();
  TableView t = view_of(table);
  if (item == "valid") {
    // Asking about validity succeeds even for an invalid key: the answer is then 0, and the cursor
    // stays put.
    ok = true;
    if (!valid_in(t, key)) {
      data.set_int(0);
      return false;
    }
    dev_set_ptr(table, acc, key);
    data.set_int(t.flag[static_cast<std::size_t>(key)] != 0 ? 1 : 0);
    if (accepted != nullptr) accepted(key);
    return false;
  }
  ok = false;
  // Applies to every mode, so the first and next modes also need a key from 0 to the bound
  // although they replace it. Key 0 passes here and is turned down below when the key itself
  // selects the row.
  if (key < 0 || key > t.hwm) {
    data.fail(texts.out_of_range);
    return false;
  }
  if (acc == kAccKey || acc == kAccKeep) {
    if (!valid_in(t, key)) {
      data.fail(texts.no_selection);
      return false;
    }
    if (acc == kAccKey) t.cursor = key;
  } else {
    // Running out of rows throws from here; it does not come back as a message in data.
    dev_set_ptr(table, acc, key);
  }
  ok = true;
  if (accepted != nullptr) accepted(key);
  return true;
}

bool dev_writer_select(DevTable table, int acc, int& key) {
  if (acc == kAccKey || acc == kAccKeep) {
    // A bad key is reported by false, whereas the first and next modes below throw when they find
    // no row.
    if (!dev_key_valid(table, key)) return false;
    if (acc == kAccKey) view_of(table).cursor = key;
    return true;
  }
  dev_set_ptr(table, acc, key);
  return true;
}

bool dev_writer_start(DevTable table, int acc, int& key, std::span<const float> values,
                      const WriterTexts& texts, std::string& message) {
  message.clear();
  // Tested before the selection, so a call with nothing to write does not move the cursor.
  if (values.empty()) {
    message = texts.no_values;
    return false;
  }
  if (!dev_writer_select(table, acc, key)) {
    message = texts.no_selection;
    return false;
  }
  return true;
}

bool dev_read_node_data(int acc, int& key, std::string_view item, DevData& data) {
  static constexpr ReaderTexts kTexts{"no valid node selected, key is out of range",
                                      "no valid node selected", "unknown node data type to read"};
  const store::TsStateRead last_run;
  bool ok = false;
  // Returns ok rather than false because a "valid" query is complete at this point and counts as a
  // success.
  if (!dev_select(DevTable::Node, acc, key, item, kTexts, data, ok)) return ok;
  const model::ModelDb& d = db();
  const auto u = static_cast<std::size_t>(key);
  const model::NodTable& t = d.nod_table;
  if (item == "key") {
    data.set_int(key);
  } else if (item == "elkeys") {
    // The list of the node selected, also where the cursor stayed on another (acc 3).
    std::vector<std::int32_t> elements;
    node_elements(key, elements);
    data.set_int_list(std::move(elements));
  } else if (dev_read_named_fields<model::NodFieldList>(t, key, item, data)) {
    return true;
  } else if (item == "ncnod1" || item == "ncnod2" || item == "ncnodmid") {
    // The node chain of the same key; the key was tested as a node key.
    const model::NdchnTable& c = d.ndchn_table;
    const auto& column =
        item == "ncnod1" ? c.ncnod1 : (item == "ncnod2" ? c.ncnod2 : c.ncnodmid);
    // The key was checked against the node table only, so it may exceed the capacity of the chain
    // table; such a key reads as 0.
    data.set_int(key <= c.capacity ? column[u] : 0);
  } else if (item == "xy") {
    // Stored coordinates are divided by the script unit: with a unit of 0.001, a stored 0.05 is
    // returned as 50.
    const double unit = dev_unit();
    data.set_reals({t.x[u] / unit, t.y[u] / unit});
  } else {
    // The row was selected before the item name was looked at, so the cursor may have moved even
    // though the read fails.
    return data.fail(kTexts.unknown);
  }
  return true;
}

// ---- Printouts ----------------------------------------------------------------------------

void dev_print_node(int acc, int& key, int coord, int marker) {
  int bc, per_nd, sv_pntr;
  float c1, c2, vp_re, vp_im;
  dev_read_node(acc, key, coord, bc, per_nd, sv_pntr, c1, c2, vp_re, vp_im);
  if (coord == 2) {
    qsl_printf("# node %d: r=%g, phi=%g\u00b0, bc=%d, per_nd=%d, sv_pntr=%d, vp_re=%g\n", key, c1,
               c2 * kRadToDegPiF, bc, per_nd, sv_pntr, vp_re);
  } else {
    qsl_printf("# node %d: x=%g, y=%g, bc=%d, per_nd=%d, sv_pntr=%d, vp_re=%g\n", key, c1, c2, bc,
               per_nd, sv_pntr, vp_re);
  }
  // A negative marker asks for the printout alone, without drawing.
  if (marker < 0) return;
  float x, y;
  // Read again because c1 and c2 may hold radius and angle, while the marker is placed by x and y.
  dev_read_node_xy(key, x, y);
  // Colour and symbol have to be set before the marker that uses them is drawn.
  grf::g_color(node_marker_colour(bc));
  grf::g_marker_symbol(marker);
  grf::g_marker(x, y);
  grf::g_flush();
}

void dev_print_elem(int acc, int& key) {
  DevElem e;
  dev_read_elem(acc, key, e);
  qsl_printf("# element %5d: sekey=%d, reluc_1=%g, reluc_2=%g\n", key, e.sekey, e.reluc_1,
             e.reluc_2);
  qsl_printf("#                mag_1=%g, mag_2=%g\n", e.mag_1, e.mag_2);
}

void dev_print_se(int acc, int& key) {
  model::SeFields f;
  dev_read_se(acc, key, f);
  qsl_printf("# superelement %3d: srkey=%d, mcv_typ=%d, cond_typ=%d, vel_sys=%d\n", key, f.srkey,
             f.mcv_typ, f.cond_typ, f.vel_sys);
  qsl_printf("#                   velo_1=%g, velo_2=%g, conduc=%g, length=%g\n", f.velo_1, f.velo_2,
             f.conduc, f.rlength);
  qsl_printf("#                   curd_re=%g, curd_im=%g\n", f.curd_re, f.curd_im);
}

double dev_unit() { return qsl_state().unit_of_length; }

double dev_per_length_unit() { return qsl_per_length_factor(); }

}  // namespace quelm::qsl
