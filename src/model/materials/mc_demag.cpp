/*
 * Rewrites the magnetisation stored with the elements of a model, either from the field of a
 * solution or to bring old polar magnets into the present form. demag_magnets walks the elements,
 * has demag_ele work out a new vector, writes it back, and takes the curve from the regions only
 * after the walk. conv_old_pm_model looks for signs of an old model and, after a Yes, hands over
 * to convert_old_polar_magnets. The scans depend on the current record of the database, so an
 * element is read by key again before it is rewritten.
 */
#include "model/materials/mc_demag.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/db/field_routines.h"
#include "grf/grf_primitives.h"
#include "io/files/model_file_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/materials/material_state.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_scans.h"
#include "model/materials/pm_curve.h"
#include "msk/mask_library.h"
#include "model/draw/model_drawing.h"
#include "model/draw/winding_drawing.h"

namespace quelm::model {

namespace {

constexpr float kDemagReluct = 0.952381f;  // 1/1.05
constexpr float kDemagMagnetMark = 0.001f;
constexpr int kOldLayout = 740;
constexpr int kBoxNoYesCancel = 1;  // message box with No, Yes, Cancel (answers 1, 2, 3)

// The sign of nu1 tells parallel from polar and nu2 tells isotropic from anisotropic, so code that
// rewrites nu1 has to keep its sign.
int magnet_kind(float nu1, float nu2) {
  if (nu1 >= 0.0f) return nu2 >= 1.01f ? kMagnetParallelAniso : kMagnetParallelIso;
  return nu2 >= 1.01f ? kMagnetPolarAniso : kMagnetPolarIso;
}

}  // namespace

void demag_ele(int element, int key, float& m1, float& m2, float nu_ref, int kind) {
  ControlState& ctl = control();
  // The angle phi below is taken from cartesian components, so the flux density has to be
  // cartesian too; the caller's system is put back right after the call.
  const int saved = ctl.coord_system;
  ctl.coord_system = kCoordCartesian;
  float bx = 0.0f, by = 0.0f;
  field_routines().ele_induc(element, bx, by);
  ctl.coord_system = saved;

  const float mr = std::sqrt(m1 * m1 + m2 * m2);
  const float phi = std::atan2(m2, m1);
  float bm = bx * std::cos(phi) + by * std::sin(phi);
  // pm_curve_nu gets bm as a variable it may change, so the component along the magnet is kept
  // here and restored after the call.
  const float b_along = bm;
  const McKeyEntry* entry = mc_key_curves().key(key);
  int member = entry != nullptr ? entry->ncurv : 1;
  float nu = 1.0f, dnu = 0.0f;
  int status = 0;
  pm_curve_nu(key, member, bm, nu, dnu, status);
  bm = b_along;
  // Solves nu_ref * (bm - m) = nu * (bm - mr): the straight line with slope nu_ref then gives the
  // same field strength at bm as the curve does. With mr 1.2, bm 0.2, nu 0.8 and nu_ref 0.952381,
  // m is 0.2 + 1.0 * 0.84 = 1.04.
  float m = bm - (bm - mr) * nu / nu_ref;
  if (std::fabs(m) > mr && m != 0.0f) m = m * mr / std::fabs(m);
  // An anisotropic magnet stays on its axis; a negative m turns it round on that axis.
  if (kind == kMagnetParallelAniso || kind == kMagnetPolarAniso) {
    m1 = m * std::cos(phi);
    m2 = m * std::sin(phi);
    return;
  }
  const float b = std::sqrt(bx * bx + by * by);
  // Without flux there is no direction to turn to, so m1 and m2 stay as they came in.
  if (b == 0.0f) return;
  // In both branches the signs are chosen so that the component of the new vector along the old
  // direction has the sign of m, also when B points against the magnet.
  if (m > 0.0f && bm > 0.0f) {
    m1 = m * bx / b;
    m2 = m * by / b;
  } else if ((m > 0.0f && bm < -0.003f) || (m < 0.0f && bm < 0.0f)) {
    m1 = -m * bx / b;
    m2 = -m * by / b;
  }
}

void demag_magnets() {
  calc_model_extents();
  const CtrlWordBlock& w = control().ctrl_word_block;
  if (w.integer(kWordMagnetCurves) == 1) return;
  float xmin, xmax, ymin, ymax;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  const float arrow = 0.033f * std::max(xmax - xmin, ymax - ymin);

  std::set<int> met;
  bool asked = false;
  const int count = get_numel();
  for (int i = 0; i < count; ++i) {
    int e = 0, type, se;
    float nu1, nu2, m1, m2;
    read_ele(i == 0 ? kFirstRecord : kNextRecord, e, type, se, nu1, nu2, m1, m2);
    if (e <= 0) break;
    if (!(std::fabs(m1) > kDemagMagnetMark || std::fabs(m2) > kDemagMagnetMark)) continue;
    int s = se;
    SeFields f;
    read_se(kByKey, s, f);
    const int a = f.mcv_typ;
    if (s == 0 || a <= 0) continue;
    const int kind = magnet_kind(nu1, nu2);
    met.insert(se);
    const McKeyEntry* entry = mc_key_curves().key(a);
    const int kind_of_curve = entry != nullptr ? entry->kind : 0;
    const int members = entry != nullptr ? entry->ncurv : 0;
    if (kind_of_curve == kCurveMagnetFamily && members > 1) continue;
    if (!asked) {
      // The question comes up at the first element to be changed, so a No returns while nothing
      // has been rewritten.
      int answer = 2;
      model::message_n(" Calculate Demagnetization ?", kBoxNoYesCancel, answer);
      if (answer == 1) return;
      asked = true;
    }
    int member = members;
    float b = 2.0f, nu_ref = 1.0f, dnu = 0.0f;
    int status = 0;
    pm_curve_nu(a, member, b, nu_ref, dnu, status);
    if (status != 0) return;
    // A slope close to that of air is replaced by 1/1.05: 0.995 becomes 0.952381, while 0.94
    // stays.
    if (nu_ref > 0.99f) nu_ref = kDemagReluct;
    demag_ele(e, a, m1, m2, nu_ref, kind);
    // The sign is carried over, so magnet_kind still finds the same kind in the rewritten element.
    const float nu_new =
        (kind == kMagnetPolarAniso || kind == kMagnetPolarIso) ? -kDemagReluct : kDemagReluct;
    // Separate variables take this second read, because the stored m1 and m2 would otherwise
    // overwrite the values just computed.
    int again = e, t2 = 0, s2 = 0;
    float r1 = 0.0f, r2 = 0.0f, o1 = 0.0f, o2 = 0.0f;
    read_ele(kByKey, again, t2, s2, r1, r2, o1, o2);  // the element becomes current again
    rewr_ele(e, type, se, nu_new, nu2, m1, m2);
    model::draw_ele_arrow(e, type, se, m1, m2, w.real(kWordMaxMag), arrow);
  }
  if (met.empty()) {
    write_mess(" No Demagnetization ");
    return;
  }
  // Must wait until the element loop is over: the loop skips elements whose region has no curve,
  // so clearing a region earlier would leave out the rest of its magnets.
  for (int se : met) {
    change_se(se, [](SeFields& f) { f.mcv_typ = 0; });
  }
}

void conv_old_pm_model() {
  if (state().io.model_file->read_layout_no > kOldLayout) return;
  if (iron_colour() != 4) {
    const int nse = get_numse();
    std::vector<std::int32_t> elements;
    for (int i = 0; i < nse; ++i) {
      int se = 0;
      SeFields f;
      read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
      if (se == 0) break;
      int owner = se;
      get_se_ele(kByKey, owner, elements);
      for (std::int32_t e : elements) {
        int k = e, type, sekey;
        float nu1, nu2, m1, m2;
        read_ele(kByKey, k, type, sekey, nu1, nu2, m1, m2);
        // iron_colour() gives access to the stored colour itself; with several matching regions
        // the last one scanned decides.
        if (nu1 < 0.1f) iron_colour() = f.col;
      }
      // Puts the region scan back on this region, so that kNextRecord goes on from here after the
      // element reads.
      int again = se;
      read_se(kByKey, again, f);
    }
  }
  const int count = get_numel();
  if (count == 0) return;
  calc_model_extents();
  const CtrlWordBlock& w = control().ctrl_word_block;
  const bool polar = control().coord_system == kCoordPolar;
  auto old_polar = [&](float nu1, float m1, float m2) {
    return polar && std::fabs(m2) < 0.001f && std::fabs(m1) > 0.001f;
  };
  bool found = false;
  if (w.integer(kWordMagnets) > 0 && count >= 2) {
    for (int i = 0; i < count && !found; ++i) {
      int e = 0, type, se;
      float nu1, nu2, m1, m2;
      read_ele(i == 0 ? kFirstRecord : kNextRecord, e, type, se, nu1, nu2, m1, m2);
      if (e <= 0) break;
      found = old_polar(nu1, m1, m2) && std::fabs(nu1) > 1.0f;
    }
  }
  int writing = 0, replaying = 0, unit = 0, records = 0;
  msk::msklog_state(0, writing, replaying, unit, records);
  // The question is left out, and nothing is converted, while msklog_state reports writing or a
  // replay with its lowest bit set.
  if (!found || (replaying & 1) != 0 || writing != 0) return;
  int answer = 1;
  choice_dialog(
      blank_pad("This may be an old PM-Model(Polar)  Replace it (No/Yes),Test M-Vektors", 80),
      kChoiceNoYes, answer);
  if (answer != 2) return;
  convert_old_polar_magnets();
}

void convert_old_polar_magnets() {
  if (control().coord_system != kCoordPolar) return;
  const int count = get_numel();
  for (int i = 0; i < count; ++i) {
    int e = 0, type, se;
    float nu1, nu2, m1, m2;
    read_ele(i == 0 ? kFirstRecord : kNextRecord, e, type, se, nu1, nu2, m1, m2);
    if (e <= 0) break;
    // The test for a positive nu1 makes the conversion repeatable: a converted element has a
    // negative nu1 and is passed over, even at phi = 0 where its vector still looks like the old
    // form.
    if (!(std::fabs(m2) < 0.001f && std::fabs(m1) > 0.001f && nu1 > 0.0f)) continue;
    int t = 0;
    float r = 0.0f, phi = 0.0f;
    get_ele_centre_pol(e, t, r, phi);
    model::draw_ele_fill_se(model::kByKey, e);
    int again = e;
    read_ele(kByKey, again, type, se, nu1, nu2, m1, m2);
    // A radial 1.2 at phi = 30 degrees becomes (1.039, 0.6), and nu1 changes from 0.95 to -0.95.
    rewr_ele(e, type, se, -nu1, nu2, m1 * std::cos(phi), m1 * std::sin(phi));
  }
}

}  // namespace quelm::model
