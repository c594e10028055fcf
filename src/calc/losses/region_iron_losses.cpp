#include "calc/losses/region_iron_losses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/element_flux.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/iron_loss_element.h"
#include "calc/losses/loss_state.h"
#include "calc/parallel/position_farm.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/materials/fe_loss_table.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mesh/element_geometry.h"
#include "platform/parallel_blocks.h"

namespace quelm::calc {

namespace {

constexpr int kMaxIronSe = 4000;
constexpr int kIronColour = 8;

bool is_iron_element(const model::ModelDb& d, int e) {
  if (!d.ele_table.in_use(e)) return false;
  const auto k = static_cast<std::size_t>(e);
  if (d.ele_table.mag_1[k] != 0.0f || d.ele_table.mag_2[k] != 0.0f) return false;
  if (!(std::fabs(d.ele_table.reluc_1[k]) < 0.9f)) return false;
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[k]));
  return d.se_table.in_use(se) &&
         std::fabs(d.se_table.conduc[static_cast<std::size_t>(se)]) < 1e-6f;
}

// The iron losses of the elements over the run (their Fourier series most of it) are each
// element's own: with threads to spare (the run's workers through with their positions), those
// of the next elements are evaluated on them ahead, reading the program state only. The
// elements then go on in element order on the calling thread, which takes each loss made ahead
// with what its evaluation leaves in the state, and sums it where it summed before. An element
// the threads could not evaluate (its evaluation would first change the state it reads) is
// evaluated there, with its Fourier series made ahead where they were made from its very
// samples.
constexpr std::size_t kSpectraAhead = 512;  // elements made ahead at a time
constexpr int kSpectraBlock = 8;            // elements of a thread's block

class SpectraAhead {
 public:
  SpectraAhead(int i, int j, int set, bool wanted)
      : i_(i), j_(j), set_(set), threads_(solution_threads()) {
    if (wanted && threads_ > 1) pool_ = std::make_unique<platform::BlockThreads>(threads_);
  }
  // The spectra of members[from ..] (at most kSpectraAhead).
  void make(std::span<const std::int32_t> members, std::size_t from) {
    from_ = from;
    made_.clear();
    if (pool_ == nullptr) return;
    const std::size_t n = std::min(kSpectraAhead, members.size() - from);
    ahead_.resize(n);
    losses_.resize(n);
    effects_.resize(n);
    made_.assign(n, 0);
    const int blocks = static_cast<int>((n + kSpectraBlock - 1) / kSpectraBlock);
    pool_->run(blocks, threads_, [&](int b) {
      const auto first = static_cast<std::size_t>(b) * kSpectraBlock;
      for (std::size_t k = first; k < std::min(n, first + kSpectraBlock); ++k) {
        // An element that fails here is left to its own call, which fails in its order.
        try {
          made_[k] = 0;
          if (element_iron_loss_ahead(members[from + k], set_, i_, j_, losses_[k], effects_[k]))
            made_[k] = 2;
          else if (element_spectra(members[from + k], i_, j_, ahead_[k]))
            made_[k] = 1;
        } catch (...) {
          made_[k] = 0;
        }
      }
    });
  }
  // The spectra made of members[at], if any.
  const ElementSpectra* of(std::size_t at) const {
    const std::size_t k = at - from_;
    return at >= from_ && k < made_.size() && made_[k] == 1 ? &ahead_[k] : nullptr;
  }
  // The loss of members[at] made ahead, if any, with what its evaluation leaves in the state.
  const ElementIronLoss* loss_of(std::size_t at) const {
    const std::size_t k = at - from_;
    return at >= from_ && k < made_.size() && made_[k] == 2 ? &losses_[k] : nullptr;
  }
  const ElementLossEffects& effects_of(std::size_t at) const { return effects_[at - from_]; }

 private:
  int i_, j_, set_, threads_;
  std::unique_ptr<platform::BlockThreads> pool_;
  std::size_t from_ = 0;
  std::vector<ElementSpectra> ahead_;
  std::vector<ElementIronLoss> losses_;
  std::vector<ElementLossEffects> effects_;
  std::vector<char> made_;  // 2: the loss, 1: the spectra, 0: nothing
};

}  // namespace

