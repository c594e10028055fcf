#include "qsl/backends/lua_eigenform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/fieldplot/colour_plot.h"
#include "calc/mech/mech_assembly.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "grf/grf_primitives.h"
#include "grf/grf_zoom.h"
#include "io/files/dir_file_names.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/materials/mech_model_data.h"
#include "platform/run_program.h"
#include "qsl/backends/lua_mech_eigen.h"
#include "qsl/backends/lua_picture_export.h"
#include "base/text_helpers.h"
#include "store/buffers/model_keep.h"

namespace quelm::qsl {

namespace eigenform_detail {

constexpr int kFrames = 25;
constexpr std::size_t kMovieNameLength = 30;

// The elements of the mechanical model (keys of superelements with Young's modulus > 0).
std::vector<std::int32_t> mechanical_elements() {
  std::vector<std::int32_t> keys;
  const model::EleTable& el = model::db().ele_table;
  for (int e = 1; e <= el.hwm; ++e)
    if (el.in_use(e) && model::se_is_mech(std::abs(el.sekey[static_cast<std::size_t>(e)])))
      keys.push_back(e);
  return keys;
}

// The mode vector into the nodes of the current numbering, as x and y displacements (the
// mode's components are those of the node directions: radial and tangential in a polar model).
void store_mode(const std::vector<float>& v) {
  calc::MechRecords r;
  calc::calc_node_dir_mech(r);
  std::string text;
  // The mode was read only after the same model was numbered without a refusal.
  (void)calc::number_equations_mech(r, text);
  std::vector<double> x(static_cast<std::size_t>(std::max(r.ndof, 1)), 0.0);
  for (int i = 1; i <= r.ndof && static_cast<std::size_t>(i) < v.size(); ++i)
    x[static_cast<std::size_t>(i - 1)] = v[static_cast<std::size_t>(i)];
  calc::store_displ_mech_xy(x, r);
}

}  // namespace eigenform_detail

float deform_scale_auto() {
  double d = 0.0, c = 0.0;
  const model::NodTable& nt = model::db().nod_table;
  for (std::int32_t e : eigenform_detail::mechanical_elements()) {
    int key = e;
    model::EleNodes nodes{};
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      d = std::max(d, static_cast<double>(nt.vp_re[k]) * nt.vp_re[k] +
                          static_cast<double>(nt.vp_im[k]) * nt.vp_im[k]);
      c = std::max(c, std::hypot(static_cast<double>(nt.x[k]), static_cast<double>(nt.y[k])));
    }
    model::draw_ele_outline(model::kByKey, e, 1);
  }
  return std::sqrt(d) > 0.0 ? static_cast<float>(0.05 * c / std::sqrt(d)) : 10.0f;
}

void draw_deformed_mesh(int mode, float scale, const std::vector<std::int32_t>& elements,
                        float min, float max) {
  model::redraw_pictures();
  model::set_window_ndchn(1);
  grf::kernel_window_to_view();
  model::NodTable& nt = model::db().nod_table;
  const auto slots = static_cast<std::size_t>(model::kMaxNodes) + 1;
  std::vector<float> moved_x(slots, 0.0f), moved_y(slots, 0.0f);
  int range = min < max ? 1 : 0;
  float lo = range != 0 ? 1000.0f * min : 0.0f, hi = range != 0 ? 1000.0f * max : 0.0f;
  int code = 20;
  if (mode != 1) {
    code = 32;
    range = 0;
    lo = hi = 0.0f;
  }
  for (std::int32_t e : eigenform_detail::mechanical_elements()) {
    int key = e;
    model::EleNodes nodes{};
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      if (moved_x[k] == 0.0f) {
        moved_x[k] = nt.vp_re[k];
        nt.x[k] += scale * nt.vp_re[k];
      }
      if (moved_y[k] == 0.0f) {
        moved_y[k] = nt.vp_im[k];
        nt.y[k] += scale * nt.vp_im[k];
      }
    }
  }
  const int count_all = model::get_numel();
  if (count_all <= 1) return;
  std::vector<std::int32_t> list = elements;
  if (list.size() <= 1) list = calc::get_all_ele_keys();
  int count = static_cast<int>(list.size());
  calc::plot_color_quant0(list, count, code, range, lo, hi);
}

