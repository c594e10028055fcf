/*
 * Defines the commands of the QCL console: a table joins a short name, a result type, a parameter
 * list and an entry function, and the functions at the end look commands up, describe them and run
 * them. An entry function finds its arguments in list order, puts its answer in the result and
 * reports a failure by a status other than 0, which qcl_run_entry turns into an exception. Several
 * rows may share a short name and differ in their parameters. The script context, the debug level
 * and a remembered name live in qsl_state(), so one command can change what a later one does.
 */
#include "qsl/qcl/qcl_command_table.h"
#include "qsl/qcl/qcl_pointer_queries.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "grf/view_state.h"
#include "model/mesh/mesh_settings.h"
#include "qsl/commands/bcond_commands.h"
#include "qsl/commands/chain_commands.h"
#include "qsl/commands/chain_copy_direct.h"
#include "qsl/commands/field_calc_commands.h"
#include "qsl/commands/graphics_commands.h"
#include "qsl/commands/material_commands.h"
#include "qsl/commands/mesh_sreg_commands.h"
#include "qsl/commands/problem_commands.h"
#include "qsl/commands/winding_commands.h"
#include "qsl/qcl/qcl_loop.h"
#include "qsl/qcl/qcl_parser.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_debug.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

using Args = std::vector<QclValue>;

// Lines the command l shows before and after the current one.
constexpr int kListBefore = 5;
constexpr int kListAfter = 10;
// Characters of the remembered subregion name and of a curve name.
constexpr std::size_t kNameBufferSize = 256;
constexpr std::size_t kCurveNameSize = 1023;
// The first escape sequence erases the display and the second moves the cursor to the top left
// corner; erasing alone would leave the cursor where it was.
constexpr const char* kClearScreen = "\033[2J\033[H";

// A reference into the shared state: cmd_def_new_subreg sets the name, and cmd_def_subreg and
// cmd_def_new_wdg_d use it because their argument lists carry none. It lasts until the next
// command that writes to this buffer, which includes the two that take their message in it.
std::string& name_buffer() { return qsl_state().qcl.name_buffer; }
// Level 0 suppresses the redraws, and a level of 0 or below gives the short form of the help.
int debug_level() { return qsl_state().qcl.debug_level; }

// Parameter lists.
constexpr QclArgSpec kInt_n[] = {{kQclInt, "", "n", nullptr}};
// The type of a parameter decides which member of the value its entry function reads: i for int
// and long, f for float, d for double, text for strings, p for points and l for lines. The place
// in the list is the index into the arguments, so a list and its entry function must change
// together.
constexpr QclArgSpec kInt_line[] = {{kQclInt, "", "line", nullptr}};
constexpr QclArgSpec kStr_var[] = {{kQclString, "const", "var", nullptr}};
constexpr QclArgSpec kBeforeAfter[] = {{kQclInt, "", "before", nullptr},
                                       {kQclInt, "", "after", nullptr}};
constexpr QclArgSpec kStr_command[] = {{kQclString, "const", "command", nullptr}};
constexpr QclArgSpec kInt_debuglevel[] = {{kQclInt, "", "debuglevel", nullptr}};
// The one parameter with a help text, so the argument section of the short details has a line for
// this command alone.
constexpr QclArgSpec kDouble_unit[] = {
    {kQclDouble, "const", "unit", "metres per length unit of the commands"}};
constexpr QclArgSpec kP1P2[] = {{kQclPoint, "", "p1", nullptr}, {kQclPoint, "", "p2", nullptr}};
constexpr QclArgSpec kDouble_pickdist[] = {{kQclDouble, "", "pickdist", nullptr}};
constexpr QclArgSpec kFloat_meshcon1[] = {{kQclFloat, "", "meshcon1", nullptr}};
constexpr QclArgSpec kStr_file[] = {{kQclString, "const", "file", nullptr}};
constexpr QclArgSpec kNcLineAlpha[] = {{kQclLine, "", "l", nullptr},
                                       {kQclInt, "", "nodes", nullptr},
                                       {kQclDouble, "", "alpha", nullptr}};
constexpr QclArgSpec kNcCircleAlpha[] = {{kQclPoint, "", "p1", nullptr},
                                         {kQclPoint, "", "p2", nullptr},
                                         {kQclInt, "", "nodes", nullptr},
                                         {kQclDouble, "", "alpha", nullptr}};
// The list without alpha. Its command has the same short name as the one with alpha, so the two
// rows differ to the user in their arguments alone.
constexpr QclArgSpec kNcLine[] = {{kQclLine, "", "l", nullptr}, {kQclInt, "", "nodes", nullptr}};
constexpr QclArgSpec kNcCircle[] = {{kQclPoint, "", "p1", nullptr},
                                    {kQclPoint, "", "p2", nullptr},
                                    {kQclInt, "", "nodes", nullptr}};
constexpr QclArgSpec kNcXmymAlpha[] = {
    {kQclPoint, "", "p1", nullptr},    {kQclPoint, "", "p2", nullptr},
    {kQclPoint, "", "p3", nullptr},    {kQclDouble, "", "rm", nullptr},
    {kQclInt, "", "nodes", nullptr},   {kQclDouble, "", "alpha", nullptr}};
constexpr QclArgSpec kNcXmym[] = {{kQclPoint, "", "p1", nullptr},
                                  {kQclPoint, "", "p2", nullptr},
                                  {kQclPoint, "", "p3", nullptr},
                                  {kQclDouble, "", "rm", nullptr},
                                  {kQclInt, "", "nodes", nullptr}};
// The colour stands before the name here, while the routine behind it takes the name first;
// cmd_def_new_subreg swaps them.
constexpr QclArgSpec kNewSubreg[] = {{kQclPoint, "", "p1", nullptr},
                                     {kQclLong, "", "col", nullptr},
                                     {kQclString, "const", "s", nullptr}};
constexpr QclArgSpec kSubreg[] = {{kQclPoint, "", "p1", nullptr}, {kQclLong, "", "col", nullptr}};
constexpr QclArgSpec kP1[] = {{kQclPoint, "", "p1", nullptr}};
constexpr QclArgSpec kFourPointsNo[] = {
    {kQclPoint, "", "p1", nullptr}, {kQclPoint, "", "p2", nullptr},
    {kQclPoint, "", "p3", nullptr}, {kQclPoint, "", "p4", nullptr}, {kQclInt, "", "no", nullptr}};
constexpr QclArgSpec kBcondE[] = {
    {kQclPoint, "", "p1", nullptr}, {kQclPoint, "", "p2", nullptr},
    {kQclPoint, "", "p3", nullptr}, {kQclPoint, "", "p4", nullptr},
    {kQclInt, "", "type", nullptr}, {kQclInt, "", "rand", nullptr}};
constexpr QclArgSpec kBcond[] = {
    {kQclPoint, "", "p1", nullptr}, {kQclPoint, "", "p2", nullptr},
    {kQclPoint, "", "p3", nullptr}, {kQclPoint, "", "p4", nullptr},
    {kQclInt, "", "type", nullptr}};
