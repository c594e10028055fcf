/*
 * Checks the points of a B(H) curve as they are entered, changed, inserted or deleted, and writes
 * accepted ones straight into the curve store. Soft-iron and magnet curves follow separate rules,
 * chosen by the curve type in the store. After a point is stored or deleted the curves are
 * prepared again, and then the point count goes back to the caller, with the last remanence except
 * on entry of a new point. The status holds either a point code or the user's answer to a
 * question.
 */
#include "model/materials/mc_point_entry.h"

#include <cmath>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "model/materials/mc_prepare.h"

namespace quelm::model {

namespace mc_point_entry_detail {

constexpr float kMaxInduction = 100.0f;

// An OK/Cancel question with OK proposed; the answer.
int ask(const char* question) {
  int answer = kAnswerOk;
  choice_dialog(question, kChoiceOkCancel, answer);
  return answer;
}

// The points of one curve, 1-based.
struct Curve {
  // The reference is to the store itself, so assigning through B, H or count changes the curve at
  // once; the callers check the indices first.
  McCurveData& d;
  std::size_t c;
  float& B(int i) { return d.mc_b[c][static_cast<std::size_t>(i - 1)]; }
  float& H(int i) { return d.mc_h[c][static_cast<std::size_t>(i - 1)]; }
  int& count() { return d.mc_npts[c]; }
};

// A new point i that does not rise above point i - 1: the question (`h_question` for H, the
// B question otherwise) and H or B set back to that point's; the answer, 0 when it rises.
int ask_rising(Curve& v, int i, float& h, float& b, const char* h_question) {
  // Equal values count as not rising, so a result of 0 guarantees a field difference above zero
  // for the slope the caller divides by. H is tested first, and B is not looked at once H fails.
  if (v.H(i - 1) >= h) {
    h = v.H(i - 1);
    return ask(h_question);
  }
  if (v.B(i - 1) >= b) {
    b = v.B(i - 1);
    return ask("Value B(i+1) must be greather than B(i) !! ( OK/Cancel )");
  }
  return 0;
}

// The counts and remanence handed back on every return.
void hand_back(const McCurveData& d, int j, McPointCounts& counts, float* br) {
  // Deleting a point can come here with an unchecked curve number, which the range test covers.
  if (j >= 1 && j <= kMcFileCurves) counts[static_cast<std::size_t>(j - 1)] = d.mc_npts[static_cast<std::size_t>(j - 1)];
  if (br != nullptr) *br = d.mc_br_last;
}

bool valid(int i, int j) { return i >= 1 && i <= kMcPoints && j >= 1 && j <= kMcFileCurves; }

// Storing point i makes it the last one: entering point 3 of an 8-point curve again leaves 3
// points.
void store_point(Curve& v, int i, float h, float b) {
  v.H(i) = h;
  v.B(i) = b;
  v.count() = i;
}

}  // namespace mc_point_entry_detail

using namespace mc_point_entry_detail;

void check_new_bh_point(int i, int j, McPointCounts& counts, float& h, float& b, int& status) {
  McCurveData& d = mc_curve_data();
  status = kPointStop;
  if (!valid(i, j)) return;
  Curve v{d, static_cast<std::size_t>(j - 1)};
  if (is_soft_iron_curve(d.mcrtyp)) {
    if (b > kMaxInduction) {
      write_mess("Max. value of B must be lower than 100.0 [T]!!");
      b = kMaxInduction;
      store_point(v, i, h, b);
      status = kPointStop;
      prepare_mc_curves();
      hand_back(d, j, counts, nullptr);
      return;
    }
    if (i >= 2) {
      const int answer =
          ask_rising(v, i, h, b, "Value H(i) must be greather than H(i-1) !! ( OK/Cancel )");
      if (answer != 0) {
        status = answer;
        // Cancel keeps the points before this one, 4 of them at point 5, but at point 2 the single
        // point left is dropped as well.
        if (answer == kAnswerCancel) v.count() = i > 2 ? i - 1 : 0;
        hand_back(d, j, counts, nullptr);
        return;
      }
      const double slope = (static_cast<double>(b) - v.B(i - 1)) / (static_cast<double>(h) - v.H(i - 1));
      // B must rise at least as fast as in vacuum: 1000 A/m further on it has to be about 0.00126
      // T higher, or the point is not stored.
      if (slope < kMu0FD) {
        write_mess("Slope mue=db/dh < mueo, B too small or H too large");
        status = kPointAgain;
        hand_back(d, j, counts, nullptr);
        return;
      }
    }
    store_point(v, i, h, b);
    status = kPointStored;
    prepare_mc_curves();
    hand_back(d, j, counts, nullptr);
    return;
  }

  // Magnet curves.
  if (i == 1) {
    if (h >= 0.0f) {
      status = ask("Value of H(1) must be lower then 0.0 !! ( OK/Cancel )");
      h = v.H(1);
      if (status == kAnswerCancel) v.count() = 0;
      hand_back(d, j, counts, nullptr);
      return;
    }
  } else {
    const int answer =
        ask_rising(v, i, h, b, "Value H(i+1) must be greather than H(i) !! ( OK/Cancel )");
    if (answer != 0) {
      status = answer;
      // Unlike soft iron, a cancelled magnet curve loses all its points.
      if (answer == kAnswerCancel) v.count() = 0;
      hand_back(d, j, counts, nullptr);
      return;
    }
    const double slope = (static_cast<double>(b) - v.B(i - 1)) / (static_cast<double>(h) - v.H(i - 1));
    if (std::fabs(slope) < kMu0FD) write_mess("Slope mue=db/dh < mueo, B too small or H too large");
  }
  store_point(v, i, h, b);
  status = kPointStored;
  // A point at or beyond H = 0 ends the curve: it is stored first, and the status is then changed
  // to stop.
  if (h >= 0.0f) {
    write_mess("The curve is extrapolated for H > 0 !!");
    status = kPointStop;
  }
  prepare_mc_curves();
  hand_back(d, j, counts, nullptr);
}

void check_change_bh_point(int i, int j, McPointCounts& counts, float& h, float value, float& br,
                           int& status, int is_induction) {
  McCurveData& d = mc_curve_data();
  status = kPointStop;
  if (!valid(i, j)) {
    br = d.mc_br_last;
    return;
  }
  Curve v{d, static_cast<std::size_t>(j - 1)};
  const int n = v.count();
  int answer_b = kAnswerOk, answer_h = kAnswerOk;
  // A polarisation is turned into induction first, so that the tests below compare B with B: J =
  // 1.2 T at -800000 A/m gives about 0.195 T.
  const float b = is_induction != 0 ? value : value + kMu0F * h;
  if (is_soft_iron_curve(d.mcrtyp)) {
    if (b > kMaxInduction) answer_b = ask("Max. value of B should be lower than 100.0 [T]!! ( OK )");
    if (i == 1) {
      // The first soft-iron point stays at the origin; the answers here are ignored, and a value
      // further than 1e-5 from 0 returns without a change to the curve.
      if (std::fabs(b) > 1e-5f) {
        ask(" Value B( 1 ) must be equal 0.0!! ( OK ?)");
        hand_back(d, j, counts, &br);
        return;
      }
      if (std::fabs(h) > 1e-5f) {
        ask(" Value H( 1 ) must be equal 0.0!! ( OK ?)");
        h = v.H(1);
        hand_back(d, j, counts, &br);
        return;
      }
    } else if (i == n) {
      if (b <= v.B(i - 1)) answer_b = ask(" Value B(i)is smaller than B(i-1)!! ( OK ?)");
      if (v.H(i - 1) >= h) answer_h = ask(" Value H(i) is smaller than H(i-1)!! ( OK ?)");
    } else if (i < n) {
      // Out of order is a question, not a refusal: OK stores the value as given, another answer
      // keeps the old one.
      if (!(v.B(i - 1) < b && b < v.B(i + 1)))
        answer_b = ask(" It is not: B(i-1) < B(i) < B(i+1) ( OK ?)");
      if (!(v.H(i - 1) < h && h < v.H(i + 1)))
        answer_h = ask(" It is not: H(i-1) < H(i) < H(i+1) ( OK ?)");
    }
  } else {
    bool asked = false;
    if (i == 1) {
      if (b >= v.B(2)) {
        answer_b = ask(" Value B(i) is greater than B(i+1)!! ( OK ?)");
        asked = true;
      }
      if (h >= v.H(2)) {
        status = kPointAgain;
        answer_h = ask(" Value H(i) is greater than H(i+1)!! ( OK ?)");
        asked = true;
      }
      if (!asked) {
        v.B(1) = b;
        v.H(1) = h;
        status = kPointStored;
        prepare_mc_curves();
        hand_back(d, j, counts, &br);
        return;
      }
    } else {
      if (b <= v.B(i - 1) || (i < n && b >= v.B(i + 1)))
        answer_b = ask(" It is not: B(i-1) < B(i) < B(i+1) ( OK )");
      if (h <= v.H(i - 1) || (i < n && h >= v.H(i + 1))) {
        status = kPointAgain;
        answer_h = ask(" It is not: H(i-1) < H(i) < H(i+1) ( OK )");
      }
      if (h > 0.0f) {
        write_mess(" H input must be less than Zero ");
        hand_back(d, j, counts, &br);
        return;
      }
    }
  }
  // Storing: each value only when accepted; the tables follow every stored value.
  bool stored = false;
  // B and H are accepted separately. When only B is accepted, soft iron reports the point as
  // stored, while a magnet keeps the kPointAgain set with the question on H.
  if (answer_b == kAnswerOk) {
    v.B(i) = b;
    stored = true;
    if (is_soft_iron_curve(d.mcrtyp)) status = kPointStored;
  }
  if (answer_h == kAnswerOk) {
    v.H(i) = h;
    stored = true;
    status = kPointStored;
  } else {
    h = v.H(i);
  }
  if (stored) prepare_mc_curves();
  hand_back(d, j, counts, &br);
}

void insert_bh_point(int& j, McPointCounts& counts, float h, float b, float& br, int& status) {
  McCurveData& d = mc_curve_data();
  status = kPointNotPlaced;
  if (j == 0) j = 1;
  if (!valid(1, j)) {
    br = d.mc_br_last;
    return;
  }
  Curve v{d, static_cast<std::size_t>(j - 1)};
  // Too large an induction is only told; the insertion goes on whatever the answer.
  if (b > kMaxInduction) status = ask("Max. value of B should be lower than 100.0 [T]!! ( OK )");
  const char* refusal = nullptr;
  if (is_soft_iron_curve(d.mcrtyp)) {
    if (std::fabs(b) <= 1e-5f)
      refusal = "Value B(i) must be greather than 0.0!! ( OK )";
    else if (std::fabs(h) <= 1e-5f)
      refusal = "Value H(i) must be greather than 0.0!! ( OK )";
  } else {
    // H = 0 is allowed with a non-zero B, so the remanence point can be inserted.
    if (h > 0.0f)
      refusal = "Value H(i) must be lower than 0.0!! ( OK )";
    else if (std::fabs(b) < 1e-5f && std::fabs(h) < 0.1f)
      refusal = "Both B(i) and H(i) can not be equal 0.0!! ( OK )";
  }
  if (refusal != nullptr) {
    status = ask(refusal);
    hand_back(d, j, counts, &br);
    return;
  }
  const int n = v.count();
  int at = 0;
  if (n == 0) {
    at = 1;
  } else if (n < kMcPoints) {
    // Before the first point above it in H, when it lies between that point and the one
    // before in both H and B (so that the curve keeps rising); or after the last point.
    int k = 1;
    while (k <= n && !(v.H(k) > h)) ++k;
    // With the points (-800, 0.2) and (-400, 0.8) in H and B, a new (-600, 0.5) takes place 2,
    // while (-600, 0.9) finds none because B would fall after it. An H already present finds none
    // either, since the comparisons are strict. A full curve is not searched at all.
    if (k > n) {
      if (h > v.H(n) && b > v.B(n)) at = n + 1;
    } else if (v.B(k) > b && (k == 1 || (v.H(k - 1) < h && v.B(k - 1) < b))) {
      at = k;
    }
  }
  if (at == 0) {
    hand_back(d, j, counts, &br);
    return;
  }
  // Moving from the end downward copies each point before its place is overwritten; place n + 1
  // exists because a full curve does not get here.
  for (int k = n; k >= at; --k) {
    v.H(k + 1) = v.H(k);
    v.B(k + 1) = v.B(k);
  }
  v.H(at) = h;
  v.B(at) = b;
  v.count() = n + 1;
  prepare_mc_curves();
  // Set after the preparation and before the hand-back, so br comes out 0 for soft iron.
  if (is_soft_iron_curve(d.mcrtyp)) d.mc_br_last = 0.0f;
  status = kPointStored;
  hand_back(d, j, counts, &br);
}

void delete_bh_point(int i, int j, McPointCounts& counts, float& br, int& answer) {
  McCurveData& d = mc_curve_data();
  answer = kAnswerNo;
  choice_dialog("Delete this point? ( Yes/No/Cancel )", kChoiceNoYesCancel, answer);
  if (answer == kAnswerYes && valid(i, j)) {
    Curve v{d, static_cast<std::size_t>(j - 1)};
    const int n = v.count();
    if (i <= n) {
      // The later points close the gap; the old last point stays in the arrays, outside the
      // reduced count.
      for (int k = i; k < n; ++k) {
        v.H(k) = v.H(k + 1);
        v.B(k) = v.B(k + 1);
      }
      v.count() = n - 1;
      prepare_mc_curves();
    }
  }
  hand_back(d, j, counts, &br);
}

}  // namespace quelm::model
