// The model as long work found it, for a close request that ends the work at a safe point (a
// terminating signal, a hang-up). The work unwinds with CloseRequest, and the close road saves
// the model as it was before the work began, not with a field iterated halfway, a mesh refined
// halfway or a rotor turned by a multi-position run; it says so on its way out.
//
// The outermost such work keeps the database and the solution controls; work inside it (the
// field solutions of a multi-position run) keeps nothing more. Work that keeps its own copy of
// the model at the call says so and puts it back itself.
#pragma once

#include "base/work_control.h"

namespace quelm::calc {

class KeptModel {
 public:
  struct OwnCopy {};
  // Keeps the database and the solution controls (outermost work only). `what` names the work
  // for the close road ("field solution"), and is its stage (work_control.h) while it lasts.
  explicit KeptModel(const char* what);
  // Work that keeps its own copy of the model at the call and puts it back itself.
  KeptModel(const char* what, OwnCopy);
  ~KeptModel();
  KeptModel(const KeptModel&) = delete;
  KeptModel& operator=(const KeptModel&) = delete;

  // When a close request unwinds the outermost work: the kept records put back (when this
  // object keeps them) and the work noted for the close road. Inside other work: nothing.
  void put_back();
  bool outermost() const { return outermost_; }

 private:
  WorkStage stage_;
  const char* what_;
  bool outermost_ = false;
  bool kept_ = false;
};

}  // namespace quelm::calc