constexpr QclArgSpec kMatFm[] = {{kQclPoint, "", "p1", nullptr},
                                 {kQclInt, "", "icol", nullptr},
                                 {kQclFloat, "", "muer", nullptr},
                                 {kQclFloat, "", "length", nullptr}};
// mcv_key sits in the middle, which moves muer and length up by one: muer is argument 2 in kMatFm
// and argument 3 here.
constexpr QclArgSpec kMatFmKey[] = {{kQclPoint, "", "p1", nullptr},
                                    {kQclInt, "", "icol", nullptr},
                                    {kQclInt, "", "mcv_key", nullptr},
                                    {kQclFloat, "", "muer", nullptr},
                                    {kQclFloat, "", "length", nullptr}};
// Here mcv_key is a string, the name of a curve, where kMatFmKey takes a number.
constexpr QclArgSpec kMatFmNlin[] = {{kQclPoint, "", "p1", nullptr},
                                     {kQclLong, "", "icol", nullptr},
                                     {kQclString, "const", "mcv_key", nullptr},
                                     {kQclDouble, "", "length", nullptr}};
constexpr QclArgSpec kNewWdgName[] = {
    {kQclPoint, "", "p1", nullptr},      {kQclInt, "", "wbcol", nullptr},
    {kQclFloat, "", "turns", nullptr},   {kQclFloat, "", "curr_re", nullptr},
    {kQclFloat, "", "curr_im", nullptr}, {kQclInt, "", "curr_dir", nullptr},
    {kQclString, "const", "mesh", nullptr}};
// kNewWdgName without the trailing mesh name; the shared first six places let both entry functions
// use the same indexes.
constexpr QclArgSpec kNewWdg[] = {
    {kQclPoint, "", "p1", nullptr},      {kQclInt, "", "wbcol", nullptr},
    {kQclFloat, "", "turns", nullptr},   {kQclFloat, "", "curr_re", nullptr},
    {kQclFloat, "", "curr_im", nullptr}, {kQclInt, "", "curr_dir", nullptr}};
constexpr QclArgSpec kAddToWdg[] = {{kQclPoint, "", "p1", nullptr},
                                    {kQclInt, "", "wbcol", nullptr},
                                    {kQclInt, "", "curr_dir", nullptr},
                                    {kQclInt, "", "con", nullptr}};
constexpr QclArgSpec kMatPm[] = {
    {kQclPoint, "", "p1", nullptr},   {kQclInt, "", "icol", nullptr},
    {kQclFloat, "", "Br", nullptr},   {kQclFloat, "", "muer", nullptr},
    {kQclFloat, "", "alpha", nullptr}, {kQclInt, "", "orient", nullptr},
    {kQclFloat, "", "cond", nullptr}, {kQclFloat, "", "length", nullptr}};
constexpr QclArgSpec kCfs[] = {{kQclInt, "", "maxit", nullptr},
                               {kQclInt, "", "rmod", nullptr},
                               {kQclFloat, "", "du_u0", nullptr}};
constexpr QclArgSpec kColorStyle[] = {{kQclInt, "", "color", nullptr},
                                      {kQclInt, "", "style", nullptr}};
constexpr QclArgSpec kPoint[] = {{kQclPoint, "", "p1", nullptr},
                                 {kQclInt, "", "color", nullptr},
                                 {kQclInt, "", "type", nullptr}};
constexpr QclArgSpec kLine[] = {{kQclPoint, "", "p1", nullptr},
                                {kQclPoint, "", "p2", nullptr},
                                {kQclInt, "", "color", nullptr}};
constexpr QclArgSpec kText[] = {{kQclPoint, "", "p1", nullptr},
                                {kQclInt, "", "size", nullptr},
                                {kQclInt, "", "color", nullptr},
                                {kQclString, "const", "text", nullptr}};
constexpr QclArgSpec kStr_filename[] = {{kQclString, "const", "filename", nullptr}};
constexpr QclArgSpec kStr_s[] = {{kQclString, "const", "s", nullptr}};
// The values arrive as float and are widened to double for the query, so they carry float
// precision.
constexpr QclArgSpec kStrVal[] = {{kQclString, "const", "s", nullptr},
                                  {kQclFloat, "", "val1", nullptr}};
constexpr QclArgSpec kStrVal2[] = {{kQclString, "const", "s", nullptr},
                                   {kQclFloat, "", "val1", nullptr},
                                   {kQclFloat, "", "val2", nullptr}};
constexpr QclArgSpec kDouble_y[] = {{kQclDouble, "", "y", nullptr}};
constexpr QclArgSpec kXDx[] = {{kQclDouble, "", "x", nullptr}, {kQclDouble, "", "dx", nullptr}};
constexpr QclArgSpec kPoint_p[] = {{kQclPoint, "", "p", nullptr}};
constexpr QclArgSpec kXY[] = {{kQclDouble, "", "x", nullptr}, {kQclDouble, "", "y", nullptr}};
constexpr QclArgSpec kRPhi[] = {{kQclDouble, "", "r", nullptr}, {kQclDouble, "", "phi", nullptr}};
constexpr QclArgSpec kX0Y0X1Y1[] = {{kQclDouble, "", "x0", nullptr},
                                    {kQclDouble, "", "y0", nullptr},
                                    {kQclDouble, "", "x1", nullptr},
                                    {kQclDouble, "", "y1", nullptr}};
constexpr QclArgSpec kPolarLine[] = {{kQclDouble, "", "r1", nullptr},
                                     {kQclDouble, "", "phi1", nullptr},
                                     {kQclDouble, "", "r2", nullptr},
                                     {kQclDouble, "", "phi2", nullptr}};
constexpr QclArgSpec kCosys[] = {{kQclInt, "", "icol_e", nullptr},
                                 {kQclInt, "", "overdraw", nullptr},
                                 {kQclInt, "", "hardcopy", nullptr}};
constexpr QclArgSpec kInt_type[] = {{kQclInt, "", "type", nullptr}};
constexpr QclArgSpec kVpc[] = {{kQclPoint, "", "p1", nullptr},
                               {kQclPoint, "", "p2", nullptr},
                               {kQclFloat, "", "vpr", nullptr},
                               {kQclFloat, "", "vpi", nullptr}};
constexpr QclArgSpec kMatFe[] = {{kQclPoint, "", "p1", nullptr},
                                 {kQclInt, "", "icol", nullptr},
                                 {kQclInt, "", "mcv_key", nullptr},
                                 {kQclFloat, "", "muer", nullptr}};
// Without cond, length moves to argument 6; in kMatPm it is argument 7.
constexpr QclArgSpec kMatPmSe[] = {
    {kQclPoint, "", "p1", nullptr},    {kQclInt, "", "icol", nullptr},
    {kQclFloat, "", "Br", nullptr},    {kQclFloat, "", "muer", nullptr},
    {kQclFloat, "", "alpha", nullptr}, {kQclInt, "", "orient", nullptr},
    {kQclFloat, "", "length", nullptr}};
constexpr QclArgSpec kInt_marker[] = {{kQclInt, "", "marker", nullptr}};
constexpr QclArgSpec kInt_flag[] = {{kQclInt, "", "flag", nullptr}};

