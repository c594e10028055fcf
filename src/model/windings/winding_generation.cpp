#include "model/windings/winding_generation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "io/units/fortran_io.h"
#include "model/windings/coil_side_definition.h"
#include "model/geometry/coord_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_window.h"
#include "model/windings/wdg_at_point.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/model_contour.h"

namespace quelm::model {

namespace {

constexpr int kMaxPhases = kMaxSavedWdgs;
constexpr double kBorderShift = 100.0;  // zone-border offset pi / (100 p m)
constexpr double kExtentEnd = 1e-4;     // an angle this close below the model's extent is 0
constexpr double kMinCurrentPart = 0.001;
constexpr std::size_t kActionTitleLength = 60;

// The derived integers and values of the arguments.
struct Derived {
  int q = 0;  // slots on the full circle
  int p = 0;  // pole pairs
  int m = 0;  // phases (magnitude)
  bool phase_negative = false;
  int layers = 0;
  int turns = 0;
  float current = 0.0f;
  int span = 0;
  int qm = 0;  // slots in the model
  int mat_type = 0;
  int wind_type = 0;
  float win_asym = 1.0f;
  int wdg_location = 0;
  int curr_inp = 0;
  float dq_offset = 0.0f;
  bool offset_negative = false;
};

Derived derive(const GenWindingArgs& a) {
  Derived d;
  d.q = nint(std::fabs(a[kTotNumSlot]));
  d.p = nint(std::fabs(a[kNumPoles])) / 2;
  int m = nint(a[kNumPhases]);
  d.m = std::abs(m);
  d.phase_negative = m < 0;
  d.layers = nint(std::fabs(a[kNumLayers]));
  d.turns = static_cast<int>(std::fabs(a[kNumWires]));
  d.current = std::fabs(a[kCurrent]);
  d.span = nint(std::fabs(a[kCoilSpan]));
  d.qm = nint(std::fabs(a[kNumSlots]));
  d.mat_type = nint(std::fabs(a[kMatType]));
  if (d.mat_type != kMachineRotating) {
    d.qm = d.q;
    if (d.mat_type == 0) d.mat_type = kMachineRotating;
  }
  d.wind_type = nint(std::fabs(a[kWindType]));
  d.win_asym = std::fabs(a[kWinAsym]);
  d.wdg_location = static_cast<int>(a[kWdgLocation]);
  d.curr_inp = a[kCurrInp] <= -0.5f ? -1 : (a[kCurrInp] > 0.5f ? 1 : 0);
  d.dq_offset = a[kDqOffset];
  if (d.dq_offset < 0.0f) {
    d.dq_offset = -d.dq_offset;
    d.offset_negative = true;
  }
  return d;
}

// Greatest common divisor of the pole pairs and the slots of one winding period: all slots when
// their number is odd or the slots carry more than one layer, half of them otherwise.
int period_gcd(int q, int layers, int p) {
  int qe = q % 2 == 1 ? q : (layers == 1 ? q / 2 : q);
  return calc_gcd(qe, p);
}

bool power_of_two(int m) { return m > 0 && (m & (m - 1)) == 0; }

int odd_part(int m) {
  while (m > 0 && m % 2 == 0) m /= 2;
  return m;
}

// Phase key of the zone z (0-based, of width pi / m) of the electrical angle.
int zone_key(int z, int m) {
  if (power_of_two(m)) {
    if (z == 0) return 1;
    if (z >= 1 && z < m - 1) return z % 2 == 0 ? z / 2 + 1 : -((m + z + 1) / 2) - 1;
    if (z >= m - 1 && z <= 2 * m - 2) return z % 2 == 0 ? (m - z) / 2 - 1 : (z + 1) / 2 + 1;
    return -(m / 2) - 1;
  }
  int mo = odd_part(m);
  int k = m / mo;
  int q = z / k;      // zone of width pi / mo
  int r = z % k + 1;  // sub-zone
  if (q % 2 == 0) return (q / 2) * k + r;
  int j = (q + 1) / 2;
  int v = -(mo / 2 + j) * k - r;
  return v >= -m ? v : v + m;
}

// Electrical phase angle of the current of phase n (1-based) of m phases.
double phase_angle(int n, int m) {
  const double pi = kPiD;
  const double fm = static_cast<double>(m);
  if (m % 2 == 1) {
    return -pi / 2.0 - (2.0 * n - 1.5) * pi / fm - 4.0 * pi / fm;
  }
  if (power_of_two(m)) {
    const double shift = n <= m / 2 ? 1.5 : 2.5;
    return -pi / 2.0 - (2.0 * n - shift) * pi / fm;
  }
  int mo = odd_part(m);
  int big_g = m / mo;
  int g = (n - 1) / big_g;
  int r = (n - 1) % big_g;
  return -pi / 2.0 - 2.0 * g * pi / static_cast<double>(mo) - (r + 0.5) * pi / fm;
}

// A complaint: always into msg; as a message box unless quiet.
void complain(bool quiet, std::string& msg, const std::string& shown, const std::string& kept) {
  if (!quiet) model::message_ok_unless_script(shown);
  msg = kept;
}

// Provisional position of coil side number c of a linear arrangement.
void linear_position(int mat_type, float along, float& x, float& y) {
  if (mat_type == kMachineLinearX) {
    x = along / 1000.0f;
    y = 0.001f;
  } else {
    x = 0.001f;
    y = along / 1000.0f;
  }
}

// The shape of the layout: the derived integers after the argument checks and the coil-side
// walk they give.
struct LayoutShape {
  int L = 0, q = 0, p = 0, m = 0, qm = 0;
  bool tooth = false;  // a tooth-coil winding: one layer, coil span 1
  int step = 1;        // slots from one pass of the walk to the next
  int passes = 0;
  int last_side = 0;  // coil sides the walk touches
};

// The arguments one by one: false (err 1, the complaint in msg) when one is refused; a layer
// count above the limit is cut down with a complaint, a turn count below 1 raised to 1.
bool check_arguments(Derived& d, bool quiet, int& err, std::string& msg) {
  if (d.q < 1) {
    err = 1;
    msg = " Total Number of slots = 0 ";
    write_mess(" Total Number of slots ");
    return false;
  }
  err = 0;
  if (d.m > kMaxPhases) {
    // The saved-winding table holds 200 windings: more phases are refused.
    std::string text = io::fmt_string("(A23, I4, A20)", " Number of Phases m <= ", kMaxPhases,
                                      " allowed! Try again:");
    model::message_ok_unless_script(text);
    msg = text;
    err = 1;
    return false;
  }
  if (d.m == 0) {
    complain(quiet, msg, " Number of Phases m = 0 not allowed! ",
             " Number of Phases m = 0 not allowed! ");
    err = 1;
    return false;
  }
  if (d.layers == 0) {
    complain(quiet, msg, " Number of Layers per slot = 0 not allowed! ",
             " Number of Layers per slot = 0 not allowed! ");
    err = 1;
    return false;
  }
  if (d.p < 1) {
    complain(quiet, msg, " Number of Poles 2p < 2 not allowed! ",
             " Number of Poles 2p < 2 not allowed! ");
    err = 1;
    return false;
  }
  if (d.layers > kMaxWdgLayers) {
    d.layers = kMaxWdgLayers;
    complain(quiet, msg, " Actual Restriction: max. Number of Layers per slot are 4",
             "max. Number of Layers per slot are 4");
  }
  if (d.qm < 2) {
    d.qm = 1;
    complain(quiet, msg, " Number of slots <= 1", " Number of slots <= 1");
    err = 1;
    return false;
  }
  if (d.turns < 1) d.turns = 1;
  return true;
}

// The shape of the coil-side walk from the checked arguments.
LayoutShape layout_shape(const Derived& d) {
  LayoutShape s;
  s.L = d.layers;
  s.q = d.q;
  s.p = d.p;
  s.m = d.m;
  s.qm = d.qm;
  s.tooth = s.L == 1 && d.span == 1;
  s.step = s.tooth ? 2 : 1;
  s.passes = (s.qm - 1) / s.step + 1;
  s.last_side = std::max(s.qm * s.L, s.passes * s.L + (s.tooth ? s.passes : 0));
  return s;
}

// Slots, phases, layers and slot pitch against one another; false after a complaint for each
// mismatch. `g` is the greatest common divisor of one winding period (period_gcd).
bool consistent(const Derived& d, const LayoutShape& s, int g, bool quiet, std::string& msg) {
  const int L = s.L, q = s.q, m = s.m, qm = s.qm;
  bool failed = false;
  int qe = q % 2 == 1 ? q : (L == 1 ? q / 2 : q);
  int t = qe / g;
  if (qm % t != 0 && qm % (t / 2) != 0) {
    complain(quiet, msg, " Number of slots total / FE-Model are not consistent! ",
             "Number of slots total/FE-Model are not consistent");
    failed = true;
  }
  int dm = L == 1 ? 2 * m : m;
  bool phase_fail = d.phase_negative ? (q * L) % dm != 0 : q % dm != 0;
  if (phase_fail) {
    if (!quiet) model::message_ok_unless_script(" Number of slots and phases are not consistent! ");
    complain(quiet, msg, " Number of slots, phases and layers are not consistent! ",
             " Number of slots, phases and layers are not consistent! ");
    failed = true;
  }
  if (!d.phase_negative) {
    int e = m % 2 == 0 ? 2 : 1;
    if (q % (m * e * g) != 0) {
      complain(quiet, msg, " Number of slots and even Phases are not consistent! ",
               " Number of slots and even Phases are not consistent! ");
      failed = true;
    }
  }
  if (d.win_asym < 1.0f && q % 2 == 1) {
    complain(quiet, msg, " Number of slots and asym. slot pitch are not consistent! ",
             "Number of slots and asym. slot pitch are not consistent!");
    failed = true;
  }
  return !failed;
}

// The arguments as given into the template parameter record (saved with the model, read by
// the template history and the later generators), and the derived values, program-wide.
void publish_derived(const GenWindingArgs& a, const Derived& d, const LayoutShape& s,
                     WindingState& ws) {
  const int L = s.L, q = s.q, p = s.p, m = s.m, qm = s.qm;
  TplParamRec& rec = *state().model.tpl_params;
  static constexpr std::pair<float TplParamRec::*, GenArg> kRecordWords[] = {
      {&TplParamRec::tot_num_slot, kTotNumSlot}, {&TplParamRec::num_poles, kNumPoles},
      {&TplParamRec::num_phases, kNumPhases},    {&TplParamRec::num_layers, kNumLayers},
      {&TplParamRec::num_wires, kNumWires},      {&TplParamRec::current, kCurrent},
      {&TplParamRec::coil_span, kCoilSpan},      {&TplParamRec::num_slots, kNumSlots},
      {&TplParamRec::mat_type, kMatType},        {&TplParamRec::wind_type, kWindType},
      {&TplParamRec::win_asym, kWinAsym},        {&TplParamRec::curr_inp, kCurrInp}};
  for (const auto& [word, arg] : kRecordWords) rec.*word = a[static_cast<std::size_t>(arg)];
  // The script reader hands over the magnitude of its location; its sign (the centre that the
  // part's template left) stays in the record.
  if (std::abs(rec.wdg_location) != std::abs(d.wdg_location)) rec.wdg_location = d.wdg_location;
  control().model_part_idx = 3;
  MachineParam& mp = *state().base.machine;
  mp.tot_num_slot = q;
  mp.num_pol_pair = p;
  ws.wdg_slots = qm;
  WdgGenState& gs = ws.gen;
  gs.num_phases = d.phase_negative ? -m : m;
  gs.num_layers = L;
  gs.coil_span = d.span;
  gs.mat_type = d.mat_type;
  gs.num_wires = d.turns;
  gs.current = d.current;
  gs.wind_type = d.wind_type;
  gs.win_asym = d.win_asym;
  gs.curr_inp = d.curr_inp;
  gs.dq_offset = d.dq_offset;
  gs.wdg_location = d.wdg_location;
}

// The coil-side table: cleared over the sides the walk touches, then every pass of the walk
// places its coil sides with phase key, direction and turns.
void lay_out_coil_sides(const Derived& d, const LayoutShape& s, int g, CoilSideTab& cs) {
  const int L = s.L, q = s.q, p = s.p, m = s.m, qm = s.qm;
  const bool tooth = s.tooth;
  const int step = s.step, passes = s.passes, last_side = s.last_side;
  for (int i = 0; i < last_side; ++i) {
    auto k = static_cast<std::size_t>(i);
    cs.cs_wkey[k] = 0;
    cs.cs_x[k] = cs.cs_y[k] = cs.cs_turns[k] = 0.0f;
  }
  auto at = [](int c) { return static_cast<std::size_t>(c - 1); };

  // Angles in double: the zone-border offset pi / (100 p m) shrinks with the poles while the
  // electrical angles grow with them, and single precision would lose it first.
  const double tau = kTwoPiD / static_cast<double>(q);
  const double zone_width = kPiD / static_cast<double>(m);
  const int qg = q / g;
  const bool broken = qm % qg != 0;
  const double extent = static_cast<double>(qm) * tau;
  const float fturns = static_cast<float>(d.turns);
  const bool rotating = d.mat_type == kMachineRotating;
  auto reduce = [&](double angle) {
    double r = std::fmod(angle, extent);
    if (r < 0.0) r += extent;
    if (r > extent - kExtentEnd) r = 0.0;
    return r;
  };
  auto place = [&](int c, double angle, float along) {
    if (rotating) {
      double x = 0.0, y = 0.0;
      pol_to_cart_dbl(1.0, angle, x, y);
      cs.cs_x[at(c)] = static_cast<float>(x);
      cs.cs_y[at(c)] = static_cast<float>(y);
    } else {
      linear_position(d.mat_type, along, cs.cs_x[at(c)], cs.cs_y[at(c)]);
    }
  };

  const int total = qm * L;
  int c = L;
  int counter = 0;
  for (int pass = 0; pass < passes; ++pass) {
    const int i = 1 + pass * step;
    cs.cs_turns[at(c)] = fturns;
    const double a = std::fmod(kPiD / (kBorderShift * static_cast<double>(p) * m) +
                                   static_cast<double>(i - 1) * p * tau,
                               kTwoPiD);
    place(c, static_cast<double>(i - 1) * tau, static_cast<float>(c));

    int z = std::clamp(static_cast<int>(std::floor(a / zone_width)), 0, 2 * m - 1);
    int key = 1;
    if (d.phase_negative && p * m < q) {
      key = z < m ? z + 1 : -(z + 1 - m);
    } else if (d.phase_negative) {
      key = i <= m ? i : m - i;
      if (total == m) {
        key = 2 * i - 1;
        for (int l = 2; l <= L; ++l) {
          int v = counter + l;
          if (v > total) v = total - v;
          cs.cs_wkey[at((i - 1) * L + l - 1)] = v;
        }
        counter += L;
        if (counter == total * L) counter = 0;
      }
    } else {
      key = zone_key(z, m);
    }
    cs.cs_wkey[at(c)] = key;

    for (int l = 2; l <= L; ++l) {
      int span_end = c - 1 + d.span * l;
      int n = span_end % total;
      if (n == 0) n = total;
      const double angle = reduce(static_cast<double>(i - 1 + d.span) * tau);
      place(n, angle, static_cast<float>(n + 1));
      cs.cs_turns[at(n)] = fturns;
      if (!d.phase_negative || m < total) {
        cs.cs_wkey[at(n)] = (span_end > total && broken) ? key : -key;
      }
    }
    c += L;

    if (tooth) {
      const double angle = d.win_asym != 1.0f
                               ? (static_cast<double>(i - 1) + static_cast<double>(d.win_asym)) * tau
                               : reduce(static_cast<double>(i) * tau);
      place(c, angle, static_cast<float>(c - 1) + 1.0f / d.win_asym);
      cs.cs_wkey[at(c)] = -cs.cs_wkey[at(c - 1)];
      cs.cs_turns[at(c)] = fturns;
      ++c;
    }
  }
  cs.num_coil_sides = total;
}

// The saved windings: one per phase with its winding kind and current, split by the current
// input mode into its two components.
void set_phase_currents(const Derived& d, int m, SavedWdgTab& sw) {
  sw.num_saved_wdgs = m;
  for (int n = 1; n <= m; ++n) {
    auto k = static_cast<std::size_t>(n - 1);
    sw.sw_key[k] = n;
    sw.sw_type[k] = d.wind_type;
    const double current = d.current;
    double cur1 = current, cur2 = 0.0;
    double theta = phase_angle(n, m);
    if (d.curr_inp == 1) {
      cur1 = current * std::sin(theta);
      cur2 = current * std::cos(theta);
    } else if (d.curr_inp == -1) {
      if (d.dq_offset != 0.0f) theta -= static_cast<double>(d.dq_offset) * kPiD / 180.0;
      cur1 = current * std::cos(theta);
      cur2 = current * std::sin(theta);
    }
    if (d.offset_negative) cur2 = 0.0;
    if (std::fabs(cur1) < kMinCurrentPart) cur1 = 0.0;
    if (std::fabs(cur2) < kMinCurrentPart) cur2 = 0.0;
    sw.sw_cur1[k] = static_cast<float>(cur1);
    sw.sw_cur2[k] = static_cast<float>(cur2);
  }
}

}  // namespace

void gen_winding_layout(const GenWindingArgs& args, int& err, std::string& msg) {
  const bool quiet = err != 0;
  Derived d = derive(args);
  if (!check_arguments(d, quiet, err, msg)) return;

  const LayoutShape s = layout_shape(d);
  if (s.last_side > kMaxCoilSides) {
    // The coil-side table holds 400 coil sides: a larger model is refused.
    complain(quiet, msg, " Number of slot sides in FE-Model > 400 not allowed! ",
             " Number of slot sides in FE-Model > 400 not allowed! ");
    err = 1;
    return;
  }

  const int g = period_gcd(s.q, s.L, s.p);
  const bool failed = !consistent(d, s, g, quiet, msg);
  WindingState& ws = windings();
  if (failed) {
    ws.action_title = std::string(kActionTitleLength, ' ');
    err = 1;
    return;
  }

  publish_derived(args, d, s, ws);
  lay_out_coil_sides(d, s, g, ws.coil_sides);
  set_phase_currents(d, s.m, ws.saved);
}

void windings_generation(const GenWindingArgs& args, int& err, std::string& msg) {
  gen_winding_layout(args, err, msg);
  if (err != 0) return;

  const WindingState& ws = windings();
  const WdgGenState& gs = ws.gen;
  int q = state().base.machine->tot_num_slot;
  int layers = gs.win_asym != 1.0f ? -gs.num_layers : gs.num_layers;
  // Copies of the model in the machine; negative when the model is a broken period.
  int qg = q / period_gcd(q, gs.num_layers, state().base.machine->num_pol_pair);
  int sections = q / calc_gcd(q, ws.wdg_slots);
  if (ws.wdg_slots % qg != 0) sections = -sections;

  int machine_type = gs.mat_type;
  int status = 0;
  def_coil_sides(machine_type, layers, sections, status);
  if (status != 0) {
    CoilRefPoints& rp = windings().coil_ref_points;
    rp.x.fill(0.0f);
    rp.y.fill(0.0f);
    err = 1;
    msg = " No Mesh in slot or Q or 2p not ok  ! Try again:";
  }
  // The model is drawn with its windings in the window of all its node chains.
  set_window_ndchn(1);
  model::draw_contour(0);
  model::draw_windings(2);
}

void def_coil_two_points(float x1, float y1, float x2, float y2, float turns, float current,
                         int& status) {
  status = 0;
  int wb = 0;
  std::string text;
  def_wdg_se_xy(x1, y1, wb, 2, "    ", turns, current, 0.0f, 1, status, text);
  if (status == 0) def_wdg_se_xy(x2, y2, wb, 2, "    ", turns, current, 0.0f, -1, status, text);
  if (status == 0) return;
  static constexpr const char* kTexts[] = {" No mesh at pointer location",
                                           "Data error: Goto Mesh: Delete Mesh, Define Mesh new",
                                           "Region belongs to a winding, try next or delete"};
  if (status >= 1 && status <= 3) {
    int answer = 1;
    model::message_n_unless_script(kTexts[status - 1], 4, answer);
  }
}

}  // namespace quelm::model
