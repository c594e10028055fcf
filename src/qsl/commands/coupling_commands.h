// The script commands of the data exchange with a coupled field program: `QLM_Get_MCName`,
// `QLM_GetData_FET`, `QLM_SetData_FET`, `QLM_Get_NonlinMat`, `QDC_Calc_MagVoltage`
// (qsl/backends/data_exchange.h).
#pragma once

#include <string>

struct lua_State;

namespace quelm::qsl {

// QLM_Get_MCName(): the curve text of every superelement; returns 0.
int qsl_qlm_get_mc_name(lua_State* L);
// The same with a message buffer: the status.
int qlm_get_mc_name_direct(std::string& message);
// QLM_GetData_FET(kind): the column into the array "dat"; returns nothing.
int qsl_qlm_getdata_fet(lua_State* L);
// QLM_SetData_FET(kind, index, type, value): type 1 occupancy flag, 2 integer, 3 short
// integer, 4 real (any other: every slot 0); returns nothing.
int qsl_qlm_setdata_fet(lua_State* L);
// QLM_Get_NonlinMat(n): the points of curve n into "dat_nlmB", "dat_nlmH", "dat_nlmNum".
int qsl_qlm_get_nonlinmat(lua_State* L);
// QDC_Calc_MagVoltage(x1, y1, x2, y2): the magnetic voltage (A) along the straight path; the
// coordinates in metres whatever the script's unit of length.
int qsl_qdc_calc_magvoltage(lua_State* L);

}  // namespace quelm::qsl