// Redraws after the mesh commands while the debug level is not 0.
void redraw_a() {
  // Debug level 0 means no redraw. The window is cleared first, since what was drawn before would
  // otherwise stay beneath the new picture.
  if (debug_level() == 0) return;
  grf_clear_direct();
  draw_spels_direct();
}
// Redraws after the chain copies while the debug level is not 0.
void redraw_b() {
  // Does what redraw_a does and adds the node chains and the mesh edge, as a copy or a mirroring
  // changes the chains themselves.
  if (debug_level() == 0) return;
  grf_clear_direct();
  draw_spels_direct();
  draw_ndchns_direct(1);
  draw_mesh_edge_direct();
}

// 0 is a new context and 1 one that existed already; both leave a context to work with, and any
// other answer reads as a failure.
const char* init_answer_text(int answer) {
  return answer == 0   ? "qsl context successfully initialised\n"
         : answer == 1 ? "qsl context already initialised\n"
                       : "qsl context initialisation failed\n";
}

int init_context() {
  const int answer = qsl_context_init(&qsl_state().context);
  qcl_out(init_answer_text(answer));
  return answer;
}

void list_around(int before, int after) {
  const QslHookRecord& record = qsl_state().context.hook_record;
  // Both ends are shown: the listing's end line is exclusive.
  qsl_list_lines(record, record.current_line - before, record.current_line + after + 1);
}

