/*
 * Gives the superelements at a point a new material: a soft-iron curve, a magnet curve or air. The
 * two curve commands check the colour, find and attach the curve file and look up the
 * superelements before they change any material, then redraw and have the model's curves read
 * again, whose status becomes the result. Air needs no curve, so it goes straight from the lookup
 * to rewriting the records. Material data sit on two levels, the superelement record and its
 * elements' reluctivities and magnetisation; the magnet and air commands write both here, while
 * soft iron is handed to one material routine.
 */
#include "qsl/backends/lua_mat_at_point.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/magstat/bh_curves_ready.h"
#include "base/control_state.h"
#include "io/files/file_dirs.h"
#include "model/materials/data_file_finder.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/db/model_scans.h"
#include "model/materials/se_material.h"
#include "base/paths.h"
#include "qsl/runtime/qsl_conventions.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "base/numbers.h"
#include "model/db/db_record_change.h"

namespace quelm::qsl {

namespace {

constexpr int kMatPointMessageLength = 60;
constexpr int kAirColour = 7;

constexpr const char* kColourRange = " Color index out of range 1..16 ";
constexpr const char* kFileNotFound = "MCV-File not found ";
constexpr const char* kSeNotFound = " Superelement not found ";
constexpr const char* kNoSeAtPointer = " No superelement at pointer location";

// The model's curves read for the calculation and the attached curve files still there.
void curves_ready(int& status, std::string& message) {
  std::string text, names;
  // The curves are loaded before the file check, and a failed load returns at once with its own
  // code and text.
  status = calc::load_bh_curves(text, kMatPointMessageLength, names).code;
  if (status != 0) {
    message = text;
    return;
  }
  model::check_mc_files(status);
  if (status != 0) qsl_fail(status, kFileNotFound, status, message);
}

// The superelements at the point (mode 0: a winding region alone, else the subregion).
std::vector<std::int32_t> superelements_at(float x, float y) {
  std::vector<std::int32_t> keys;
  int mode = model::kPickWinding, status = 0;
  model::get_se_at_pos(x, y, 0, mode, keys, status);
  // A failed search and a point with nothing there both give an empty list, so callers test only
  // for that.
  if (status != 0) keys.clear();
  return keys;
}

bool colour_ok(int colour) { return colour >= 1 && colour <= 16; }

// The text of a curve file that could not be attached: the reader's reason for a file whose
// data it refused, else "MCV-File not found ".
std::string attach_failure(int status, const std::string& attach_text) {
  if (status == model::kAttachRefused && !attach_text.empty()) return attach_text;
  return kFileNotFound;
}

}  // namespace

void set_mat_fm_nlin(float x, float y, int colour, std::string_view curve_file, float fill_factor,
                     int& status, std::string& message) {
  status = 0;
  message.clear();
  // With meshing off the command ends with status 0 and no message, even for a bad colour or file
  // name.
  if (control().ndchn_with_nodes == 0) return;
  if (!colour_ok(colour)) return qsl_fail(1, kColourRange, status, message);
  // Both notations are accepted: 95 becomes 0.95, while 0.95 stays. Exactly 20 is not converted,
  // since the limit itself is excluded.
  if (fill_factor > 20.0f) fill_factor /= 100.0f;
  std::string path;
  if (!model::find_curve_file(curve_file, path))
    return qsl_fail(2, model::curve_file_missing(path), status, message);
  int key = 0;
  float mu_r = 0.0f, remanence = 0.0f;
  std::string attach_text;
  status = -1;
  model::attach_mc_check(model::kExpectSoftIron, key, mu_r, remanence, path, status, attach_text,
                         kMatPointMessageLength);
  if (status != 0) return qsl_fail(2, attach_failure(status, attach_text), status, message);
  const std::vector<std::int32_t> keys = superelements_at(x, y);
  if (keys.empty()) return qsl_fail(2, kSeNotFound, status, message);
  model::SeMaterial m;
  m.mu_r = 1.0f;
  m.curve_key = key;
  m.vel_sys = -1;
  // For soft iron the relative length field carries the fill factor.
  m.rlength = fill_factor;
  m.colour = colour;
  m.kind = model::kMatCurve;
  // One call writes the material for the whole list. The hatching is redrawn before its result is
  // tested, so the picture is refreshed after a failure as well.
  const int written = model::def_se_mater(m, keys);
  for (std::int32_t se : keys) model::draw_se_hatch(se);
  if (written != 0) return qsl_fail(2, kFileNotFound, status, message);
  curves_ready(status, message);
}

void lua_def_mat_pm_nlin(float x, float y, int colour, std::string_view curve_file, int kind,
                         float angle, float conductivity, float rlength, int& status,
                         std::string& message) {
  status = 0;
  message.clear();
  if (!colour_ok(colour)) return qsl_fail(1, kColourRange, status, message);
  std::string path;
  if (!model::find_curve_file(curve_file, path))
    return qsl_fail(2, model::curve_file_missing(path), status, message);
  int key = 0;
  float mu_r = 0.0f, br = 0.0f;
  std::string attach_text;
  status = -1;
  model::attach_mc_check(model::kExpectMagnet, key, mu_r, br, path, status, attach_text,
                         kMatPointMessageLength);
  // The permeability is inverted further down, so zero, negative or NaN values are refused even
  // when the attachment itself succeeded.
  if (status != 0 || !(mu_r > 0.0f))
    return qsl_fail(2, attach_failure(status, attach_text), status, message);
  const std::vector<std::int32_t> keys = superelements_at(x, y);
  if (keys.empty()) return qsl_fail(2, kSeNotFound, status, message);
  const double a = angle * kDegToRad;
  // The remanence is split into components at the given angle: 1.2 T at 30 degrees gives mx =
  // 1.039 and my = 0.6.
  const float mx = static_cast<float>(br * std::cos(a));
  const float my = static_cast<float>(br * std::sin(a));
  // Two independent properties are packed into the kind. A number outside 3 to 6 meets neither
  // test and is treated like 5: fixed direction, isotropic.
  const bool turned = kind == 4 || kind == 6;
  const bool anisotropic = kind == 3 || kind == 4;
  const float nu = 1.0f / mu_r;
  std::vector<std::int32_t> elements;
  for (std::int32_t se : keys) {
    model::change_se(se, [&](model::SeFields& f) {
      f.col = colour;
      f.mcv_typ = key;
      f.vel_sys = -1;
      f.velo_1 = f.velo_2 = 0.0f;
      f.conduc = conductivity;
      f.rlength = rlength;
      f.curd_re = f.curd_im = 0.0f;
    });
    model::draw_se_hatch(se);
    // The remanence and the two control words belong to the whole model, not to this superelement;
    // each pass of the loop stores the same values again.
    state().model.magnet->remanence = br;
    CtrlWordBlock& words = control().ctrl_word_block;
    words.set_real(model::kWordMagnetPerm, mu_r);
    words.set_real(kWordMagnCond, -conductivity);
    int owner = se;
    model::get_se_ele(model::kByKey, owner, elements);
    for (std::int32_t e : elements) {
      float vx = mx, vy = my;
      // Starts from the common direction and replaces it for each element, so the magnetisation
      // follows the polar angle around the origin of the angle.
      if (turned) model::get_ele_radial_dir(e, 2, vx, vy);
      int ek = e, type = 0, sekey = 0;
      float r1 = 0.0f, r2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
      // The record is read only for the type and the superelement key, which the rewrite must hand
      // back unchanged; the old reluctivities and magnetisation are dropped.
      model::read_ele(model::kByKey, ek, type, sekey, r1, r2, m1, m2);
      // The sign of the first reluctivity tells turned kinds from fixed ones. For a permeability
      // of 1.05, kind 4 stores -0.952 and 1.01, kind 5 stores 0.952 twice.
      model::rewr_ele(e, type, sekey, turned ? -nu : nu, anisotropic ? 1.01f : nu, vx, vy);
    }
    // Drawn after the element loop, because the arrows show the magnetisation just written.
    model::draw_ele_vectors(se);
  }
  curves_ready(status, message);
}

void lua_def_mat_air(float x, float y, int& status, std::string& message) {
  status = 0;
  message.clear();
  const std::vector<std::int32_t> keys = superelements_at(x, y);
  if (keys.empty()) {
    // The text goes to the message output as well as back to the script.
    write_mess(" No superelement at pointer location ");
    return qsl_fail(1, kNoSeAtPointer, status, message);
  }
  std::vector<std::int32_t> elements;
  for (std::int32_t se : keys) {
    int k = se;
    model::SeFields f;
    // The whole record is read first, so that fields not set below keep their values when it is
    // rewritten. A key of 0 after the read ends the loop; superelements already done stay air.
    model::read_se(model::kByKey, k, f);
    if (k == 0) break;
    f.col = kAirColour;
    f.mcv_typ = 0;
    f.vel_sys = -1;
    f.velo_1 = f.velo_2 = 0.0f;
    f.conduc = 0.0f;
    f.rlength = 1.0f;
    f.curd_re = f.curd_im = 0.0f;
    model::rewr_se(se, f);
    model::draw_se_fill(model::kByKey, se, kAirColour, 0);
    int owner = se;
    model::get_se_ele(model::kByKey, owner, elements);
    for (std::int32_t e : elements) {
      int ek = e, type = 0, sekey = 0;
      float r1 = 0.0f, r2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
      model::read_ele(model::kByKey, ek, type, sekey, r1, r2, m1, m2);
      // Unit reluctivity in both directions and zero magnetisation also clear what an earlier
      // magnet left in the element.
      model::rewr_ele(e, type, sekey, 1.0f, 1.0f, 0.0f, 0.0f);
    }
  }
}

}  // namespace quelm::qsl
