// The records of the model tables, each described once. A field list pairs every member of a
// record's fields struct with the table column that holds it and, where the script data access
// names the field, with its script name. The readers and rewriters of the tables, the script
// data access and the default initialisers all walk these lists, so they cannot drift apart.
//
// A field list is a struct naming the record's `Table` and `Fields` and a static `visit` that
// calls the visitor once per field, in the order of the record:
//   v(&Fields::member, &Table::column)                a field no script names
//   v(&Fields::member, &Table::column, ScriptField)   a field the script data access names
// Fields sharing one script name are read and written together (a pair such as `velo`).
// Columns keep their stored width: a 16-bit word holds an int field, a four-character name a
// string field (blank-padded, cut after four characters).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/db/db_bookkeeping.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::model {

// How the script data access names a field: readable and writable under the name; a written
// script value times `write_scale` is the value stored.
struct ScriptField {
  std::string_view name;
  bool readable = true;
  bool writable = false;
  float write_scale = 1.0f;
};

constexpr ScriptField read_as(std::string_view name) { return {name, true, false, 1.0f}; }
constexpr ScriptField read_write_as(std::string_view name) { return {name, true, true, 1.0f}; }
// A field that the script writes only (its reader computes the value it delivers).
constexpr ScriptField write_as(std::string_view name, float scale) {
  return {name, false, true, scale};
}

// ---- Cells ----------------------------------------------------------------------------------

template <class Cell, class Value>
void put_cell(Cell& cell, const Value& value) {
  cell = static_cast<Cell>(value);
}

inline void put_cell(Name4& cell, const std::string& s) {
  cell.fill(' ');
  std::copy_n(s.begin(), std::min(s.size(), cell.size()), cell.begin());
}

template <class Cell, class Value>
void get_cell(const Cell& cell, Value& value) {
  value = static_cast<Value>(cell);
}

inline void get_cell(const Name4& cell, std::string& s) { s.assign(cell.begin(), cell.end()); }

// ---- Walks ----------------------------------------------------------------------------------

// The record in slot `key` into `f`.
template <class List>
void load_fields(const typename List::Table& t, int key, typename List::Fields& f) {
  const auto k = static_cast<std::size_t>(key);
  List::visit([&](auto field, auto column, auto...) { get_cell((t.*column)[k], f.*field); });
}

// `f` into slot `key`.
template <class List>
void store_fields(typename List::Table& t, int key, const typename List::Fields& f) {
  const auto k = static_cast<std::size_t>(key);
  List::visit([&](auto field, auto column, auto...) { put_cell((t.*column)[k], f.*field); });
}

// The rewrite of the record read last: `f` into slot `key`, which must be the cursor and in
// use (`missing_read` is the stop text otherwise).
template <class List>
void rewrite_fields(typename List::Table& t, int key, const typename List::Fields& f,
                    const char* missing_read) {
  require_current(t, key, missing_read);
  store_fields<List>(t, key, f);
  t.flag[static_cast<std::size_t>(key)] = 1;
}

// `f` into every slot of the columns (slot 0 included), the state of a cleared table.
template <class List>
void fill_fields(typename List::Table& t, const typename List::Fields& f) {
  List::visit([&](auto field, auto column, auto...) {
    auto& cells = t.*column;
    typename std::remove_reference_t<decltype(cells)>::value_type cell{};
    put_cell(cell, f.*field);
    fill_column(cells, cell);
  });
}

// Calls `v(column, script)` for each field named `name` by the script data access, in the
// order of the record; returns how many there are.
template <class List, class Visitor>
int visit_script_fields(std::string_view name, Visitor&& v) {
  int n = 0;
  List::visit([&](auto, auto column, auto... script) {
    if constexpr (sizeof...(script) == 1) {
      const ScriptField s{script...};
      if (s.name == name) {
        v(column, s);
        ++n;
      }
    }
  });
  return n;
}

// ---- The field lists ------------------------------------------------------------------------

// Nodes: boundary-condition code, periodic partner, cartesian coordinates and the node field.
// The script reads the coordinates in its own unit (its reader scales them).
struct NodFieldList {
  using Table = NodTable;
  using Fields = NodFields;
  template <class V>
  static void visit(V&& v) {
    v(&Fields::bc, &Table::bc, read_write_as("bndcnd"));
    v(&Fields::per_nd, &Table::per_nd, read_write_as("pernod"));
    v(&Fields::sv_pntr, &Table::sv_pntr);
    v(&Fields::x, &Table::x);
    v(&Fields::y, &Table::y);
    v(&Fields::vp_re, &Table::vp_re, read_write_as("vpot"));
    v(&Fields::vp_im, &Table::vp_im, read_write_as("vpot"));
  }
};