// Entry functions.
QclStatus cmd_qcl_stop(QclValue&, Args&, QclInterpreter& rec) {
  // The entry function only marks the end; it returns normally, with status 0, and the end code
  // tells the console to stop.
  rec.end_code = kQclTerminate;
  return {};
}
QclStatus cmd_dbg_continue(QclValue&, Args&, QclInterpreter& rec) {
  // The debugger gets its order before the end code gives control back to the halted script;
  // unlike kQclTerminate, this code lets the script go on.
  qsl_debug_continue();
  rec.end_code = kQclResume;
  return {};
}
QclStatus cmd_dbg_step(QclValue&, Args&, QclInterpreter& rec) {
  qsl_debug_step(1);
  rec.end_code = kQclResume;
  return {};
}
QclStatus cmd_dbg_multistep(QclValue&, Args& a, QclInterpreter& rec) {
  // A count of 0 does nothing: no end code is set, so the console stays open at the same line.
  if (a[0].i == 0) return {};
  // A count below 0 stops at the next line, as a single step does.
  qsl_debug_step(a[0].i > 0 ? a[0].i : 1);
  rec.end_code = kQclResume;
  return {};
}
QclStatus cmd_dbg_traceback(QclValue&, Args&, QclInterpreter&) { qsl_debug_traceback(); return {}; }
QclStatus cmd_dbg_breakpoint(QclValue&, Args& a, QclInterpreter&) {
  // No end code is set, so further breakpoints can be given before the script continues.
  qsl_debug_set_breakpoint(a[0].i);
  return {};
}
QclStatus cmd_dbg_display_var(QclValue&, Args& a, QclInterpreter&) {
  // An overlong name throws at once with an exception class of its own, so this text does not get
  // the command name that qcl_run_entry puts before a status failure.
  if (!qsl_debug_display(a[0].text))
    QUELM_THROW(qsl::CommandInvalidArgumentsException, "Variable name too long.");
  return {};
}
QclStatus cmd_dbg_display_lines_nargs(QclValue&, Args&, QclInterpreter&) {
  list_around(kListBefore, kListAfter);
  return {};
}
QclStatus cmd_dbg_display_lines(QclValue&, Args& a, QclInterpreter&) {
  list_around(a[0].i, a[1].i);
  return {};
}
QclStatus cmd_help(QclValue&, Args&, QclInterpreter&) { qcl_out(qcl_help_text()); return {}; }
QclStatus cmd_help_cmd_details(QclValue&, Args& a, QclInterpreter&) {
  qcl_out(qcl_help_details_text(a[0].text));
  return {};
}
QclStatus cmd_clear(QclValue&, Args&, QclInterpreter&) { qcl_out(kClearScreen); return {}; }
QclStatus cmd_debug(QclValue&, Args& a, QclInterpreter&) {
  // The value is stored as given. A negative level is not the same as 0: -1 brings the redraws but
  // keeps the short help, since the redraws test for 0 and the help for 0 or below.
  qsl_state().qcl.debug_level = a[0].i;
  return {};
}
QclStatus cmd_global_unit_get(QclValue& r, Args&, QclInterpreter&) {
  r.d = qsl_state().unit_of_length;
  return {};
}
QclStatus qcl_global_unit(QclValue&, Args& a, QclInterpreter&) { qsl_set_unit(a[0].d); return {}; }
QclStatus cmd_blow_up_wind(QclValue& r, Args& a, QclInterpreter&) {
  // The answer serves as result and status at once: 0 is a success, and another number makes
  // qcl_run_entry throw, with the number in its message as there is no text.
  r.i = blow_up_wind_direct(a[0].p, a[1].p);
  return {r.i, {}};
}
QclStatus cmd_pickdist_set(QclValue& r, Args& a, QclInterpreter&) {
  // Stored as float, while the result echoes the typed double. Setting 0.1 answers 0.1, and the
  // getter then gives the stored float back, about 0.1000000015.
  grf::view().max_dist = static_cast<float>(a[0].d);
  r.d = a[0].d;
  return {};
}
QclStatus cmd_pickdist_get(QclValue& r, Args&, QclInterpreter&) {
  r.d = static_cast<double>(grf::view().max_dist);
  return {};
}
QclStatus cmd_mesh_con1_set(QclValue& r, Args& a, QclInterpreter&) {
  model::mesh_settings().gleich_seit_dreieck = a[0].f;
  r.f = a[0].f;
  return {};
}
QclStatus cmd_mesh_con1_get(QclValue& r, Args&, QclInterpreter&) {
  r.f = model::mesh_settings().gleich_seit_dreieck;
  return {};
}
QclStatus cmd_init_qsl_context(QclValue& r, Args&, QclInterpreter&) {
  r.i = init_context();
  return {};
}
QclStatus cmd_destroy_qsl_context(QclValue&, Args&, QclInterpreter&) {
  QslContext& context = qsl_state().context;
  // The order of the tests matters: a missing context has nothing to destroy, and one in use by
  // the debugger must outlive the console that is working on it. These two cases print a line and
  // still return status 0.
  if (!context.created) {
    qcl_out("qsl context isn't initialized\n");
  } else if (context.in_debug_mode) {
    qcl_out("qsl context still in use by debugger\n");
  } else {
    qsl_context_destroy(&context);
    qcl_out("qsl context destroyed\n");
  }
  return {};
}
QclStatus cmd_qsl_run(QclValue& r, Args& a, QclInterpreter&) {
  QslContext& context = qsl_state().context;
  // The first run creates the context by itself. A failed start gives the result -1 with status 0,
  // so the command answers with a number and does not throw.
  if (!context.created && init_context() < 0) {
    r.i = -1;
    return {};
  }
  // An answer of 0 or more is not taken as proof; without a created context the script is not
  // started.
  if (!context.created) {
    r.i = -1;
    return {};
  }
  // What the script run returns goes into the result alone. The status stays 0, so a nonzero
  // answer raises no exception in qcl_run_entry, unlike that of an executed qcl file.
  r.i = qsl_run_script(context, a[0].text, {});
  return {};
}
QclStatus qcl_exec_qcl_file(QclValue& r, Args& a, QclInterpreter&) {
  QclStatus s;
  // The assignment runs from right to left: the answer lands in the result first and then in the
  // status, so a nonzero one is also thrown with its message.
  s.status = r.i = exec_qcl_file(a[0].text, s.message);
  return s;
}
QclStatus nodechain_line(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  // The routine returns the status and fills the message, and qcl_run_entry joins the two if it
  // has to throw. The result value is left alone because the row declares the command void.
  s.status = nc_line_direct(a[0].l, a[1].i, a[2].d, s.message);
  return s;
}
QclStatus nodechain_circle(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = nc_circle_direct(a[0].p, a[1].p, a[2].i, a[3].d, s.message);
  return s;
}
QclStatus cmd_nodechain_line(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  // The short form is the long one with an alpha of 0.
  s.status = nc_line_direct(a[0].l, a[1].i, 0, s.message);
  return s;
}
QclStatus cmd_nodechain_circle(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = nc_circle_direct(a[0].p, a[1].p, a[2].i, 0, s.message);
  return s;
}
QclStatus nodechain_circle_xmym(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  // rm is argument 3 and a double, between the points and the node count; the short form below
  // passes 0 for alpha.
  s.status = nc_circle_m_direct(a[0].p, a[1].p, a[2].p, a[3].d, a[4].i, a[5].d, s.message);
  return s;
}
QclStatus cmd_nodechain_circle_xmym(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = nc_circle_m_direct(a[0].p, a[1].p, a[2].p, a[3].d, a[4].i, 0, s.message);
  return s;
}
QclStatus cmd_def_new_subreg(QclValue&, Args& a, QclInterpreter&) {
  // The name is remembered before the routine runs, so it stays even if the definition fails. The
  // copy is cut to 256 characters; the routine gets the text in full.
  name_buffer() = a[2].text.substr(0, kNameBufferSize);
  QclStatus s;
  // The fourth argument is -1 here and 0 in cmd_def_subreg; it is what sets the two calls apart
  // besides the source of the name.
  s.status = def_new_subreg_direct(a[0].p, a[2].text, a[1].i, -1, s.message);
  return s;
}
QclStatus cmd_def_subreg(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  // Uses the name the last def_new_subreg left, provided no command has since put a message in the
  // buffer.
  s.status = def_new_subreg_direct(a[0].p, name_buffer(), a[1].i, 0, s.message);
  return s;
}
QclStatus cmd_def_create_mesh_se(QclValue&, Args& a, QclInterpreter&) {
  // The remembered name is the message buffer: it holds the message afterwards.
  QclStatus s;
  // The buffer goes in as it stands and comes back with the routine's text, so a name set before
  // must be given again before def_subreg needs it.
  s.status = create_mesh_se_direct(a[0].p, name_buffer());
  // The routine may lengthen the string, so the limit of 256 is restored before the text is copied
  // to the status.
  if (name_buffer().size() > kNameBufferSize) name_buffer().resize(kNameBufferSize);
  s.message = name_buffer();
  // The redraw comes before the return and takes place on failure too, as the exception is thrown
  // later by qcl_run_entry.
  redraw_a();
  return s;
}
QclStatus cmd_delete_mesh_se(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  // The message has its own string here, so deleting elements keeps the remembered name.
  s.status = delete_mesh_se_direct(a[0].p, s.message);
  redraw_a();
  return s;
}
QclStatus cmd_rotate_copy_nodechains(QclValue& r, Args& a, QclInterpreter&) {
  // The routine gives no text; an answer of 2 ends as "rotate_copy_nodechains(), failed with
  // status 2".
  r.i = rotate_copy_nodechains_direct(a[0].p, a[1].p, a[2].p, a[3].p, a[4].i);
  redraw_b();
  return {r.i, {}};
}
QclStatus cmd_mirror_nodechains(QclValue& r, Args& a, QclInterpreter&) {
  QclStatus s;
  // The answer is needed twice: as the result of an int command and as the status that decides
  // whether the message is thrown.
  s.status = r.i = mirror_nodechains_direct(a[0].p, a[1].p, s.message);
  redraw_b();
  return s;
}
QclStatus def_bcond_e(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = def_bcond_e_direct(a[0].p, a[1].p, a[2].p, a[3].p, a[4].i, a[5].i, s.message);
  return s;
}
QclStatus cmd_def_bcond(QclValue&, Args& a, QclInterpreter&) {
  // The remembered name is the message buffer: it holds the message afterwards.
  QclStatus s;
  // As in cmd_def_create_mesh_se, the remembered name gives way to the message; def_bcond_e and
  // def_bcond_vp0 use a string of their own and keep it.
  s.status = def_bcond_direct(a[0].p, a[1].p, a[2].p, a[3].p, a[4].i, name_buffer());
  if (name_buffer().size() > kNameBufferSize) name_buffer().resize(kNameBufferSize);
  s.message = name_buffer();
  return s;
}
QclStatus qcl_def_bcond_vpo(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = def_bcond_vpo_direct(a[0].p, a[1].p, s.message);
  return s;
}
QclStatus cmd_input_material_fe_length(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = def_mat_fm_direct(a[0].p, a[1].i, 0, a[2].f, a[3].f, s.message);
  return s;
}
QclStatus input_material_fe_length(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = def_mat_fm_direct(a[0].p, a[1].i, a[2].i, a[3].f, a[4].f, s.message);
  return s;
}
QclStatus cmd_def_mat_fm_nlin(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  // The curve name is cut to 1023 characters, and substr makes this a copy. The length comes as a
  // double and is narrowed to float.
  s.status = def_mat_fm_nlin_direct(a[0].p, a[1].i, a[2].text.substr(0, kCurveNameSize),
                                    static_cast<float>(a[3].d), s.message);
  return s;
}
QclStatus cmd_def_new_wdg(QclValue&, Args& a, QclInterpreter&) {
  // The key starts at 0 and is a local: whatever the routine leaves in it is dropped, and the user
  // gets a winding's key by another command, such as gwbk.
  int key = 0;
  QclStatus s;
  s.status = def_new_wdg_direct(a[0].p, key, a[1].i, a[6].text, a[2].f, a[3].f, a[4].f, a[5].i,
                                s.message);
  return s;
}
QclStatus cmd_def_new_wdg_d(QclValue&, Args& a, QclInterpreter&) {
  int key = 0;
  QclStatus s;
  // The winding takes the remembered name in place of a typed one, so def_new_subreg normally
  // comes first.
  s.status = def_new_wdg_direct(a[0].p, key, a[1].i, name_buffer(), a[2].f, a[3].f, a[4].f,
                                a[5].i, s.message);
  return s;
}
QclStatus cmd_add_to_wdg(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = add_to_wdg_direct(a[0].p, a[1].i, a[2].i, a[3].i, s.message);
  return s;
}
QclStatus input_material_pm(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = def_mat_pm_direct(a[0].p, a[1].i, a[2].f, a[3].f, a[4].f, a[5].i, a[6].f, a[7].f,
                               s.message);
  return s;
}
// Common end of both cfs forms, which differ in where the three numbers come from. The fourth and
// fifth arguments of the routine are fixed at 1 and 0.
QclStatus calc_field_single(int maxit, int rmod, float du_u0) {
  QclStatus s;
  s.status = calc_field_single_direct(maxit, rmod, du_u0, 1, 0.0f, s.message);
  // The screen is cleared on failure only, and before the return, so the text thrown afterwards is
  // not wiped away with it.
  if (s.status != 0) qcl_out(kClearScreen);
  return s;
}
QclStatus cmd_calc_field_single(QclValue&, Args& a, QclInterpreter&) {
  return calc_field_single(a[0].i, a[1].i, a[2].f);
}
QclStatus cmd_calc_field_single2(QclValue&, Args&, QclInterpreter&) {
  // cfs without arguments equals cfs with 1, 0 and 0.01.
  return calc_field_single(1, 0, 0.01f);
}
QclStatus draw_xy(QclValue&, Args& a, QclInterpreter&) {
  point_direct(a[0].p, a[1].i, a[2].i);
  return {};
}
QclStatus draw_line(QclValue&, Args& a, QclInterpreter&) {
  line_direct(a[0].p, a[1].p, a[2].i);
  return {};
}
QclStatus cmd_draw_text(QclValue&, Args& a, QclInterpreter&) {
  text_direct(a[0].p, a[3].text, static_cast<float>(a[1].i), a[2].i);
  return {};
}
QclStatus qcl_save_metafile(QclValue& r, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = r.i = save_metafile_direct(a[0].text, s.message);
  return s;
}
// The pointer queries: the user picks in the graphics window (or a replayed input log does);
// the routines of qcl_pointer_queries print what they find.
QclStatus cmd_draw_elem(QclValue&, Args& a, QclInterpreter&) {
  qcl_drel(a[0].i, a[1].i);
  return {};
}
// The query is a template argument, so an instance such as pick_query<qcl_gndk> is a plain
// function with the signature the table needs, and no wrapper has to be written per query. The
// queries return nothing, so the status stays 0.
template <void (*query)()>
QclStatus pick_query(QclValue&, Args&, QclInterpreter&) { query(); return {}; }
template <void (*query)(std::string_view)>
QclStatus named_query(QclValue&, Args& a, QclInterpreter&) { query(a[0].text); return {}; }
template <void (*query)(std::string_view, double)>
QclStatus set_one(QclValue&, Args& a, QclInterpreter&) { query(a[0].text, a[1].f); return {}; }
template <void (*query)(std::string_view, double, double)>
QclStatus set_two(QclValue&, Args& a, QclInterpreter&) {
  query(a[0].text, a[1].f, a[2].f);
  return {};
}
QclStatus cmd_getcoords(QclValue& r, Args&, QclInterpreter&) { r.p = qcl_getcoords(); return {}; }
// A long of the command line holds 32 bits: beyond them the nearest long is its limit.
QclStatus myrnd(QclValue& r, Args& a, QclInterpreter&) {
  // Rounding comes first and the cut to 32 bits second: 2.6 becomes 3 and is then converted. The
  // conversion takes a double, hence the cast of the rounded value.
  r.i = qsl_trunc(static_cast<double>(qsl_nearest_integer(a[0].d)));
  return {};
}
// The count is answered as 0 when the distance is 0 or negative, and no error is raised. A NaN
// distance fails the comparison and gives 0 as well.
QclStatus nbofnd(QclValue& r, Args& a, QclInterpreter&) {
  // The node distance must be above 0 for the count.
  r.i = a[1].d > 0.0 ? qsl_node_count(a[0].d, a[1].d) : 0;
  return {};
}
QclStatus vlength(QclValue& r, Args& a, QclInterpreter&) {
  r.d = qsl_vector_length(a[0].p);
  return {};
}
QclStatus point_c(QclValue& r, Args& a, QclInterpreter&) {
  r.p = qsl_point_cartesian(a[0].d, a[1].d);
  return {};
}
QclStatus point_p(QclValue& r, Args& a, QclInterpreter&) {
  r.p = qsl_point_polar(a[0].d, a[1].d);
  return {};
}
QclStatus line_c(QclValue& r, Args& a, QclInterpreter&) {
  r.l = qsl_line_cartesian(a[0].d, a[1].d, a[2].d, a[3].d);
  return {};
}
QclStatus line_p(QclValue& r, Args& a, QclInterpreter&) {
  r.l = qsl_line_polar(a[0].d, a[1].d, a[2].d, a[3].d);
  return {};
}
QclStatus draw_cosys(QclValue&, Args& a, QclInterpreter&) {
  draw_cosys_direct(a[0].i, a[1].i, a[2].i);
  return {};
}
QclStatus set_state_of_problem(QclValue& r, Args& a, QclInterpreter&) {
  r.i = qsl_problem_state(a[0].i);
  return {};
}
QclStatus qcl_create_mesh(QclValue& r, Args&, QclInterpreter&) {
  QclStatus s;  // a buffer of its own: the typed text is too short for the message
  s.status = r.i = create_mesh_direct(s.message);
  return s;
}
QclStatus qcl_translate_copy_nodechains(QclValue& r, Args& a, QclInterpreter&) {
  r.i = translate_copy_nodechains_direct(a[0].p, a[1].p, a[2].p, a[3].p, a[4].i);
  return {r.i, {}};
}
QclStatus qcl_def_bcond_vpc(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = def_bcond_vpc_direct(a[0].p, a[1].p, a[2].f, a[3].f, s.message);
  return s;
}
QclStatus qcl_def_bcond_inf(QclValue&, Args&, QclInterpreter&) {
  // The routine answers with a bool and no text, so status 1 and the message are supplied here.
  if (def_bcond_inf_direct()) return {};
  return {1, "the infinite boundary layer could not be built"};
}
QclStatus input_material_fe(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = input_material_fe_direct(a[0].p, a[1].i, a[2].i, a[3].f, s.message);
  return s;
}
QclStatus input_material_pm_se(QclValue&, Args& a, QclInterpreter&) {
  QclStatus s;
  s.status = input_material_pm_se_direct(a[0].p, a[1].i, a[2].f, a[3].f, a[4].f, a[5].i, a[6].f,
                                         s.message);
  return s;
}
QclStatus qcl_grf_clear(QclValue&, Args&, QclInterpreter&) { grf_clear_direct(); return {}; }
QclStatus qcl_draw_spels(QclValue&, Args&, QclInterpreter&) { draw_spels_direct(); return {}; }
QclStatus qcl_draw_ndchns(QclValue&, Args& a, QclInterpreter&) {
  draw_ndchns_direct(a[0].i);
  return {};
}
QclStatus qcl_draw_mesh_edge(QclValue&, Args&, QclInterpreter&) {
  draw_mesh_edge_direct();
  return {};
}
QclStatus qcl_adapt_window(QclValue&, Args&, QclInterpreter&) { adapt_window_direct(); return {}; }
QclStatus adapt_window_new(QclValue&, Args&, QclInterpreter&) {
  adapt_window_new_direct();
  return {};
}
QclStatus qcl_meshing(QclValue&, Args& a, QclInterpreter&) { meshing_direct(a[0].i); return {}; }
QclStatus qcl_del_all_coils(QclValue& r, Args&, QclInterpreter&) {
  // A nonzero answer throws, since it also serves as the status; the user then sees the number in
  // the exception text.
  r.i = del_all_coils_direct();
  return {r.i, {}};
}

