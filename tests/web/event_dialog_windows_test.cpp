// The event choice dialogs draw their forms and give the choices back on OK only.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include "web/ui/event_dialog_windows.h"

namespace {

// Looks up the group box by object name, then the radio whose caption matches exactly. It returns
// nullptr if either is missing, and the callers chain ->click() straight onto it, so both the box
// name and the caption must exist in the dialog.
QRadioButton* Radio(QWidget* parent, const char* group, const QString& text) {
  auto* box = parent->findChild<QGroupBox*>(QString::fromLatin1(group));
  if (!box) return nullptr;
  for (auto* r : box->findChildren<QRadioButton*>())
    if (r->text() == text) return r;
  return nullptr;
}

// Unlike Radio, the box is not checked for null here, so the group name must exist. Returns
// nullptr when no radio in the box is checked.
QRadioButton* Checked(QWidget* parent, const char* group) {
  auto* box = parent->findChild<QGroupBox*>(QString::fromLatin1(group));
  for (auto* r : box->findChildren<QRadioButton*>())
    if (r->isChecked()) return r;
  return nullptr;
}

// Saved when TAVOLUX_SCREENSHOTS names a folder, to look at.
void Shot(QWidget& w, const char* name) {
  // Runs pending layout and paint events first, so the picture shows the state the test has just
  // set.
  QApplication::processEvents();
  // Pictures are written only when the screenshot variable names a folder; otherwise nothing is
  // saved and the test's outcome does not depend on it.
  if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) w.grab().save(QString(out) + "/" + name + ".png");
}

// Once the modal dialog runs: a radio click in it, then one of its buttons.
void ClickThenPress(const char* group, const char* radio, const char* button) {
  // The zero-delay timer only queues the lambda. The modal exec started by the caller's next
  // statement runs the event loop, so the lambda finds the dialog already visible. This call must
  // therefore come before the Exec call, not after it.
  QTimer::singleShot(0, [=] {
    // Acts on every visible top-level dialog; each test opens only one modal dialog at a time.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
        Radio(dialog, group, QString::fromLatin1(radio))->click();
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      }
  });
}

}  // namespace

TEST(EventTitleDialog, FileNamePageShowsTheEventOnlyForGroups) {
  TEditForm form;
  // FormShow runs before the dialog is built, so the dialog draws the form's non-masters lists:
  // three boards.
  form.FormShow(SportMode::Diving, false);
  EventTitleDialog dialog(form);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Select an Event");
  EXPECT_GE(dialog.width(), 309);
  EXPECT_GE(dialog.height(), 451);
  auto* event = dialog.findChild<QGroupBox*>("GroupEvent");
  ASSERT_TRUE(event);
  EXPECT_FALSE(event->isVisible());
  EXPECT_EQ(dialog.findChild<QGroupBox*>("GroupBoard")->findChildren<QRadioButton*>().size(), 3);

  // Choosing a group competition shows the event box; choosing the plain "Finals" competition
  // below hides it again.
  Radio(&dialog, "GroupMeet", "Group C")->click();
  EXPECT_TRUE(event->isVisible());
  Radio(&dialog, "GroupSex", "Men")->click();
  Radio(&dialog, "GroupBoard", "3 M")->click();
  Radio(&dialog, "GroupEvent", "Finals")->click();
  Shot(dialog, "event-title-filename");
  // Traced: Men gives "m", 3 M gives "3m", Group C gives "groupc" and Finals gives "f", which
  // makes "m3mgroupcf.html".
  EXPECT_EQ(DivingPageFileName(dialog.Form().FileNameChoice(), false), "m3mgroupcf.html");
  Radio(&dialog, "GroupMeet", "Finals")->click();
  EXPECT_FALSE(event->isVisible());
}

TEST(EventTitleDialog, MastersModeShowsTheCategoryBox) {
  TEditForm form;
  // A board set before FormShow survives the switch to six masters boards. Index 1 is "3 M", and
  // the dialog shows it checked.
  form.GroupBoard.index = 1;
  form.FormShow(SportMode::Diving, true);
  EventTitleDialog dialog(form);
  dialog.show();
  EXPECT_FALSE(dialog.findChild<QGroupBox*>("GroupMeet")->isVisible());
  auto* categories = dialog.findChild<QComboBox*>("GroupMasters");
  ASSERT_TRUE(categories);
  EXPECT_TRUE(categories->isVisible());
  EXPECT_EQ(categories->count(), 24);
  // The category list starts on its first item because FormShow moves the form's masters index
  // from -1 to 0, as the form tests expect.
  EXPECT_EQ(categories->currentText(), "Modified FINA 25-29");
  EXPECT_EQ(dialog.findChild<QGroupBox*>("GroupBoard")->findChildren<QRadioButton*>().size(), 6);
  EXPECT_EQ(Checked(&dialog, "GroupBoard")->text(), "3 M");
  Shot(dialog, "event-title-masters");
}

