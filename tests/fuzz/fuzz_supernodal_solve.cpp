// The substitutions of the kept supernodal factor on a symmetric positive definite system built
// from the input, then on the same system renumbered (a rotor a step on: a new pattern of as
// many unknowns, analysed anew on the same solver): forward, backward and both against the
// library's own solves with the same factor to 1e-10, and the subtrees on threads to the digits
// of one thread. A difference is a finding (abort).
//
// The input: byte 0 the road (bits 0-1 the ordering: the library's, the nested dissection,
// none, the library's; bit 2 the values moved into the planned triangle, else the library's
// factorisation; bits 3-4 the threads less one), byte 1 the turn of the renumbering (in 256ths
// of the unknowns), then parts of three bytes each (a kind and two numbers) appended to the
// graph until the input ends or the graph is full.
#include <cstdio>
#include <cstdlib>

#include "support/supernodal_check.h"

namespace {

using namespace quelm;
using test::Graph;

// The size of a graph, so that an input takes well under a second in the build of CI (at -O0):
// unknowns (from 8000 on the subtrees go apart), couplings, and single couplings anywhere
// (rows of fill each).
constexpr int kMostUnknowns = 10000;
constexpr std::size_t kMostEdges = 100000;
constexpr int kMostCouplings = 32;

// Appends the part of kind `kind` with numbers p, q (0 .. 255) to g; false when it would not fit.
bool append(Graph& g, int kind, int p, int q, int& couplings) {
  const int wide = p * 256 + q;
  Graph part;
  switch (kind % 8) {
    case 0: part = test::chain(1 + wide % 6000); break;
    case 1: part = test::grid(1 + p % 100, 1 + q % 100, (kind & 8) != 0); break;
    case 2: part = test::band(1 + p * 24, 1 + q % 24); break;
    case 3: part = test::dense(1 + p % 120); break;
    case 4: part = test::isolated(1 + wide % 4000); break;
    case 5: part = test::star(2 + wide % 4000); break;
    case 6:
      // A coupling of two unknowns anywhere in the graph so far.
      if (g.n > 0 && couplings < kMostCouplings) {
        ++couplings;
        g.edges.emplace_back(p * g.n / 256, q * g.n / 256);
      }
      return true;
    default: {
      // A new unknown coupled to a run of those before it (a conductor's current to the nodes
      // of its cross-section).
      const int from = q * g.n / 256, count = std::min(g.n - from, 1 + p * 4);
      if (g.n + 1 > kMostUnknowns || g.edges.size() + count > kMostEdges) return false;
      for (int k = 0; k < count; ++k) g.edges.emplace_back(g.n, from + k);
      ++g.n;
      return true;
    }
  }
  if (g.n + part.n > kMostUnknowns || g.edges.size() + part.edges.size() > kMostEdges) return false;
  test::add(g, part);
  return true;
}

void require(const test::SubstitutionCheck& c, const char* which, int n) {
  if (c.within(1e-10)) return;
  std::fprintf(stderr,
               "%s pattern, %d unknowns: solved %d, forward %.3g, backward %.3g, both %.3g, "
               "alike on threads %d\n",
               which, n, c.solved ? 1 : 0, c.forward, c.backward, c.both, c.alike_on_threads ? 1 : 0);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static platform::BlockThreads pool(4);
  const int road = data[0];
  const test::Ordering orderings[] = {test::Ordering::library, test::Ordering::dissection,
                                      test::Ordering::natural, test::Ordering::library};
  const test::Ordering ordering = orderings[road & 3];
  const bool planned = (road & 4) != 0;
  const int threads = 1 + ((road >> 3) & 3);
  Graph g;
  int couplings = 0;
  for (std::size_t at = 2; at + 3 <= size; at += 3) {
    if (!append(g, data[at], data[at + 1], data[at + 2], couplings)) break;
  }
  if (g.n == 0) return 0;
  calc::KeptSupernodal llt;
  const calc::RealSparse a = test::matrix_of(g);
  test::factorise(llt, a, ordering, planned);
  require(test::check_substitutions(llt, a, pool, threads, false), "first", g.n);
  const calc::RealSparse next = test::matrix_of(test::rotated(g, data[1] * g.n / 256));
  test::factorise(llt, next, ordering, planned);
  require(test::check_substitutions(llt, next, pool, threads, false), "renumbered", g.n);
  return 0;
}
