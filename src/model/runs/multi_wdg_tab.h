// `multi_wdg_tab`: the per-winding tables of the multi-position runs: the excitation list (the
// sources whose currents follow the position), the observed list (the result columns whose
// flux linkage is evaluated) and the excitation shape of the run (`shape_def`).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {
struct WbTable;
}

namespace quelm::calc {

inline constexpr int kMaxRunWindings = 200;
inline constexpr int kMaxRunColumns = 50;      // observed entities, result columns
// Every source of the excitation list may have a tabulated shape.
inline constexpr int kMaxShapeTables = kMaxRunWindings;
inline constexpr int kMaxShapePoints = 800;    // points of a shape table, steps, harmonics
inline constexpr std::int32_t kRunKindWire = 7;  // kind of a wire-winding entry

// Entity kinds of the excitation and the observed lists.
inline constexpr std::int32_t kSrcNodes = 0;
inline constexpr std::int32_t kSrcElement = 1;
inline constexpr std::int32_t kSrcSuperelement = 5;
inline constexpr std::int32_t kSrcSubregion = 6;
inline constexpr std::int32_t kSrcWinding = 7;
// Observation code of an induction point (`flux_kind2`).
inline constexpr std::int32_t kObsInductionPoint = 30;

// Shape codes of `shape_def`; 100 and above: no shape, nothing is evaluated.
inline constexpr std::int32_t kShapeNone = 100;
// The tabulated shape of the commutator motor's armature windings: its commutation table.
inline constexpr std::int32_t kShapeCommutation = 20;

// `shape_def`: the excitation shape of a run.
struct ShapeDef {
  bool operator==(const ShapeDef&) const = default;
  std::int32_t code = kShapeNone;
  std::int32_t nharm = 0;  // harmonics of shapes 5 and 15
  std::int32_t nstep = 0;  // points of the step table of shapes 1 and 4
  std::array<float, kMaxShapePoints> amp{};  // amplitude of harmonic k, or value of step k
  std::array<float, kMaxShapePoints> ang{};  // phase of harmonic k (degrees), or abscissa
  std::array<std::int32_t, kMaxShapePoints> order{};  // order of harmonic k (shape 15)
};

struct MultiWdgTab {
  bool operator==(const MultiWdgTab&) const = default;
  static constexpr std::int32_t kNoKind = -10;

  // Excitation list, `key_count` entries (`src_count`), `count_pos` of them evaluated per
  // position (`src_count_pos`).
  std::array<float, kMaxRunWindings> amplitude{};     // `src_amp`: A, or T in magnet runs
  std::array<std::int32_t, kMaxRunWindings> kind{};   // `src_kind`: 5, 6 or 7
  std::array<std::array<std::int32_t, 2>, 12> table_a{};
  std::array<std::array<std::int32_t, 2>, 12> table_b{};
  std::array<std::int32_t, 4> single_words{};
  std::array<std::int32_t, 50> int_table{};
  std::int32_t key_count = 0;
  std::int32_t count_pos = 0;
  // `src_key`: the entity key; for a winding the sign gives where the current goes.
  std::array<std::int32_t, kMaxRunWindings> keys{};
  std::int32_t current_count = 0;
  std::array<float, kMaxRunWindings> currents{};  // `src_cur`: the current at the position
  std::int32_t phase_count = 0;
  std::array<float, kMaxRunWindings> phases{};    // `src_phase`, degrees
  std::array<std::int32_t, kMaxRunWindings> wire_flag{};   // of the source's first subregion
  std::array<std::int32_t, kMaxRunWindings> type_words{};  // type word of each winding
  // The tabulated shapes of the sources (shapes 6, 7, 20): point counts, and the points by
  // shape_cell (source fastest), sized when a table is filled.
  std::array<std::int32_t, kMaxRunWindings> tab_n{};
  std::vector<float> tab_x, tab_y;
  static std::size_t shape_cell(int source, int point) {
    return static_cast<std::size_t>(source - 1) +
           kMaxShapeTables * static_cast<std::size_t>(point - 1);
  }
  float tab_x_at(int source, int point) const;
  float tab_y_at(int source, int point) const;
  // Room for the tables of every source (all points 0).
  void size_shape_tables();

