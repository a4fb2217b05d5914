/*
 * Implements a scrollable grid with fixed header rows and columns, a cell editor laid over the
 * current cell, and a string grid that keeps its texts in a sparse map. Key and mouse input ends
 * in MoveTo, which asks SelectCell, closes the editor, updates the current cell and scrolls it
 * into view. Geometry is computed on demand from the counts, the widths and the top left scrolling
 * cell. Setters finish in Changed, which brings the scroll position, scroll bars and editor back
 * into line before repainting. The code relies on the fixed counts staying below the total counts.
 */
#include "vcl/window/Grids.h"

#include <algorithm>

#include "vcl/rtl/Utf8.h"
#include "vcl/window/Forms.h"

namespace vcl {

namespace {

constexpr const char* kFixedColsTooMany = "固定列の数は列数より小さくなければなりません";
constexpr const char* kFixedRowsTooMany = "固定行の数は行数より小さくなければなりません";
// How far from a column border (in pixels, either side) a press resizes it.
constexpr int kSizingZone = 2;
constexpr TColor kFixedLineColor = clBlack;
constexpr TColor kCellLineColor = clSilver;

// True when at least one of the flags is set, not necessarily all of them; the line width methods
// rely on this.
bool Has(TGridOptions options, TGridOptions flags) { return (options & flags) != 0; }

}  // namespace

// --- TInplaceEdit -----------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGrid& grid) : TEdit(nullptr), grid_(grid) {
  // The edit has no owner because the grid's editor_ pointer holds it. It starts hidden and is no
  // tab stop, so it takes part in the form only while a cell is being edited.
  SetAutoSize(false);
  SetTabStop(false);
  SetVisible(false);
}

// Tab follows the same goTabs rule as in the grid, so opening the editor does not change what Tab
// does.
bool TInplaceEdit::WantsKey(WORD key) const {
  if (key == vkTab) return Has(grid_.Options(), goTabs);
  return true;  // Enter, Escape and the arrows all belong to the cell being edited
}

// Left, Right, Home and End stay with the edit box and move its caret.
void TInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
  TEdit::KeyDown(key, shift);
  switch (key) {
    case vkReturn:
      grid_.CommitEditor();
      key = 0;
      break;
    case vkEscape:
      grid_.CancelEditor();
      key = 0;
      break;
    case vkUp:
    case vkDown:
    case vkPrior:
    case vkNext:
    case vkTab:
      // Committing before the grid sees the key stores the text even when the move is refused or
      // there is no further row to go to.
      grid_.CommitEditor();
      grid_.KeyDown(key, shift);
      key = 0;
      break;
    default:
      break;
  }
}

void TInplaceEdit::KeyPress(char32_t& key) {
  // The keys taken in KeyDown would otherwise reach the edit box as characters.
  if (key == U'\r' || key == U'\x1b' || key == U'\t') {
    key = 0;
    return;
  }
  TEdit::KeyPress(key);
}

// Refocus is false here: pulling the focus back to the grid would undo the move the user just
// made. When HideEditor itself caused the exit, editing_ is already false and the call returns at
// once.
void TInplaceEdit::DoExit() {
  TEdit::DoExit();
  // The focus went elsewhere: the edit is done.
  grid_.HideEditor(true, false);
}

// --- TCustomGrid: counts and sizes ------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
  // The vector holds one width per column, so its length is the column count; a new grid has five
  // columns.
  colWidths_.assign(5, defaultColWidth_);
  SetColor(clWindow);
  SetParentColor(false);  // SetColor leaves it when the colour is already clWindow
  SetTabStop(true);
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

// A count below 1 becomes 1. An editor in a column about to vanish is committed first, while
// current_ still names its cell. The fixed columns are then cut so that one ordinary column
// remains: going from 5 columns with 2 fixed to 2 columns leaves 1 fixed. This must precede
// ClampCurrent, whose ranges would otherwise be reversed.
void TCustomGrid::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == ColCount()) return;
  if (editing_ && current_.X >= count) HideEditor(true, true);
  colWidths_.resize(static_cast<std::size_t>(count), defaultColWidth_);
  fixedCols_ = std::min(fixedCols_, count - 1);
  ClampCurrent();
  Changed();
}