// An empty list marks a command without arguments; the detailed help tests for it with empty().
constexpr std::span<const QclArgSpec> kNone{};

// The table (D = debug_only, E = not_after_error).
constexpr QclCommand kTable[] = {
    {"t", "cmd_qcl_stop", kQclVoid, "Terminate current QCL instance", kNone, cmd_qcl_stop, nullptr, false, false},
    {"c", "cmd_dbg_continue", kQclVoid, "Continue qsl code execution", kNone, cmd_dbg_continue, nullptr, true, true},
    {"s", "cmd_dbg_step", kQclVoid, "Next qsl code step", kNone, cmd_dbg_step, nullptr, true, true},
    {"s", "cmd_dbg_multistep", kQclVoid, "*Next n qsl code step", kInt_n, cmd_dbg_multistep, nullptr, true, true},
    {"T", "cmd_dbg_traceback", kQclVoid, "Traceback", kNone, cmd_dbg_traceback, nullptr, true, false},
    {"b", "cmd_dbg_breakpoint", kQclVoid, "Sets a Breakpoint at line", kInt_line, cmd_dbg_breakpoint, nullptr, true, true},
    {"d", "cmd_dbg_display_var", kQclVoid, "Displays a variable", kStr_var, cmd_dbg_display_var, nullptr, true, false},
    {"l", "cmd_dbg_display_lines_nargs", kQclVoid, "*Show some code arround current line", kNone, cmd_dbg_display_lines_nargs, nullptr, true, false},
    {"l", "cmd_dbg_display_lines", kQclVoid, "Show some code arround current line", kBeforeAfter, cmd_dbg_display_lines, nullptr, true, false},
    {"?", "cmd_help", kQclVoid, "Help, shows a list of all commands", kNone, cmd_help, nullptr, false, false},
    {"?", "cmd_help_cmd_details", kQclVoid, "*Help, shows command informations", kStr_command, cmd_help_cmd_details, nullptr, false, false},
    {"clr", "cmd_clear", kQclVoid, "Clear console window", kNone, cmd_clear, "This command clears the whole console window.", false, false},
    {"debug", "cmd_debug", kQclVoid, "*Changes debug level", kInt_debuglevel, cmd_debug, nullptr, false, false},
    {"gu", "cmd_global_unit_get", kQclDouble, "*Get global unit of length", kNone, cmd_global_unit_get, nullptr, false, false},
    {"gu", "global_unit", kQclVoid, "Set global unit of length", kDouble_unit, qcl_global_unit, nullptr, false, false},
    {"blow_up_wind", "cmd_blow_up_wind", kQclInt, "", kP1P2, cmd_blow_up_wind, nullptr, false, false},
    {"pickdist", "cmd_pickdist_set", kQclDouble, "*Setter for parameter pickdist (Internally called max_dist)", kDouble_pickdist, cmd_pickdist_set, nullptr, false, false},
    {"pickdist", "cmd_pickdist_get", kQclDouble, "*Getter for parameter pickdist (Internally called max_dist)", kNone, cmd_pickdist_get, nullptr, false, false},
    {"mesh.con1", "cmd_mesh_con1_set", kQclFloat, "*Setter for parameter mesh.con1 (Internally called gleich_seit_dreieck)", kFloat_meshcon1, cmd_mesh_con1_set, nullptr, false, false},
    {"mesh.con1", "cmd_mesh_con1_get", kQclFloat, "*Getter for parameter mesh.con1 (Internally called gleich_seit_dreieck)", kNone, cmd_mesh_con1_get, nullptr, false, false},
    {"qsl_init", "cmd_init_qsl_context", kQclInt, "*Initialises the qsl context", kNone, cmd_init_qsl_context, nullptr, false, false},
    {"qsl_destroy", "cmd_destroy_qsl_context", kQclVoid, "*Destroys the qsl context", kNone, cmd_destroy_qsl_context, nullptr, false, true},
    {"qsl", "cmd_qsl_run", kQclInt, "Executes an qsl file", kStr_file, cmd_qsl_run, nullptr, false, false},
    {"qcl", "exec_qcl_file", kQclInt, "Executes an qcl file", kStr_file, qcl_exec_qcl_file, nullptr, false, false},
    {"nc_line", "nodechain_line", kQclVoid, "", kNcLineAlpha, nodechain_line, nullptr, false, false},
    {"nc_circle", "nodechain_circle", kQclVoid, "", kNcCircleAlpha, nodechain_circle, nullptr, false, false},
    {"nc_line", "cmd_nodechain_line", kQclVoid, "", kNcLine, cmd_nodechain_line, nullptr, false, false},
    {"nc_circle", "cmd_nodechain_circle", kQclVoid, "", kNcCircle, cmd_nodechain_circle, nullptr, false, false},
    {"nc_circle_xmym", "nodechain_circle_xmym", kQclVoid, "", kNcXmymAlpha, nodechain_circle_xmym, nullptr, false, false},
    {"nc_circle_xmym", "cmd_nodechain_circle_xmym", kQclVoid, "", kNcXmym, cmd_nodechain_circle_xmym, nullptr, false, false},
    {"def_new_subreg", "cmd_def_new_subreg", kQclVoid, "", kNewSubreg, cmd_def_new_subreg, nullptr, false, false},
    {"def_subreg", "cmd_def_subreg", kQclVoid, "", kSubreg, cmd_def_subreg, nullptr, false, false},
    {"def_create_mesh_se", "cmd_def_create_mesh_se", kQclVoid, "", kP1, cmd_def_create_mesh_se, nullptr, false, false},
    {"delete_mesh_se", "cmd_delete_mesh_se", kQclVoid, "", kP1, cmd_delete_mesh_se, nullptr, false, false},
    {"rotate_copy_nodechains", "cmd_rotate_copy_nodechains", kQclInt, "", kFourPointsNo, cmd_rotate_copy_nodechains, nullptr, false, false},
    {"mirror_nodechains", "cmd_mirror_nodechains", kQclInt, "", kP1P2, cmd_mirror_nodechains, nullptr, false, false},
    {"def_bcond_e", "def_bcond_e", kQclVoid, "", kBcondE, def_bcond_e, nullptr, false, false},
    {"def_bcond", "cmd_def_bcond", kQclVoid, "", kBcond, cmd_def_bcond, nullptr, false, false},
    {"def_bcond_vp0", "def_bcond_vpo", kQclVoid, "", kP1P2, qcl_def_bcond_vpo, nullptr, false, false},
    {"def_mat_fm", "cmd_input_material_fe_length", kQclVoid, "", kMatFm, cmd_input_material_fe_length, nullptr, false, false},
    {"def_mat_fm", "input_material_fe_length", kQclVoid, "", kMatFmKey, input_material_fe_length, nullptr, false, false},
    {"def_mat_fm_nlin", "cmd_def_mat_fm_nlin", kQclVoid, "", kMatFmNlin, cmd_def_mat_fm_nlin, nullptr, false, false},
    {"def_new_wdg", "cmd_def_new_wdg", kQclVoid, "", kNewWdgName, cmd_def_new_wdg, nullptr, false, false},
    {"def_new_wdg", "cmd_def_new_wdg_d", kQclVoid, "", kNewWdg, cmd_def_new_wdg_d, nullptr, false, false},
    {"add_to_wdg", "cmd_add_to_wdg", kQclVoid, "", kAddToWdg, cmd_add_to_wdg, nullptr, false, false},
    {"def_mat_pm", "input_material_pm", kQclVoid, "", kMatPm, input_material_pm, nullptr, false, false},
    {"cfs", "cmd_calc_field_single", kQclVoid, "Calculate field single", kCfs, cmd_calc_field_single, nullptr, false, false},
    {"cfs", "cmd_calc_field_single2", kQclVoid, "", kNone, cmd_calc_field_single2, nullptr, false, false},
    {"drel", "cmd_draw_elem", kQclVoid, "Draw an element with given color and style", kColorStyle, cmd_draw_elem, nullptr, false, false},
    {"point", "draw_xy", kQclVoid, "", kPoint, draw_xy, nullptr, false, false},
    {"line", "draw_line", kQclVoid, "", kLine, draw_line, nullptr, false, false},
    {"text", "cmd_draw_text", kQclVoid, "", kText, cmd_draw_text, nullptr, false, false},
    {"smf", "save_metafile", kQclInt, "Save meta file", kStr_filename, qcl_save_metafile, nullptr, false, false},
    {"gndk", "cmd_gndkxy", kQclVoid, "Get the ND key", kNone, pick_query<qcl_gndk>, nullptr, false, false},
    {"gelk", "cmd_gekxy", kQclVoid, "Get the EL key", kNone, pick_query<qcl_gelk>, nullptr, false, false},
    {"gsek", "cmd_gsekxy", kQclVoid, "Get the SE key", kNone, pick_query<qcl_gsek>, nullptr, false, false},
    {"gsrk", "cmd_gsrkxy", kQclVoid, "Get the SR key", kNone, pick_query<qcl_gsrk>, nullptr, false, false},
    {"gwbk", "cmd_gwbkxy", kQclVoid, "Get the WB key", kNone, pick_query<qcl_gwbk>, nullptr, false, false},
    {"gelkse", "cmd_gelksfsexy", kQclVoid, "Get EL keys of a SE", kNone, pick_query<qcl_gelkse>, nullptr, false, false},
    {"gseksr", "cmd_gseksfsrxy", kQclVoid, "Get SE keys of a SR", kNone, pick_query<qcl_gseksr>, nullptr, false, false},
    {"gsrkwb", "cmd_gsrksfwbxy", kQclVoid, "Get SR keys of a WB", kNone, pick_query<qcl_gsrkwb>, nullptr, false, false},
    {"gndd", "cmd_gndd", kQclVoid, "Get node data", kStr_s, named_query<qcl_gndd>, nullptr, false, false},
    {"geld", "cmd_geld", kQclVoid, "Get element data", kStr_s, named_query<qcl_geld>, nullptr, false, false},
    {"gsed", "cmd_gsed", kQclVoid, "Get super element data", kStr_s, named_query<qcl_gsed>, nullptr, false, false},
    {"ssed", "cmd_ssed_1", kQclVoid, "Set super element data (scalar)", kStrVal, set_one<qcl_ssed>, nullptr, false, false},
    {"ssed2", "cmd_ssed_2", kQclVoid, "Set super element data (vector)", kStrVal2, set_two<qcl_ssed2>, nullptr, false, false},
    {"gsrd", "cmd_gsrd", kQclVoid, "Get subregion data", kStr_s, named_query<qcl_gsrd>, nullptr, false, false},
    {"ssrd", "cmd_ssrd_1", kQclVoid, "Set subregion data (scalar)", kStrVal, set_one<qcl_ssrd>, nullptr, false, false},
    {"gwbd", "cmd_gwbd", kQclVoid, "Get winding data", kStr_s, named_query<qcl_gwbd>, nullptr, false, false},
    {"gdvd", "cmd_gdvd", kQclVoid, "Get device related data", kStr_s, named_query<qcl_gdvd>, nullptr, false, false},
    {"sdvd", "cmd_sdvd_1", kQclVoid, "Set device data (scalar)", kStrVal, set_one<qcl_sdvd>, nullptr, false, false},
    {"sdvd2", "cmd_sdvd_2", kQclVoid, "Set device data (vector)", kStrVal2, set_two<qcl_sdvd2>, nullptr, false, false},
    {"gmdd", "cmd_gmdd", kQclVoid, "Get model data", kStr_s, named_query<qcl_gmdd>, nullptr, false, false},
    {"gsmd", "cmd_gsmd", kQclVoid, "Get simulation data", kStr_s, named_query<qcl_gsmd>, nullptr, false, false},
    {"pos", "cmd_loc", kQclVoid, "Output pointer location in cartesian and polar coordinates", kNone, pick_query<qcl_pos>, nullptr, false, false},
    {"dist", "cmd_dist", kQclVoid, "Measure euclidian distance", kNone, pick_query<qcl_dist>, nullptr, false, false},
    {"getcoords", "cmd_getcoords", kQclPoint, "", kNone, cmd_getcoords, nullptr, false, false},
    {"myrnd", "myrnd", kQclLong, "", kDouble_y, myrnd, nullptr, false, false},
    {"nbofnd", "nbofnd", kQclLong, "", kXDx, nbofnd, nullptr, false, false},
    {"vlength", "vlength", kQclDouble, "", kPoint_p, vlength, nullptr, false, false},
    {"pc", "point_c", kQclPoint, "*Create tpoint using cartesian coordinates", kXY, point_c, nullptr, false, false},
    {"pp", "point_p", kQclPoint, "*Create tpoint using polar coordinates", kRPhi, point_p, nullptr, false, false},
    {"lc", "line_c", kQclLine, "*Create tline using cartesian coordinates", kX0Y0X1Y1, line_c, nullptr, false, false},
    {"lp", "line_p", kQclLine, "*Create tline using polar coordinates", kPolarLine, line_p, nullptr, false, false},
    {"draw_cosys", "draw_cosys", kQclVoid, "", kCosys, draw_cosys, nullptr, false, false},
    {"sop", "set_state_of_problem", kQclInt, "Sets the state of problem", kInt_type, set_state_of_problem, nullptr, false, false},
    {"create_mesh", "create_mesh", kQclInt, "", kStr_file, qcl_create_mesh, nullptr, false, false},
    {"translate_copy_nodechains", "translate_copy_nodechains", kQclInt, "", kFourPointsNo, qcl_translate_copy_nodechains, nullptr, false, false},
    {"def_bcond_vpc", "def_bcond_vpc", kQclVoid, "", kVpc, qcl_def_bcond_vpc, nullptr, false, false},
    {"def_bcond_inf", "def_bcond_inf", kQclVoid, "", kNone, qcl_def_bcond_inf, nullptr, false, false},
    {"input_material_fe", "input_material_fe", kQclVoid, "", kMatFe, input_material_fe, nullptr, false, false},
    {"input_material_pm_se", "input_material_pm_se", kQclVoid, "", kMatPmSe, input_material_pm_se, nullptr, false, false},
    {"grf_clear", "grf_clear", kQclVoid, "", kNone, qcl_grf_clear, nullptr, false, false},
    {"draw_spels", "draw_spels", kQclVoid, "", kNone, qcl_draw_spels, nullptr, false, false},
    {"draw_ndchns", "draw_ndchns", kQclVoid, "", kInt_marker, qcl_draw_ndchns, nullptr, false, false},
    {"draw_mesh_edge", "draw_mesh_edge", kQclVoid, "", kNone, qcl_draw_mesh_edge, nullptr, false, false},
    {"adapt_window", "adapt_window", kQclVoid, "", kNone, qcl_adapt_window, nullptr, false, false},
    {"adapt_window_new", "adapt_window_new", kQclVoid, "", kNone, adapt_window_new, nullptr, false, false},
    {"meshing", "meshing", kQclVoid, "", kInt_flag, qcl_meshing, nullptr, false, false},
    {"del_all_coils", "del_all_coils", kQclInt, "", kNone, qcl_del_all_coils, nullptr, false, false},
};
// Adding or removing a row stops the build until this number is changed with it.
static_assert(std::size(kTable) == 100);

