#include "model/windings/commutator_windings.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/windings/coil_side_definition.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace commutator_windings_detail {

constexpr std::size_t kMessageLength = 60;
constexpr int kMaxPoles = 50;
constexpr int kMacroGroup = 13;
constexpr int kMacroEntry = 3;

int rounded(float v) { return std::abs(static_cast<int>(std::lround(v))); }

// The first refusal of a generation: its text, and whether it ends the generation.
struct Check {
  std::string text;
  bool refused = false;
};

void record_history(std::span<const float> par) {
  CadParamHistory::Slot& h = state().model.cad_history->slot(kCmmHistorySlot);
  control().model_part_idx = kCmmHistorySlot;
  h.name = "GEN_CMM_WDG";
  h.group = kMacroGroup;
  h.entry = kMacroEntry;
  ParamLines lines;
  std::string title;
  int nlines = 0;
  input_text(kMacroGroup, kMacroEntry, lines, title, nlines, 40);
  for (std::size_t i = 0; i < h.labels.size(); ++i) h.labels[i] = lines[i];
  h.values.fill(0.0f);
  for (std::size_t i = 0; i < par.size() && i < 15; ++i) h.values[i] = par[i];
}

// The parameters program-wide, integers rounded and taken as magnitudes.
void store_parameters(std::span<const float> par) {
  WindingState& ws = windings();
  CmmWdgSettings& c = ws.cmm;
  c.wdg_kind = rounded(par[kCmmType]);
  c.plex_lap = rounded(par[kCmmPlexLap]);
  c.plex_wave = rounded(par[kCmmPlexWave]);
  c.progression = rounded(par[kCmmDirection]);
  c.wdg_poles = rounded(par[kCmmPoles]);
  c.num_slots = rounded(par[kCmmSlots]);
  c.fe_slots = rounded(par[kCmmFeSlots]);
  ws.gen.num_wires = rounded(par[kCmmWires]);
  c.current = par[kCmmCurrent];
  ws.gen.wind_type = rounded(par[kCmmWindType]);
  c.coil_sides = par[kCmmLayers];
  c.pitch_fact = par[kCmmPitch];
  c.dc_ac = rounded(par[kCmmDcAc]);
}

// Steps 2 and 3 of the generation: the design numbers and the symmetry and step conditions.
// `note` receives an equalizer note that does not stop the generation.
Check check_design(const CmmWdgSettings& c, std::string& note) {
  const int type = c.wdg_kind, ml = c.plex_lap, mw = c.plex_wave, dir = c.progression;
  const int poles = c.wdg_poles, q = c.num_slots, qfe = c.fe_slots, p = poles / 2;
  const int k = static_cast<int>(static_cast<float>(q) * c.coil_sides);
  auto refuse = [](const char* text) { return Check{text, true}; };
  if (type < 1 || type > 3) return refuse("Type must be 1,2 or 3");
  if (poles >= kMaxPoles) return refuse("Numbers of poles must be < 50");
  if (poles % 2 != 0 || poles == 0) return refuse("Numbers of poles must be even");
  if (type == 3 && ml != 1) return refuse("Numbers of plex of lap must be 1");
  // The slots of the model are a whole number of sections of the circumference, at least one.
  if (qfe < 1 || q < qfe || q % qfe != 0)
    return refuse(" Number of slots total / FE-Model are not consistent! ");
  if (dir != 1 && dir != 2) return refuse("VALUE MUST BE 1 OR 2");
  if (std::lround(c.coil_sides) != 1) return refuse("u must be 1, u>1 not implemented yet");
  if (type == 1 && ml > 2) return refuse("Lap windings only available for m up to 2");
  if (type == 2 && mw > 4) return refuse("Wave windings only available for m up to 4");
  if (type == 1) {
    const int a = ml * p;
    if (a == 0 || q % a != 0) return refuse("1.Symmetry condition N/a does not comply");
    if (poles % a != 0) return refuse("2.Symmetry condition 2p/a does not comply");
  } else if (type == 2) {
    const int a = mw;
    if (a == 0 || q % a != 0) return refuse("1.Symmetry condition N/a does not comply");
    if (poles % a != 0) return refuse("2.Symmetry condition 2p/a does not comply");
    const bool forward_whole = (k - a) % p == 0, backward_whole = (k + a) % p == 0;
    const bool whole = dir == 1 ? forward_whole : backward_whole;
    if (!whole) {
      std::string text = "Invalid Value for step of winding y";
      if (dir == 1 && backward_whole) text += "  Apply as retrogressive winding";
      if (dir == 2 && forward_whole) text += "  Apply as progressive winding";
      return Check{text, true};
    }
    if (mw != 1) {
      note = p % mw != 0 ? "Winding requires punga equalizers" : "Winding requires type 2 equalizers";
    }
  } else {
    if (mw != p * ml) return refuse("Plex of wave and lap do not conform");
    if (mw == 0 || q % mw != 0) return refuse("1.Symmetry condition N/a does not comply");
    if (p % mw != 0) return refuse("2.Symmetry condition p/a does not comply");
  }
  return {};
}

// Coil pitch in slots.
float coil_pitch(const CmmWdgSettings& c) {
  const float s = static_cast<float>(static_cast<int>(static_cast<float>(c.num_slots) * c.coil_sides)) /
                  static_cast<float>(c.wdg_poles);
  if (c.wdg_kind == 1 && c.plex_lap == 2) {
    const float t = c.progression == 1 ? std::trunc(s + 1.0f) : std::trunc(s - 1.0f);
    return t / c.coil_sides;
  }
  return static_cast<float>(std::lround(s - c.pitch_fact)) / c.coil_sides;
}

