/*
 * Keeps a scroll position and moves the child controls against it, so a child's Left and Top are
 * its place in the view, not in the content. Every change of position goes through ScrollTo, which
 * clamps it to the bars' ranges, shifts the children by the difference and then updates the
 * window's bars. Those ranges are computed afresh by Layout from the children and the box's size.
 * Changes of bounds or children repeat the current position through Rescroll, which pulls it back
 * if the range has shrunk.
 */
#include "vcl/window/ScrollBox.h"

#include <algorithm>

namespace vcl {

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

TScrollBox::TExtent TScrollBox::ContentExtent() const {
  TExtent extent;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* child = Controls(i);
    if (!child->Visible()) continue;
    // Children have already been shifted by the scroll position, so adding it back gives the
    // extent at position 0: a child at Left -30, 100 wide, scrolled by 30 still ends at 100.
    extent.Width = std::max(extent.Width, child->Left() + child->Width() + horzPosition_);
    extent.Height = std::max(extent.Height, child->Top() + child->Height() + vertPosition_);
  }
  return extent;
}

// A bar takes room from the other direction, which may then need its own bar.
TScrollBox::TLayout TScrollBox::Layout() const {
  const TScrollMetrics metrics = ScrollMetrics();
  const int outerWidth = std::max(0, Width() - 2 * metrics.SunkenEdge);
  const int outerHeight = std::max(0, Height() - 2 * metrics.SunkenEdge);
  TLayout layout;
  layout.Content = ContentExtent();
  const int contentWidth = layout.Content.Width, contentHeight = layout.Content.Height;
  layout.Vert = contentHeight > outerHeight;
  layout.Horz = contentWidth > outerWidth - (layout.Vert ? metrics.BarWidth : 0);
  // A 185 by 41 box with a 2 pixel edge and 16 pixel bars has 181 by 37 inside. Content of 190 by
  // 30 needs the horizontal bar, which leaves 21 of height, so the vertical bar is needed too and
  // the client is 165 by 21.
  if (layout.Horz && !layout.Vert) layout.Vert = contentHeight > outerHeight - metrics.BarWidth;
  layout.ClientWidth = std::max(0, outerWidth - (layout.Vert ? metrics.BarWidth : 0));
  layout.ClientHeight = std::max(0, outerHeight - (layout.Horz ? metrics.BarWidth : 0));
  return layout;
}

int TScrollBox::ClientWidth() const { return Layout().ClientWidth; }
int TScrollBox::ClientHeight() const { return Layout().ClientHeight; }

TScrollBarState TScrollBox::Bar(int content, int client, int position) const {
  TScrollBarState bar;
  // Max is the last pixel, inclusive. Content 190 in a client of 165 gives Max 189 and MaxPosition
  // 25; empty content gives Max 0, which needs no bar.
  bar.Max = std::max(content, 1) - 1;
  bar.Page = std::max(client, 1);
  bar.Position = position;
  return bar;
}

TScrollBarState TScrollBox::HorzScrollBar() const {
  const TLayout layout = Layout();
  if (!layout.Horz) return {};
  return Bar(layout.Content.Width, layout.ClientWidth, horzPosition_);
}

TScrollBarState TScrollBox::VertScrollBar() const {
  const TLayout layout = Layout();
  if (!layout.Vert) return {};
  return Bar(layout.Content.Height, layout.ClientHeight, vertPosition_);
}

void TScrollBox::ScrollTo(int horzPosition, int vertPosition) {
  // A bar that is not needed has MaxPosition 0, so its direction goes back to the start.
  horzPosition = std::clamp(horzPosition, 0, HorzScrollBar().MaxPosition());
  vertPosition = std::clamp(vertPosition, 0, VertScrollBar().MaxPosition());
  const int dx = horzPosition - horzPosition_, dy = vertPosition - vertPosition_;
  if (dx != 0 || dy != 0) {
    horzPosition_ = horzPosition;
    vertPosition_ = vertPosition;
    // Halfway through the loop some children are shifted and others are not, so ContentExtent
    // would be wrong; the flag makes ControlsChanged wait.
    moving_ = true;
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      child->SetBounds(child->Left() - dx, child->Top() - dy, child->Width(), child->Height());
    }
    moving_ = false;
    Invalidate();
  }
  // Done even when nothing moved, since Rescroll relies on it to show a changed range or page.
  UpdateScrollBars();
}

void TScrollBox::Scroll(const TScrollRequest& request) {
  if (request.Code == scTrack && !tracking_) return;
  const TLayout layout = Layout();
  // Arrows move an eighth of the view (at least a pixel), the shaft a whole view.
  if (request.Vertical) {
    const TScrollBarState bar = VertScrollBar();
    const int line = std::max(1, layout.ClientHeight / 8);
    ScrollTo(horzPosition_, ScrolledPosition(bar, request, line, layout.ClientHeight));
  } else {
    const TScrollBarState bar = HorzScrollBar();
    const int line = std::max(1, layout.ClientWidth / 8);
    ScrollTo(ScrolledPosition(bar, request, line, layout.ClientWidth), vertPosition_);
  }
}

void TScrollBox::Rescroll() { ScrollTo(horzPosition_, vertPosition_); }

void TScrollBox::UpdateScrollBars() {
  // Before the window exists there is nothing to update; CreateHandle applies the state later.
  if (!HandleAllocated()) return;
  ApplyScrollBar(Handle(), false, HorzScrollBar());
  ApplyScrollBar(Handle(), true, VertScrollBar());
}

void TScrollBox::CreateHandle() {
  TWinControl::CreateHandle();
  UpdateScrollBars();
}

void TScrollBox::BoundsChanged(const TRect& oldBounds) {
  TWinControl::BoundsChanged(oldBounds);
  Rescroll();
}

void TScrollBox::ControlsChanged() {
  if (!moving_) Rescroll();
}

}  // namespace vcl
