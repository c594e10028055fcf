// The stator slots of one pole of a 120-slot two-pole turbogenerator (the slot dimensions of
// examples/turbo/TG2P.DAT in a bore of 2400 mm, so that the slot pitch of 63 mm keeps the teeth
// of the 48-slot machine; pitch 50): 60 slot steps of opening, wedge, five bands and tooth tip,
// each half built and the other replayed mirrored. Reports the nodes and node chains made.
#include <benchmark/benchmark.h>

#include <string>

#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_record_reset.h"
#include "model/turbo/sm_stator_slots.h"

namespace {

using namespace quelm;
using namespace quelm::model;

void BM_TurboStatorSlots120(benchmark::State& st) {
  reset_state();
  sm().dat_file_name = std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT";
  int ok = 0;
  inputf(ok);
  if (ok != 1) {
    st.SkipWithError("key file not read");
    return;
  }
  sm().NNS = 120;
  sm().DIS = 2400.0f;
  sm().DAS = 3600.0f;
  sm().WISCH = 50;
  sm().half_slot_flag = 0;
  const SmModelCommon record = sm();
  int nodes = 0, chains = 0;
  for (auto _ : st) {
    st.PauseTiming();
    sm_clear_model();
    sm() = record;
    st.ResumeTiming();
    int gap = 0, error = 0;
    std::string message;
    sm_stator_slots(gap, error, message);
    if (error != 0) {
      st.SkipWithError(message.c_str());
      break;
    }
    nodes = state().model.db->db_counters[NUMND];
    chains = state().model.db->db_counters[NUMNC];
  }
  st.counters["nodes"] = nodes;
  st.counters["chains"] = chains;
  reset_state();
}
BENCHMARK(BM_TurboStatorSlots120)->Unit(benchmark::kMillisecond);

}  // namespace