RegionIronLoss fe_losses_el(std::span<const std::int32_t> elements, int loss_set, int enable,
                            int sim_a, int sim_b) {
  ProgramState& s = state();
  const int stored = s.calc.loss_lists->loss_pos_count;
  {
    char line[16];
    std::snprintf(line, sizeof line, "%5d", std::clamp(stored, -9999, 99999));
    write_protocol_line(blank_pad(blank_pad("Number movesteps Fe-Losses", 29) + line, 80));
  }
  RegionIronLoss out;
  if (elements.size() < 2 || enable == 0) return out;
  const int set = std::clamp(loss_set, 1, 2);
  model::ModelDb& d = model::db();
  std::vector<int> ses;
  for (std::int32_t e : elements) {
    if (!is_iron_element(d, e)) continue;
    const int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(e)]));
    if (std::find(ses.begin(), ses.end(), se) == ses.end() &&
        static_cast<int>(ses.size()) < kMaxIronSe)
      ses.push_back(se);
  }
  if (ses.empty()) return out;

  model::FeLossCoeffs& fe = *s.model.fe_loss;
  if (fe.spweight[set] <= 0.0f) fe.spweight[set] = 7.6f;
  loss_state().harmonic_count = stored > 2 ? kLossOrders : 1;
  const bool multi = stored >= 3;
  const bool single = stored <= 1;
  const float rho = 1000.0f * fe.spweight[set];
  const float fill = fe.fillfact[set];
  const int coord = control().coord_system;
  const int pole_pairs = s.base.machine->num_pol_pair;
  const float f = loss_frequency();
  const model::McKeyCurves& mc = *s.model.mc_key_curves;
  float mass_sum = 0.0f, inertia_sum = 0.0f;
  SpectraAhead spectra(sim_a, sim_b, set, multi);
  if (multi) out.point_stored = run_stored_point(sim_a, sim_b);

  for (int se : ses) {
    const auto S = static_cast<std::size_t>(se);
    const int sr = std::abs(static_cast<int>(d.se_table.srkey[S]));
    if (sr > 0 && d.sr_table.in_use(sr)) {
      const model::Name4& n = d.sr_table.name[static_cast<std::size_t>(sr)];
      out.region_name.assign(n.begin(), n.end());
    }
    const int curve_word = d.se_table.mcv_typ[S];
    IronLossCoeffs c = iron_loss_coeffs(set, curve_word);
    if (c.curve > 0) {
      fe.loss_table_flag = mc.mck_loss_ok[static_cast<std::size_t>(c.curve)] ? 1 : 0;
      // One position has no harmonics to look up in the table: the curve's exponents are
      // fitted to its table instead.
      if (fe.loss_table_flag != 0 && single && model::mc_loss_table_coeffs(c.curve))
        c = iron_loss_coeffs(set, curve_word);
      c.table = fe.loss_table_flag != 0;
    } else {
      fe.loss_table_flag = 0;
    }
    out.curve_key = fe.override_on != 0 ? 0 : std::abs(curve_word);
    model::FeLossInEffect& used = fe.in_effect[static_cast<std::size_t>(set - 1)];
    used.coeffs = {c.f0, c.b0, c.ch, c.cw, c.alpha_h, c.alpha_w, c.beta, c.kf};
    used.mcvtype = c.curve;
    const float r = f / c.f0;
    const float p_h = c.ch * std::pow(r, c.alpha_h) * rho * c.kf;
    const float p_e = c.cw * std::pow(r, c.alpha_w) * rho * c.kf;
    const float rel_len = d.se_table.rlength[S];

    std::vector<std::int32_t> members;
    int key = se;
    model::get_se_ele(model::kByKey, key, members);
    for (std::size_t at = 0; at < members.size(); ++at) {
      const std::int32_t e = members[at];
      if (multi && at % kSpectraAhead == 0) spectra.make(members, at);
      int ek = e;
      model::EleCoords x{}, y{};
      const int n = model::read_ele_nd_xy(model::kByKey, ek, x, y);
      if (n <= 0) {
        out.mass = out.inertia = 0.0f;
        return out;
      }
      const auto k = static_cast<std::size_t>(e);
      const float a = std::fabs(model::calc_ele_area(d.ele_table.type[k], e));
      // The mean radius of the nodes. They come in the model's system: the first coordinate is
      // the radius in the polar (r, phi) and the r-z systems; cartesian nodes give their
      // distance from the origin.
      float radius = 0.0f;
      for (int i = 0; i < n; ++i) {
        const auto p = static_cast<std::size_t>(i);
        radius += coord == kCoordCartesian ? std::hypot(x[p], y[p]) : x[p];
      }
      radius /= static_cast<float>(n);
      const bool rz = coord == kCoordRz;
      const float len = rz ? kTwoPi * radius : 0.001f;
      out.area += a;
      const float a_e = a * fill * rel_len;
      model::draw_ele_fill(model::kByKey, e, kIronColour, 0);
      // Mass and inertia of the element with its own length factor.
      if (rz) {
        mass_sum += a * len * fill;
        inertia_sum += a_e * radius * radius * len;
      } else {
        mass_sum += a * rel_len * fill / 1000.0f;
        inertia_sum += a_e * radius * radius / 1000.0f;
      }
      if (single) {
        float bx = 0.0f, by = 0.0f;
        ele_induc(e, bx, by);
        const float amp = std::pow(std::hypot(bx, by) / c.b0, c.beta);
        d.ele_table.loss_density[k] = (p_h + p_e) * amp;
        out.p_fe += (p_h + p_e) * amp * a_e * len;
        out.p_hyst[0] += p_h * amp * a_e * len;
        out.p_eddy[0] += p_e * amp * a_e * len;
        out.freq[0] = std::max(pole_pairs, 1);
      } else if (multi) {
        int el_set = set;
        ElementIronLoss el;
        if (const ElementIronLoss* made = spectra.loss_of(at); made != nullptr) {
          el = *made;
          apply_element_loss_effects(spectra.effects_of(at));
        } else {
          calc_fe_loss_el_pos_l_com(e, el_set, sim_a, sim_b, el, spectra.of(at));
        }
        d.ele_table.loss_density[k] = el.p;
        out.p_fe += el.p * a_e * len;
        // Harmonic j of the window is the order j fr of the loss frequency (the electrical
        // order), j fr p of the turn of the machine (the mechanical order the tables list).
        const int orders = std::min(loss_state().harmonic_count, kLossOrders);
        for (int j = 1; j <= orders; ++j) {
          const auto u = static_cast<std::size_t>(j - 1);
          const float order = static_cast<float>(j) * el.fr *
                              (pole_pairs >= 1 ? static_cast<float>(pole_pairs) : 1.0f);
          out.freq[u] = static_cast<int>(std::lround(order));
          out.p_hyst[u] += el.ph[u] * a_e * len;
          out.p_eddy[u] += el.pw[u] * a_e * len;
        }
      }
    }
  }
  out.mass = mass_sum * rho;
  out.inertia = inertia_sum * rho;
  return out;
}

}  // namespace quelm::calc