// Elements: the element field (relative reluctivities and magnetisation) with type and
// superelement key.
struct EleFieldList {
  using Table = EleTable;
  using Fields = EleFields;
  template <class V>
  static void visit(V&& v) {
    v(&Fields::type, &Table::type, read_as("type"));
    v(&Fields::sekey, &Table::sekey, read_as("sekey"));
    v(&Fields::reluc_1, &Table::reluc_1, read_write_as("reluc"));
    v(&Fields::reluc_2, &Table::reluc_2, read_write_as("reluc"));
    v(&Fields::mag_1, &Table::mag_1, read_write_as("mag"));
    v(&Fields::mag_2, &Table::mag_2, read_write_as("mag"));
  }
};

// Superelements, the electromagnetic set. The script writes current densities in A/mm2.
struct SeFieldList {
  using Table = SeTable;
  using Fields = SeFields;
  template <class V>
  static void visit(V&& v) {
    v(&Fields::col, &Table::col, read_as("col"));
    v(&Fields::mcv_typ, &Table::mcv_typ, read_as("mcvtyp"));
    v(&Fields::cond_typ, &Table::cond_typ, read_as("condtyp"));
    v(&Fields::vel_sys, &Table::vel_sys, read_write_as("velsys"));
    v(&Fields::srkey, &Table::srkey, read_as("srkey"));
    v(&Fields::velo_1, &Table::velo_1, read_write_as("velo"));
    v(&Fields::velo_2, &Table::velo_2, read_write_as("velo"));
    v(&Fields::conduc, &Table::conduc, read_write_as("conduc"));
    v(&Fields::rlength, &Table::rlength, read_write_as("rlength"));
    v(&Fields::curd_re, &Table::curd_re, write_as("curd", 1e6f));
    v(&Fields::curd_im, &Table::curd_im, write_as("curd", 1e6f));
  }
};

// Superelements, the mechanical and thermal set (colour and relative length are the columns
// of the electromagnetic set).
struct SeMechFieldList {
  using Table = SeTable;
  using Fields = SeMechFields;
  template <class V>
  static void visit(V&& v) {
    v(&Fields::col, &Table::col);
    v(&Fields::rlength, &Table::rlength);
    v(&Fields::e_modul, &Table::e_modul);
    v(&Fields::poisson, &Table::poisson);
    v(&Fields::spec_weight, &Table::spec_weight);
    v(&Fields::damping_x, &Table::damping_x);
    v(&Fields::damping_y, &Table::damping_y);
    v(&Fields::th_conduct, &Table::th_conduct);
    v(&Fields::th_capacity, &Table::th_capacity);
    v(&Fields::expansion, &Table::expansion);
    v(&Fields::temperature, &Table::temperature);
    v(&Fields::fill_factor, &Table::fill_factor);
  }
};

struct SrFieldList {
  using Table = SrTable;
  using Fields = SrFields;
  template <class V>
  static void visit(V&& v) {
    v(&Fields::type, &Table::type, read_as("type"));
    v(&Fields::col, &Table::col, read_as("col"));
    v(&Fields::name, &Table::name);
    v(&Fields::curdir, &Table::curdir, read_as("curdir"));
    v(&Fields::wbkey, &Table::wbkey, read_as("wbkey"));
    v(&Fields::nturns, &Table::nturns, read_as("nturns"));
    v(&Fields::word, &Table::word);
    v(&Fields::area, &Table::area);
    v(&Fields::cur_re, &Table::cur_re);
    v(&Fields::cur_im, &Table::cur_im);
    v(&Fields::volt_re, &Table::volt_re);
    v(&Fields::volt_im, &Table::volt_im);
  }
};

struct WbFieldList {
  using Table = WbTable;
  using Fields = WbFields;
  template <class V>
  static void visit(V&& v) {
    v(&Fields::col, &Table::col);
    v(&Fields::name, &Table::name);
    v(&Fields::nturns, &Table::nturns, read_as("nturns"));
    v(&Fields::first_srkey, &Table::first_srkey);
    v(&Fields::word, &Table::word);
    v(&Fields::value, &Table::value);
    v(&Fields::cur_re, &Table::cur_re, read_as("cur"));
    v(&Fields::cur_im, &Table::cur_im, read_as("cur"));
    v(&Fields::volt_re, &Table::volt_re);
    v(&Fields::volt_im, &Table::volt_im);
    v(&Fields::extra_1, &Table::extra_1);
    v(&Fields::extra_2, &Table::extra_2);
  }
};

}  // namespace quelm::model
