// The ladder network of the rotor identification: n R-L branches in parallel,
// Y(jw) = sum_k 1 / (R_k + jw L_k), fitted to the rotor impedances of one field order and axis
// over frequency. A choice of n of the m points is interpolated exactly by a rational function
// Z = (1 + B(s)) / A(s) of s = jw; its poles and residues give the branches, and the choice is
// accepted when the network meets all m points within the tolerance (relative errors of Y,
// of Re Z and of Im Z). The choices are taken in lexicographic order of the ascending point
// sets, the last point varying fastest; the first accepted one wins.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// Points and branches a fit holds at most.
inline constexpr int kLadderMaxPoints = 100;
inline constexpr int kLadderMaxBranches = 100;

struct LadderBranch {
  double r = 0.0;  // ohm
  double l = 0.0;  // henry
};

// `combination_count`: C(m, n) in 64 bits (exact, saturated at the largest value); 0 for
// n > m or n < 1.
std::int64_t combination_count(int m, int n);

// `next_combination`: the ascending point set `c` (numbers 1..m, n of them) stepped to the next
// set in lexicographic order; false after the last one ({m - n + 1, ..., m}).
bool next_combination(std::vector<int>& c, int m);

// The m points of one fit and, per number of branches, the maximum errors of the choices
// already evaluated, so that the same fit at a larger tolerance does not evaluate them again.
class LadderFit {
 public:
  // Frequencies (Hz) and impedances (ohm) of the points; at most 100.
  LadderFit(std::span<const double> frequencies, std::span<const std::complex<double>> z);

  // `kettenleiter` with n branches and the tolerance (fraction): 1 when a choice meets every
  // point with an error strictly below the tolerance (its table is written to `unit` when
  // unit > 0 and its branches are kept), 0 otherwise. `max_error` is the error of the accepted
  // or else of the last evaluated choice. A root search that fails ends the search of this n
  // (status 0), as no later choice is tried.
  [[nodiscard]] int fit(double tolerance, int n, double& max_error, int unit);

  // The branches of the last accepted fit.
  const std::vector<LadderBranch>& branches() const { return branches_; }
  // Choices evaluated so far over all n (each once).
  std::int64_t evaluations() const { return evaluations_; }

  // The network's relative error over the points (the largest of the 3m errors, never below
  // 0; infinite where a reference part is 0 or the network is not finite).
  double network_error(std::span<const LadderBranch> b) const;

 private:
  struct Choice {
    double error = 0.0;
    bool root_failed = false;
  };
  struct Cache {
    std::vector<Choice> choices;  // in order of the point sets
    std::vector<int> next;        // the next set to evaluate (ascending)
    bool done = false;            // every set evaluated, or a root search failed
    bool keep = true;             // false when too many sets to keep
  };

  // One choice: its branches and error; false when the root search fails.
  bool evaluate(std::span<const int> set, std::vector<LadderBranch>& b, double& error);
  void write_table(int unit, double max_error) const;

  std::vector<double> omega_;
  std::vector<std::complex<double>> z_;
  std::vector<std::complex<double>> y_;
  std::vector<Cache> cache_;  // by n
  std::vector<LadderBranch> branches_;
  std::int64_t evaluations_ = 0;
};

// `kettenleiter` on its own: one fit with n branches at the tolerance, the table to `unit`.
[[nodiscard]] int kettenleiter(std::span<const double> frequencies, std::span<const std::complex<double>> z,
                               double tolerance, int n, double& max_error, int unit);

// The fit of one order and axis as the rotor identification runs it: the tolerances 0.015,
// 0.025, .. below 1, for each n from `n_max` down to 2, until a fit is accepted (its table on
// `unit`). Returns 1 when one was, with its tolerance and error; 0 otherwise.
[[nodiscard]] int fit_ladder_network(LadderFit& fit, int n_max, int unit, double& tolerance,
                                     double& max_error);

}  // namespace quelm::calc
