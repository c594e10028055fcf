// Load tables for the tests of the phasor diagrams, the result table and the inductance
// definitions, and the machine data they go with.
#pragma once

#include <functional>
#include <vector>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/template/load_tables.h"
#include "io/files/file_units.h"
#include "support/test_support.h"

namespace quelm::calc::load_table_test {

// The value of every table at (beta in degrees, current amplitude).
using TableValue = std::function<float(double beta_deg, double current)>;

struct TableForm {
  TableValue ld, lq, lhd, lhq, m, mh, ie, ieq, lsigma;
};

// Tables over `rows` angles from `first` to `last` (degrees, the angle list spaced evenly) and
// the currents, filled by the form (a missing table stays 0; a missing leakage table is
// Ld - Lhd).
inline LoadTables make_tables(int rows, float first, float last,
                              const std::vector<float>& currents, const TableForm& f) {
  LoadTables t;
  t.resize(rows, static_cast<int>(currents.size()));
  t.first_beta = first;
  t.last_beta = last;
  t.currents = currents;
  for (int i = 1; i <= rows; ++i)
    t.betas[static_cast<std::size_t>(i - 1)] = static_cast<float>(t.beta_deg(i));
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= t.n_cur; ++j) {
      const double b = t.beta_deg(i), c = currents[static_cast<std::size_t>(j - 1)];
      const std::size_t x = LoadTables::at(i, j);
      const auto put = [&](std::vector<float>& table, const TableValue& v) {
        if (v) table[x] = v(b, c);
      };
      put(t.ld, f.ld);
      put(t.lq, f.lq);
      put(t.lhd, f.lhd);
      put(t.lhq, f.lhq);
      put(t.m, f.m);
      put(t.mh, f.mh);
      put(t.ie, f.ie);
      put(t.ieq, f.ieq);
      t.lsigma[x] = f.lsigma ? f.lsigma(b, c) : t.ld[x] - t.lhd[x];
    }
  return t;
}

// A machine of 4 pole pairs, 100 mm iron, 25 revolutions per second (1500 1/min in the
// machine data): omega l = 62832 mm/s.
inline void set_load_machine(float revolutions_per_second = 25.0f, float length = 100.0f) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 4;
  mp.arm_length = length;
  mp.speed = 60.0f * revolutions_per_second;
}

// A report file in the scratch folder: opened new, read back after closing.
class ReportFile {
 public:
  explicit ReportFile(const quelm::test::ScratchDir& dir, const std::string& name = "report.txt")
      : path_(dir.file(name)) {
    io::file_open(path_, io::kFormText, io::kModeNew, unit_);
  }
  int unit() const { return unit_; }
  std::string text() {
    if (unit_ > 0) io::file_close_keep(unit_);
    return quelm::test::read_file(path_);
  }

 private:
  std::string path_;
  int unit_ = 0;
};

}  // namespace quelm::calc::load_table_test
