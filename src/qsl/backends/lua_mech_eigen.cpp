/*
 * Computes and reads the vibration modes of the mechanical model by way of text files that share
 * one base name. The matrix writer strips the constraints, numbers the equations, assembles into a
 * sparse store and writes it out; an external program turns the two matrix files into a result
 * file, which the reader checks against the model's present equation count. Loading a mode repeats
 * the numbering to spread the vector over the nodes, and the export copies it from there.
 * Numbering and loading work on the model in memory, so the entry points that promise an unchanged
 * model take a copy first and restore it on their way out. Stiffness, mass and solver run must
 * follow in that order, before any reading.
 */
#include "qsl/backends/lua_mech_eigen.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "calc/mech/mech_assembly.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "calc/solver/sparse_store.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_format.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/lun_pool.h"
#include "io/units/unit_table.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"
#include "platform/run_program.h"
#include "store/buffers/model_keep.h"

namespace quelm::qsl {

namespace mech_eigen_detail {

constexpr const char* kRzText = "Eigenvalue calculation not implemented for r/z coordinates";
constexpr int kModeNameLength = 80;

// Scope guard: solver flag 0 holds while the object lives and the former value returns on every
// way out, early returns included. It is not copyable because a second destructor would set the
// flag once more, at a moment nobody expects.
class SolverIterative {
 public:
  SolverIterative() : saved_(get_solver_flag()) { set_solver_flag(0); }
  ~SolverIterative() { set_solver_flag(saved_); }
  SolverIterative(const SolverIterative&) = delete;
  SolverIterative& operator=(const SolverIterative&) = delete;

 private:
  int saved_;
};

// Like the formats below, built on the first call and then kept, so the loops that write thousands
// of records do not parse the text again.
const io::Format& count_record() {
  static const io::Format f("( I10 )");
  return f;
}
// An entry in full double precision (17 significant digits): the rigid-body modes of a free
// structure and the split of its mode pairs are differences of large numbers, which seven
// digits spoil.
const io::Format& entry_record() {
  static const io::Format f("( I10, I10, ES25.16E3 )");
  return f;
}
const io::Format& evv_header() {
  static const io::Format f("( I10, I10 )");
  return f;
}
// Heads the block of one mode: its number, then two reals, of which the reader uses the first as
// the eigenvalue.
const io::Format& evv_mode() {
  static const io::Format f("( I10, G15.7E2, G15.7E2 )");
  return f;
}
const io::Format& evv_component() {
  static const io::Format f("( I10, I10, G15.7E2 )");
  return f;
}
// The 1P puts one digit before the decimal point whenever G falls back to exponent form.
const io::Format& export_header() {
  static const io::Format f("( 2(I10), 1PG15.7E2 )");
  return f;
}
const io::Format& export_node() {
  static const io::Format f("( I10, 4(1PG15.7E2))");
  return f;
}

// True for whatever exists under the name, a directory too; a failed `stat` for any reason counts
// as absent.
bool file_exists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

// A formatted file on a unit of the pool, closed and its unit given back on every way out.
class FormattedFile {
 public:
  // `ok_` stays false both when the pool has no unit to give and when the open fails, so callers
  // need one test only.
  FormattedFile(const std::string& name, io::FileStatus status) {
    io::mskget_lun(unit_);
    io::OpenSpec spec;
    spec.file = name;
    spec.status = status;
    ok_ = unit_ > 0 && state().io.units->open(unit_, spec) == io::kIostatOk;
  }
  // Tests the unit, not `ok_`, so a unit whose open failed goes back to the pool as well. Closing
  // comes before freeing: a freed unit may be handed out again at once.
  ~FormattedFile() {
    if (unit_ > 0) {
      state().io.units->close(unit_);
      io::mskfree_lun(unit_);
    }
  }
  FormattedFile(const FormattedFile&) = delete;
  FormattedFile& operator=(const FormattedFile&) = delete;
  bool ok() const { return ok_; }
  int unit() const { return unit_; }

