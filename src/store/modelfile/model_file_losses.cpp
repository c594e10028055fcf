// The per-element loss columns of the model file: the thinning of the loss positions and the
// column records that several record groups carry, one layer each.
#include <algorithm>
#include <string>
#include <vector>

#include "store/modelfile/model_file_walk.h"

namespace quelm::store::mf {

LossThinning loss_thinning(int n) {
  LossThinning t;
  if (n > 199) {
    float f = static_cast<float>(n) / 200.0f;
    int whole = static_cast<int>(f);
    t.step = static_cast<float>(whole) < f ? whole + 1 : whole;
    t.stored = n / t.step;
  } else {
    t.stored = n;
  }
  return t;
}

int stored_loss_positions(const Walker& w, const ModelImage& m) {
  int n = m.loss_lists->loss_pos_count;
  return w.reading() ? n : loss_thinning(n).stored;
}

namespace {

// The position of the arrays that column j of the file holds: j itself for a reader (the
// arrays it allocates hold the kept positions one after the other), the kept position
// 1 + (j - 1) s for a writer.
int array_position(const Walker& w, const ModelImage& m, int j) {
  if (w.reading()) return j;
  return 1 + (j - 1) * loss_thinning(m.loss_lists->loss_pos_count).step;
}

// One column record: NUMEL values of the array at (position of column j, 1, layer). A writer
// writes zeros for what its arrays lack; a reader puts as many values as the array holds.
template <class T>
void loss_column(Walker& w, const ModelImage& m, calc::Array4<T>& a, int j, int layer) {
  std::size_t numel = count(m.db->db_counters[model::NUMEL]);
  std::vector<T> buffer(numel, T{});
  int p = array_position(w, m, j);
  const auto& e = a.extents();
  bool present = a.allocated() && p <= e[1] && e[2] >= 1 && layer <= e[3];
  if (present && !w.reading()) {
    auto col = a.column(p, 1, layer);
    std::copy_n(col.begin(), std::min(numel, col.size()), buffer.begin());
  }
  w.binary([&](Fields& f) {
    if constexpr (sizeof(T) == 2)
      f.i16s(buffer);
    else
      f.f32s(buffer);
  });
  if (present && w.reading()) {
    auto col = a.column(p, 1, layer);
    std::copy_n(buffer.begin(), std::min(numel, col.size()), col.begin());
  }
}

}  // namespace

void allocate_read_loss_arrays(Walker& w, ModelImage& m, int stored) {
  const int numel = calc::loss_element_extent(*m.db);
  calc::LossArrays& a = *m.loss_arrays;
  try {
    a.el_fe_induction_1.allocate(numel, stored + 1, 1, 3);
    a.el_fe_induction_2.allocate(numel, stored + 1, 1, 3);
    a.eddy_cu_vpot.allocate(numel, stored + 1, 1, 3);
  } catch (const std::exception&) {
    w.stop(Abort::Refused,
           "not enough memory for the loss arrays of " + std::to_string(stored) + " positions");
  }
  *m.replace_fe_arrays = true;
}

void loss_columns(Walker& w, ModelImage& m, int layer, bool potentials) {
  int c = stored_loss_positions(w, m);
  calc::LossArrays& a = *m.loss_arrays;
  for (int j = 1; j <= c + 1; ++j) {
    if (potentials) {
      loss_column(w, m, a.eddy_cu_vpot, j, layer);
    } else {
      loss_column(w, m, a.el_fe_induction_1, j, layer);
      loss_column(w, m, a.el_fe_induction_2, j, layer);
    }
  }
}

void magnet_loss_columns(Walker& w, ModelImage& m) {
  int c = stored_loss_positions(w, m);
  calc::LossArrays& a = *m.loss_arrays;
  for (int j = 1; j <= c + 1; ++j) {
    loss_column(w, m, a.el_magn_induction_1, j, 1);
    loss_column(w, m, a.el_magn_induction_2, j, 1);
  }
}

}  // namespace quelm::store::mf