// Keeps the same order as SetColCount. Rows share one height, so a plain number is enough and
// there is no list to resize.
void TCustomGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == rowCount_) return;
  if (editing_ && current_.Y >= count) HideEditor(true, true);
  rowCount_ = count;
  fixedRows_ = std::min(fixedRows_, count - 1);
  ClampCurrent();
  Changed();
}

// Unlike the total counts, a bad fixed count is refused with an exception rather than adjusted,
// and the grid is left as it was.
void TCustomGrid::SetFixedCols(int count) {
  if (count < 0 || count >= ColCount()) throw EInvalidGridOperation(kFixedColsTooMany);
  fixedCols_ = count;
  ClampCurrent();
  Changed();
}

void TCustomGrid::SetFixedRows(int count) {
  if (count < 0 || count >= rowCount_) throw EInvalidGridOperation(kFixedRowsTooMany);
  fixedRows_ = count;
  ClampCurrent();
  Changed();
}

// Overwrites widths set column by column or by dragging, not just those of columns added later.
void TCustomGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::max(width, 0);
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  Changed();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 0);
  Changed();
}

int TCustomGrid::ColWidths(int col) const {
  if (col < 0 || col >= ColCount()) throw EListError(Format(msg::kListIndexError, {col}));
  return colWidths_[static_cast<std::size_t>(col)];
}

// A negative width is stored as 0. The widths decide how far the grid can scroll, hence Changed
// rather than a mere repaint.
void TCustomGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= ColCount()) throw EListError(Format(msg::kListIndexError, {col}));
  colWidths_[static_cast<std::size_t>(col)] = std::max(width, 0);
  Changed();
}

void TCustomGrid::SetOptions(TGridOptions options) {
  if (options == options_) return;
  // The open edit is stored while the old options still apply; afterwards the grid would no longer
  // allow editing.
  if (editing_ && !Has(options, goEditing)) HideEditor(true, true);
  options_ = options;
  // Without range selection the selection is one cell, so a range left from before shrinks to the
  // current cell.
  if (!Has(options_, goRangeSelect)) anchor_ = current_;
  Changed();
}

void TCustomGrid::SetScrollBars(TScrollStyle style) {
  if (style == scrollBars_) return;
  scrollBars_ = style;
  Changed();
}

void TCustomGrid::SetFixedColor(TColor color) {
  fixedColor_ = color;
  Invalidate();
}

// --- Geometry ---------------------------------------------------------------------------------

int TCustomGrid::VertLineWidth() const {
  // Room for the line is kept when either kind of cell has lines, so that fixed and ordinary cells
  // stay aligned. Paint fills the room with background where a cell's own kind has no line.
  return Has(options_, goVertLine | goFixedVertLine) ? GridLineWidth() : 0;
}

int TCustomGrid::HorzLineWidth() const {
  return Has(options_, goHorzLine | goFixedHorzLine) ? GridLineWidth() : 0;
}

int TCustomGrid::FixedWidth() const {
  int width = 0;
  for (int col = 0; col < fixedCols_; ++col) width += ColExtent(col);
  return width;
}

int TCustomGrid::FixedHeight() const { return fixedRows_ * RowExtent(); }

namespace {

// Rows of one extent that fit wholly into a height.
int RowsFitting(int height, int extent) { return height > 0 ? height / std::max(extent, 1) : 0; }

}  // namespace

// Decides which scroll bars show and what client area they leave. Each bar takes space from the
// other direction, so the vertical one is tested again once a horizontal bar appears: four rows of
// 25 fill a height of 100, but a bar of 16 leaves 84, room for three. The trial sizes are passed
// in as arguments because AreaHeight and AreaWidth call Layout themselves and would recurse
// without end.
TCustomGrid::TLayout TCustomGrid::Layout() const {
  const TScrollMetrics metrics = ScrollMetrics();
  const int outerWidth = std::max(0, Width() - 2 * metrics.SunkenEdge);
  const int outerHeight = std::max(0, Height() - 2 * metrics.SunkenEdge);
  const bool vertAllowed = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  const bool horzAllowed = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  const auto vertNeeded = [&](int clientHeight) {
    return vertAllowed && VertBarFor(clientHeight - FixedHeight()).Visible();
  };
  const auto horzNeeded = [&](int clientWidth) {
    return horzAllowed && HorzBarFor(clientWidth - FixedWidth()).Visible();
  };
  TLayout layout;
  layout.Vert = vertNeeded(outerHeight);
  layout.Horz = horzNeeded(outerWidth - (layout.Vert ? metrics.BarWidth : 0));
  if (layout.Horz && !layout.Vert) layout.Vert = vertNeeded(outerHeight - metrics.BarWidth);
  layout.ClientWidth = std::max(0, outerWidth - (layout.Vert ? metrics.BarWidth : 0));
  layout.ClientHeight = std::max(0, outerHeight - (layout.Horz ? metrics.BarWidth : 0));
  return layout;
}