 private:
  int unit_ = 0;
  bool ok_ = false;
};

// The copy is taken before the constraints are cleared, and each return restores it by hand. The
// refusals are ordered from cheap to costly: numbering, densities, equation count, then assembly.
// `n_out` and `m_out` are set only once the assembly has succeeded, but then also when the file
// cannot be written.
int write_matrix(bool mass, std::string& message, int* n_out, int* m_out) {
  message.clear();
  const SolverIterative solver;
  const store::ModelKeep kept;
  // Must come before the numbering, which would otherwise be that of the constrained structure.
  model::clear_node_bconds();
  calc::MechRecords r;
  calc::calc_node_dir_mech(r);
  std::string text;
  if (calc::number_equations_mech(r, text) != 0) {
    kept.restore();
    message = text;
    return kEigenElementError;
  }
  const model::ModelDb& d = model::db();
  if (mass)
    for (std::int32_t e : r.ele_keys) {
      // The element's superelement key can carry a sign, so its magnitude is the index.
      const int se = std::abs(d.ele_table.sekey[static_cast<std::size_t>(e)]);
      if (d.se_table.spec_weight[static_cast<std::size_t>(se)] > 0.0f) continue;
      kept.restore();
      message = "Superelement " + std::to_string(se) + " has no density";
      return kEigenNoDensity;
    }
  const int n = r.ndof;
  if (n > calc::kMaxEquations) {
    kept.restore();
    message = eigen_store_full_text(n);
    return kEigenStoreFull;
  }
  calc::SysStoreIt store(calc::kStaticSlots);
  std::vector<double> rhs(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  int next_free = 0;
  calc::init_sys_it(store, rhs, n, next_free);
  const int s = mass ? calc::ele_sys_mass_mech(r, store, next_free)
                     : calc::ele_sys_stiff_mech(r, store, next_free);
  if (s != 0) {
    kept.restore();
    // Status 1 of the assembly is an element that failed; any other non-zero one is taken as a
    // full store.
    message = s == 1 ? (mass ? "Error in element mass matrix" : "Error in element stiffness matrix")
                     : eigen_store_full_text(n);
    return s == 1 ? kEigenElementError : kEigenStoreFull;
  }
  // The store holds the diagonal in cells 1 to n and the other entries of row i in a chain that
  // starts at `link[i]` and ends at 0. Counting therefore starts at n and adds the chain lengths:
  // 3 equations with chains of 2, 1 and 0 entries give m = 3 + 3 = 6. The count has to be known
  // beforehand, as it stands ahead of the entries in the file.
  int m = n;
  for (int i = 1; i <= n; ++i)
    for (int k = store.link[static_cast<std::size_t>(i)]; k != 0; k = store.link[static_cast<std::size_t>(k)]) ++m;
  const std::string name = eigen_file_base() + (mass ? ".evm" : ".evs");
  int status = 0;
  {
    FormattedFile f(name, io::FileStatus::Replace);
    // Once false it stays false: later writes are skipped by short circuit and the loops end, so
    // the first failure decides the status.
    bool written = f.ok();
    written = written && io::write_fmt(f.unit(), count_record(), n) == io::kIostatOk;
    written = written && io::write_fmt(f.unit(), count_record(), m) == io::kIostatOk;
    for (int i = 1; i <= n && written; ++i)
      written = io::write_fmt(f.unit(), entry_record(), i, i,
                              store.values[static_cast<std::size_t>(i)]) == io::kIostatOk;
    // The diagonal comes first as a block, the chained entries follow row by row in chain order,
    // which need not be ascending by column.
    for (int i = 1; i <= n && written; ++i)
      for (int k = store.link[static_cast<std::size_t>(i)]; k != 0 && written;
           k = store.link[static_cast<std::size_t>(k)])
        written = io::write_fmt(f.unit(), entry_record(), i, store.col[static_cast<std::size_t>(k)],
                                store.values[static_cast<std::size_t>(k)]) == io::kIostatOk;
    if (!written) {
      status = kEigenFileError;
      message = "Cannot write " + name;
    }
  }
  if (n_out != nullptr) *n_out = n;
  if (m_out != nullptr) *m_out = m;
  kept.restore();
  return status;
}

// The equation count of the current mechanical numbering (the model as it is) into `n`; the
// status of the numbering, with its refusal in `message`.
int model_equations(int& n, std::string& message) {
  calc::MechRecords r;
  calc::calc_node_dir_mech(r);
  const int status = calc::number_equations_mech(r, message);
  n = r.ndof;
  return status;
}

}  // namespace mech_eigen_detail

// The result contains a slash in every case, "./" standing in for an empty directory; the export
// relies on this to cut the directory off again. A directory `D:\work` becomes `D:/work/` before
// the name is added.
std::string eigen_file_base() {
  const ProgramState& s = state();
  std::string dir;
  const std::string& model_file = s.io.file_units->model_file_name;
  if (!model_file.empty())
    dir = file_split_name(model_file).directory;
  else
    dir = s.io.file_dir_table->pairs[0].out_dir;
  dir = std::string(trimmed(dir));
  for (char& c : dir)
    if (c == '\\') c = '/';
  if (!dir.empty() && dir.back() != '/') dir += '/';
  if (dir.empty()) dir = "./";
  return dir + std::string(first_chars(io::output_stem(), static_cast<std::size_t>(mech_eigen_detail::kModeNameLength)));
}

// The equation count alone tells which limit was passed: 90000 equations exceed the 80000 allowed,
// while 50000 can only have failed on the 400000 entries.
std::string eigen_store_full_text(int equations) {
  char text[160];
  if (equations > calc::kMaxEquations) {
    std::snprintf(text, sizeof text, "To many elements: %d equations, at most %d", equations,
                  calc::kMaxEquations);
  } else {
    std::snprintf(text, sizeof text,
                  "To many elements: the matrix of %d equations needs more than the %d entries "
                  "of the store",
                  equations, calc::kStaticSlots);
  }
  return text;
}

int write_stiffness_matrix(std::string& message, int* n, int* m) {
  return mech_eigen_detail::write_matrix(false, message, n, m);
}

int write_mass_matrix(std::string& message, int* n, int* m) {
  return mech_eigen_detail::write_matrix(true, message, n, m);
}

int calc_eigenvalue(int modes, std::string& message) {
  message.clear();
  if (control().coord_system == kCoordRz) {
    message = mech_eigen_detail::kRzText;
    return kEigenRzModel;
  }
  // The solver is looked for beside the running program: `C:\bin\app.exe` gives
  // `C:/bin/pir_solver`. A program name without a directory leads to the current one.
  std::string program = state().base.startup->module_file_name;
  for (char& c : program)
    if (c == '\\') c = '/';
  const std::size_t slash = program.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : program.substr(0, slash);
  const std::string base = eigen_file_base();
  // The result of an earlier run never stands for this one.
  std::remove((base + ".evv").c_str());
  const std::string solver = (dir.empty() ? std::string(".") : dir) + "/pir_solver";
  if (platform::run_program({solver, base, std::to_string(modes)}) == 0) return 0;
  if (platform::run_program({"pir_solver", base}) == 0) return 0;
  message = "Eigenvalue solver not found";
  return kEigenSolverMissing;
}

int lua_calc_mech_eigenvalue(int modes, std::string& message) {
  message.clear();
  // The solver is asked for no more modes than the model has equations: a count beyond them
  // ran the dense solver on the whole system (minutes, gigabytes), a count below 1 failed as
  // a solver that is not there.
  int n = 0;
  {
    // The copy lives in its own block and is restored before the matrix writers start, since they
    // take copies of their own.
    const store::ModelKeep kept;
    // An element the numbering refuses is the refusal, not a count of modes beyond the
    // equations numbered before it.
    const int numbered = mech_eigen_detail::model_equations(n, message);
    kept.restore();
    if (numbered != 0) return kEigenElementError;
  }
  if (modes < 1 || modes > n) {
    char text[160];
    if (n < 1) {
      std::snprintf(text, sizeof text, "Number of modes %d: the model has no mechanical equations",
                    modes);
    } else {
      std::snprintf(text, sizeof text,
                    "Number of modes %d outside 1 to %d, the equations of the mechanical model",
                    modes, n);
    }
    message = text;
    return kEigenModesRefused;
  }
  // The first non-zero status ends the run, so the solver starts only when both files have just
  // been written from the same model.
  if (const int s = write_stiffness_matrix(message); s != 0) return s;
  if (const int s = write_mass_matrix(message); s != 0) return s;
  return calc_eigenvalue(modes, message);
}

// Returns a positive status for a refusal and -1 for a negative eigenvalue, in which case the
// vector is filled all the same. The model is numbered here but not restored; that is left to the
// caller.
int read_eigenvectors(int mode, float& eigenvalue, std::vector<float>& vector, float& frequency,
                      std::string& message) {
  using namespace mech_eigen_detail;
  message.clear();
  eigenvalue = 0.0f;
  frequency = 0.0f;
  if (control().coord_system == kCoordRz) {
    message = kRzText;
    return kEigenRzModel;
  }
  const std::string name = eigen_file_base() + ".evv";
  if (!file_exists(name)) {
    message = "No eigenvalue results, execute calculation first";
    return kEvvNoResults;
  }
  FormattedFile f(name, io::FileStatus::Old);
  std::int32_t n = 0, k = 0;
  if (!f.ok() || io::read_fmt(f.unit(), evv_header(), n, k) != io::kIostatOk || n < 0 || k < 0) {
    message = "Result file " + name + " is short";
    return kEvvBadFile;
  }
  int equations = 0;
  if (model_equations(equations, message) != 0) return kEigenElementError;
  // Components are stored by equation number, so a file of another size would put them on the
  // wrong nodes.
  if (n != equations) {
    message = "Result file " + name + " does not fit the model";
    return kEvvBadFile;
  }
  if (mode > k) {
    message = "Mode greater then stored eigenvalues";
    return kEvvModeTooHigh;
  }
  // Slot 0 stays unused because equations count from 1. The vector only grows, and slots the file
  // does not name keep the caller's values.
  if (vector.size() < static_cast<std::size_t>(n) + 1) vector.resize(static_cast<std::size_t>(n) + 1, 0.0f);
  // The file is sequential, so earlier modes have to be read past. Reading also goes on after the
  // wanted one, so a file cut off later is still refused: with n = 4 and k = 3, 3 * (1 + 4) = 15
  // records must follow the header.
  for (int j = 1; j <= k; ++j) {
    std::int32_t number = 0;
    double lambda = 0.0, second = 0.0;
    if (io::read_fmt(f.unit(), evv_mode(), number, lambda, second) != io::kIostatOk) {
      message = "Result file " + name + " is short";
      return kEvvBadFile;
    }
    if (j == mode) eigenvalue = static_cast<float>(lambda);
    for (int i = 0; i < n; ++i) {
      std::int32_t unused = 0, eq = 0;
      double value = 0.0;
      if (io::read_fmt(f.unit(), evv_component(), unused, eq, value) != io::kIostatOk) {
        message = "Result file " + name + " is short";
        return kEvvBadFile;
      }
      // The equation number comes from the file and is used as an index, hence the range test; a
      // number outside 1 to n is passed over.
      if (j == mode && eq >= 1 && eq <= n) vector[static_cast<std::size_t>(eq)] = static_cast<float>(value);
    }
  }
  if (eigenvalue >= 0.0f) {
    // The eigenvalue is the square of the circular frequency: 3947.84 has the root 62.83, and
    // divided by 2 pi that is 10 Hz. Zero passes as a valid mode of frequency 0.
    frequency = std::sqrt(eigenvalue) / 6.2831855f;
    return 0;
  }
  frequency = 0.0f;
  return kEvvNegative;
}

int lua_get_eigenfrequency(int mode, float& frequency, std::string& message) {
  const store::ModelKeep kept;
  float lambda = 0.0f;
  std::vector<float> v;
  const int status = read_eigenvectors(mode, lambda, v, frequency, message);
  kept.restore();
  return status;
}

// Leaves the mode in the nodes and restores nothing, so a caller that wants its model back must
// hold a copy. Status -1 is no obstacle: the mode is loaded and the -1 handed on at the end.
int load_eigenmode(int normalise, int mode, float& frequency, std::string& message) {
  message.clear();
  float lambda = 0.0f;
  std::vector<float> v;
  const int status = read_eigenvectors(mode, lambda, v, frequency, message);
  if (status > 0) return status;
  const mech_eigen_detail::SolverIterative solver;
  calc::MechRecords r;
  calc::calc_node_dir_mech(r);
  std::string text;
  // read_eigenvectors has numbered the same model without a refusal.
  (void)calc::number_equations_mech(r, text);
  const int n = r.ndof;
  std::vector<double> x(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  // Shifts from equation numbers to the solver's count from 0: `v[1]` goes to `x[0]`.
  for (int i = 1; i <= n && static_cast<std::size_t>(i) < v.size(); ++i)
    x[static_cast<std::size_t>(i - 1)] = v[static_cast<std::size_t>(i)];
  // The mass matrix is assembled with the records numbered above, so its rows match the components
  // of x. Any other flag keeps the scale of the file.
  if (normalise == 1 && n > 0) {
    calc::SysStoreIt store(calc::kStaticSlots);
    std::vector<double> rhs(static_cast<std::size_t>(n), 0.0), y(static_cast<std::size_t>(n), 0.0);
    int next_free = 0;
    calc::init_sys_it(store, rhs, n, next_free);
    const int s = calc::ele_sys_mass_mech(r, store, next_free);
    if (s != 0) {
      message = s == 1 ? "Error in element mass matrix" : eigen_store_full_text(n);
      return s;
    }
    // y becomes M x, and its product with x is the modal mass. A sum of 4 divides each component
    // by 2, which brings the product to 4 / 4 = 1. A sum that is not positive leaves the mode
    // unscaled, as no real root or quotient exists for it.
    calc::mtx_vec_mult(store, x, y, n);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += x[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(i)];
    if (sum > 0.0)
      for (double& value : x) value /= std::sqrt(sum);
  }
  calc::store_displ_mech(x, r);
  return status;
}

int export_eigenvectors(int normalise, int mode, const std::string& file, std::string& message) {
  using namespace mech_eigen_detail;
  message.clear();
  std::string dir = eigen_file_base();
  dir = dir.substr(0, dir.rfind('/') + 1);
  // The limit applies to directory and name together, so the test below sees the same path that is
  // opened later.
  const std::string path = (dir + std::string(trimmed(file))).substr(0, kMaxFileName);
  if (file_exists(path)) {
    message = "File already exist";
    return 1;
  }
  const store::ModelKeep kept;
  float frequency = 0.0f;
  int status = load_eigenmode(normalise, mode, frequency, message);
  if (status > 0) {
    kept.restore();
    return status;
  }
  // Catches status -1, which comes back with frequency 0 and no message, and also an eigenvalue of
  // exactly zero.
  if (frequency <= 0.0f) {
    kept.restore();
    message = "Eigenvalue negativ, no eigenvector stored";
    return 2;
  }
  status = 0;
  {
    FormattedFile f(path, io::FileStatus::New);
    const model::NodTable& nt = model::db().nod_table;
    // Multiplying by 2 pi turns the frequency back into the circular one: 10 Hz is written as
    // 62.83.
    bool written = f.ok() && io::write_fmt(f.unit(), export_header(), model::get_numnd(), mode,
                                           6.2831855f * frequency) == io::kIostatOk;
    // Nodes are written under their keys; unused slots below the high-water mark are skipped, so
    // the keys in the table may have gaps.
    for (int k = 1; k <= nt.hwm && written; ++k) {
      if (!nt.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      written = io::write_fmt(f.unit(), export_node(), k, nt.vp_re[u], nt.vp_im[u], nt.x[u], nt.y[u]) ==
                io::kIostatOk;
    }
    if (!written) {
      status = 3;
      message = "Cannot write " + path;
    }
  }
  // Only now, as the table above is read from the node columns that the restore overwrites.
  kept.restore();
  return status;
}

}  // namespace quelm::qsl
