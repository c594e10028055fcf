// The field-calculation menu of the thermal problem (mask MFFIELTH): the steady temperature
// field, a time-step run with its start, step and end time, the isotherms, and QUIT / RETURN
// (the model as on entry) or SAVE / RETURN (the model file written).
#pragma once

namespace quelm::ui {

// `therm_run_menu`: the steady solution with 300 iterations and the residual limit 1e-6 on the
// mask on screen; NUMEL, NUMELM, MAXSIT and CURSIT, RESMAX and RESCUR in percent and the
// processor time CALTIM show the run. An r/z model is refused on the message line, a failed
// solution names its reason there; the temperatures are left as they were in both cases.
void therm_run_menu();

// The time-step run of the menu: the start (TSMODE: zero, the regions' temperatures or the
// temperature file), the step TSTEP and the end time TEND are asked, then the transient runs
// with the limits of the steady solution; the fields of `therm_run_menu` and the time reached
// (TSCHNG) show the run.
void therm_tstep_menu();

// The field stage of a thermal problem: the menu on MFFIELTH until QUIT or SAVE. Returns at
// once in a run that nobody can answer.
void fem_field_therm();

}  // namespace quelm::ui
