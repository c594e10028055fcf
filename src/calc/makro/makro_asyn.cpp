// MAKRO_ASYN: the induction machine from its design file.
#include "calc/makro/makro_asyn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "base/control_state.h"
#include "base/last_message.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/subregions.h"
#include "model/templates/rotor_asyn_template.h"
#include "model/templates/rotor_shaft_sector.h"
#include "model/templates/stator_asyn_template.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_undo.h"
#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"
#include "calc/makro/makro_auto_section.h"
#include "calc/makro/makro_console.h"
#include "calc/makro/makro_outcome.h"
#include "calc/makro/slot_ring_builders.h"

namespace quelm::calc {

namespace makro_asyn_file {
namespace {

constexpr float kDeg = kPi / 180.0f;

int nint(float v) { return model::nint(v); }

bool refuse(const char* what, float v) {
  char text[96];
  std::snprintf(text, sizeof text, " MAKRO_ASYN: %s = %g is not allowed! ", what,
                static_cast<double>(v));
  model::message_ok_unless_script(text);
  return false;
}

bool even_half(float count) { return is_whole(count / 2.0f); }

// A point at radius r (mm) and angle a (degrees), in metres.
void point(float r_mm, float a_deg, float& x, float& y) {
  model::pol_to_cart(0.001f * r_mm, a_deg * kDeg, x, y);
}

void radial_chain(float r1_mm, float r2_mm, float a_deg) {
  float x1, y1, x2, y2;
  point(r1_mm, a_deg, x1, y1);
  point(r2_mm, a_deg, x2, y2);
  model::ndchn_line(x1, y1, x2, y2, 2, 0.0f);
}

void mark(float x, float y) { model::draw_symbol(x, y, 1, 3); }

void trace(std::string_view label, float v) {
  const io::OutValue items[] = {label, v};
  makro_trace(items);
}
void trace(std::string_view label, int v) {
  const io::OutValue items[] = {label, static_cast<std::int32_t>(v)};
  makro_trace(items);
}

}  // namespace
}  // namespace makro_asyn_file

bool makro_asyn_plan(const MakroAsynInput& in, MakroAsynPlan& plan) {
  using namespace makro_asyn_file;
  plan = MakroAsynPlan{};
  const float q1 = in.b[0], q2 = in.c[0], q3 = in.d[0], p = in.e[2];
  if (p < 1.0f || !is_whole(p)) return refuse("pole pairs p (line 66)", p);
  if (in.e[4] < 1.0f) return refuse("phases m (line 68)", in.e[4]);
  if (q1 < 1.0f || !is_whole(q1)) return refuse("stator slots Q1 (line 21)", q1);
  if (q2 < 1.0f || !is_whole(q2)) return refuse("rotor slots Q2 (line 35)", q2);
  if (q3 > 0.0f && !is_whole(q3)) return refuse("inner slots Q3 (line 50)", q3);
  const float two_p = p + p;
  plan.two_p = two_p;
  plan.m = static_cast<int>(in.e[4]);
  const int p_int = static_cast<int>(std::fabs(two_p / 2.0f));

  // 3. The section of the slotting.
  int nps = 0;
  for (int b = 1; b <= nint(two_p); ++b) {
    const float fb = static_cast<float>(b);
    bool ok = is_whole(two_p / fb) && is_whole(q1 / fb) && is_whole(q2 / fb);
    if (q3 > 0.0f) ok = ok && is_whole(q3 / fb);
    if (ok) nps = nint(two_p / fb);
  }
  plan.weite = q1 / two_p == in.e[1] ? 0.0f : in.e[1];
  plan.layers = plan.weite == 0.0f ? 1 : 2;
  const int q1_int = static_cast<int>(q1);
  const int qw = plan.layers == 1 ? q1_int / 2 : q1_int;
  plan.t = calc_gcd(qw, p_int);

  // 4. The phase limit.
  if (plan.m > 200) {
    char text[64];
    std::snprintf(text, sizeof text, "%-23s%4d%-20s", " Number of Phases m <= ", 200,
                  " allowed! Try again:");
    model::message_ok_unless_script(text);
    return false;
  }
  // 5. The poles the winding needs; a section the winding never fits is the whole machine.
  const int pb = static_cast<int>(two_p / static_cast<float>(plan.t));
  bool found = false;
  for (int k = 0; k < nint(two_p) && nps > 0; ++k) {
    trace("benoetigte_Pole", nps);
    if (pb % nps == 0) {
      nps = std::max(nps, pb);
      found = true;
      break;
    }
    ++nps;
  }
  if (!found || nps > nint(two_p)) nps = nint(two_p);
  trace("benoetigte_Pole", nps);
  plan.nps = nps;

  // 6. The checks of slots, phases and layers.
  if (q1_int % ((plan.layers == 1 ? 2 : 1) * plan.m) != 0) {
    model::message_ok_unless_script(" Number of slots and phases are not consistent! ");
    model::message_ok_unless_script(" Number of slots, phases and layers are not consistent! ");
    return false;
  }
  const int m_prime = plan.m % 2 == 1 ? plan.m : 2 * plan.m;
  if (q1_int % (m_prime * plan.t) != 0) {
    model::message_ok_unless_script(" Number of slots and even Phases are not consistent! ");
    return false;
  }

  // 7. The edges of the section.
  const float fnps = static_cast<float>(nps);
  plan.alpha = fnps * (180.0f / q1) * q1 / two_p;
  plan.n1 = static_cast<int>(fnps * q1 / two_p);
  plan.n2 = static_cast<int>(fnps * q2 / two_p);
  plan.n3 = q3 > 0.0f ? static_cast<int>(fnps * q3 / two_p) : 0;
  const float q = q1 / (3.0f * two_p);
  const bool tooth =
      plan.weite == 0.0f || is_whole(q / 2.0f) == is_whole(plan.weite / 2.0f);
  auto flag = [&](float count) { return (even_half(count) == tooth) ? 1 : 0; };
  plan.stator_flag = plan.whole() ? 1 : flag(q1 * fnps / two_p);
  plan.rotor_flag = flag(q2 * fnps / two_p);
  plan.inner_flag = q3 > 0.0f ? flag(q3 * fnps / two_p) : 1;

  const float ra = in.a[2] / 2.0f - in.a[0];
  const std::array<float, 6> cage = {in.c[2], in.c[4], in.c[6], in.c[9], in.c[10], in.c[11]};
  float depth = 0.0f;
  for (float v : cage) depth += v;
  const float hyr = (ra - in.a[3] / 2.0f) - depth;
  const bool ring = hyr > 0.0f && q3 > 0.0f;
  plan.di2r = ring ? 2.0f * hyr + in.a[3] - 5.0f : in.a[3];
  plan.ring_flag = ring ? 0 : 1;
  plan.kind = plan.whole() ? 0 : (nps % 2 == 0 ? 4 : 3);
  return true;
}

namespace makro_asyn_file {
namespace {

// One build: its steps in the order of the design (the file, the plan, stator, rotor, inner
// part, the section sides, the mesh, the boundary, the winding), the values they share kept
// here. A step that fails shows its reason (unless it showed its own) and ends the build; from
// the stator on, the model goes back as the macro found it.
class MakroAsynBuild {
 public:
  MakroAsynBuild(const std::string& path, const MakroRunServices& services)
      : path_(path), services_(services) {}
  MakroOutcome run();

