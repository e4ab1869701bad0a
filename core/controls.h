#pragma once
// The controls of a window as plain data. The sport code writes these; a Qt
// widget draws them. Texts are Windows-1252 bytes.
#include <cstdint>
#include <string>
#include <vector>

// A colour as the settings file stores it: 0x00BBGGRR.
using Color = std::int32_t;
constexpr Color rgb(int r, int g, int b) { return static_cast<Color>(r | (g << 8) | (b << 16)); }
constexpr int colorRed(Color c) { return c & 0xFF; }
constexpr int colorGreen(Color c) { return (c >> 8) & 0xFF; }
constexpr int colorBlue(Color c) { return (c >> 16) & 0xFF; }
// The operator's button face: the system colour the indicator falls back to.
constexpr Color clBtnFace = -16777201;
constexpr Color clLime = rgb(0, 255, 0);
constexpr Color clWhite = rgb(255, 255, 255);
constexpr Color clBlack = rgb(0, 0, 0);

struct Font {
  std::string name = "Arial";
  int size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  Color color = clBlack;
};

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

enum class Align { Left, Right, Center, Fill };

struct Label {
  std::string text;
  Align align = Align::Left;
  bool visible = true;
  Font font;
  Color color = clBtnFace;
  bool transparent = false;
  Bounds bounds;
};

struct Panel {
  std::string caption;
  // Where the panel sits in its parent: top, bottom, or the rest.
  Align align = Align::Left;
  bool visible = true;
  Color color = clBtnFace;
  Bounds bounds;
  // A background picture file drawn under the panel's contents (empty: none).
  std::string picture;
  Font font;
};

struct CheckBox {
  std::string caption;
  bool checked = false;
  bool visible = true;
  bool enabled = true;
};

struct TabControl {
  int index = 0;
  bool visible = true;
  std::vector<std::string> captions;
  std::vector<bool> tabVisible;  // empty: every tab shown
  std::string hint;

  bool TabShown(int i) const {
    return i >= 0 && (tabVisible.empty() || (static_cast<std::size_t>(i) < tabVisible.size() && tabVisible[static_cast<std::size_t>(i)]));
  }
};

struct Edit {
  std::string text;
  std::string hint;
  bool visible = true;
  bool enabled = true;
};

struct Button {
  std::string caption;
  bool visible = true;
  bool enabled = true;
};

// A number edit with arrows; dumped and set by its text like an edit.
struct SpinEdit {
  int value = 0;
  int minValue = -10000;
  int maxValue = 10000;
  bool visible = true;
  bool enabled = true;
};

// A picture box: the file it shows (empty: none).
struct Picture {
  std::string file;
  bool visible = true;
  Bounds bounds;
};

struct Memo {
  std::vector<std::string> lines;
  bool visible = true;
  Color color = clWhite;
  Font font;
};

// A string grid: row 0 is the fixed header row, data rows start at 1.
class StringGrid {
 public:
  StringGrid(int colCount = 5, int rowCount = 2) { resize(colCount, rowCount); }

  int rowCount() const { return rowCount_; }
  int colCount() const { return colCount_; }
  void setRowCount(int rows) { resize(colCount_, rows); }
  void setColCount(int cols) { resize(cols, rowCount_); }

  // Reading outside the grid gives an empty text; writing grows nothing.
  const std::string& cell(int col, int row) const;
  void setCell(int col, int row, std::string text);
  const std::vector<std::string>& row(int row) const;
  void setRow(int row, std::vector<std::string> cells);
  void swapRows(int a, int b);
  void clear();

  // Rows that fit wholly below the fixed rows, counted from the top row.
  int visibleRowCount() const;

  int topRow = 1;
  int fixedRows = 1;
  int tag = 0;
  int defaultRowHeight = 24;
  int gridLineWidth = 0;
  bool visible = true;
  Font font;
  Color color = clWhite;
  Bounds bounds;
  std::vector<int> colWidths;

 private:
  void resize(int cols, int rows);

  int colCount_ = 0;
  int rowCount_ = 0;
  std::vector<std::vector<std::string>> cells_;  // [row][col]
};
