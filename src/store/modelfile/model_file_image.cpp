/*
 * Builds the set of record pointers that a walk works on and gives a reader private copies that
 * replace the run's records only on commit. A staging draws its storage from the kept image in the
 * program state, copies the database at once and the other records on first access. Commit
 * exchanges owning pointers, so the staging then holds the run's former records, and its
 * destructor hands them to the kept image. From there they serve as storage for the next staging
 * or, until one begins, as what the last reading can be undone with.
 */
#include "store/modelfile/model_file_image.h"

#include <algorithm>

#include "model/db/mesh_index.h"

namespace quelm::store::mf {

namespace {

// Zeroes slots 0 to `hwm` + 1, cut off at the length of the column: with `hwm` 5 and a column of
// 100, `end` is 7 and slots 0 to 6 are cleared. A negative mark clears nothing.
template <class Column>
void clear_slots(Column& column, std::int32_t hwm) {
  if (hwm < 0) return;
  auto end = std::min(column.size(), static_cast<std::size_t>(hwm) + 2);
  std::fill(column.begin(), column.begin() + static_cast<std::ptrdiff_t>(end),
            typename Column::value_type{});
}

template <class Pool>
void clear_cells(Pool& p) {
  clear_slots(p.value, p.hwm);
  clear_slots(p.link, p.hwm);
}

}  // namespace

// The high-water marks bound the work and are not reset here, so they must already be those of the
// data held in `d`.
void clear_database(model::ModelDb& d) {
  model::mesh_index_stale();
  clear_slots(d.pnt_table.flag, d.pnt_table.hwm);
  clear_slots(d.lin_table.flag, d.lin_table.hwm);
  clear_slots(d.ndchn_table.flag, d.ndchn_table.hwm);
  clear_slots(d.nod_table.flag, d.nod_table.hwm);
  clear_slots(d.nod_table.el_pntr, d.nod_table.hwm);
  clear_slots(d.ele_table.flag, d.ele_table.hwm);
  clear_slots(d.ele_table.nd_pntr, d.ele_table.hwm);
  clear_slots(d.se_table.flag, d.se_table.hwm);
  clear_slots(d.se_table.ncpntr, d.se_table.hwm);
  clear_slots(d.se_table.elpntr, d.se_table.hwm);
  clear_slots(d.sr_table.flag, d.sr_table.hwm);
  clear_slots(d.sr_table.sepntr, d.sr_table.hwm);
  clear_slots(d.wb_table.flag, d.wb_table.hwm);
  clear_slots(d.wb_table.srpntr, d.wb_table.hwm);
  clear_cells(d.nd_el_pool);
  clear_cells(d.el_nd_pool);
  clear_cells(d.se_nc_pool);
  clear_cells(d.se_el_pool);
  clear_cells(d.sr_se_pool);
  clear_cells(d.wb_sr_pool);
  // This mark is passed less one, so clearing ends at the mark itself: with `hwm` 4, slots 0 to 4.
  // A mark of 0 leaves the table alone.
  if (d.spare_table_a.hwm > 0) {
    clear_slots(d.spare_table_a.flag, d.spare_table_a.hwm - 1);
    clear_slots(d.spare_table_a.head, d.spare_table_a.hwm - 1);
  }
  if (d.spare_pool_a.hwm > 0) clear_cells(d.spare_pool_a);
  if (d.spare_pool_b.hwm > 0) clear_cells(d.spare_pool_b);
  if (d.spare_table_b.hwm > 0) {
    d.spare_table_b.flag[1] = 0;
    d.spare_table_b.word[1] = 0;
  }
  // These columns are cleared over their whole length; no high-water mark is consulted.
  std::fill(d.mc_table.flag.begin(), d.mc_table.flag.end(), 0);
  std::fill(d.cf_table.flag.begin(), d.cf_table.flag.end(), 0);
  std::fill(d.cf_table.head.begin(), d.cf_table.head.end(), 0);
  std::fill(d.cf_mc_pool.value.begin(), d.cf_mc_pool.value.end(), 0);
  std::fill(d.cf_mc_pool.link.begin(), d.cf_mc_pool.link.end(), 0);
  d.pnt_table.top = d.lin_table.top = d.nod_table.top = 0;
  d.nd_el_pool.top = d.ele_table.top = d.el_nd_pool.top = 0;
  d.ndchn_table.top = d.se_table.top = d.se_nc_pool.top = 0;
  d.se_el_pool.top = d.sr_se_pool.top = d.spare_pool_a.top = 0;
}

ModelImage live_image() {
  model::mesh_index_stale();  // a reader fills the live tables
  return image_of(state());
}

// The image borrows plain pointers and owns nothing. It must not be used past the life of `s`, nor
// across a commit, which leaves it pointing at the records that were replaced.
ModelImage image_of(ProgramState& s) {
  ModelImage m;
  m.db = s.model.db.get();
#define QUELM_LIVE_MEMBER(Type, group, member) m.member = s.group.member.get();
  QUELM_MODEL_FILE_RECORDS(QUELM_LIVE_MEMBER)
#undef QUELM_LIVE_MEMBER
  m.loss_arrays = s.calc.loss_arrays.get();
  return m;
}

namespace {

KeptModelImage& kept_image() { return *state().store.kept_image; }

// `target` becomes a copy of `live`, in the kept record when there is one.
template <class Type>
void copy_record(std::unique_ptr<Type>& target, std::unique_ptr<Type>& kept, const Type& live) {
  // Moving the kept record out leaves its slot empty, so the storage has one owner; the assignment
  // then overwrites whatever an earlier staging left in it.
  if (kept) {
    target = std::move(kept);
    *target = live;
  } else {
    target = std::make_unique<Type>(live);
  }
}

}  // namespace

ModelStaging::ModelStaging() {
  ProgramState& s = state();
  KeptModelImage& kept = kept_image();
  // Must come before any kept record is taken: once these are overwritten they no longer hold the
  // run's former state, and `take_back_last_reading` has to refuse.
  kept.forget_commit();  // the records it keeps become the storage of this staging
  if (kept.db) {
    db_ = std::move(kept.db);
    db_->assign_in_use(*s.model.db);
  } else {
    db_ = s.model.db->clone();
  }
  clear_database(*db_);
  image_.db = db_.get();
  // Every other record is copied when the walk first comes to it.
#define QUELM_STAGE_MEMBER(Type, group, member)                                            \
  image_.member = RecordRef<Type>(                                                         \
      [](void* self) -> Type* {                                                            \
        auto& staging = *static_cast<ModelStaging*>(self);                                 \
        copy_record(staging.member##_, kept_image().member, *state().group.member);        \
        return staging.member##_.get();                                                    \
      },                                                                                   \
      this);
  // The lambdas capture nothing, so they convert to the plain function pointer of `RecordRef`, and
  // `this` travels as the context. The staging must therefore stay at its address.
  QUELM_MODEL_FILE_RECORDS(QUELM_STAGE_MEMBER)
#undef QUELM_STAGE_MEMBER
  image_.loss_arrays = &loss_arrays_;
  image_.replace_fe_arrays = &replace_fe_;
  image_.replace_magnet_arrays = &replace_magnet_;
}

ModelStaging::~ModelStaging() {
  // What this staging holds, read or replaced, is storage for the next one.
  KeptModelImage& kept = kept_image();
  // An occupied slot is not overwritten; a record that finds its slot taken is freed with this
  // staging.
  if (!kept.db) kept.db = std::move(db_);
#define QUELM_KEEP_MEMBER(Type, group, member) \
  if (!kept.member) kept.member = std::move(member##_);
  QUELM_MODEL_FILE_RECORDS(QUELM_KEEP_MEMBER)
#undef QUELM_KEEP_MEMBER
}

// Call it once per staging: a second call would swap the former records back into the run.
void ModelStaging::commit() {
  ProgramState& s = state();
  KeptModelImage& kept = kept_image();
  // Done before the swap, so that leftovers of an earlier reading above the marks never show in
  // the live database.
  db_->clear_unused_slots();
  db_->hold_reach();  // the read set the marks in the bytes of the tables
  s.model.db.swap(db_);
  model::mesh_index_stale();
  kept.committed = true;
  // A record the walk never came to is the record of the run still.
#define QUELM_COMMIT_MEMBER(Type, group, member) \
  if (member##_) {                               \
    s.group.member.swap(member##_);              \
    kept.member##_replaced = true;               \
  }
  QUELM_MODEL_FILE_RECORDS(QUELM_COMMIT_MEMBER)
#undef QUELM_COMMIT_MEMBER
  calc::LossArrays& live = *s.calc.loss_arrays;
  if (replace_fe_) {
    // Moved, not swapped: the run's former arrays are not kept, which is why taking a reading back
    // can only release these.
    live.el_fe_induction_1 = std::move(loss_arrays_.el_fe_induction_1);
    live.el_fe_induction_2 = std::move(loss_arrays_.el_fe_induction_2);
    live.eddy_cu_vpot = std::move(loss_arrays_.eddy_cu_vpot);
    // The file keeps no positions per operating point: the file's count and table hold.
    live.el_fe_induction_1.forget_positions();
    live.el_fe_induction_2.forget_positions();
    live.eddy_cu_vpot.forget_positions();
    kept.fe_arrays_replaced = true;
  }
  if (replace_magnet_) {
    live.el_magn_induction_1 = std::move(loss_arrays_.el_magn_induction_1);
    live.el_magn_induction_2 = std::move(loss_arrays_.el_magn_induction_2);
    live.el_magn_induction_1.forget_positions();
    live.el_magn_induction_2.forget_positions();
    kept.magnet_arrays_replaced = true;
  }
}

void take_back_last_reading() {
  KeptModelImage& kept = kept_image();
  // While the committed staging still exists, `kept.db` is normally empty, since its destructor is
  // what hands the former database over. Until then nothing is taken back.
  if (!kept.committed || !kept.db) return;
  ProgramState& s = state();
  s.model.db.swap(kept.db);
  model::mesh_index_stale();
#define QUELM_TAKE_BACK_MEMBER(Type, group, member) \
  if (kept.member##_replaced) s.group.member.swap(kept.member);
  // The mark is needed because a kept record may also be a leftover copy from an earlier staging,
  // which must not reach the run.
  QUELM_MODEL_FILE_RECORDS(QUELM_TAKE_BACK_MEMBER)
#undef QUELM_TAKE_BACK_MEMBER
  calc::LossArrays& live = *s.calc.loss_arrays;
  if (kept.fe_arrays_replaced) {
    live.el_fe_induction_1.release();
    live.el_fe_induction_2.release();
    live.eddy_cu_vpot.release();
  }
  if (kept.magnet_arrays_replaced) {
    live.el_magn_induction_1.release();
    live.el_magn_induction_2.release();
  }
  // Without this a second call would swap the file's records in again; they now remain only as
  // storage.
  kept.forget_commit();
}

}  // namespace quelm::store::mf
