/*
 * Manages the memory of a transient run: the history arrays with one column per step, and the
 * solution vectors with their two previous steps. ts_step_room enlarges the history through
 * alloc_arrays_ts before a step is recorded. size_vectors_ts has to run once n_eq is known, since
 * accept_step_ts and restore_step_ts copy no more than the vectors hold. After a step is solved,
 * accept_step_ts shifts it into the past, and restore_step_ts goes back to one of the kept steps.
 */
#include "ts/ts_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"
#include "ts/ts_system.h"

namespace quelm::ts {

namespace {

constexpr std::size_t kTsMessageField = 60;

// A zeroed array of `size` values (empty for a size below 1); false when it cannot be had.
bool ts_fresh_array(long long size, std::vector<float>& out) {
  if (size <= 0) {
    out.clear();
    return true;
  }
  if (static_cast<unsigned long long>(size) > kTsMaxArrayValues) return false;
  try {
    // The new array is built aside and swapped in only when complete, so a failed allocation
    // leaves `out` as it was.
    std::vector<float> fresh(static_cast<std::size_t>(size), 0.0f);
    out.swap(fresh);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

int ts_winding_rows() { return std::max(0, model::db().wb_table.hwm); }

}  // namespace

TsState::TsState() = default;
TsState::~TsState() = default;

// The pointer is dereferenced unchecked, so the program state must own a TsState before anything
// here is called.
TsState& ts_state() { return *state().calc.ts_state; }

int ts_rotor_moves() { return control().ctrl_word_block.integer(kWordMoveFlag); }
void set_ts_rotor_moves(int value) { control().ctrl_word_block.set_integer(kWordMoveFlag, value); }
int ts_stepwise_open() { return control().ctrl_word_block.integer(kWordTsStepwiseOpen); }
void set_ts_stepwise_open(int value) {
  control().ctrl_word_block.set_integer(kWordTsStepwiseOpen, value);
}

std::string ts_message(std::string_view text, int length) {
  // A text longer than the field of 60 keeps its end (a node, a winding, a value) as far as the
  // caller's field holds it.
  const std::string padded = text.size() > kTsMessageField ? std::string(text) : blank_pad(text, kTsMessageField);
  return blank_pad(padded, static_cast<std::size_t>(std::max(0, length)));
}

int ts_run_step_count(float duration, float dt_min) {
  // A remainder is dropped: 1.0 with dt_min 0.3 gives 3 steps. A dt_min of 0 gives infinity, which
  // is clamped to the int limit below, or NaN when the duration is 0 too, which gives 0.
  const double steps = std::trunc(static_cast<double>(duration) / static_cast<double>(dt_min));
  if (std::isnan(steps)) return 0;
  constexpr double kLargest = std::numeric_limits<int>::max();
  constexpr double kSmallest = std::numeric_limits<int>::min();
  return static_cast<int>(std::clamp(steps, kSmallest, kLargest));
}

int ts_new_capacity(int step, int capacity, int n_new) {
  // Summed in 64 bits so that a large step count cannot overflow before the final clamp. If the
  // block were 100, step 90 at capacity 100 with 20 new steps would give 200, and with 150 new
  // steps 242.
  const long long total = static_cast<long long>(step) + n_new;
  long long cap = 0;
  if (total <= kTsCapacityBlock - 1)
    cap = kTsCapacityBlock;
  else if (n_new <= kTsCapacityBlock - 1)
    cap = static_cast<long long>(capacity) + kTsCapacityBlock;
  else
    cap = total + 2;
  return static_cast<int>(std::min<long long>(cap, std::numeric_limits<int>::max()));
}

Status alloc_arrays_ts(int mode, int new_capacity, std::string& message, int message_length) {
  int status = 0;
  TsState& s = ts_state();
  // The failure text is filled in before anything is tried, so the returned code, not the message,
  // tells whether the call succeeded. A length of 0 leaves the message alone.
  if (message_length != 0) {
    message = blank_pad(kTsAllocMsg, kTsMessageField);
    message = blank_pad(message, static_cast<std::size_t>(std::max(0, message_length)));
  }
  // Without valid arrays even a keeping mode starts from zeros, so the recorded history is lost
  // after a failed allocation.
  const bool keep = mode != 0 && s.arrays_exist;
  const int rows = ts_winding_rows();
  const int cap = std::max(0, new_capacity);
  const int old_rows = s.hist_rows;
  const int columns = std::min(s.step, cap);

  struct Array {
    std::vector<float>* values;
    bool per_winding;
  };
  const Array arrays[] = {{&s.t_hist, false},     {&s.cur_hist, true},    {&s.volt_hist, true},
                          {&s.angle_hist, false}, {&s.speed_hist, false}, {&s.torque_hist, false}};
  for (const Array& a : arrays) {
    const long long height = a.per_winding ? rows : 1;
    const long long size = height * cap;
    if (!keep) {
      // Fresh mode: the old array goes first.
      std::vector<float>().swap(*a.values);
      s.arrays_exist = false;
    }
    std::vector<float> fresh;
    if (!ts_fresh_array(size, fresh)) {
      status = kTsAllocError;
      // The arrays now differ in their rows: the next call starts them afresh.
      s.arrays_exist = false;
      return status;
    }
    if (keep) {
      const auto& old = *a.values;
      if (a.per_winding) {
        const int both = std::min(rows, old_rows);
        for (int j = 0; j < columns; ++j) {
          for (int k = 0; k < both; ++k) {
            // The rows per column may have changed, so each value moves to a new index. Going from
            // 2 to 3 windings, winding 1 of the second step moves from index 2 to 3, and the row
            // of the new winding stays 0.
            const auto from = static_cast<std::size_t>(j) * static_cast<std::size_t>(old_rows) +
                              static_cast<std::size_t>(k);
            if (from < old.size())
              fresh[static_cast<std::size_t>(j) * static_cast<std::size_t>(rows) +
                    static_cast<std::size_t>(k)] = old[from];
          }
        }
      } else {
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(columns), old.size());
        std::copy_n(old.begin(), n, fresh.begin());
      }
    }
    a.values->swap(fresh);
  }
  // Set only after all six arrays have been replaced; readers compute their index from hist_rows,
  // so it must match the arrays' layout.
  s.hist_rows = rows;
  s.arrays_exist = true;
  return status;
}

int ts_step_room(int step, std::string& message) {
  TsState& s = ts_state();
  // A winding table that has grown since the last allocation also forces new arrays, even if the
  // steps still fit.
  const bool rows_short = ts_winding_rows() > s.hist_rows;
  if (s.arrays_exist && step <= s.capacity && !rows_short) return 0;
  int cap = s.capacity;
  while (cap < step) cap += kTsCapacityBlock;
  // The capacity is raised before the allocation is known to succeed. On failure arrays_exist is
  // false, so the next call allocates again instead of trusting this number.
  s.capacity = std::max(cap, kTsCapacityBlock);
  return alloc_arrays_ts(1, s.capacity, message, static_cast<int>(kTsMessageField)).code;
}

// Sets all nine vectors to zero, the previous steps included, so calling it during a run discards
// the solution.
void size_vectors_ts() {
  TsState& s = ts_state();
  const auto n = static_cast<std::size_t>(std::max(0, s.n_eq));
  for (auto* v : {&s.x, &s.xdot, &s.aux, &s.x_prev1, &s.x_prev2, &s.xdot_prev1, &s.xdot_prev2,
                  &s.aux_prev1, &s.aux_prev2})
    v->assign(n, 0.0);
}

namespace {

// The first `n_eq` entries of `from` into `to` (the vectors are as long as the record says).
void ts_copy_vector(const std::vector<double>& from, std::vector<double>& to) {
  // The shortest length decides, so vectors not yet sized for n_eq are copied in part or not at
  // all instead of being overrun.
  const auto n = std::min({static_cast<std::size_t>(std::max(0, ts_state().n_eq)), from.size(),
                           to.size()});
  std::copy_n(from.begin(), n, to.begin());
}

float& ts_winding_current(int key) {
  return model::db().wb_table.cur_re[static_cast<std::size_t>(key)];
}

bool ts_winding_key_ok(int key) { return key >= 1 && key <= model::kMaxWindings; }

}  // namespace

// The older copy must be overwritten first: copying x to x_prev1 before x_prev1 to x_prev2 would
// leave the same step in both. The winding currents follow the same order, for the listed windings
// only.
void accept_step_ts(int n_rec_wdg, const std::vector<int>& rec_wdg) {
  TsState& s = ts_state();
  ts_copy_vector(s.x_prev1, s.x_prev2);
  ts_copy_vector(s.x, s.x_prev1);
  ts_copy_vector(s.xdot_prev1, s.xdot_prev2);
  ts_copy_vector(s.xdot, s.xdot_prev1);
  ts_copy_vector(s.aux_prev1, s.aux_prev2);
  ts_copy_vector(s.aux, s.aux_prev1);
  const int n = std::min(n_rec_wdg, static_cast<int>(rec_wdg.size()));
  for (int i = 0; i < n; ++i) {
    const int k = rec_wdg[static_cast<std::size_t>(i)];
    if (!ts_winding_key_ok(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    s.wcur_prev2[K] = s.wcur_prev1[K];
    s.wcur_prev1[K] = ts_winding_current(k);
  }
}

// With 0 the vectors return to the last accepted step, with 1 the listed winding currents do too,
// and with 2 everything goes back one step further. Other values do nothing.
void restore_step_ts(int what, int n_rec_wdg, const std::vector<int>& rec_wdg) {
  TsState& s = ts_state();
  if (what < 0 || what > 2) return;
  // The step before the last becomes the last accepted one. Both kept steps are then equal, so a
  // second call with 2 goes back no further.
  if (what == 2) {
    ts_copy_vector(s.x_prev2, s.x_prev1);
    ts_copy_vector(s.xdot_prev2, s.xdot_prev1);
    ts_copy_vector(s.aux_prev2, s.aux_prev1);
  }
  ts_copy_vector(s.x_prev1, s.x);
  ts_copy_vector(s.xdot_prev1, s.xdot);
  ts_copy_vector(s.aux_prev1, s.aux);
  // The winding currents in the model keep their present values in this mode.
  if (what == 0) return;
  const int n = std::min(n_rec_wdg, static_cast<int>(rec_wdg.size()));
  for (int i = 0; i < n; ++i) {
    const int k = rec_wdg[static_cast<std::size_t>(i)];
    if (!ts_winding_key_ok(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    if (what == 2) s.wcur_prev1[K] = s.wcur_prev2[K];
    ts_winding_current(k) = s.wcur_prev1[K];
    // Called after the current is written back, so that the current densities follow the restored
    // value.
    model::set_wdg_curdens(k, 0);
  }
}

}  // namespace quelm::ts