int TCustomGrid::ClientWidth() const { return Layout().ClientWidth; }
int TCustomGrid::ClientHeight() const { return Layout().ClientHeight; }
int TCustomGrid::AreaWidth() const { return ClientWidth() - FixedWidth(); }
int TCustomGrid::AreaHeight() const { return ClientHeight() - FixedHeight(); }

// Positions count rows from the first one that is not fixed. With 20 rows, 1 fixed and room for 5,
// Max is 18 and Page 5; the last full page starts at position 14, which is row 15, the value
// MaxTopRow gives.
TScrollBarState TCustomGrid::VertBarFor(int areaHeight) const {
  TScrollBarState bar;
  bar.Max = rowCount_ - fixedRows_ - 1;
  bar.Page = std::max(1, RowsFitting(areaHeight, RowExtent()));
  bar.Position = topLeft_.Y - fixedRows_;
  return bar;
}

// Columns differ in width, so the bar counts the first columns that can
// stand at the left: one position per column up to the last that still
// leaves no gap at the right.
TScrollBarState TCustomGrid::HorzBarFor(int areaWidth) const {
  TScrollBarState bar;
  bar.Max = MaxLeftColFor(areaWidth) - fixedCols_;
  // Max is already the last column that may stand at the left, so the page takes nothing off the
  // range.
  bar.Page = 1;
  bar.Position = topLeft_.X - fixedCols_;
  return bar;
}

// Walks back from the last column while one more still fits. With 5 columns of extent 65, 1 fixed
// and an area of 200, columns 4, 3 and 2 use 195 and column 1 would not fit, so the result is 2. A
// last column wider than the area is returned by itself, and the result does not go below
// fixedCols_.
int TCustomGrid::MaxLeftColFor(int areaWidth) const {
  int col = ColCount() - 1;
  int width = ColExtent(col);
  while (col > fixedCols_ && width + ColExtent(col - 1) <= areaWidth) {
    --col;
    width += ColExtent(col);
  }
  return col;
}

TScrollBarState TCustomGrid::VertScrollBar() const {
  if (!Layout().Vert) return {};
  return VertBarFor(AreaHeight());
}

TScrollBarState TCustomGrid::HorzScrollBar() const {
  if (!Layout().Horz) return {};
  return HorzBarFor(AreaWidth());
}

int TCustomGrid::MaxTopRow() const {
  // At least one row counts as fitting, so the last row can still be reached in a grid too low to
  // show a whole one.
  return std::max(fixedRows_, rowCount_ - std::max(1, RowsFitting(AreaHeight(), RowExtent())));
}

int TCustomGrid::MaxLeftCol() const { return MaxLeftColFor(AreaWidth()); }

// Counts whole rows only and can be 0; callers that use it as a page size raise it to 1.
int TCustomGrid::VisibleRowCount() const {
  return std::min(RowsFitting(AreaHeight(), RowExtent()), rowCount_ - topLeft_.Y);
}

int TCustomGrid::VisibleColCount() const {
  const int area = AreaWidth();
  int count = 0, width = 0;
  for (int col = topLeft_.X; col < ColCount(); ++col) {
    width += ColExtent(col);
    if (width > area) break;
    ++count;
  }
  return count;
}

// Returns -1 for a column that is out of range, scrolled away behind the fixed ones, or starting
// past the right edge. With 1 fixed column, extents of 65 and column 3 leftmost, column 4 starts
// at 65 + 65 = 130, while columns 1 and 2 give -1.
int TCustomGrid::ColumnLeft(int col) const {
  if (col < 0 || col >= ColCount()) return -1;
  int x = 0;
  if (col < fixedCols_) {
    for (int c = 0; c < col; ++c) x += ColExtent(c);
  } else {
    if (col < topLeft_.X) return -1;
    x = FixedWidth();
    for (int c = topLeft_.X; c < col; ++c) x += ColExtent(c);
  }
  return x < ClientWidth() ? x : -1;
}

