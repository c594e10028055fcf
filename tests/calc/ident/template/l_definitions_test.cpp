// The forms of the load tables: folding the couplings keeps the flux linkages of every point
// and leaves M, Mh and Ieq 0 (and a table without couplings as it was), definition 2 keeps
// each row's first current, definition 3 the flux of the row at 0 (else 180) degrees, and a
// range without such a row is refused with its message.
#include "calc/ident/template/l_definitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "load_table_builders.h"

namespace quelm::calc {
namespace l_definitions_test {
namespace {

using namespace load_table_test;

class MessageLines : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// Saturating tables with couplings that change over angle and current.
TableForm coupled() {
  TableForm f;
  f.ld = [](double b, double i) { return static_cast<float>(2.0e-5 - 1e-8 * i + 1e-8 * b); };
  f.lhd = [](double b, double i) { return static_cast<float>(1.6e-5 - 1e-8 * i + 1e-8 * b); };
  f.lq = [](double b, double i) { return static_cast<float>(3.5e-5 - 3e-8 * i - 1e-8 * b); };
  f.lhq = [](double b, double i) { return static_cast<float>(3.0e-5 - 3e-8 * i - 1e-8 * b); };
  f.m = [](double b, double i) { return static_cast<float>(2e-7 + 1e-9 * i + 1e-9 * b); };
  f.mh = [](double b, double i) { return static_cast<float>(1e-7 - 2e-10 * i + 5e-10 * b); };
  f.ie = [](double b, double i) { return static_cast<float>(200.0 - 0.1 * i + 0.05 * b); };
  f.ieq = [](double b, double i) { return static_cast<float>(3.0 + 0.01 * i - 0.02 * b); };
  return f;
}

struct Flux {
  double d, q;
};
// The d and q flux linkages per mm of an entry with all couplings.
Flux flux(const LoadTables& t, int i, int j) {
  const std::size_t x = LoadTables::at(i, j);
  double id = 0.0, iq = 0.0;
  calc_dq_parts(t.currents[static_cast<std::size_t>(j - 1)], t.beta_deg(i) * kDegToRad, id, iq);
  return {t.ld[x] * id + t.lhd[x] * t.ie[x] + t.mh[x] * t.ieq[x] + t.m[x] * iq,
          t.lq[x] * iq + t.lhq[x] * t.ieq[x] + t.mh[x] * t.ie[x] + t.m[x] * id};
}

// The d flux linkage per mm of an entry without its couplings: Ld Id + Lhd Ie.
double d_flux(const LoadTables& t, int i, int j) {
  const std::size_t x = LoadTables::at(i, j);
  double id = 0.0, iq = 0.0;
  calc_dq_parts(t.currents[static_cast<std::size_t>(j - 1)], t.beta_deg(i) * kDegToRad, id, iq);
  return t.ld[x] * id + t.lhd[x] * t.ie[x];
}

TEST(LoadTableForms, FoldingTheCouplingsKeepsTheFluxLinkagesAndLeavesThemZero) {
  LoadTables t = make_tables(5, -60.0f, 60.0f, {0.0f, 50.0f, 120.0f}, coupled());
  const LoadTables before = t;
  remove_mutual_ind(t);
  for (int i = 1; i <= t.n_beta; ++i)
    for (int j = 1; j <= t.n_cur; ++j) {
      const std::size_t x = LoadTables::at(i, j);
      EXPECT_EQ(t.m[x], 0.0f);
      EXPECT_EQ(t.mh[x], 0.0f);
      EXPECT_EQ(t.ieq[x], 0.0f);
      if (j == 1) continue;  // no current: its parts come from the next current
      const Flux was = flux(before, i, j), is = flux(t, i, j);
      const double scale = std::hypot(was.d, was.q);
      EXPECT_NEAR(is.d, was.d, 1e-5 * scale) << "beta " << t.beta_deg(i) << ", column " << j;
      EXPECT_NEAR(is.q, was.q, 1e-5 * scale) << "beta " << t.beta_deg(i) << ", column " << j;
      // Without d current the mutual term goes into Lhd, the d leakage stays.
      if (t.beta_deg(i) == 0.0) {
        EXPECT_NEAR(t.ld[x] - t.lhd[x], before.ld[x] - before.lhd[x], 1e-12);
      }
    }
  // No current: Lhd without the Mh term (the coupling over the q axis alone), the rest from
  // the next current's parts.
  const std::size_t x = LoadTables::at(5, 1);
  EXPECT_FLOAT_EQ(t.ld[x] - t.lhd[x],
                  static_cast<float>(before.ld[x] - before.lhd[x] +
                                     (before.m[x] - before.mh[x]) / std::tan(60.0 * kDegToRad)));
}

// The rows at +-90 degrees carry no q current: the folded table keeps their q flux as Lq Iq,
// which is 0 there, so the q-axis couplings of such a row have no current to be folded over and
// its Lq stays the q inductance of the point, with the rotor's q excitation (the excitation
// current from the magnets' fundamental) as without. The d flux is kept there as on every row.
// Divided by the rounding rest of cos(90 degrees) the couplings made Lq -1e8 H/mm there, and
// divided by the rotor's q excitation they moved it by half its value.
TEST(LoadTableForms, FoldingLeavesLqOfTheRowsWithoutQCurrent) {
  struct Case {
    const char* name;
    bool q_excitation;
  } cases[] = {{"no q excitation", false}, {"the rotor's q excitation", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableForm f = coupled();
    if (!c.q_excitation) f.ieq = nullptr;
    LoadTables t = make_tables(7, -90.0f, 90.0f, {0.0f, 50.0f, 120.0f}, f);
    const LoadTables before = t;
    remove_mutual_ind(t);
    for (int i : {1, 7}) {
      ASSERT_EQ(std::fabs(t.beta_deg(i)), 90.0);
      for (int j = 2; j <= t.n_cur; ++j) {
        const std::size_t x = LoadTables::at(i, j);
        EXPECT_NEAR(t.lq[x], before.lq[x], 1e-6 * before.lq[x]) << i << ", " << j;
        const double d = flux(before, i, j).d;
        EXPECT_NEAR(d_flux(t, i, j), d, 1e-5 * std::fabs(d)) << i << ", " << j;
      }
    }
  }
}

TEST(LoadTableForms, FoldingATableWithoutCouplingsChangesNothing) {
  TableForm f = coupled();
  f.m = f.mh = f.ieq = nullptr;
  // Rows on both axes, and a current small enough that Iq at 90 degrees vanishes below the
  // division guard.
  LoadTables t = make_tables(7, -90.0f, 90.0f, {0.0f, 1.0f, 80.0f}, f);
  const LoadTables before = t;
  remove_mutual_ind(t);
  EXPECT_EQ(t.ld, before.ld);
  EXPECT_EQ(t.lq, before.lq);
  EXPECT_EQ(t.lhd, before.lhd);
  EXPECT_EQ(t.lhq, before.lhq);
  EXPECT_EQ(t.ie, before.ie);
}

TEST(LoadTableForms, DefinitionTwoKeepsTheFirstCurrentAndTheDFlux) {
  LoadTables t = make_tables(5, -60.0f, 60.0f, {10.0f, 50.0f, 120.0f}, coupled());
  const LoadTables before = t;
  EXPECT_EQ(convert_l_definition(t, kLDefinitionFirstCurrent), 0);
  EXPECT_EQ(t.lq, before.lq);
  EXPECT_EQ(t.lhq, before.lhq);
  for (int i = 1; i <= t.n_beta; ++i) {
    const std::size_t first = LoadTables::at(i, 1);
    const double psi0 = static_cast<double>(before.lhd[first]) * before.ie[first];
    for (int j = 1; j <= t.n_cur; ++j) {
      const std::size_t x = LoadTables::at(i, j);
      const std::string where = "beta " + std::to_string(t.beta_deg(i)) + ", column " +
                                std::to_string(j);
      if (j == 1 || t.beta_deg(i) == 0.0) {
        // The first current, and the row without d current, as they were.
        EXPECT_EQ(t.ld[x], before.ld[x]) << where;
        EXPECT_EQ(t.lhd[x], before.lhd[x]) << where;
        EXPECT_EQ(t.ie[x], before.ie[x]) << where;
        continue;
      }
      EXPECT_NEAR(static_cast<double>(t.lhd[x]) * t.ie[x], psi0, 1e-6 * psi0) << where;
      EXPECT_NEAR(t.ld[x] - t.lhd[x], before.ld[x] - before.lhd[x], 1e-11) << where;
      EXPECT_NEAR(d_flux(t, i, j), d_flux(before, i, j), 1e-5 * std::fabs(psi0)) << where;
    }
  }
  // One current: nothing to refer to.
  LoadTables one = make_tables(5, -60.0f, 60.0f, {50.0f}, coupled());
  const LoadTables one_before = one;
  EXPECT_EQ(convert_l_definition(one, kLDefinitionFirstCurrent), 0);
  EXPECT_EQ(one.ld, one_before.ld);
  EXPECT_EQ(one.ie, one_before.ie);
}

TEST(LoadTableForms, DefinitionThreeTakesTheMagnetFluxOfTheRowWithoutDCurrent) {
  struct Case {
    int rows;
    float first, last;
    int reference;
  } cases[] = {{5, -60.0f, 60.0f, 3}, {5, 90.0f, 270.0f, 3}, {4, 0.0f, 90.0f, 1}};
  for (const Case& c : cases) {
    LoadTables t = make_tables(c.rows, c.first, c.last, {10.0f, 50.0f, 120.0f}, coupled());
    const LoadTables before = t;
    ASSERT_EQ(convert_l_definition(t, kLDefinitionBetaZero), 0) << c.first;
    for (int j = 1; j <= t.n_cur; ++j) {
      const std::size_t r = LoadTables::at(c.reference, j);
      const double psi0 = static_cast<double>(before.lhd[r]) * before.ie[r];
      const double sigma_d = before.ld[r] - before.lhd[r];
      // The reference row keeps Ld, Lhd and Ie; Lhq takes the d-axis leakage.
      EXPECT_EQ(t.ld[r], before.ld[r]) << c.first;
      EXPECT_FLOAT_EQ(t.lhd[r], before.lhd[r]) << c.first;
      EXPECT_FLOAT_EQ(t.ie[r], before.ie[r]) << c.first;
      EXPECT_FLOAT_EQ(t.lhq[r], static_cast<float>(before.lq[r] - sigma_d)) << c.first;
      for (int i = 1; i <= t.n_beta; ++i) {
        const std::size_t x = LoadTables::at(i, j);
        EXPECT_NEAR(static_cast<double>(t.lhd[x]) * t.ie[x], psi0, 1e-6 * psi0);
        EXPECT_NEAR(d_flux(t, i, j), d_flux(before, i, j), 1e-5 * psi0)
            << c.first << " row " << i << " column " << j;
      }
    }
  }
}

TEST(LoadTableForms, DefinitionThreeWithoutARowAt0Or180DegreesIsRefused) {
  struct Case {
    int rows;
    float first, last;
  } cases[] = {{5, 10.0f, 80.0f}, {3, 30.0f, 30.0f}, {4, 200.0f, 330.0f}};
  for (const Case& c : cases) {
    auto sink = std::make_unique<MessageLines>();
    MessageLines* log = sink.get();
    state().base.messages = std::move(sink);
    LoadTables t = make_tables(c.rows, c.first, c.last, {10.0f, 50.0f}, coupled());
    const LoadTables before = t;
    EXPECT_EQ(convert_l_definition(t, kLDefinitionBetaZero), 1) << c.first;
    EXPECT_EQ(log->lines, std::vector<std::string>{" Values for beta=0 not calculated "});
    EXPECT_EQ(t.ld, before.ld);
    EXPECT_EQ(t.lhd, before.lhd);
    EXPECT_EQ(t.ie, before.ie);
  }
}

TEST(LoadTableForms, OtherDefinitionsLeaveTheTables) {
  for (int definition : {0, kLDefinitionAsRead, 4}) {
    LoadTables t = make_tables(5, -60.0f, 60.0f, {10.0f, 50.0f}, coupled());
    const LoadTables before = t;
    EXPECT_EQ(convert_l_definition(t, definition), 0);
    EXPECT_EQ(t.ld, before.ld);
    EXPECT_EQ(t.lhd, before.lhd);
    EXPECT_EQ(t.lhq, before.lhq);
    EXPECT_EQ(t.ie, before.ie);
  }
}

}  // namespace
}  // namespace l_definitions_test
}  // namespace quelm::calc
