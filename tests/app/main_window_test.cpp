// The operator window draws its form and turns input into handler calls.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "tests/support/app_test_util.h"
#include "app/tavolux.h"
#include "app/ui/main_window.h"
#include "app/ui/spy_window.h"
#include "app/ui/widget_ui.h"

class MainWindowTest : public WorkingFolderTest {};

TEST_F(MainWindowTest, DrawsTheFormAndForwardsInput) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  MainWindow window(main);
  window.show();

  QList<QLineEdit*> edits = {window.findChild<QLineEdit*>("DisplayFile"), window.findChild<QLineEdit*>("DisplayFile2")};
  ASSERT_NE(edits[0], nullptr);
  ASSERT_NE(edits[1], nullptr);
  EXPECT_FALSE(edits[1]->isVisibleTo(&window));  // slots 2 and 3 only in trampoline
  main.State.ResMode = SportMode::Trampoline;
  main.Form.DisplayFile2.visible = true;
  main.Form.DisplayFile.text = "caf\xe9.txt";
  emit main.changed();
  EXPECT_TRUE(edits[1]->isVisibleTo(&window));
  EXPECT_EQ(edits[0]->text(), QString::fromUtf8("café.txt"));

  // Typing a path runs the change handler: a missing file is reported in the standings lines.
  edits[0]->setFocus();
  edits[0]->textEdited("missing.txt");
  EXPECT_EQ(main.Form.DisplayFile.text, "missing.txt");
  EXPECT_EQ(main.Form.MainMemo.lines, (std::vector<std::string>{"missing.txt", "does not exist"}));

  main.Form.Label1.text = "Last Created: 22:41:07";
  main.Form.Label1.color = clLime;
  emit main.changed();
  auto labels = window.findChildren<QLabel*>();
  bool found = false;
  for (QLabel* l : labels)
    if (l->text() == "Last Created: 22:41:07") {
      found = true;
      EXPECT_EQ(l->palette().color(QPalette::Window), QColor(0, 255, 0));
    }
  EXPECT_TRUE(found);

  // "Show Spy" opens the log beside the operator window on its "Upload Log" tab.
  main.SpyForm.AddExtended("12:00:00 line");
  main.SpyForm.AddUploadStatus("Connection established");
  QAction* showSpy = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions())
      if (a->text() == "Show Spy") showSpy = a;
  ASSERT_NE(showSpy, nullptr);
  EXPECT_EQ(showSpy->shortcut(), QKeySequence(Qt::Key_F12));
  showSpy->trigger();
  EXPECT_TRUE(main.SpyForm.visible);
  EXPECT_TRUE(main.SpyForm.MemoExtended.lines.empty());
  SpyWindow* spy = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<SpyWindow*>(w)) spy = s;
  ASSERT_NE(spy, nullptr);
  EXPECT_TRUE(spy->isVisible());
  auto* upload = spy->findChild<QPlainTextEdit*>("memo1");
  ASSERT_NE(upload, nullptr);
  EXPECT_TRUE(upload->toPlainText().endsWith("Connection established"));
  main.SpyForm.AddUploadStatus("Transfer complete");
  emit main.changed();
  EXPECT_EQ(upload->blockCount(), 2) << upload->toPlainText().toStdString();

  spy->close();  // by its frame: stays closed at the next refresh
  EXPECT_FALSE(main.SpyForm.visible);
  emit main.changed();
  EXPECT_FALSE(spy->isVisible());

  if (const char* shot = std::getenv("TAVOLUX_SCREENSHOT")) window.grab().save(shot);
}

TEST(WidgetUiTest, MessagesBeforeTheWindowWaitForIt) {
  WidgetUi ui;
  EXPECT_TRUE(ui.ShowMessage("Unable to open the scoreboard port\rno such file"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QWidget window;
  window.show();
  QStringList shown;
  // Each box is read and answered as the operator would.
  std::function<void()> answer = [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown << box->text();
      box->accept();
    }
    if (shown.size() < 1) QTimer::singleShot(10, answer);
  };
  QTimer::singleShot(10, answer);
  ui.SetWindow(&window);
  EXPECT_EQ(shown, QStringList{"Unable to open the scoreboard port\nno such file"});
}
