#include "qsl/backends/lua_copy_nodechains.h"

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/model_file_state.h"
#include "model/transform/ndchn_copies.h"
#include "model/transform/transf_core.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::qsl {

namespace {

constexpr int kNoNodeSelected = 1;  // the model has no node chain to select a node of

// The refusals whose reason the copy shows on the message line itself: the node selection, the
// loop, the pairing of the stretches and the tables of the model.
bool reason_shown_by_copy(int status) {
  return status == kNoNodeSelected || status == model::kTransfNotOnLoop ||
         status == model::kTransfCountsDiffer ||
         (status >= model::kTransfChainLimit && status <= model::kTransfNodeLimit);
}

}  // namespace

int save_ndchn_copy_undo() {
  // Without a model file the buffer keeps the copy in memory.
  const int status = store::save_wrkbuf_tmp();
  if (status != 0) state().io.model_file->saved(io::WorkBuffer::Temporary) = 0;
  return status;
}

int lua_copy_nodechains(NdchnCopyKind kind, std::array<float, 8>& xy, int n) {
  if (control().ndchn_with_nodes != 0) save_ndchn_copy_undo();
  int status = 0;
  auto& [x1, y1, x2, y2, x3, y3, x4, y4] = xy;
  if (kind == NdchnCopyKind::Rotate)
    model::rotate_copy_ndchn(x1, y1, x2, y2, x3, y3, x4, y4, n, status);
  else
    model::translate_copy_ndchn(x1, y1, x2, y2, x3, y3, x4, y4, n, status);
  // Every refusal leaves its reason on the message line: the caller gets the status alone.
  if (status != 0 && !reason_shown_by_copy(status))
    write_mess(left_adjust(ndchn_copy_status_text(status)));
  return status;
}

std::string ndchn_copy_status_text(int status) {
  switch (status) {
    case kNoNodeSelected: return "Node has been NOT SELECTED! Try again:";
    case model::kTransfNotOnLoop: return "Error in nodechains";
    // The entries do not hand back the counts of a limit refusal, so the table alone is named.
    case model::kTransfChainLimit: return "No transformation: Node-chains required beyond the limit";
    case model::kTransfSeLimit: return "No transformation: Superelements required beyond the limit";
    case model::kTransfElementLimit: return "No transformation: Elements required beyond the limit";
    case model::kTransfNodeLimit: return "No transformation: Nodes required beyond the limit";
    default: break;
  }
  std::string text = left_adjust(model::transf_status_text(status, 0, 0));
  if (text.empty()) text = "status " + std::to_string(status);
  return text;
}

}  // namespace quelm::qsl