// snprintf writes at most 1023 characters and the closing zero, so a longer line is cut and cannot
// overrun the buffer. The arguments must match the conversions in fmt, which are string
// conversions in the calls below.
std::string format(const char* fmt, auto... args) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

}  // namespace

// The whole table, without regard to what is available at the moment; qcl_available has to be
// asked per command. The table is constant and lives as long as the program, so the span stays
// valid.
std::span<const QclCommand> qcl_commands() { return kTable; }

// Runs one command and turns its status into an exception. The result is written before the status
// is looked at, so it may be set even when this throws. The routine's text is trimmed and put
// behind the short name: def_subreg with the message "no point" and trailing blanks throws
// "def_subreg(), no point".
void qcl_run_entry(const QclCommand& command, QclValue& result, std::vector<QclValue>& args,
                   QclInterpreter& rec) {
  const QclStatus s = command.run(result, args, rec);
  if (s.status == 0) return;
  std::string message = std::string(command.name) + "(), ";
  // The routines' messages are blank-padded or end in a newline.
  const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\0'; };
  // A view into the status, which lives to the end of the function; trimming moves the view's ends
  // and leaves the message as it is. A text of blanks alone ends up empty.
  std::string_view reason = s.message;
  while (!reason.empty() && blank(reason.back())) reason.remove_suffix(1);
  while (!reason.empty() && blank(reason.front())) reason.remove_prefix(1);
  // Without a text the number is what the user has to go by: status 3 reads "failed with status
  // 3".
  message += reason.empty() ? "failed with status " + std::to_string(s.status)
                            : std::string(reason);
  QUELM_THROW(qsl::CommandFailedException, message);
}