 private:
  bool fail(std::string_view reason, bool show = true);
  bool fail_built(std::string_view reason, bool show = true);

  bool read();
  void materials();
  bool plan();
  bool stator();
  bool rotor();
  bool inner_part();
  bool section_sides();
  // Whether a part's step failed: by its status, or by chains the node or node-chain table had
  // no room for (which a template run here directly may not count as its failure).
  bool part_failed(int ierr) const { return ierr != 0 || room_.hit(); }
  // What the failed step said last, or the refusal of the table that had no room.
  std::string reason(const std::string& said) const { return room_.hit() ? room_.text() : said; }
  bool mesh();
  bool boundary();
  bool winding();

  const std::string& path_;
  const MakroRunServices& services_;
  MakroOutcome outcome_;
  MakroAsynInput in_;
  std::optional<model::TemplateUndoCopy> before_;
  const model::ChainRoomWatch room_;
  int mc_key_ = 0;
  const std::array<float, 2> perm_ = {1000.0f, 1000.0f};
  MakroAsynPlan plan_;
  float delta_ = 0.0f, da1_ = 0.0f, di1_ = 0.0f, shaft_ = 0.0f;
  float q1_ = 0.0f, q2_ = 0.0f, q3_ = 0.0f;
  float alpha_ = 0.0f, key_ = 0.0f;
  int yoke_nodes_ = 1;
  std::array<float, 4> materials_{};
};

MakroOutcome MakroAsynBuild::run() {
  if (!read()) return outcome_;
  materials();
  if (!plan() || !stator() || !rotor() || !inner_part()) return outcome_;
  if (!section_sides() || !mesh()) return outcome_;
  if (!boundary()) return outcome_;
  winding();
  return outcome_;
}

bool MakroAsynBuild::fail(std::string_view reason, bool show) {
  if (show) model::message_ok_unless_script(reason);
  outcome_.fail(reason);
  return false;
}

// No half-built model stays: a failed step puts the model back as the macro found it; a
// table's refusal names the count of the model put back.
bool MakroAsynBuild::fail_built(std::string_view reason, bool show) {
  before_->restore();
  model::redraw_pictures();
  model::draw_model();
  return fail(model::room_refusal_now(reason), show);
}

// The design file; a value without a decimal point is read in thousandths: said, not refused.
// The model as the macro found it kept.
bool MakroAsynBuild::read() {
  std::string message;
  if (!read_makro_asyn_input(path_, in_, message)) return fail(message);
  for (const std::string& note : in_.notes) write_mess(note);
  before_.emplace();
  return true;
}

// The materials of stator and rotor into the trace.
void MakroAsynBuild::materials() {
  mc_key_ = model::current_curve_key();
  {
    const std::string first = blank_pad(in_.materials[0], 20), second = blank_pad(in_.materials[1], 20);
    const io::OutValue items[] = {std::string_view("Material"), std::string_view(first),
                                  std::string_view(second)};
    makro_trace(items);
  }
  trace("MCKEY(1)", mc_key_);
  trace("MCKEY(2)", mc_key_);
  trace("PERM(1)", perm_[0]);
  trace("PERM(2)", perm_[1]);
  trace("MC_REMZ(1)", 0.0f);
  trace("MC_REMZ(2)", 0.0f);
}

// The plan of the section and winding; the dimensions the steps share.
bool MakroAsynBuild::plan() {
  if (!makro_asyn_plan(in_, plan_))
    return fail(" MAKRO_ASYN: the design file cannot be built: nothing is built! ", false);
  // The dimensions after the counts the plan refuses: a file of zeros names its pole pairs.
  if (const std::string refusal = makro_asyn_value_refusal(path_, in_); !refusal.empty())
    return fail(refusal);
  trace("Weite", plan_.weite);
  {
    const io::OutValue items[] = {static_cast<std::int32_t>(plan_.m)};
    makro_trace(items);
  }
  trace("POLPAAR_ZAHL_U", static_cast<int>(plan_.two_p / 2.0f));
  trace("URWICKLUNG_U", plan_.t);
  trace("Polzahl", plan_.two_p);
  delta_ = in_.a[0];
  da1_ = in_.a[1];
  di1_ = in_.a[2];
  shaft_ = in_.a[3];
  q1_ = in_.b[0];
  q2_ = in_.c[0];
  q3_ = in_.d[0];
  alpha_ = plan_.alpha;
  key_ = static_cast<float>(mc_key_);
  return true;
}

// 8. The stator.
bool MakroAsynBuild::stator() {
  std::array<float, 30> sp{};
  sp[0] = da1_;
  sp[1] = di1_;
  for (int k = 0; k < 10; ++k) sp[static_cast<std::size_t>(2 + k)] = in_.b[static_cast<std::size_t>(1 + k)];
  sp[12] = static_cast<float>(plan_.layers);
  sp[13] = in_.f[0];
  sp[14] = 2.0f * delta_ / 3.0f;
  const std::array<float, 10> sg = {0.0f, 0.0f, -alpha_};
  const std::array<std::int32_t, 10> si = {static_cast<std::int32_t>(q1_), plan_.n1};
  int ierr = 0;
  const std::array<float, 4> stator_iron = {key_, perm_[0], 0.0f, 0.0f};
  services_.save_tmp();  // the undo copy the templates fall back on
  std::string said;
  {
    const LastMessageScope last;
    model::TplMeshAreaCheck mesh_area;
    model::nodechain_stator_asyn_main(sp, sg, si, ierr, plan_.stator_flag, yoke_nodes_,
                                      stator_iron);
    said = last.last();
    if (const std::string r = mesh_area.refuse("STATOR_ASYN", ierr); !r.empty()) said = r;
  }
  if (part_failed(ierr))
    return fail_built(makro_not_built(" MAKRO_ASYN: the stator (STATOR_ASYN)", reason(said)));
  if (yoke_nodes_ < 1) yoke_nodes_ = 1;
  return true;
}

// 9. The rotor.
bool MakroAsynBuild::rotor() {
  std::array<float, 30> rp{};
  rp[0] = di1_;
  rp[1] = plan_.di2r;
  rp[2] = delta_;
  for (int k = 0; k < 11; ++k) rp[static_cast<std::size_t>(3 + k)] = in_.c[static_cast<std::size_t>(1 + k)];
  rp[14] = in_.f[1];
  const float rotor_start = plan_.rotor_flag == 1 ? -alpha_ : 180.0f / q2_ - alpha_;
  const std::array<float, 10> rg = {0.0f, 0.0f, rotor_start};
  const std::array<std::int32_t, 10> ri = {static_cast<std::int32_t>(q2_), plan_.n2};
  materials_ = {key_, perm_[0], key_, perm_[1]};
  int ierr = 0;
  services_.save_tmp();
  std::string said;
  {
    const LastMessageScope last;
    model::TplMeshAreaCheck mesh_area;
    model::nodechain_rotor_asyn_main(rp, rg, ri, ierr, plan_.rotor_flag, plan_.ring_flag,
                                     materials_);
    said = last.last();
    if (const std::string r = mesh_area.refuse("ROTOR_ASYN", ierr); !r.empty()) said = r;
  }
  if (part_failed(ierr))
    return fail_built(makro_not_built(" MAKRO_ASYN: the rotor (ROTOR_ASYN)", reason(said)));
  return true;
}

// 10. The slotted inner part.
bool MakroAsynBuild::inner_part() {
  if (!(q3_ > 0.0f)) return true;
  model::TplPar ip{};
  ip[0] = plan_.di2r - 5.0f;
  ip[1] = shaft_;
  for (int k = 0; k < 5; ++k) ip[static_cast<std::size_t>(2 + k)] = in_.d[static_cast<std::size_t>(1 + k)];
  ip[14] = in_.f[2];
  model::TplGpar ig{};
  ig[2] = plan_.inner_flag == 1 ? -alpha_ : 180.0f / q3_ - alpha_;
  model::TplIpar ii{};
  ii[0] = static_cast<std::int32_t>(q3_);
  ii[1] = plan_.n3;
  int mirrored = 0;
  int ierr = 0;
  std::string said;
  {
    const LastMessageScope last;
    build_slot_ring_inner(ip, ig, ii, plan_.inner_flag, mirrored, materials_, ierr);
    said = last.last();
  }
  if (part_failed(ierr))
    return fail_built(makro_not_built(" MAKRO_ASYN: the slotted inner part", reason(said)));
  return true;
}

// 11. The sides of the section across the air gap and the 5 mm ring.
bool MakroAsynBuild::section_sides() {
  const float ra = di1_ / 2.0f - delta_;
  if (!plan_.whole()) {
    radial_chain(ra, di1_ / 2.0f - 2.0f * delta_ / 3.0f, -alpha_);
    radial_chain(ra, di1_ / 2.0f - 2.0f * delta_ / 3.0f, alpha_);
    if (q3_ > 0.0f && plan_.ring_flag == 0) {
      radial_chain(plan_.di2r / 2.0f, (plan_.di2r - 5.0f) / 2.0f, -alpha_);
      radial_chain(plan_.di2r / 2.0f, (plan_.di2r - 5.0f) / 2.0f, alpha_);
    }
  }
  if (part_failed(0))
    return fail_built(makro_not_built(" MAKRO_ASYN: the sides of the section", reason("")));
  if (q3_ > 0.0f && plan_.ring_flag == 0 && control().ndchn_with_nodes != 0) {
    // The ring between rotor and inner part is iron, in a section and in the whole machine.
    const float xr = 0.001f * (plan_.di2r - 2.5f) / 2.0f;
    int sr = 0;
    // A ring the mesher refuses is left to the mesh of the rest below, which refuses the model
    // when a region stays unmeshed.
    (void)model::mesh_se_at_point(xr, 0.0f);
    model::sel_se_subregion(xr, 0.0f, 0, sr, std::string(17, ' '), 15);
    model::def_mat_fm_full(xr, 0.0f, 4, mc_key_, perm_[0]);
  }
  return true;
}

// 12. The rest of the mesh.
bool MakroAsynBuild::mesh() {
  std::string mesh_message;
  const int meshed = model::mesh_all_regions(mesh_message);
  model::redraw_pictures();
  model::draw_model();
  if (meshed != 0)
    return fail_built(" MAKRO_ASYN: the model was not meshed: " +
                      std::string(trimmed(mesh_message)) + " ");
  return true;
}

// 13. The boundary.
bool MakroAsynBuild::boundary() {
  std::array<float, 4> bx{}, by{};  // P1 .. P4
  if (plan_.whole()) {
    point(da1_ / 2.0f, 0.0f, bx[0], by[0]);
    model::pol_to_cart(0.0005f * da1_, -(kPi / q1_) / static_cast<float>(yoke_nodes_), bx[1],
                       by[1]);
    point(shaft_ / 6.0f, 0.0f, bx[2], by[2]);
    point(shaft_ / 6.0f, 0.0f, bx[3], by[3]);
  } else {
    point(da1_ / 2.0f, -alpha_, bx[0], by[0]);
    point(da1_ / 2.0f, alpha_, bx[1], by[1]);
    point(shaft_ / 6.0f, -alpha_, bx[2], by[2]);
    point(shaft_ / 6.0f, alpha_, bx[3], by[3]);
  }
  for (std::size_t k = 0; k < 4; ++k) mark(bx[k], by[k]);
  // A refused condition fails the macro; the request said its words on the message line.
  if (model::def_bcond_line(bx[0], by[0], bx[1], by[1]) != 0)
    return fail(model::kBcondNotSet, false);
  if (!plan_.whole()) {
    std::array<float, 4> x = {bx[1], bx[3], bx[2], bx[0]};
    std::array<float, 4> y = {by[1], by[3], by[2], by[0]};
    if (model::def_bcond_segments(x, y, plan_.kind) != 0) return fail(model::kBcondNotSet, false);
  }
  for (int k = 0; k < 2; ++k) {
    model::redraw_pictures();
    model::draw_model();
  }
  return true;
}

// 14. The stator winding: one coil-side point per layer in the slot of the first coil.
bool MakroAsynBuild::winding() {
  const float taup = q1_ / plan_.two_p;
  const float q = q1_ / (3.0f * plan_.two_p);
  const float y = plan_.layers == 2 ? plan_.weite : taup;
  float inner = (taup + q + y) / 2.0f - (q + y);
  if (inner <= 0.0f) inner += taup;
  const int k = nint(1.0f + inner);
  float angle = (-alpha_ - 90.0f) * kDeg + kPi / q1_ + static_cast<float>(k - 1) * 2.0f * kPi / q1_;
  if (plan_.stator_flag != 1) angle -= 2.0f * kPi / q1_;
  const float hs1 = in_.b[1], hk1 = in_.b[3], bn1 = in_.b[4], bn1s = in_.b[5], ho1 = in_.b[7];
  const float hcuo1 = in_.b[8], hzw1 = in_.b[9], hcuu1 = in_.b[10];
  const float r0 = di1_ / 2.0f + hs1 + hk1 + ho1;
  struct Side {
    float offset, radius;
  };
  std::array<Side, 2> sides{};
  int count = 1;
  if (plan_.layers == 1) {
    sides[0] = {(bn1 + bn1s) / 16.0f, r0 + hcuu1 / 2.0f};
  } else {
    sides[0] = {bn1 / 8.0f, r0 + hcuo1 / 2.0f};
    sides[1] = {bn1s / 8.0f, r0 + hcuo1 + hzw1 + hcuu1 / 2.0f};
    count = 2;
  }
  model::CoilRefPoints& cr = model::windings().coil_ref_points;
  cr.x.fill(0.0f);
  cr.y.fill(0.0f);
  const float c = std::cos(angle), s = std::sin(angle);
  for (int j = 0; j < count; ++j) {
    const float px = 0.001f * sides[static_cast<std::size_t>(j)].offset;
    const float py = 0.001f * sides[static_cast<std::size_t>(j)].radius;
    cr.x[static_cast<std::size_t>(j)] = c * px - s * py;
    cr.y[static_cast<std::size_t>(j)] = s * px + c * py;
    mark(cr.x[static_cast<std::size_t>(j)], cr.y[static_cast<std::size_t>(j)]);
  }
  model::ndchn_state().tpl.coil_ref_count = count;
  model::GenWindingArgs args{};
  args[model::kTotNumSlot] = q1_;
  args[model::kNumPoles] = plan_.two_p;
  args[model::kNumPhases] = static_cast<float>(plan_.m);
  args[model::kNumLayers] = static_cast<float>(plan_.layers);
  args[model::kNumWires] = in_.e[0];
  args[model::kCurrent] = 1.4142135f * in_.e[3];
  args[model::kCoilSpan] = plan_.weite;
  args[model::kNumSlots] = static_cast<float>(plan_.nps) * q1_ / plan_.two_p;
  args[model::kMatType] = 1.0f;
  args[model::kWindType] = 1.0f;
  args[model::kWinAsym] = 1.0f;
  args[model::kWdgLocation] = 0.0f;
  args[model::kCurrInp] = 1.0f;
  int err = 0;
  std::string wdg_message;
  model::windings_generation(args, err, wdg_message);
  if (err == 0) return true;
  if (!trimmed(wdg_message).empty()) model::message_ok_unless_script(wdg_message);
  return fail_built(" MAKRO_ASYN: the stator winding was not generated! ");
}

}  // namespace
}  // namespace makro_asyn_file

MakroOutcome build_makro_asyn(const std::string& path, const MakroRunServices& services) {
  return makro_asyn_file::MakroAsynBuild(path, services).run();
}

}  // namespace quelm::calc
