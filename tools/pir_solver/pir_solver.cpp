// pir_solver: the eigenvalue solver of QUELM's mechanical eigenmodes.
//
//   pir_solver BASE [MODES]
//
// reads the stiffness matrix BASE.evs and the mass matrix BASE.evm (upper triangles: a record
// with n, one with the entry count m, then m records "i j value"), solves K x = lambda M x for
// the MODES (default 20) smallest eigenvalues and writes BASE.evv: a record "n k", then per
// mode a record "mode lambda f" (f = sqrt(lambda) / 2 pi, Hz) and n records "mode i x_i". The
// modes are in ascending order of lambda and normalised to x^T M x = 1. A free structure has
// rigid-body modes at lambda ~ 0, so the large problems are solved by shift-and-invert about a
// shift just below 0, which keeps K - sigma M positive definite; small ones densely.
// Exit status 0 only when every requested mode converged and the file was written.
#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Spectra/MatOp/SparseSymMatProd.h>
#include <Spectra/MatOp/SymShiftInvert.h>
#include <Spectra/SymGEigsShiftSolver.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultModes = 20;
// Up to this size the problem is solved densely.
constexpr int kDenseLimit = 400;

using SpMat = Eigen::SparseMatrix<double>;

struct Upper {
  int n = 0;
  std::vector<Eigen::Triplet<double>> entries;
};

bool read_matrix(const std::string& name, Upper& u) {
  std::ifstream in(name);
  if (!in) {
    std::fprintf(stderr, "pir_solver: cannot open %s\n", name.c_str());
    return false;
  }
  long m = 0;
  if (!(in >> u.n >> m) || u.n <= 0 || m < u.n) {
    std::fprintf(stderr, "pir_solver: bad header in %s\n", name.c_str());
    return false;
  }
  u.entries.reserve(static_cast<std::size_t>(m));
  for (long k = 0; k < m; ++k) {
    long i = 0, j = 0;
    std::string text;
    if (!(in >> i >> j >> text) || i < 1 || j < i || j > u.n) {
      std::fprintf(stderr, "pir_solver: bad entry %ld in %s\n", k + 1, name.c_str());
      return false;
    }
    double v = 0.0;
    try {
      v = std::stod(text);
    } catch (...) {
      std::fprintf(stderr, "pir_solver: bad value in %s\n", name.c_str());
      return false;
    }
    u.entries.emplace_back(static_cast<int>(i - 1), static_cast<int>(j - 1), v);
  }
  return true;
}

SpMat upper_matrix(const Upper& u) {
  SpMat a(u.n, u.n);
  a.setFromTriplets(u.entries.begin(), u.entries.end());
  return a;
}

SpMat full_matrix(const SpMat& upper) {
  SpMat lower = upper.transpose();
  SpMat full = upper + lower;
  for (int i = 0; i < upper.rows(); ++i) full.coeffRef(i, i) = upper.coeff(i, i);
  return full;
}

bool solve_dense(const SpMat& k, const SpMat& m, int modes, Eigen::VectorXd& values,
                 Eigen::MatrixXd& vectors) {
  const Eigen::MatrixXd kd = Eigen::MatrixXd(full_matrix(k));
  const Eigen::MatrixXd md = Eigen::MatrixXd(full_matrix(m));
  Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> es(kd, md);
  if (es.info() != Eigen::Success) return false;
  values = es.eigenvalues().head(modes);
  vectors = es.eigenvectors().leftCols(modes);
  return true;
}

bool solve_shift_invert(const SpMat& k, const SpMat& m, int modes, Eigen::VectorXd& values,
                        Eigen::MatrixXd& vectors) {
  const int n = static_cast<int>(k.rows());
  double ratio = 0.0;
  for (int i = 0; i < n; ++i) {
    const double mi = m.coeff(i, i);
    if (mi > 0.0) ratio = std::max(ratio, k.coeff(i, i) / mi);
  }
  const double sigma = -1.0e-8 * (ratio > 0.0 ? ratio : 1.0);
  using OpType = Spectra::SymShiftInvert<double, Eigen::Sparse, Eigen::Sparse, Eigen::Upper,
                                         Eigen::Upper>;
  using BOpType = Spectra::SparseSymMatProd<double, Eigen::Upper>;
  OpType op(k, m);
  BOpType bop(m);
  const int ncv = std::min(n, std::max(2 * modes + 1, modes + 20));
  Spectra::SymGEigsShiftSolver<OpType, BOpType, Spectra::GEigsMode::ShiftInvert> solver(
      op, bop, modes, ncv, sigma);
  solver.init();
  solver.compute(Spectra::SortRule::LargestMagn, 1000, 1e-10, Spectra::SortRule::SmallestAlge);
  if (solver.info() != Spectra::CompInfo::Successful) return false;
  values = solver.eigenvalues();
  vectors = solver.eigenvectors();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pir_solver BASE [MODES]\n");
    return 2;
  }
  const std::string base = argv[1];
  int modes = kDefaultModes;
  if (argc > 2) {
    std::istringstream in(argv[2]);
    if (!(in >> modes) || modes < 1) {
      std::fprintf(stderr, "pir_solver: bad number of modes %s\n", argv[2]);
      return 2;
    }
  }
  Upper ku, mu;
  if (!read_matrix(base + ".evs", ku) || !read_matrix(base + ".evm", mu)) return 1;
  if (ku.n != mu.n) {
    std::fprintf(stderr, "pir_solver: the matrices differ in size (%d, %d)\n", ku.n, mu.n);
    return 1;
  }
  const int n = ku.n;
  modes = std::min(modes, n);
  const SpMat k = upper_matrix(ku), m = upper_matrix(mu);
  Eigen::VectorXd values;
  Eigen::MatrixXd vectors;
  const bool solved = n <= kDenseLimit || modes >= n - 1
                          ? solve_dense(k, m, modes, values, vectors)
                          : solve_shift_invert(k, m, modes, values, vectors);
  if (!solved || values.size() != modes) {
    std::fprintf(stderr, "pir_solver: the eigenvalues did not converge\n");
    return 1;
  }
  // Ascending order (Spectra hands them back so already; the dense solver too).
  std::vector<int> order(static_cast<std::size_t>(modes));
  for (int j = 0; j < modes; ++j) order[static_cast<std::size_t>(j)] = j;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values(a) < values(b); });

  const std::string out_name = base + ".evv";
  std::FILE* out = std::fopen(out_name.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "pir_solver: cannot write %s\n", out_name.c_str());
    return 1;
  }
  std::fprintf(out, "%10d%10d\n", n, modes);
  for (int j = 0; j < modes; ++j) {
    const int c = order[static_cast<std::size_t>(j)];
    const double lambda = values(c);
    const double f = lambda > 0.0 ? std::sqrt(lambda) / (2.0 * std::numbers::pi) : 0.0;
    std::fprintf(out, "%10d%15.7E%15.7E\n", j + 1, lambda, f);
    for (int i = 0; i < n; ++i) std::fprintf(out, "%10d%10d%15.7E\n", j + 1, i + 1, vectors(i, c));
  }
  const bool written = std::fclose(out) == 0;
  return written ? 0 : 1;
}
