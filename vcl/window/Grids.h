// The string grid: a table of text cells with fixed (heading) rows and
// columns, a current cell, a range selection, user-sized columns and an
// in-place editor. Cells, selection, scrolling, editing and painting live in
// the objects (Grids.cpp), so a grid works without a window; the backend
// (Grids_win.cpp) only creates the window and forwards scroll messages. The
// grid owns its in-place editor; cell texts are owned by the grid and kept
// for any row or column, also beyond the current counts.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "vcl/window/ScrollBars.h"
#include "vcl/window/StdCtrls.h"

namespace vcl {

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goColSizing = 1u << 6,
  goEditing = 1u << 7,
  goTabs = 1u << 8,           // Tab moves between cells instead of controls
  goThumbTracking = 1u << 9,  // the view follows the thumb while it is dragged
};
using TGridOptions = unsigned;

inline constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

struct TGridCoord {
  int X = 0;  // column
  int Y = 0;  // row
  bool operator==(const TGridCoord&) const = default;
};

// Columns Left..Right and rows Top..Bottom, both ends included.
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int col, int row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
  bool operator==(const TGridRect&) const = default;
};

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

// A handler may set canSelect to false to keep the current cell.
using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;

class TCustomGrid;

// The editor that the grid lays over the current cell. Enter commits,
// Escape cancels, the vertical movement keys commit and move; everything
// else is ordinary editing.
class TInplaceEdit : public TEdit {
 public:
  explicit TInplaceEdit(TCustomGrid& grid);
  // Puts the caret after the text (backend; nothing without a window).
  void SelectEnd();

 protected:
  void CreateParams(TCreateParams& params) override;  // backend: no frame
  bool WantsKey(WORD key) const override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void DoExit() override;

 private:
  TCustomGrid& grid_;
};

