// The macro tables (`cad_param_table`): every template, data sheet, calculation and edit
// macro has a fixed place (group, entry), group and entry 1..30. The catalogue fields (name,
// mask, short code) are rebuilt by `init_cad_param`; the stored planes (values, general
// values, integer values, parameter lines and labels) are saved with the model.
//
// And the template history (`cad_param_history`), 100 slots.
//
// The planes and the slots are made when first written: a new state writes none of them.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_text.h"
#include "base/on_demand_array.h"

namespace quelm::model {

inline constexpr int kCadGroups = 30;
inline constexpr int kCadEntries = 30;
inline constexpr int kCadCells = kCadGroups * kCadEntries;

struct CadParamTable {
  bool operator==(const CadParamTable&) const = default;
  template <class T>
  using Cells = std::array<T, kCadCells>;

  // Cell number of a place: the group runs fastest.
  static std::size_t cell(int group, int entry) {
    return static_cast<std::size_t>(group - 1 + kCadGroups * (entry - 1));
  }

  Cells<FixedText<15>> macro_name;
  Cells<FixedText<8>> mask_name;
  Cells<FixedText<10>> short_code;

  // The stored planes, [plane][cell]; a plane is made when first written (a run fills few).
  OnDemandArray<Cells<float>, 30> value;
  OnDemandArray<Cells<float>, 10> gvalue;
  OnDemandArray<Cells<std::int32_t>, 10> ivalue;
  OnDemandArray<Cells<FixedText<53>>, 30> param_line;
  OnDemandArray<Cells<FixedText<40>>, 30> param_label;
  OnDemandArray<Cells<FixedText<53>>, 3> further_lines;  // three further text lines per macro
  // 1 marks a macro whose third count item the slot-parameter file keeps as the real count
  // value 2 (while `real_count_switch` is set).
  Cells<std::int32_t> real_count_flag{};

  FixedText<15>& name(int group, int entry) { return macro_name.at(cell(group, entry)); }
  FixedText<8>& mask(int group, int entry) { return mask_name.at(cell(group, entry)); }
  FixedText<10>& code(int group, int entry) { return short_code.at(cell(group, entry)); }
};

inline constexpr int kHistorySlots = 100;

struct CadParamHistory {
  bool operator==(const CadParamHistory&) const = default;
  struct Slot {
    bool operator==(const Slot&) const = default;
    std::int32_t group = 0;
    std::int32_t entry = 0;
    FixedText<15> name;
    FixedText<80> text;
    FixedText<40> text_1;
    FixedText<40> text_2;
    std::array<std::int32_t, 10> ints{};
    std::array<float, 10> reals{};
    std::array<FixedText<40>, 10> count_labels;
    std::array<float, 30> values{};
    std::array<FixedText<40>, 30> labels;
  };
  // A slot is made when first written.
  OnDemandArray<Slot, kHistorySlots> slots;

  // Slot k, counted from 1.
  Slot& slot(int k) { return slots.at(static_cast<std::size_t>(k - 1)); }
};

// Rebuilds the catalogue fields of the macro tables; the masks of the calculation macros
// depend on `coord_system`. The stored planes are not touched.
void init_cad_param();

// True when the macro at (group, entry) is edited on one of the geometry-template masks.
bool is_cad_mask(int group, int entry);

}  // namespace quelm::model
