// Attribute overrides of the directory levels (root, picture, segment) and the colour mapping
// through their colour tables.
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"

namespace quelm::grf {

namespace {

// Applying and restoring both walk this list, so the viewport is set before the window in either
// direction. Colour tables are not in it: map_color consults them at each call.
constexpr std::array<Override, 5> kOrder = {Override::Viewport, Override::Window, Override::LineWidth,
                                            Override::TextAttr, Override::PolygAttr};

bool overrides(const DirRecord& r, Override what) {
  switch (what) {
    case Override::Window:
      return r.window_override;
    case Override::Viewport:
      return r.viewport_override;
    case Override::LineWidth:
      return r.lwidth_override;
    case Override::TextAttr:
      return r.textattr_override;
    case Override::PolygAttr:
      return r.polygattr_override;
  }
  return false;
}

// Sets the attribute to the record's value; a segment's viewport goes to the screen only.
void set_attribute(const DirRecord& r, Override what, bool segment_level) {
  switch (what) {
    case Override::Viewport:
      if (segment_level)
        gd_set_viewport(r.viewport[0], r.viewport[1], r.viewport[2], r.viewport[3]);
      else
        g_viewport(r.viewport[0], r.viewport[1], r.viewport[2], r.viewport[3]);
      break;
    case Override::Window:
      g_window(r.window[0], r.window[1], r.window[2], r.window[3]);
      break;
    case Override::LineWidth:
      g_lwidth(r.line_width);
      break;
    case Override::TextAttr:
      g_textattr(r.text_width, r.text_height, r.hjust, r.vjust);
      break;
    case Override::PolygAttr:
      g_polygattr(r.polygattr[0], r.polygattr[1], map_color(r.polygattr[2]), r.polygattr[3]);
      break;
  }
}

// Runs `body` with the segment-open flag cleared, so that nothing is recorded.
template <class F>
void unrecorded(F body) {
  GrfState& g = grf_state();
  // The old value is saved rather than assumed, so a call made with no segment open does not leave
  // the flag set afterwards.
  const bool open = g.segment_open;
  g.segment_open = false;
  body();
  g.segment_open = open;
}

}  // namespace

DirRecord& level_record(Level level) {
  GrfState& g = grf_state();
  switch (level) {
    case Level::Root:
      return g.root;
    case Level::Picture:
      return g.picture;
    case Level::Segment:
      break;
  }
  // The segment case leaves the switch to arrive here, so each path returns a record. It is a
  // reference to the live state, not a copy.
  return g.segment;
}

bool any_level_overrides(Override what) {
  const GrfState& g = grf_state();
  return overrides(g.segment, what) || overrides(g.picture, what) || overrides(g.root, what);
}

int map_color(int index) {
  const GrfState& g = grf_state();
  // The innermost level with colours of its own wins: segment, then picture, then root. If its
  // count is unusable, the index is returned as it is; the outer tables are not tried.
  const DirRecord* table = g.segment.own_colours   ? &g.segment
                           : g.picture.own_colours ? &g.picture
                           : g.root.own_colours    ? &g.root
                                                   : nullptr;
  // A table whose count lies outside 1..17 maps nothing.
  if (table == nullptr || table->colour_count < 1 || table->colour_count > kColourSlots) return index;
  const int count = table->colour_count;
  // Wraps the index into 0..count-1. With count 5, index 7 gives 2 and index -1 gives 4; without
  // adding count, a negative remainder would become a huge array index.
  return table->colours[static_cast<std::size_t>(((index % count) + count) % count)];
}

void apply_attributes(Level level) {
  const DirRecord& r = level_record(level);
  unrecorded([&] {
    // Attributes the record does not override are left alone and keep the value in force.
    for (Override what : kOrder)
      if (overrides(r, what)) set_attribute(r, what, level == Level::Segment);
  });
}

// Undoes apply_attributes for the attributes this level overrides, by setting the value of the
// nearest outer level that overrides them too. If segment and root override the line width but the
// picture does not, leaving the segment sets the root's width. When no outer level overrides it,
// the value stays as it is. The level's record must still hold its override flags at this point,
// since they decide what is restored.
void restore_attributes(Level level) {
  if (level == Level::Root) return;
  const GrfState& g = grf_state();
  const DirRecord& r = level_record(level);
  unrecorded([&] {
    for (Override what : kOrder) {
      if (!overrides(r, what)) continue;
      if (level == Level::Segment && overrides(g.picture, what))
        set_attribute(g.picture, what, false);
      else if (overrides(g.root, what))
        set_attribute(g.root, what, false);
    }
  });
}

}  // namespace quelm::grf