std::string eigenfrequency_text(float frequency) {
  if (!(frequency > 0.0f)) return blank_pad(" !!! negativer Eigenwert !!!", 30);
  char field[32];
  std::snprintf(field, sizeof field, "%9.1f", static_cast<double>(frequency));
  std::string value(field);
  if (value.size() > 9) value.assign(9, '*');
  return blank_pad("Eigenfrequenz = " + value + " Hz", 30);
}

void draw_eigenvector_raw(float scale, float frequency) {
  model::redraw_pictures();
  model::set_window_ndchn(1);
  draw_deformed_mesh(0, scale, {}, 0.0f, 0.0f);
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(0.325f, 0.8f, x, y);
  grf::g_text(x, y, trimmed(eigenfrequency_text(frequency)));
}

int draw_eigenform_mode(int mode, std::string& message) {
  message.clear();
  const store::ModelKeep kept;
  float lambda = 0.0f, frequency = 0.0f;
  std::vector<float> v;
  const int status = read_eigenvectors(mode, lambda, v, frequency, message);
  if (status > 0) return status;
  eigenform_detail::store_mode(v);
  const float scale = deform_scale_auto();
  draw_eigenvector_raw(scale, frequency);
  kept.restore();
  return status;
}

int lua_draw_eigenform(int mode, const std::string& file, std::string& message) {
  const int status = draw_eigenform_mode(mode, message);
  // The picture is written also when the eigenform could not be drawn: the file then holds the
  // picture shown before, and the status (with the reason of the drawing) tells the failure.
  std::string reason;
  const int saved = save_named_picture(trimmed(file), reason);
  if (status > 0) return status;
  if (saved != 0) {
    message = reason;
    return saved;
  }
  return status;
}

int movie_frame_delay(float frequency) {
  // 100 / ln f has no sense at or below 1 Hz.
  if (!(frequency > 1.0f)) return 20;
  return static_cast<int>(100.0f / std::log(frequency));
}

int make_movie_eigenform(int mode, const std::string& file, std::string& message) {
  using namespace eigenform_detail;
  message.clear();
  const store::ModelKeep kept;
  float lambda = 0.0f, frequency = 0.0f;
  std::vector<float> v;
  const int status = read_eigenvectors(mode, lambda, v, frequency, message);
  if (status != 0) return status;
  store_mode(v);
  const float scale = deform_scale_auto();
  kept.restore();
  std::string name(first_chars(io::output_stem(), 80));
  name[0] = 'M';
  // The frames are PNG files of their own (PostScript input is refused by Debian's
  // ImageMagick policy); exactly these are handed to convert and deleted.
  std::vector<std::string> frames;
  for (int k = 0; k < kFrames; ++k) {
    store_mode(v);
    const float phase = static_cast<float>(k) / 24.0f * 2.0f * 3.1415927f;
    draw_eigenvector_raw(scale * std::cos(phase), frequency);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_frame%02d.png", k);
    frames.push_back(name + suffix);
    std::string reason;
    const int frame_status = save_picture_file(frames.back(), reason);
    kept.restore();
    if (frame_status != 0) {
      // A frame not written (a full disk, a folder without write permission) ends the movie:
      // no movie of fewer frames, and no frame left behind.
      for (const std::string& f : frames) std::remove(f.c_str());
      message = std::string(trimmed(reason));
      return frame_status;
    }
  }
  std::vector<std::string> argv = {"convert", "-alpha", "off", "-delay",
                                   std::to_string(movie_frame_delay(frequency))};
  argv.insert(argv.end(), frames.begin(), frames.end());
  argv.push_back(std::string(trimmed(first_chars(file, kMovieNameLength))));
  if (platform::run_program(argv) != 0) {
    message = "ImageMagick not found";
    return 1;
  }
  for (const std::string& f : frames) std::remove(f.c_str());
  return 0;
}

}  // namespace quelm::qsl
