// The access layer of the script data commands: cursor positioning of the node, element,
// superelement, subregion and winding tables by an access mode, readers of single records and
// link lists, the named-item reader contract and the node item reader, and printouts for the
// command-line console. It reads the model tables directly and moves their cursors (shared
// with the rest of the program); it never writes a record.
//
// Access modes: 0 first valid record, 1 next valid record after the cursor, 2 the given key
// (tested; the cursor moves to it), 3 for the positioning routines nothing, for the readers the
// given key (tested; the cursor stays). A key is valid when it lies between 1 and the table's
// high-water mark and its slot is in use.
//
// A bad key, a bad access mode or a broken link is reported by throwing `DevAccessError` with
// the layer's message; the script command that called turns it into a script error that names
// the command, so the script stops at its line and the model stays as it was.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::qsl {

QUELM_EXCEPTION_TYPE(DevAccessError, IllegalArgumentException);

// Throws DevAccessError with the message.
[[noreturn]] void dev_fatal(std::string_view message);

inline constexpr int kAccFirst = model::kFirstRecord;
inline constexpr int kAccNext = model::kNextRecord;
inline constexpr int kAccKey = model::kByKey;
inline constexpr int kAccKeep = 3;

// The tables the layer positions.
enum class DevTable { Node, Element, Superelement, Subregion, Winding };

// Whether the key lies between 1 and the table's high-water mark and its slot is in use.
bool dev_key_valid(DevTable table, int key);
int dev_hwm(DevTable table);

// Cursor positioning; in modes 0 and 1 the key found is written back.
void dev_set_ptr(DevTable table, int acc, int& key);
void dev_set_nptr(int acc, int& key);
void dev_set_eptr(int acc, int& key);
void dev_set_septr(int acc, int& key);
void dev_set_srptr(int acc, int& key);
void dev_set_wbptr(int acc, int& key);

// One node; coordinate mode 2 gives radius and angle (radians), any other x and y (metres).
void dev_read_node(int acc, int& key, int coord, int& bc, int& per_nd, int& sv_pntr, float& x,
                   float& y, float& vp_re, float& vp_im);
// Coordinates (metres) and vector potential of a valid node; the cursor does not move.
void dev_read_node_xy(int key, float& x, float& y);
void dev_read_node_vp(int key, float& vp_re, float& vp_im);
// The elements that hold the node, in the order of its element list.
int dev_read_nd_ele(int acc, int& key, std::vector<std::int32_t>& elements);
// The nodes of the element in the order of its node list, at most 10; acc 3 is refused.
using DevEleNodes = std::array<std::int32_t, model::kEleNodeReadMax>;
int dev_read_elnd(int acc, int& key, DevEleNodes& nodes);

// One element record; the superelement key comes back as its absolute value.
using DevElem = model::EleFields;
void dev_read_elem(int acc, int& key, DevElem& element);
// One superelement record (the electromagnetic set).
void dev_read_se(int acc, int& key, model::SeFields& fields);

// The members of a link list from its head cell to a next value of 0 or less, in list order
// (at most `max_count`); a list that does not end within the pool is a broken link.
template <class Pool>
int dev_walk_list(const Pool& pool, int head, std::vector<std::int32_t>& members,
                  int max_count = model::kMaxNodeEleCells) {
  members.clear();
  int steps = 0;
  for (int cell = head; cell > 0 && static_cast<int>(members.size()) < max_count;
       cell = pool.link[static_cast<std::size_t>(cell)]) {
    if (cell > pool.capacity || ++steps > pool.capacity)
      dev_fatal("data structure error: broken link list");
    members.push_back(pool.value[static_cast<std::size_t>(cell)]);
  }
  return static_cast<int>(members.size());
}
// The value and the next-cell field of link cell `cell` of a pool (0 for a cell outside it).
template <class Pool>
int dev_cell_value(const Pool& pool, int cell) {
  return cell >= 1 && cell <= pool.capacity ? pool.value[static_cast<std::size_t>(cell)] : 0;
}
template <class Pool>
int dev_cell_link(const Pool& pool, int cell) {
  return cell >= 1 && cell <= pool.capacity ? pool.link[static_cast<std::size_t>(cell)] : 0;
}

// ---- The named-item reader contract -------------------------------------------------------

