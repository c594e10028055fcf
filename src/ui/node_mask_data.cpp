#include "ui/node_mask_data.h"

#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/draw/chain_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/regions/boundary_conditions.h"

namespace quelm::ui {

namespace node_mask_data_detail {

constexpr float kMm = 1000.0f;
constexpr float kDegPerRad = 180.0f / kPi;
constexpr int kMarkColour = 2;
// The marker symbol of each constraint kind ((|code| mod 5) + 1): none, potential 0, constant,
// negative period, positive period.
constexpr int kKindSymbol[] = {3, 1, 2, 4, 5};

int symbol_of(int marker) { return kKindSymbol[(marker - 1 + 5) % 5]; }

bool exists(int key) {
  float x = 0, y = 0;
  return key > 0 && model::node_xy(key, x, y);
}

int refuse(std::string& message, std::string text) {
  message = std::move(text);
  write_mess(message);
  return kNodeRefused;
}

bool thermal() { return control().problem_type == kProblemThermal; }

}  // namespace node_mask_data_detail

int xchg_nod_mask(int direction, NodeMaskRecord& rec, int& word, int& cosys, int& old_marker,
                  int& old_partner, std::string& message) {
  using namespace node_mask_data_detail;  // NOLINT(google-build-using-namespace)
  const ControlState& c = control();
  cosys = c.coord_system;
  const bool polar = c.coord_system == kCoordPolar;
  message.clear();
  if (!exists(rec.key)) return refuse(message, " Node " + std::to_string(rec.key) + " does not exist !!");
  const float scale = thermal() ? 1.0f : 0.001f;
  model::NodFields f;
  int key = rec.key;
  if (direction == kNodeFetch) {
    model::read_nod_raw(model::kByKey, key, f);
    const int code = f.bc;
    const int a = std::abs(code);
    if (code >= 0 && code <= 4) rec.choice = code + 1;
    else if (a >= 5) rec.choice = (a == 8 || a == 9) ? 8 : a + 1;
    else rec.choice = code % 5 + 1;
    rec.partner = (code == 0 && f.per_nd == -1) ? 0 : std::abs(f.per_nd);
    if (polar) {
      float r = 0, phi = 0;
      model::cart_to_pol(f.x, f.y, r, phi);
      rec.coord1 = r * kMm;
      rec.coord2 = phi * kDegPerRad;
    } else {
      rec.coord1 = f.x * kMm;
      rec.coord2 = f.y * kMm;
    }
    rec.vp_re = f.vp_re * scale;
    rec.vp_im = f.vp_im * scale;
    // A thermal node of constant temperature is held at its second value (the temperature the
    // solution keeps there, as `def_bcond_tc` and the condition menu set it): that is the set
    // temperature the mask shows and takes.
    if (thermal() && code == 2) rec.vp_re = f.vp_im;
    word = f.sv_pntr;
    old_partner = rec.partner;
    old_marker = a % 5 + 1;
    model::draw_node_marker(model::kByKey, rec.key, symbol_of(old_marker), kMarkColour);
    return 0;
  }

  const int code = rec.choice - 1;
  int partner = 0;
  const bool periodic = !(code == 0 || code == 1 || code == 2);
  if (periodic) {
    partner = rec.partner;
    if (partner == rec.key)
      return refuse(message, " Node " + std::to_string(partner) + " can not be its own partner !!");
    if (!exists(partner))
      return refuse(message, " Partner node " + std::to_string(partner) + " does not exist !!");
  }
  rec.choice = code;
  if (code == 1) rec.vp_re = rec.vp_im = 0.0f;
  if (periodic) {
    model::NodFields pf;
    int pk = partner;
    model::read_nod_raw(model::kByKey, pk, pf);
    pf.per_nd = rec.key;
    pf.bc = 0;
    model::rewr_nod(partner, pf);
  }
  model::read_nod_raw(model::kByKey, key, f);
  f.bc = code;
  f.per_nd = partner;
  f.sv_pntr = word;
  if (polar) model::pol_to_cart(rec.coord1 * 0.001f, rec.coord2 / kDegPerRad, f.x, f.y);
  else {
    f.x = rec.coord1 * 0.001f;
    f.y = rec.coord2 * 0.001f;
  }
  const float back = thermal() ? 1.0f : kMm;
  f.vp_re = rec.vp_re * back;
  // The imaginary part of a time-harmonic field held (also of a magnetostatic problem solved at
  // a frequency); a static field has none.
  f.vp_im = time_harmonic_field(c) ? rec.vp_im * back : 0.0f;
  if (thermal() && code == 2) f.vp_im = rec.vp_re;
  model::rewr_nod(rec.key, f);
  model::draw_node_marker(model::kByKey, rec.key, symbol_of(old_marker), grf::view().background_colour);
  model::draw_node_marker(model::kByKey, rec.key, symbol_of(model::bcond_class(code) + 1), grf::node_colour());
  if (old_partner != 0 && old_partner != partner && exists(old_partner)) {
    model::NodFields of;
    int ok = old_partner;
    model::read_nod_raw(model::kByKey, ok, of);
    of.per_nd = 0;
    of.bc = 0;
    model::rewr_nod(old_partner, of);
  }
  return 0;
}

int move_nod_to(int key, float x, float y, std::string& message) {
  using namespace node_mask_data_detail;  // NOLINT(google-build-using-namespace)
  message.clear();
  if (!exists(key)) return refuse(message, " Node " + std::to_string(key) + " does not exist !!");
  model::draw_node_marker(model::kByKey, key, 3, grf::view().background_colour);
  model::NodFields f;
  int k = key;
  model::read_nod_raw(model::kByKey, k, f);
  if (control().coord_system == kCoordPolar) model::pol_to_cart(x, y, f.x, f.y);
  else {
    f.x = x;
    f.y = y;
  }
  model::rewr_nod(key, f);
  return 0;
}

int del_nod_erase(int key, std::string& message) {
  using namespace node_mask_data_detail;  // NOLINT(google-build-using-namespace)
  message.clear();
  if (!exists(key)) return refuse(message, " Node " + std::to_string(key) + " does not exist !!");
  model::draw_node(model::kByKey, key, grf::view().background_colour);
  model::del_nod(key);
  return 0;
}

}  // namespace quelm::ui