// Steps 5 and 6: the coil-side and saved-winding tables. False when they do not fit.
bool lay_out(const CmmWdgSettings& c, int wires, int wind_type, WindingState& ws) {
  const int q = c.num_slots, qfe = c.fe_slots, p = c.wdg_poles / 2;
  const int g = std::gcd(q, p);
  const int n = q / g, pp = p / g;
  if (2 * qfe > kMaxCoilSides || n > kMaxSavedWdgs) return false;
  const float y = coil_pitch(c);
  const float pitch = kTwoPi / static_cast<float>(q);
  const float span = static_cast<float>(qfe) * pitch;
  CoilSideTab& cs = ws.coil_sides;
  cs.num_coil_sides = 2 * qfe;
  for (int i = 0; i < qfe; ++i) {
    int key = (i * pp + 1) % n;
    if (key == 0) key = n;
    auto top = static_cast<std::size_t>(2 * i);
    cs.cs_wkey[top] = key;
    cs.cs_x[top] = std::cos(static_cast<float>(i) * pitch);
    cs.cs_y[top] = std::sin(static_cast<float>(i) * pitch);
    cs.cs_turns[top] = static_cast<float>(wires);
    // A short-pitch factor above the pole pitch turns the coil back: its return side lies
    // before slot i, counted round the model as any other.
    const int sides = 2 * qfe;
    int back = static_cast<int>(std::lround((static_cast<float>(i) + y + 1.0f) * 2.0f)) % sides;
    if (back <= 0) back += sides;
    const float angle = std::fmod((static_cast<float>(i) + y) * pitch, span);
    auto b = static_cast<std::size_t>(back - 1);
    cs.cs_wkey[b] = -key;
    cs.cs_x[b] = std::cos(angle);
    cs.cs_y[b] = std::sin(angle);
    cs.cs_turns[b] = static_cast<float>(wires);
  }
  // One saved winding per top coil side of the model, as long as their keys are new: the
  // keys of the first n top coil sides are all different.
  SavedWdgTab& sw = ws.saved;
  const int count = std::min(n, qfe);
  const int per_pole = q / c.wdg_poles;
  sw.num_saved_wdgs = count;
  sw.num_sel_wdgs = 0;
  for (int j = 1; j <= count; ++j) {
    auto e = static_cast<std::size_t>(j - 1);
    sw.sw_key[e] = cs.cs_wkey[static_cast<std::size_t>(2 * j - 2)];
    sw.sw_type[e] = wind_type;
    const float sign = per_pole > 0 && ((j - 1) / per_pole) % 2 == 1 ? -1.0f : 1.0f;
    if (c.dc_ac == 1) {
      const float theta = static_cast<float>(j * p) * kTwoPi / static_cast<float>(qfe);
      sw.sw_cur1[e] = sign * c.current * std::sin(theta);
      sw.sw_cur2[e] = sign * c.current * std::cos(theta);
    } else {
      sw.sw_cur1[e] = sign * c.current;
      sw.sw_cur2[e] = 0.0f;
    }
  }
  return true;
}

}  // namespace commutator_windings_detail

namespace cw = commutator_windings_detail;

void gen_cmm_winding(std::span<const float> par, int& status, std::string& message) {
  const bool quiet = status != 0;
  status = 0;
  message = std::string(cw::kMessageLength, ' ');
  if (par.size() < static_cast<std::size_t>(kCmmParams)) {
    status = 1;
    message = blank_pad(" Too few parameters for the commutator winding ", cw::kMessageLength);
    return;
  }
  cw::record_history(par);
  cw::store_parameters(par);
  WindingState& ws = windings();
  auto refuse = [&](const std::string& text) {
    if (!quiet) message_ok_unless_script(text);
    status = 1;
    // Kept whole: the suggestion after a step that is not whole runs past 60 characters.
    message = blank_fill(text, cw::kMessageLength);
  };
  std::string note;
  const cw::Check check = cw::check_design(ws.cmm, note);
  if (check.refused) return refuse(check.text);
  // The note does not stop the generation and is no refusal the caller reports: a quiet caller
  // (a script) reads it on the message line.
  if (!note.empty()) {
    if (quiet) {
      write_mess(note);
    } else {
      message_ok_unless_script(note);
    }
  }
  if (!cw::lay_out(ws.cmm, ws.gen.num_wires, ws.gen.wind_type, ws)) {
    return refuse(" Too many coil sides (> 400) or windings (> 200) ");
  }
  // A script leaves the coil-side centres that its template gave as the reference points.
  CoilRefPoints& refs = ws.coil_ref_points;
  const TemplateState& t = *state().model.templates;
  if (quiet && refs.x[0] == 0.0f && refs.y[0] == 0.0f) {
    refs.x = t.coil_ref_copy_x;
    refs.y = t.coil_ref_copy_y;
  }
  int layers = 2;
  int sections = ws.cmm.num_slots / ws.cmm.fe_slots;
  int def_status = 0;
  def_coil_sides(kMachineRotating, layers, sections, def_status);
  redraw_pictures();
  draw_windings(2);
  draw_contour(0);
  if (def_status != 0) refuse(" No Mesh in slot or Q or 2p not ok  ! Try again:");
}

}  // namespace quelm::model