// Two flags, two conditions: a debug_only command needs a running debug session, and a
// not_after_error command is withdrawn when that session follows an error. After an error the
// traceback T and the display d remain, while c, s and b are gone.
bool qcl_available(const QclCommand& command) {
  const QslContext& context = qsl_state().context;
  if (command.debug_only && !context.in_debug_mode) return false;
  // Outside debug mode the flag has no effect, which is why qsl_destroy, not a debug_only command,
  // stays available there.
  return !(command.not_after_error && context.in_debug_mode && context.debug_after_error);
}

// Visits the available commands in table order until the function returns false. Availability is
// asked anew on each visit, so a command is listed only in a state in which it can be used.
void qcl_for_each_command(const std::function<bool(const QclCommand&)>& function) {
  for (const QclCommand& command : kTable)
    if (qcl_available(command) && !function(command)) return;
}

// Overloaded names match at their first available row, and a name whose rows are all unavailable
// counts as unknown: c is not a command outside the debugger.
bool qcl_is_command_name(std::string_view name) {
  for (const QclCommand& command : kTable)
    if (qcl_available(command) && name == command.name) return true;
  return false;
}

std::string qcl_help_text() {
  std::string text = "Help. Type \"? [command]\" to view more details about a command.\n\nCommands:\n\n";
  qcl_for_each_command([&](const QclCommand& command) {
    const std::string_view help = command.help;
    // Rows with an empty help text, such as nc_line, are left out of the list at any debug level.
    if (help.size() < 2) return true;
    // A leading star marks a help text for higher debug levels; at 0 or below the row is passed
    // over.
    if (help.front() == '*' && debug_level() <= 0) return true;
    // The star itself is not printed: the pointer moves one character on, so "*Initialises the qsl
    // context" starts at the I. Names are padded to 15 characters to line the texts up.
    text += format("  %-15s %s\n", command.name, command.help + (help.front() == '*' ? 1 : 0));
    return true;
  });
  return text + "\n";
}