// Every named-item reader (of nodes, elements, superelements, subregions and windings) reads a
// transient model in the state its last run left, as the plots show it, whatever the item:
// after a run the model in memory is the model as the run found it, and it stays so.
//
// What a named-item reader delivers: kind 1 integers, 2 reals; `count` values, or with list 1
// a list of `count` integers, with list 2 or 3 a table of that many columns of `count` rows
// each (the reals column by column).
struct DevData {
  int kind = 1;
  std::vector<float> reals;
  std::vector<std::int32_t> ints;
  int count = 0;
  int list = 0;
  std::string message;

  void clear();
  void set_int(std::int32_t value);
  void set_ints(std::initializer_list<std::int32_t> values);
  void set_int_values(std::vector<std::int32_t> values);
  void set_int_list(std::vector<std::int32_t> values);
  // The values as computed (a length divided by the unit in double precision), each rounded
  // once into the 4-byte reals the reader delivers.
  void set_reals(std::initializer_list<double> values);
  void set_real_values(std::vector<float> values);
  // A table of `columns` columns of `rows` values; `values` holds them column by column.
  void set_columns(int columns, int rows, std::vector<float> values);
  bool fail(std::string_view reason);
};

// The items of a record's member list, named after the members (`member` such as "se"):
// `<member>pntr` the head of the record's list, `nxt_<member>pntr` and `<member>key` the link
// and value of the pool cell numbered as the record, and with `whole_list` `<member>keys` the
// members in list order. False, with `data` untouched, for any other name.
template <class Pool>
bool dev_read_member_item(std::string_view name, std::string_view member, const Pool& pool,
                          int head, int key, DevData& data, bool whole_list = true) {
  const std::string m(member);
  if (name == m + "pntr") {
    data.set_int(head);
  } else if (name == "nxt_" + m + "pntr") {
    data.set_int(dev_cell_link(pool, key));
  } else if (name == m + "key") {
    data.set_int(dev_cell_value(pool, key));
  } else if (whole_list && name == m + "keys") {
    std::vector<std::int32_t> members;
    dev_walk_list(pool, head, members);
    data.set_int_list(std::move(members));
  } else {
    return false;
  }
  return true;
}

// The three messages of a reader: key out of range, no record selected, unknown name.
struct ReaderTexts {
  std::string_view out_of_range;
  std::string_view no_selection;
  std::string_view unknown;
};

// Rules before a reader looks at the data name. Returns true when the reader goes on with the
// positioned `key`; false when the answer is complete, with `ok` the reader's result ("valid"
// answered, or a failure with its message in `data`). `accepted`, when given, is told every
// used key the rules accept, "valid" of a used key included, before the name is looked at (the
// readers that mark their record in the graphics window).
bool dev_select(DevTable table, int acc, int& key, std::string_view item, const ReaderTexts& texts,
                DevData& data, bool& ok, void (*accepted)(int key) = nullptr);

// Positions the key of a writer: acc 2 and 3 need a valid key (false otherwise) and acc 2 moves
// the cursor to it; acc 0 and 1 scan.
bool dev_writer_select(DevTable table, int acc, int& key);

// The two messages of a writer before it looks at the data name: no values, no record selected.
struct WriterTexts {
  std::string_view no_values;
  std::string_view no_selection;
};

// Rules before a writer looks at the data name: the values must not be empty and the key is
// positioned as by dev_writer_select. False, with the message, when the writer stops; true with
// the message cleared otherwise.
bool dev_writer_start(DevTable table, int acc, int& key, std::span<const float> values,
                      const WriterTexts& texts, std::string& message);

// The node item reader ("valid", "key", "elkeys", "bndcnd", "pernod", "ncnod1", "ncnod2",
// "ncnodmid", "xy", "vpot").
bool dev_read_node_data(int acc, int& key, std::string_view item, DevData& data);

// ---- Printouts for the command-line console -----------------------------------------------

// One line; with a marker symbol of 0 or more also the node marker.
void dev_print_node(int acc, int& key, int coord, int marker);
void dev_print_elem(int acc, int& key);
void dev_print_se(int acc, int& key);

// Metres per script length unit (the script's unit of length, in double precision).
double dev_unit();
// The factor from a conductor quantity of the field per metre of axial length (its loss in W/m,
// a bar's driving field in V/m) to the script's per unit of length: `dev_unit` in plane and
// polar models; 1 in an r-z model, whose ring's loss (W) and voltage (V) are whole.
double dev_per_length_unit();

}  // namespace quelm::qsl
