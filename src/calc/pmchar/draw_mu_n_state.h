// The state of one call of `draw_mu_n`, shared by its sections (private to this folder): the
// counts, abscissa, current peaks, labels and slope table prepared at the entry, and the page
// protocol (four diagram slots a page, the hardcopy question at the end of a page).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pmchar/draw_mu_n.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc::mu_n {

inline constexpr std::size_t kTitleLength = 40;
inline constexpr std::size_t kHeaderLength = 80;
inline constexpr float kZeroCurrent = 1e-6f;
inline constexpr int kRed = 1, kBlue = 4, kWhite = 7, kBlack = 8;
// Orders of the Fourier analyses of a curve and of a spread torque spectrum.
inline constexpr int kCurveOrders = 49;
inline constexpr int kSpreadOrders = 10000;

// Ranges of a diagram: x smallest, largest, y smallest, largest.
struct Ranges {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// The range of a table over positions 1..n, columns c0..c1 and current steps s0..s1 at angle
// step b (y only; 0 .. 0 for an empty range).
Ranges table_range(const RunGrid& t, int n, int c0, int c1, int s0, int s1, int b);

class MuNDrawing {
 public:
  explicit MuNDrawing(const MuNFlags& flags);
  // Counts, step currents, abscissa, labels; false when the run has nothing to draw (or a last
  // abscissa of 0 over more than two positions).
  bool prepare(int& mode, int& voltage_flag);
  void positions_sections();   // mode f(x)
  void current_sections();     // mode f(I)
  void density_sections();     // force density and forces per position
  void finish();               // the ending; puts back the current set by `prepare`

  // The sections.
  void winding_flux_and_voltage();
  void row_flux_and_voltage();
  void winding_currents();
  void torque_over_positions();
  void forces_over_positions();
  void torque_of_all_steps();
  void flux_over_current();
  void values_over_current(const RunGrid& table, std::string_view title, const Ranges& range);
  void force_density_page();
  void forces_per_position_page();

  // Page protocol. One curve into the next slot (`slot_`), with the range mode; the given
  // ranges are taken for the modes that do not take them from the data and written back.
  void plot(std::span<const float> x, std::span<const float> y, int first, int last, int colour,
            std::string_view x_title, std::string_view title, std::string_view legend,
            int range_mode, Ranges& range, bool raw_colour = false);
  // The slot of the next diagram once a diagram is complete.
  void next_slot(int by = 1);
  // The end of a page (`end_result_page`): program stamp, hardcopy question, window cleared
  // with its axes, slot -1.
  void end_page();
  // The end of a page that holds a diagram (nothing when the page is empty).
  void end_open_page();
  // A spectrum of orders 0..k in the current slot.
  void spectrum(std::span<const float> amplitudes, int k, std::string_view title);

  // Values of the tables; the range of a table at step s over columns c0..c1 and positions
  // 1..n (the x range that of the abscissa).
  Ranges table_step_range(const RunGrid& t, int s, int c0, int c1) const;
  float flux(int step, int row, int pos) const;
  float current(int step, int row, int pos) const;
  // The colour of row r by the rule of the pages: from the winding colours; rows without one
  // take `fallback` (-1: the cycling colour).
  [[nodiscard]] int row_colour(int r, int fallback);
  [[nodiscard]] int cycle_colour();
  std::string current_legend(int step) const;
  std::string position_legend(float x) const;
  std::string voltage_title() const;
  // dpsi/dx of row r at step s into the slope table (positions 2..n-1).
  void fill_slopes(int s, int r);
  float slope(int s, int r, int i) const;
  // The flux-based estimate sum_r i dpsi/dx of step s over the rows whose slopes were filled in
  // this call.
  std::vector<float> idpsi_estimate(int s) const;

  MuNFlags flags_;
  int voltage_ = 0;
  MultiCtrl& mc_;
  PosResultTables& res_;
  int n_ = 0, m_ = 0, w_ = 0, e_ = 0, beta_ = 1;
  bool linear_ = false, axisym_ = false, per_length_ = false, whole_ = false;
  bool zero_first_ = false, magnets_ = false;
  int move_code_ = 0, force_paths_ = 0, exc_kind_ = 1, pole_pairs_ = 1;
  float kept_current_ = 0.0f;
  bool current_set_ = false;
  std::vector<float> abscissa_;
  int first_ = 1;
  float xmin_ = 0, xmax_ = 0;
  double angular_speed_ = 0.0;
  std::array<float, kMaxGridCurrents> peaks_{};
  std::array<int, kMaxPosWindings> colours_{};
  // The slopes by (step, row) of this call (rows_ rows a step) and which of them are filled.
  int rows_ = 1;
  std::vector<std::vector<float>> slopes_;
  std::vector<bool> filled_;
  std::string header_;
  std::string flux_title_, torque_title_, cog_torque_title_, force1_title_, cog_force1_title_,
      force2_title_, cog_force2_title_, x_pos_title_, x_cur_title_;
  Ranges torque_range_, force1_range_, force2_range_, flux_range_;
  // The winding currents are not all 0 (the flux-based estimates are drawn beside the first
  // torque step and the forces of a linear move).
  bool currents_ = false;
  int slot_ = -1;
  int cycle_ = 1;
  int saved_bg_ = 0;
  float window_[4]{}, viewport_[4]{};
};

}  // namespace quelm::calc::mu_n
