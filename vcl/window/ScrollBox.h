// TScrollBox: a framed container whose children may reach beyond its client
// area. Scroll bars appear while they do, and scrolling moves the children
// (the position lives in the object; ScrollBox_win.cpp only creates the
// window and forwards its scroll messages). The children are owned by their
// form like any control; the box only lists and moves them.
#pragma once

#include "vcl/window/ScrollBars.h"

namespace vcl {

class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* owner);

  // Inside the sunken frame and beside the bars that the children need.
  int ClientWidth() const override;
  int ClientHeight() const override;
  // Pixel positions 0..extent-1 of the children's area, a client's worth
  // in view; a bar that is not needed reads as not visible.
  TScrollBarState HorzScrollBar() const;
  TScrollBarState VertScrollBar() const;
  // How far the children are scrolled, kept within the bars' ranges.
  int HorzPosition() const { return horzPosition_; }
  int VertPosition() const { return vertPosition_; }
  void ScrollTo(int horzPosition, int vertPosition);
  // Off (the default): dragging the thumb scrolls only when it is released.
  bool Tracking() const { return tracking_; }
  void SetTracking(bool tracking) { tracking_ = tracking; }

  // The user scrolled a bar of the window.
  void Scroll(const TScrollRequest& request);

 protected:
  void CreateParams(TCreateParams& params) override;  // backend
  bool HandleMessage(TMessage& message) override;     // backend
  void CreateHandle() override;
  void BoundsChanged(const TRect& oldBounds) override;
  void ControlsChanged() override;

 private:
  // The children's extent at scroll position 0.
  struct TExtent {
    int Width = 0, Height = 0;
  };
  struct TLayout {
    TExtent Content;
    int ClientWidth = 0, ClientHeight = 0;
    bool Horz = false, Vert = false;
  };
  TExtent ContentExtent() const;
  TLayout Layout() const;
  TScrollBarState Bar(int content, int client, int position) const;
  void Rescroll();  // after a change of size: positions back into range, bars updated
  void UpdateScrollBars();

  int horzPosition_ = 0;
  int vertPosition_ = 0;
  bool tracking_ = false;
  bool moving_ = false;  // the box itself is moving its children
};

}  // namespace vcl