  // Observed list (`NUMFLX` entries): kind and key of the entity (`src_flux_kind`,
  // `src_flux_key`), the second key (`src_flux_key2`) and the observation code
  // (`src_flux_kind2`: 29 or below a flux entity, 30 an induction point), its reference point
  // with a copy, and a used flag.
  std::array<std::int32_t, kMaxRunColumns> flux_kind{};
  std::array<std::int32_t, kMaxRunColumns> flux_key{};
  std::array<std::int32_t, kMaxRunColumns> flux_key2{};
  std::array<std::int32_t, kMaxRunColumns> flux_kind2{};
  std::array<float, kMaxRunColumns> pt_x{}, pt_y{}, pt_x0{}, pt_y0{};
  std::array<std::int32_t, kMaxRunColumns> used{};

  // Colour of each result column's curves on the result pages (0 or below: by its number).
  std::array<std::int32_t, kMaxRunColumns> colour{};
  // The colour the curves of result column `column` (1 upward; the windings first) are drawn
  // in: its colour above when positive, else by its number (1 red, then 3, 4, ..., 8, 2 in
  // turn). The result pages and the diagrams of a run draw each winding alike.
  [[nodiscard]] int column_colour(int column) const;

  // The factor from amplitude to RMS value of each winding's current, by winding key
  // (entry key - 1).
  std::array<float, kMaxRunWindings> rms_by_key{};

  ShapeDef shape;

  // Values of the conductor losses per winding, the multi-position driver and the script
  // update of the current position.
  std::array<float, 100> position_values{};
  // Mean turns per coil side of each entry, refreshed by the winding-factor evaluation.
  std::array<float, kMaxRunWindings> turns{};
};

// The defaults of the per-winding tables: amplitudes 1, no kind, the words of the two tables 20,
// the integer table -1, the key, current and phase lists empty, the turns 1, the observed list
// empty, the RMS factors 1 and no excitation shape.
void init_wdg_tab_defaults();

// Every winding of the run (the first `key_count`, within the table) gets the amplitude (A, or
// T in magnet runs): the one place where a run gives all its windings the same amplitude.
void set_winding_amplitudes(float amplitude);

// The amplitude (A) of winding `key` as its definition gives it: every entry of the
// excitation list (the first `key_count`) that names the winding takes it, whatever the sign
// of the key; a list that does not name it is left alone. Without a list it is the entry the
// winding takes when a run lists every winding of the model in key order, its place among the
// windings in use, which the model file keeps and a compaction does not change. The entries
// are those of the list, not the winding keys: a deleted winding or a list in another order
// make them differ.
void set_defined_winding_amplitude(int key, float amplitude);

// The amplitudes as the model file keeps them, one per winding in use of `wb` by its place
// among them (key order), `n` entries: the first entry of the excitation list that names the
// winding, whatever the sign of its key; for a winding the list does not name, or without a
// list, the entry at its place.
std::vector<float> amplitudes_by_place(const MultiWdgTab& t, const model::WbTable& wb, int n);
// Amplitudes kept by place into the table: without a list entry p takes `by_place[p]`; with a
// list every entry that names a winding takes the amplitude at the winding's place, and the
// other entries keep theirs.
void set_amplitudes_by_place(MultiWdgTab& t, const model::WbTable& wb,
                             std::span<const float> by_place);

// The result column (1 .. `pos_wdg_count` of `multi_ctrl`) in which the last run observed
// the winding `key`, 0 where none did: a winding of its excitation list evaluated as a wire
// winding (`keys`, within the first `num_windings` columns), else an observed winding entity
// (`flux_kind` 7, `flux_key`), the sign of the key aside. The columns follow the run's lists,
// not the winding keys: a winding deleted before the run, or windings left out of it, make
// them differ.
int observed_winding_column(int key);

// The windings `list` (the first `count`, at most the table) as the first entries of the
// excitation list, one entry each, observed in the column of the same entry (the winding as
// flux entity with the observation code `second_kind`). The entries are not the list's order
// nor the winding keys: a winding that a row of the current-waveform file names (the first
// `key_count` entries, whatever the sign of the key) keeps that row with its amplitude, phase
// angle, turns, coil-side type and shape table, moved into the first entries when it lies
// behind them; the windings that no row names take the entries left, in list order. Gives
// the number of entries; the counts of the lists are the caller's.
int list_windings_in_file_rows(std::span<const std::int32_t> list, int count, int second_kind);

}  // namespace quelm::calc