// The counterpart of ColumnLeft with the same -1 rule; equal row heights allow a multiplication
// instead of a loop.
int TCustomGrid::RowTop(int row) const {
  if (row < 0 || row >= rowCount_) return -1;
  int y = row * RowExtent();
  if (row >= fixedRows_) {
    if (row < topLeft_.Y) return -1;
    y = FixedHeight() + (row - topLeft_.Y) * RowExtent();
  }
  return y < ClientHeight() ? y : -1;
}

// The visible part of a cell without its grid lines, cut at the client edge. A cell out of view
// gives an empty rectangle, which PlaceEditor takes as the sign to hide the editor.
TRect TCustomGrid::CellRect(int col, int row) const {
  const int left = ColumnLeft(col), top = RowTop(row);
  if (left < 0 || top < 0) return {};
  return {left, top, std::min(left + ColWidths(col), ClientWidth()),
          std::min(top + defaultRowHeight_, ClientHeight())};
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
  TGridCoord cell{-1, -1};
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return cell;
  for (int col = 0; col < ColCount(); ++col) {
    const int left = ColumnLeft(col);
    if (left >= 0 && x >= left && x < left + ColExtent(col)) {
      cell.X = col;
      break;
    }
  }
  for (int row = 0; row < rowCount_; ++row) {
    const int top = RowTop(row);
    if (top >= 0 && y >= top && y < top + RowExtent()) {
      cell.Y = row;
      break;
    }
  }
  // A point beside the last column or below the last row may match in one direction; the result is
  // then reset so that callers get a full cell or none.
  if (cell.X < 0 || cell.Y < 0) return {-1, -1};
  return cell;
}

// Finds the column whose right border is nearest to the point, within the fixed rows only.
// Starting one above the zone lets distances 0 to 2 through. With borders at 100 and 103, x = 102
// picks the second, at distance 1; on a tie the column further left wins.
int TCustomGrid::SizingColumnAt(int x, int y) const {
  if (y < 0 || y >= FixedHeight() || x < 0 || x >= ClientWidth()) return -1;
  int best = -1, bestDistance = kSizingZone + 1;
  for (int col = 0; col < ColCount(); ++col) {
    const int left = ColumnLeft(col);
    if (left < 0) continue;
    const int distance = std::abs(x - (left + ColWidths(col)));
    if (distance < bestDistance) {
      best = col;
      bestDistance = distance;
    }
  }
  return best;
}

// --- Current cell, selection and scrolling ----------------------------------------------------

TGridRect TCustomGrid::Selection() const {
  // The anchor stays where the range began while current_ moves, so either can be the upper or
  // left corner.
  return {std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y),
          std::max(anchor_.X, current_.X), std::max(anchor_.Y, current_.Y)};
}

bool TCustomGrid::SelectCell(int col, int row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
  return canSelect;
}

bool TCustomGrid::SetCurrent(int col, int row) {
  // A cell outside the ordinary area is refused here, whereas MoveTo would shift it to the nearest
  // valid one.
  if (col < fixedCols_ || col >= ColCount() || row < fixedRows_ || row >= rowCount_) return false;
  return MoveTo(col, row, false);
}

// Central step for moving the current cell; returns false when SelectCell refuses, leaving
// position, selection and open editor untouched. Targets outside the grid are clamped, so key
// handlers can pass row - 1 or row + page unchecked. Moving to the cell that is already current
// raises no event but still collapses the selection, unless extending, and scrolls the cell into
// view.
bool TCustomGrid::MoveTo(int col, int row, bool extend) {
  col = std::clamp(col, fixedCols_, ColCount() - 1);
  row = std::clamp(row, fixedRows_, rowCount_ - 1);
  extend = extend && Has(options_, goRangeSelect);
  if (TGridCoord{col, row} != current_) {
    if (!SelectCell(col, row)) return false;
    // Has to run before current_ changes, because HideEditor writes the text to the cell that
    // current_ names.
    HideEditor(true, true);
    // The handler may have changed the counts.
    current_ = {std::clamp(col, fixedCols_, ColCount() - 1),
                std::clamp(row, fixedRows_, rowCount_ - 1)};
  }
  if (!extend) anchor_ = current_;
  ScrollIntoView(current_.X, current_.Y);
  Changed();
  return true;
}

