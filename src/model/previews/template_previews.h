// The preview of a geometry template in the graphics window: a dimensioned sketch of the
// template's parameters or one of the stored pictures, picked by the template's name.
//
// The template dialog switches graphics on and clears the window before it asks for a
// preview. A preview reads no parameter value and changes no model data; the window it sets
// stays the current window.
#pragma once

#include <span>
#include <string_view>

namespace quelm::model::previews {

// One row of the preview table: a template name and either its sketch or its picture.
struct PreviewRow {
  std::string_view name;
  void (*sketch)();         // null for a picture row
  std::string_view picture; // empty for a sketch row
};

// The 54 rows in the order the names are compared.
std::span<const PreviewRow> preview_table();

// Draws the preview of the template (its name blank-padded or not; case counts). A name
// without a row draws nothing.
void draw_template_preview(std::string_view name);

// Shows the stored picture of the name's first `length` characters at pixel (100, 25) of the
// graphics window (the placeholder picture for a name it does not hold).
void show_preview_picture(std::string_view name, int length);
void show_img_magbg();
void show_img_magreluctance();

// The sketches of the rotor templates and the help page of the machine dimensioning.
void draw_rotor_1();
void draw_rotor_2();
void draw_rotor_3();
void draw_rotor_5();
void draw_rotor_ks2();
void draw_rotor_ks3();
void draw_rotor_asyn();
void draw_stator_7();  // "ROTOR_7" and "STATOR_7"
void draw_pm_motor_d();

// The sketches of the stator and hole templates.
void draw_stator_1();
void draw_stator_2();
void draw_hole_teeth();
void draw_stator3_linear();  // also sets the linear template's words, see its file
void draw_stator_5();
void draw_stator_kw();

// The sketches of the KS, BG, 3, 4, 41 and induction-machine stator slots.
void draw_stator_ks1();
void draw_stator_ks2();
void draw_stator_ks3();
void draw_stator_bg();
void draw_stator_3();  // "STATOR_3" and "STA/ROT_3"
void draw_stator_4();  // "STATOR_4" and "STA/ROT_4"
void draw_stator_s41();
void draw_stator_asyn();

// The sketches of the rotor slots, the salient-pole rotor and the holes.
void draw_rotor_4();
void draw_rotor_8();
void draw_rot_hsm();
void draw_hole_general();
void draw_hole_multi();

// The sketches of the linear, surface, embedded, V and shell magnets.
void draw_m_sector_lin();
void draw_magnet_n();
void draw_magnet_iron_2();
void draw_magnet_iron_4();
void draw_magnet_iron_v();
void draw_magnet_shell();

// The sketches of the magnet templates.
void draw_magnet_in_iron();
void draw_magnet_sector();
void draw_magnet_iron_3();
void draw_magnet_iron_5();  // also sets the pole words, see its file
void draw_magnet_vac();

}  // namespace quelm::model::previews
