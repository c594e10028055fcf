#include "model/draw/se_symbols_drawing.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_scans.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/field_vectors.h"
#include "model/draw/model_drawing.h"

namespace quelm::model {

namespace {

constexpr float kLeastCurrent = 1.0e-5f;
// The reference values the vector scaling starts from; they go with every superelement's
// arrows alike.
constexpr float kVectorReference = 1.0e6f;
constexpr int kConductorBySubregion = 2;  // conductor type whose direction is its subregion's

bool symbols_off() { return grf::view().graphics_on == 0; }

// Visits every superelement in key order.
template <class Visit>
void each_se(Visit visit) {
  const int count = get_numse();
  int se = 0;
  for (int i = 0; i < count; ++i) {
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    if (se == 0) break;
    visit(se, f);
  }
}

// The current value of a superelement's mark: its real current density, or the current
// direction of its subregion for a conductor of type 2.
float current_value(const SeFields& f) {
  if (f.cond_typ != kConductorBySubregion) return f.curd_re;
  int sr = f.srkey;
  SrFields s;
  if (sr > 0) read_sr(kByKey, sr, s);
  return sr > 0 ? static_cast<float>(s.curdir) : 0.0f;
}

}  // namespace

void draw_all_se(int mode) {
  if (symbols_off()) return;
  const bool symbols = mode == 1 || mode >= 3;
  bool vectors = mode >= 2;
  const float sign = mode >= 4 ? -1.0f : 1.0f;
  CtrlWordBlock& w = control().ctrl_word_block;
  if (w.integer(kWordMagnets) <= 0) calc_model_extents();

  // The vectors go with a model whose last superelement has a curve type that is not negative.
  bool allowed = true;
  each_se([&](int, const SeFields& f) { allowed = f.mcv_typ >= 0; });

  each_se([&](int se, const SeFields& f) {
    const float value = current_value(f);
    if (symbols && std::fabs(value) > kLeastCurrent) {
      draw_se_magn(se, value, f.col);
      return;
    }
    if (w.integer(kWordMagnets) == 0 || !allowed || !vectors) return;
    const bool drawn = draw_ele_vectors(se, sign, f.col, kVectorReference, kVectorReference, mode);
    if (mode >= 5 && drawn) vectors = false;
  });
  grf::g_flush();
}

void draw_all_sr(const InterruptFlag& interrupt) {
  if (symbols_off()) return;
  if (interrupt.set != nullptr) interrupt.set(0);
  const int count = get_numsr();
  int sr = 0;
  for (int i = 0; i < count; ++i) {
    SrFields f;
    read_sr(i == 0 ? kFirstRecord : kNextRecord, sr, f);
    if (sr == 0) break;
    std::vector<std::int32_t> superelements;
    int key = sr;
    get_sr_se(kByKey, key, superelements);
    draw_se_boundary(superelements, f.col);
    if (interrupt.get != nullptr && interrupt.get() != 0) break;
  }
  grf::g_flush();
}

}  // namespace quelm::model