// Scrolls no further than needed and changes topLeft_ alone; the caller has to run Changed
// afterwards for the scroll bars and the repaint.
void TCustomGrid::ScrollIntoView(int col, int row) {
  if (row >= fixedRows_) {
    const int visible = std::max(1, RowsFitting(AreaHeight(), RowExtent()));
    if (row < topLeft_.Y) topLeft_.Y = row;
    // Puts the row at the bottom: with 5 rows visible, going to row 8 makes row 4 the top one,
    // showing 4 to 8.
    if (row >= topLeft_.Y + visible) topLeft_.Y = row - visible + 1;
  }
  if (col >= fixedCols_) {
    if (col < topLeft_.X) topLeft_.X = col;
    while (topLeft_.X < col && ColumnLeft(col) < 0) ++topLeft_.X;
    // Being in view is not enough: the column has to fit up to its right side. Columns are dropped
    // from the left until it does or until it is leftmost itself, which ends the loop for a column
    // wider than the area.
    const int area = AreaWidth();
    const auto widthThrough = [&] {
      int width = 0;
      for (int c = topLeft_.X; c <= col; ++c) width += ColExtent(c);
      return width;
    };
    while (topLeft_.X < col && widthThrough() > area) ++topLeft_.X;
  }
}

void TCustomGrid::SetTopRow(int row) {
  row = std::clamp(row, fixedRows_, MaxTopRow());
  if (row == topLeft_.Y) return;
  topLeft_.Y = row;
  Changed();
}

void TCustomGrid::SetLeftCol(int col) {
  col = std::clamp(col, fixedCols_, MaxLeftCol());
  if (col == topLeft_.X) return;
  topLeft_.X = col;
  Changed();
}

// Requires the fixed counts to be below the totals already, since std::clamp is undefined when the
// lower bound exceeds the upper.
void TCustomGrid::ClampCurrent() {
  const auto clamp = [this](TGridCoord& cell) {
    cell.X = std::clamp(cell.X, fixedCols_, ColCount() - 1);
    cell.Y = std::clamp(cell.Y, fixedRows_, rowCount_ - 1);
  };
  clamp(current_);
  clamp(anchor_);
  clamp(topLeft_);
}

void TCustomGrid::Scroll(const TScrollRequest& request) {
  // Without goThumbTracking the grid stands still while the thumb is being dragged.
  if (request.Code == scTrack && !Has(options_, goThumbTracking)) return;
  if (request.Vertical) {
    const int page = std::max(1, VisibleRowCount());
    // The scroll bar counts from 0 at the first ordinary row, so the fixed rows are added back.
    SetTopRow(fixedRows_ + ScrolledPosition(VertBarFor(AreaHeight()), request, 1, page));
  } else {
    const int page = std::max(1, VisibleColCount());
    SetLeftCol(fixedCols_ + ScrolledPosition(HorzBarFor(AreaWidth()), request, 1, page));
  }
}