TEST(EventTitleDialog, SynchroPageRecomputesTheWebName) {
  TEditForm form;
  // The page and the age groups are set before FormShow, which then picks the first age group for
  // the read-only name.
  form.ActivePage = TEditForm::SynchroPage;
  form.SetAgeGroups({"12 & Under", "Senior"});
  form.FormShow(SportMode::Synchro, false);
  EventTitleDialog dialog(form);
  dialog.show();
  auto* webName = dialog.findChild<QLineEdit*>("WebName");
  ASSERT_TRUE(webName && webName->isVisible());
  EXPECT_TRUE(webName->isReadOnly());
  EXPECT_EQ(webName->text(), "12_&_under_figures_start_order.pdf");
  Radio(&dialog, "SynchroEvent", "Duet")->click();
  Radio(&dialog, "SynchroStatus", "Free Final")->click();
  auto* fileType = dialog.findChild<QComboBox*>("SynchroFileType");
  // setCurrentIndex does not emit activated, which Qt sends only for user choices. The signal is
  // emitted by hand so the handler recomputes the name.
  fileType->setCurrentIndex(1);
  emit fileType->activated(1);
  EXPECT_EQ(webName->text(), "12_&_under_duet_free_final_routine_results.pdf");
  Shot(dialog, "event-title-synchro");
}

TEST(EventTitleDialog, CancelKeepsTheChoicesAndOkTakesThem) {
  TEditForm form;
  form.FormShow(SportMode::Diving, false);
  // Queued before the exec. Cancel must leave GroupSex at 0 even though the dialog's Men radio was
  // clicked.
  ClickThenPress("GroupSex", "Men", "Cancel");
  EXPECT_FALSE(ExecEventTitle(form, nullptr));
  EXPECT_EQ(form.GroupSex.index, 0);
  ClickThenPress("GroupSex", "Men", "OK");
  // This time OK copies the dialog's choice back into the form.
  EXPECT_TRUE(ExecEventTitle(form, nullptr));
  EXPECT_EQ(form.GroupSex.index, 1);
}

TEST(EventEditorDialog, SexColoursTheGroupAndOkReturnsTheChoice) {
  TEditorForm form;
  EventEditorDialog dialog(form);
  dialog.show();
  EXPECT_GE(dialog.width(), 241);
  EXPECT_GE(dialog.height(), 346);
  auto* group = dialog.findChild<QComboBox*>("EventGroup");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->currentText(), "Open");
  // The editor starts on group index 4 ("Open") and type index 4 ("Finals"), matching the form
  // defaults tested without widgets.
  EXPECT_EQ(Checked(&dialog, "EventType")->text(), "Finals");
  auto* sex = dialog.findChild<QGroupBox*>("EventSex");
  // Sex F colours the box pink. The form stores this colour as 8421631, with red in the low byte.
  EXPECT_EQ(sex->palette().color(QPalette::Window), QColor(255, 128, 128));
  Shot(dialog, "event-editor-f");
  Radio(&dialog, "EventSex", "M")->click();
  EXPECT_EQ(sex->palette().color(QPalette::Window), QColor(0, 128, 255));
  Radio(&dialog, "EventBoard", "3 M")->click();
  Radio(&dialog, "EventType", "Semis")->click();
  // Both calls are needed: setCurrentIndex alone does not emit activated, so the handler would not
  // run.
  group->setCurrentIndex(3);
  emit group->activated(3);
  Shot(dialog, "event-editor-m");
  // Traced: M, board 3 M gives "3", group index 3 gives "a" and Semis gives "s", which makes
  // "M3as".
  EXPECT_EQ(BuildEventCode(dialog.Form().Choice()), "M3as");

  ClickThenPress("EventSex", "X", "Cancel");
  EXPECT_FALSE(ExecEventEditor(form, nullptr));
  // Cancel leaves the form on sex 0 although X was clicked in the dialog.
  EXPECT_EQ(form.EventSex.index, 0);
  ClickThenPress("EventSex", "X", "OK");
  EXPECT_TRUE(ExecEventEditor(form, nullptr));
  EXPECT_EQ(form.EventSex.index, 2);
  // Mixed takes the button-face colour instead of a sex colour.
  EXPECT_EQ(form.EventSexColor, clBtnFace);
}