// Walks through the available commands and describes the rows with the given name, so overloads
// such as the two of gu appear one after the other. The debug level picks between a plain
// description and a declaration in C style.
std::string qcl_help_details_text(std::string_view name) {
  std::string text = "Help. Details of command \"" + std::string(name) + "\":\n\n";
  bool found = false;
  qcl_for_each_command([&](const QclCommand& command) {
    if (name != command.name) return true;
    found = true;
    if (debug_level() <= 0) {
      text += std::string(command.help) + "\n";
      if (!command.params.empty()) {
        text += "\nArguments:\n\n";
        for (const QclArgSpec& p : command.params)
          if (p.help) text += format("  %-10s %s\n", p.name, p.help);
      }
      text += "\n\n";
    } else {
      // Prints the row as a declaration with the long name, which tells overloads apart where the
      // short name cannot.
      text += format("/* %s */\n%s %s(", command.help, qcl_type_name(command.result),
                     command.long_name);
      if (!command.params.empty()) {
        text += "\n";
        for (std::size_t i = 0; i < command.params.size(); ++i) {
          const QclArgSpec& p = command.params[i];
          // Both a null pointer and an empty text count as no help; snprintf must not be handed a
          // null for a string, so the flag picks an empty one then.
          const bool has_help = p.help && *p.help;
          text += format("  %s %s %s%s%s%s\n", p.qualifier, qcl_type_name(p.type), p.name,
                         i + 1 < command.params.size() ? "," : "", has_help ? " // " : "",
                         has_help ? p.help : "");
        }
      }
      text += ");\n\n";
    }
    return true;
  });
  // This also answers for a command that exists but is not available now, such as T outside the
  // debugger.
  if (!found) text += "Command not found\n";
  return text;
}

}  // namespace quelm::qsl