// Common end of the changes to counts, sizes, options and position. The scroll position is clamped
// first because the scroll bars and the editor's place are both worked out from it.
void TCustomGrid::Changed() {
  topLeft_.Y = std::clamp(topLeft_.Y, fixedRows_, MaxTopRow());
  topLeft_.X = std::clamp(topLeft_.X, fixedCols_, MaxLeftCol());
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TCustomGrid::UpdateScrollBars() {
  // Before the window exists there is nothing to set; CreateHandle calls this again once it does.
  if (!HandleAllocated()) return;
  ApplyScrollBar(Handle(), true, VertScrollBar());
  ApplyScrollBar(Handle(), false, HorzScrollBar());
}

void TCustomGrid::CreateHandle() {
  TCustomControl::CreateHandle();
  UpdateScrollBars();
}

void TCustomGrid::BoundsChanged(const TRect& oldBounds) {
  TCustomControl::BoundsChanged(oldBounds);
  Changed();
}

void TCustomGrid::CellChanged(int col, int row) {
  // A cell that is out of range or scrolled away has the position -1 and causes no repaint.
  if (ColumnLeft(col) >= 0 && RowTop(row) >= 0) Invalidate();
}

// --- Editing ----------------------------------------------------------------------------------

String TCustomGrid::GetEditText(int, int) const { return {}; }
// The base class has no storage and drops the text; TStringGrid overrides this to keep it.
void TCustomGrid::SetEditText(int, int, const String&) {}

void TCustomGrid::ShowEditor() {
  ShowEditorWith(GetEditText(current_.X, current_.Y));
  // The whole text is selected, so typing replaces it. The check matters because ShowEditorWith
  // does nothing without goEditing, and editor_ may then still be null.
  if (editing_) editor_->SelectAll();
}

// Creates the editor on first use and keeps it for later edits. editing_ is set before
// PlaceEditor, which otherwise returns early, and the editor is placed and made visible before it
// is given the focus. The caret ends up behind the text, so a first typed character is followed by
// the next.
void TCustomGrid::ShowEditorWith(const String& text) {
  if (!Has(options_, goEditing)) return;
  if (!editor_) {
    editor_ = std::make_unique<TInplaceEdit>(*this);
    editor_->SetParent(this);
  }
  editor_->SetText(text);
  editing_ = true;
  PlaceEditor();
  editor_->SetFocus();
  editor_->SelectEnd();
  Invalidate();
}

void TCustomGrid::PlaceEditor() {
  if (!editing_) return;
  const TRect rect = CellRect(current_.X, current_.Y);
  editor_->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  editor_->SetVisible(rect.Width() > 0 && rect.Height() > 0);
}

void TCustomGrid::CommitEditor() { HideEditor(true, true); }
void TCustomGrid::CancelEditor() { HideEditor(false, true); }

// Closes the editor, storing its text when commit is set. The focus goes back to the grid only if
// the editor held it, so that closing it from code does not take the focus from another control.
void TCustomGrid::HideEditor(bool commit, bool refocus) {
  if (!editing_) return;
  editing_ = false;  // first: the focus change below ends here again
  // Read before the editor is hidden, since hiding a focused control can move the focus away.
  const bool hadFocus = editor_->Focused();
  const String text = editor_->Text();
  editor_->SetVisible(false);
  if (commit) SetEditText(current_.X, current_.Y, text);
  if (refocus && hadFocus) SetFocus();
  Invalidate();
}

// --- Keyboard and mouse -----------------------------------------------------------------------

bool TCustomGrid::WantsKey(WORD key) const {
  switch (key) {
    case vkLeft:
    case vkRight:
    case vkUp:
    case vkDown:
      return true;
    case vkTab:
      // Without goTabs, Tab is left to the form for moving between controls.
      return Has(options_, goTabs);
    default:
      // Enter goes to the form's default button first (the platform's
      // dialog rule); the grid edits on it only when no button took it.
      return false;
  }
}

// Moves the current cell or opens the editor. A handled key is set to 0 even when the cell could
// not move; the early returns leave the key unchanged for others.
void TCustomGrid::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  const bool extend = (shift & ssShift) != 0;
  const bool ctrl = (shift & ssCtrl) != 0;
  const int col = current_.X, row = current_.Y;
  const int page = std::max(1, VisibleRowCount());
  switch (key) {
    case vkUp:
      MoveTo(col, row - 1, extend);
      break;
    case vkDown:
      MoveTo(col, row + 1, extend);
      break;
    case vkLeft:
      MoveTo(col - 1, row, extend);
      break;
    case vkRight:
      MoveTo(col + 1, row, extend);
      break;
    case vkPrior:
      // A page is the number of whole rows visible: with 5 of them, Page Up on row 8 goes to row
      // 3.
      MoveTo(col, row - page, extend);
      break;
    case vkNext:
      MoveTo(col, row + page, extend);
      break;
    case vkHome:
      MoveTo(fixedCols_, ctrl ? fixedRows_ : row, extend);
      break;
    case vkEnd:
      MoveTo(ColCount() - 1, ctrl ? rowCount_ - 1 : row, extend);
      break;
    case vkTab:
      if (!Has(options_, goTabs)) return;
      // Tab runs through the ordinary cells row by row. With 5 columns, 1 of them fixed, Tab on
      // column 4 of row 2 goes to column 1 of row 3, and Shift+Tab leads back. At the first and
      // last cell it stays put.
      if ((shift & ssShift) == 0) {
        if (col + 1 < ColCount()) {
          MoveTo(col + 1, row, false);
        } else if (row + 1 < rowCount_) {
          MoveTo(fixedCols_, row + 1, false);
        }
      } else if (col > fixedCols_) {
        MoveTo(col - 1, row, false);
      } else if (row > fixedRows_) {
        MoveTo(ColCount() - 1, row - 1, false);
      }
      break;
    case vkF2:
    case vkReturn:
      if (!Has(options_, goEditing)) return;
      ShowEditor();
      break;
    default:
      return;
  }
  key = 0;
}

