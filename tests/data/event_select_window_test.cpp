// The event selection dialog draws the statuses and takes the operator's choices.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "data/event_select.h"
#include "data/ui/event_select_window.h"

namespace {

// A header row and four events; only row 4 has a proposed status that differs from its current
// one.
TEventSelect Events() {
  TEventSelect f;
  f.TreeGrid2.setRowCount(5);
  f.TreeGrid2.setRow(1, {"F3OP", "F", "", "3", "", "u", "u"});
  f.TreeGrid2.setRow(2, {"M10OP", "M", "", "10", "", "p", "p"});
  f.TreeGrid2.setRow(3, {"F1AF", "F", "", "1", "", "f", "f"});
  f.TreeGrid2.setRow(4, {"X3SYNXF", "X", "", "3", "", "w", "b"});
  return f;
}

}  // namespace

TEST(EventSelect, CellLooks) {
  TEventSelect f = Events();
  // Row 2 is the chosen row; among the cases only row 2's board cell expects an underline.
  f.Row = 2;
  struct Case {
    int col, row;
    const char* text;
    Color background;
    bool italic, underline;
  };
  // Texts are padded on the left to their column's width and status letters are shown in upper
  // case; row 4's changed proposal makes both its proposed cell and its code cell italic.
  const Case cases[] = {
      {EvSex, 1, "  F", clWhite, false, false},
      {EvBoard, 2, " 10", clLime, false, true},
      {EvCurrent, 3, "     F", rgb(255, 0, 0), false, false},
      {EvProposed, 4, "     B", clLime, true, false},  // changed in the dialog
      {EvCode, 4, "X3SYNXF", clLime, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EventCellLook look = EventCell(f, c.col, c.row);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.italic, c.italic);
    EXPECT_EQ(look.underline, c.underline);
  }
  // The header row is drawn bold.
  EXPECT_TRUE(EventCell(f, EvCode, 0).bold);
  EXPECT_EQ(StatusMenuDefault("f"), 3);
  // A status letter that is missing from the menu falls back to entry 4.
  EXPECT_EQ(StatusMenuDefault("z"), 4);  // not listed: "In Progress (B)"
  // Neither the header row nor the trampoline form's proposed column opens the menu.
  EXPECT_FALSE(OpensStatusMenu(f, EvProposed, 0));
  EXPECT_FALSE(OpensStatusMenu(TEventSelectTramp(), EvProposed, 1));  // hidden there
}

TEST(EventSelectDialog, StatusPopUpAndOkNeedARow) {
  TEventSelect f = Events();
  EventSelectDialog dialog(f);
  dialog.show();
  // The header cannot be chosen: OK stays open without a data row.
  dialog.findChild<QPushButton*>("OK")->click();
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(dialog.isVisible());

  // Opens the status menu for form row 3, whose current status f makes Finished the default entry.
  dialog.StatusClick(3, QPoint(10, 10), false);
  QMenu* menu = dialog.StatusMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->defaultAction()->text(), "Finished");
  // Choosing Select2 writes w as row 3's proposal and makes row 3 current; in the grid that is row
  // 2, since the grid has no header row, and the cell turns italic, yellow and underlined.
  menu->findChild<QAction*>("Select2")->trigger();
  EXPECT_EQ(dialog.Form().TreeGrid2.cell(EvProposed, 3), "w");
  EXPECT_EQ(dialog.Form().Row, 3);
  QTableWidgetItem* item = dialog.Grid()->item(2, EvProposed);
  EXPECT_TRUE(item->font().italic());
  EXPECT_EQ(item->background().color(), QColor(255, 255, 0));
  EXPECT_TRUE(item->font().underline());
  if (const char* shot = std::getenv("TAVOLUX_SCREENSHOT")) dialog.grab().save(shot);
  // With a data row now chosen, OK accepts.
  dialog.findChild<QPushButton*>("OK")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
