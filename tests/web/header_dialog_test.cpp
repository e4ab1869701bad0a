// The headings dialog shows the stored lines and gives them back on OK.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include "web/ui/header_dialog.h"

TEST(HeaderDialog, ShowsTheLinesAndGivesBackTheEditsOnOk) {
  THeaderForm form;
  // The fields are filled before the dialog is built, because the dialog reads them when it is
  // constructed.
  form.Edit1.text = "Winter Open & Cup";
  // The stored text holds the single byte 0xE9. The line edit shows "Montréal", so the dialog
  // converts from that one-byte form.
  form.Edit2.text = "Montr\xE9" "al";
  form.Edit3.text = "December 12-13, 2026";
  form.Edit4.text = "Quorvane (QVN) Inc.";
  {
    // This dialog is scoped so it is destroyed before the exec. The queued lambda then finds only
    // the modal one.
    HeaderDialog dialog(form);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Header Information");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit2")->text(), QString::fromUtf8("Montréal"));
    if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) dialog.grab().save(QString(out) + "/HeaderDialog.png");
  }
  // Queued before ExecHeaderForm, so it runs inside that call's modal loop.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<HeaderDialog*>(w); dialog && dialog->isVisible()) {
        dialog->findChild<QLineEdit*>("Edit3")->setText(QString::fromUtf8("13 décembre"));
        dialog->findChild<QPushButton*>("OK")->click();
      }
  });
  ASSERT_TRUE(ExecHeaderForm(form, nullptr));
  // The edit comes back in the one-byte form the fields use, with 0xE9 for the accented letter.
  EXPECT_EQ(form.Edit3.text, "13 d\xE9" "cembre");
  // Lines left untouched come back unchanged.
  EXPECT_EQ(form.Edit1.text, "Winter Open & Cup");
}
