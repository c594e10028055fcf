// The mesh buffer of the element-order change. The mesh records lead the file, then the force
// and torque path radius; the windings, spare tables, curve records and the last free-key stack
// follow, so that every table whose counts the header restores comes back with its records.
#include <array>

#include "app/program_state.h"
#include "calc/machine_param.h"
#include "io/file_dirs.h"
#include "io/model_file.h"
#include "io/unit_table.h"
#include "io/work_buffers.h"
#include "io/wrkbuf_records.h"

namespace quelm::io {

namespace {

constexpr std::size_t kRadiusRecord = 24;  // position of the radius in the layout

constexpr std::array<DbRecord, 35> kMeshLayout = {
    DbRecord::Points,       DbRecord::Lines,
    DbRecord::Nodes,        DbRecord::NdElCells,
    DbRecord::NodeChains,   DbRecord::Elements,
    DbRecord::ElNdCells,    DbRecord::Superelements,
    DbRecord::SeNcCells,    DbRecord::SeElCells,
    DbRecord::Subregions,   DbRecord::SrSeCells,
    DbRecord::StackTops,    DbRecord::PointStack,
    DbRecord::LineStack,    DbRecord::NodeStack,
    DbRecord::NdElStack,    DbRecord::NodeChainStack,
    DbRecord::ElementStack, DbRecord::ElNdStack,
    DbRecord::SeStack,      DbRecord::SeNcStack,
    DbRecord::SeElStack,    DbRecord::SrSeStack,
    DbRecord::Own,  // fc_radius
    DbRecord::Windings,     DbRecord::WbSrCells,
    DbRecord::SpareTableA,  DbRecord::SparePoolA,
    DbRecord::SpareTableB,  DbRecord::SparePoolB,
    DbRecord::Curves,       DbRecord::CurveFiles,
    DbRecord::CfMcCells,    DbRecord::SparePoolAStack,
};
static_assert(kMeshLayout[kRadiusRecord] == DbRecord::Own);

}  // namespace

void save_wrkbuf_tmp_mesh() {
  const int unit = begin_wrkbuf_save(WorkFile::Tmcx, WorkBuffer::Mesh);
  if (unit == 0) return;
  const std::span<const DbRecord> layout(kMeshLayout);
  write_wrkbuf_header(unit);
  write_db_records(unit, layout.first(kRadiusRecord));
  RecordWriter w;
  write_record(unit, w.r4(state().machine->fc_radius));
  write_db_records(unit, layout.subspan(kRadiusRecord + 1));
}

bool rest_wrkbuf_tmp_mesh() {
  ProgramState& s = state();
  if (s.model_file->saved(WorkBuffer::Mesh) == 0) return false;
  WrkbufImage image;
  if (!read_wrkbuf_image(s.file_units->work_unit(WorkFile::Tmcx), kMeshLayout, 0, image) ||
      image.layout_record(kRadiusRecord).size() != 4) {
    report_incomplete_wrkbuf("Mesh buffer");
    return false;
  }
  s.file_dir_table->model_input_form = kFileFormBinary;
  clear_wrkbuf();
  apply_wrkbuf_image(image, kMeshLayout);
  s.machine->fc_radius = RecordReader(image.layout_record(kRadiusRecord)).r4();
  return true;
}

}  // namespace quelm::io