void TCustomGrid::KeyPress(char32_t& key) {
  TCustomControl::KeyPress(key);
  // Control characters and Delete do not start an edit, nor does a character that arrives while
  // one is open.
  if (key < 0x20 || key == 0x7F || !Has(options_, goEditing) || editing_) return;
  // Typing replaces the cell's text with what is typed.
  String text;
  utf8::Append(text, key);
  ShowEditorWith(text);
  key = 0;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // Taking the focus out of an open editor commits it through DoExit, before the press is
    // matched to a cell.
    if (!Focused() && CanFocus()) SetFocus();
    // Borders are tested before cells, because the sizing zone lies over the fixed cells on both
    // sides of a border.
    const int sizing = Has(options_, goColSizing) ? SizingColumnAt(x, y) : -1;
    if (sizing >= 0) {
      state_ = TGridState::kColSizing;
      sizingCol_ = sizing;
      sizingLeft_ = ColumnLeft(sizing);
      // Keeps the distance between the press and the border so that the column does not jump. With
      // left 65 and width 64 the border is at 129; a press at 131 gives 2, and dragging to 151
      // gives a width of 151 - 2 - 65 = 84.
      sizingOffset_ = x - (sizingLeft_ + ColWidths(sizing));
    } else {
      const TGridCoord cell = MouseCoord(x, y);
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
        // A double click does not move the current cell; it opens the editor if it hits that cell
        // and no edit is under way.
        if ((shift & ssDouble) != 0) {
          if (cell == current_ && !editing_) ShowEditor();
        } else if (cell == current_ && Has(options_, goEditing) && (shift & ssShift) == 0) {
          // A second click on the current cell edits it.
          if (!editing_) ShowEditor();
        } else if (MoveTo(cell.X, cell.Y, (shift & ssShift) != 0)) {
          // Dragging extends a range only once the move was accepted.
          if (Has(options_, goRangeSelect)) state_ = TGridState::kSelecting;
        }
      }
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
  // A press whose release went elsewhere (a dialog opened from a handler,
  // say) ends with the first move without the button.
  if (state_ != TGridState::kNormal && (shift & ssLeft) == 0) state_ = TGridState::kNormal;
  switch (state_) {
    case TGridState::kColSizing:
      // Dragging past the column's left side gives a negative value, which SetColWidths stores as
      // 0.
      SetColWidths(sizingCol_, x - sizingOffset_ - sizingLeft_);
      break;
    case TGridState::kSelecting: {
      const TGridCoord cell = MouseCoord(x, y);
      // Outside the cells MouseCoord gives -1, which fails the test like a fixed cell does, so the
      // range keeps its last extent. Comparing with current_ avoids a repeated move for small
      // movements within one cell.
      if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ && cell != current_) {
        MoveTo(cell.X, cell.Y, true);
      }
      break;
    }
    case TGridState::kNormal: {
      const bool overBorder = Has(options_, goColSizing) && SizingColumnAt(x, y) >= 0;
      // Remembers the pointer shape in use away from borders, including one set by the program in
      // the meantime, to restore it when the pointer leaves a border.
      if (Cursor() != crHSplit) restingCursor_ = Cursor();
      SetCursor(overBorder ? crHSplit : restingCursor_);
      break;
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) state_ = TGridState::kNormal;
  TCustomControl::MouseUp(button, shift, x, y);
}

// --- Painting ---------------------------------------------------------------------------------

void TCustomGrid::DrawCell(TControlCanvas&, int, int, const TRect&, TGridDrawState) {}