class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* owner);
  ~TCustomGrid() override;

  // Counts: at least one column and row; fixed ones stay fewer than all.
  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  void SetColCount(int count);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int count);
  // Raise EInvalidGridOperation unless fewer than the column / row count.
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);

  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width);  // every column takes it
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);
  // A bad index raises EListError; negative widths become 0.
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int GridLineWidth() const { return 1; }

  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle style);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor color);

  // The current cell, always a non-fixed one.
  int Col() const { return current_.X; }
  int Row() const { return current_.Y; }
  // Moves the current cell there (after asking OnSelectCell); false when
  // the handler refused or the cell is fixed or outside the grid.
  bool SetCurrent(int col, int row);
  void SetCol(int col) { SetCurrent(col, current_.Y); }
  void SetRow(int row) { SetCurrent(current_.X, row); }
  // The selected cells: the current cell, or a range from an anchor to it.
  TGridRect Selection() const;

  // The first non-fixed row and column in view.
  int TopRow() const { return topLeft_.Y; }
  void SetTopRow(int row);
  int LeftCol() const { return topLeft_.X; }
  void SetLeftCol(int col);
  // Non-fixed rows / columns wholly in view from TopRow / LeftCol on.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // The client area lies inside a sunken frame and beside the scroll bars
  // that the content needs.
  int ClientWidth() const override;
  int ClientHeight() const override;
  TScrollBarState VertScrollBar() const;
  TScrollBarState HorzScrollBar() const;

  // Geometry in client coordinates: a cell's rectangle (without its grid
  // lines; empty when not in view) and the cell at a point ({-1, -1} when
  // none).
  TRect CellRect(int col, int row) const;
  TGridCoord MouseCoord(int x, int y) const;

  // Editing (with goEditing): the editor shows over the current cell with
  // its text (or the text given); Commit writes the edited text to the cell
  // and hides the editor, Cancel hides it and leaves the cell as it was.
  bool EditorMode() const { return editing_; }
  void ShowEditor();
  void ShowEditorWith(const String& text);
  void CommitEditor();
  void CancelEditor();
  TInplaceEdit* InplaceEditor() const { return editor_.get(); }

  // The user scrolled a bar of the window.
  void Scroll(const TScrollRequest& request);

  // Called before a cell becomes current, by mouse or keyboard.
  TSelectCellEvent OnSelectCell;

  void Paint(TControlCanvas& canvas) override;

 protected:
  // Cell texts for painting and editing; the base grid has none.
  virtual String GetEditText(int col, int row) const;
  virtual void SetEditText(int col, int row, const String& text);
  // Paints one cell's inside (the grid lines are drawn around it).
  virtual void DrawCell(TControlCanvas& canvas, int col, int row, const TRect& rect,
                        TGridDrawState state);
  // Asks OnSelectCell.
  virtual bool SelectCell(int col, int row);
  // The text of a cell changed: repaint it if it is in view.
  void CellChanged(int col, int row);

  void CreateParams(TCreateParams& params) override;  // backend
  bool HandleMessage(TMessage& message) override;     // backend
  void CreateHandle() override;
  bool WantsKey(WORD key) const override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char32_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void BoundsChanged(const TRect& oldBounds) override;

 private:
  friend class TInplaceEdit;
  enum class TGridState { kNormal, kSelecting, kColSizing };

  // Extents of the fixed and the scrolled parts, lines included.
  int FixedWidth() const;
  int FixedHeight() const;
  int RowExtent() const { return defaultRowHeight_ + HorzLineWidth(); }
  int ColExtent(int col) const {
    return colWidths_[static_cast<std::size_t>(col)] + VertLineWidth();
  }
  int VertLineWidth() const;
  int HorzLineWidth() const;
  // The client area and which bars it leaves room for.
  struct TLayout {
    int ClientWidth = 0, ClientHeight = 0;
    bool Vert = false, Horz = false;
  };
  TLayout Layout() const;
  TScrollBarState VertBarFor(int areaHeight) const;
  TScrollBarState HorzBarFor(int areaWidth) const;
  int MaxLeftColFor(int areaWidth) const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  int AreaWidth() const;          // client width without the fixed columns
  int AreaHeight() const;         // client height without the fixed rows
  int ColumnLeft(int col) const;  // client x of a column in view, or -1
  int RowTop(int row) const;      // client y of a row in view, or -1
  // The column whose right border lies under x in the fixed rows, or -1.
  int SizingColumnAt(int x, int y) const;

  // Moves the current cell by keyboard or mouse; extend keeps the anchor.
  bool MoveTo(int col, int row, bool extend);
  void ScrollIntoView(int col, int row);
  void ClampCurrent();
  void Changed();  // geometry or content: repaint, bars, editor
  void UpdateScrollBars();
  void PlaceEditor();
  void HideEditor(bool commit, bool refocus);

  std::vector<int> colWidths_;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  TGridOptions options_ = kDefaultGridOptions;
  TScrollStyle scrollBars_ = ssBoth;
  TColor fixedColor_ = clBtnFace;
  TGridCoord current_{1, 1};
  TGridCoord anchor_{1, 1};
  TGridCoord topLeft_{1, 1};
  TGridState state_ = TGridState::kNormal;
  int sizingCol_ = -1;
  int sizingLeft_ = 0;    // the column's left edge at the press
  int sizingOffset_ = 0;  // pointer x minus the column's right border at the press
  TCursor restingCursor_ = crDefault;
  bool editing_ = false;
  std::unique_ptr<TInplaceEdit> editor_;
};

class TStringGrid : public TCustomGrid {
 public:
  explicit TStringGrid(TComponent* owner);

  // Any cell with non-negative indices holds a text ("" until written),
  // also beyond ColCount and RowCount; negative indices raise EListError.
  String Cells(int col, int row) const;
  void SetCells(int col, int row, const String& text);

 protected:
  String GetEditText(int col, int row) const override;
  void SetEditText(int col, int row, const String& text) override;
  void DrawCell(TControlCanvas& canvas, int col, int row, const TRect& rect,
                TGridDrawState state) override;

 private:
  std::map<std::pair<int, int>, String> cells_;  // (row, col) -> text, written cells only
};

VCL_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

}  // namespace vcl