// Draws the cells in view one by one: background, lines, raised edge, contents through DrawCell,
// then the focus rectangle on top.
void TCustomGrid::Paint(TControlCanvas& canvas) {
  const bool focused = Focused();
  const TGridRect selection = Selection();
  // Collected once so that cells scrolled out of view are skipped; a cell cut by the client edge
  // is included and drawn at full size.
  std::vector<int> rows, cols;
  for (int row = 0; row < rowCount_; ++row) {
    if (RowTop(row) >= 0) rows.push_back(row);
  }
  for (int col = 0; col < ColCount(); ++col) {
    if (ColumnLeft(col) >= 0) cols.push_back(col);
  }
  for (const int row : rows) {
    const int top = RowTop(row);
    const int bottom = top + defaultRowHeight_;
    for (const int col : cols) {
      const int left = ColumnLeft(col);
      const int right = left + ColWidths(col);
      const TRect rect{left, top, right, bottom};
      const bool fixed = col < fixedCols_ || row < fixedRows_;
      TGridDrawState state = fixed ? TGridDrawState{gdFixed} : TGridDrawState{0};
      const bool isCurrent = col == current_.X && row == current_.Y;
      if (!fixed && focused && isCurrent) state |= gdFocused;
      // The focused cell stays unhighlighted unless goDrawFocusSelected is set. When the grid
      // lacks the focus, the current cell is highlighted like the rest of the selection.
      if (!fixed && selection.Contains(col, row) &&
          ((state & gdFocused) == 0 || Has(options_, goDrawFocusSelected))) {
        state |= gdSelected;
      }
      const TColor background = fixed ? fixedColor_ : (state & gdSelected) ? clHighlight : Color();
      // Lines right of and below the cell; where its kind has none, the
      // line's pixels take the cell's background.
      const bool vertLine = Has(options_, fixed ? goFixedVertLine : goVertLine);
      const bool horzLine = Has(options_, fixed ? goFixedHorzLine : goHorzLine);
      canvas.SetBrushColor(background);
      canvas.FillRect({left, top, right + VertLineWidth(), bottom + HorzLineWidth()});
      canvas.SetPenColor(fixed ? kFixedLineColor : kCellLineColor);
      if (vertLine && VertLineWidth() > 0) canvas.Line(right, top, right, bottom + HorzLineWidth());
      if (horzLine && HorzLineWidth() > 0)
        canvas.Line(left, bottom, right + VertLineWidth(), bottom);
      if (fixed && vertLine && horzLine) canvas.Edge(rect, ekRaised);
      // Clipping keeps long contents out of neighbouring cells, and restoring the state stops one
      // cell's drawing settings from leaking into the next.
      const int token = canvas.SaveState();
      canvas.ClipTo(rect);
      DrawCell(canvas, col, row, rect, state);
      canvas.RestoreState(token);
      if ((state & gdFocused) != 0 && !editing_) canvas.DrawFocusRect(rect);
    }
  }
}

// --- TStringGrid ------------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* owner) : TCustomGrid(owner) {}

// A cell without an entry reads as empty. There is no upper limit check, so reading beyond the
// counts also gives an empty text; a negative index throws, with the column reported first.
String TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0) throw EListError(Format(msg::kListIndexError, {col < 0 ? col : row}));
  const auto it = cells_.find({row, col});
  return it != cells_.end() ? it->second : String();
}

void TStringGrid::SetCells(int col, int row, const String& text) {
  if (col < 0 || row < 0) throw EListError(Format(msg::kListIndexError, {col < 0 ? col : row}));
  // Empty texts are removed rather than stored, so the map grows with the filled cells and not
  // with the size of the grid.
  if (text.empty()) {
    cells_.erase({row, col});
  } else {
    cells_[{row, col}] = text;
  }
  // Safe for cells beyond the counts, whose text is kept but causes no repaint.
  CellChanged(col, row);
}

String TStringGrid::GetEditText(int col, int row) const { return Cells(col, row); }

void TStringGrid::SetEditText(int col, int row, const String& text) { SetCells(col, row, text); }

void TStringGrid::DrawCell(TControlCanvas& canvas, int col, int row, const TRect& rect,
                           TGridDrawState state) {
  const String text = Cells(col, row);
  if (text.empty()) return;
  // The font is assigned afresh for each cell, so the highlight colour set for a selected one does
  // not carry over.
  canvas.Font().Assign(Font());
  if ((state & gdSelected) != 0) canvas.Font().SetColor(clHighlightText);
  canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, text);
}

}  // namespace vcl
