// The competitor window draws its form and forwards the operator's input.
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include "competitor_fixtures.h"
#include "data/competitors_form.h"
#include "data/ui/competitors_window.h"
#include "data/ui/edit_diver_dialog.h"

namespace {

// Sends a press and then a release through sendEvent, so the widget has handled both before this
// returns and the next line can check the result; text carries the character a line edit inserts.
void Key(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

// The key code comes from the upper-case form of each character while the event text keeps the
// case as given, so any upper-casing seen later in a field is done by the widget.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) Key(w, c.toUpper().unicode(), QString(c));
}

// Compares the whole label, mnemonic ampersand included, and returns nullptr when nothing matches;
// the callers click the result without checking it.
QPushButton* ButtonNamed(QWidget* parent, const QString& text) {
  for (auto* b : parent->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Fills the reference list with six divers, each with an alias from MakeAlias in the fourth
// column, and the competitor list with three entries.
void SampleLists(TCompetitors& form) {
  const char* reference[][3] = {{"ADAMS,BOB", "USA", "Mission Viejo"}, {"GARC\xcd" "A,LUIS", "ESP", "CN Madrid"},
                                {"LEE,ANN", "CAN", "CAMO"},            {"SMITH,JOHN", "CAN", "Pointe-Claire"},
                                {"SMITH,KATE", "GBR", "Sheffield"},    {"WONG,LI", "CHN", "Guangdong"}};
  // Seven rows: row 0 stays the header and the names go to rows 1 to 6, which is why form row
  // numbers below run one ahead of the view's rows.
  form.FullDiverList.setRowCount(7);
  for (int i = 0; i < 6; ++i)
    form.FullDiverList.setRow(i + 1, {reference[i][0], reference[i][1], reference[i][2], MakeAlias(reference[i][0])});
  FillList(form.DiverList, {{"ADAMS,BOB", "USA", "Mission Viejo", "M"},
                            {"M\xdcLLER,J\xd6RG", "GER", "SC Berlin", "M"},
                            {"DUPONT,CLAIRE/MARTIN,L\xc9" "A", "FRA", "CN Paris", "F"}});
}

}  // namespace

TEST(CompetitorsWindow, DrawsTheListsAndForwardsInput) {
  TCompetitors form;
  SampleLists(form);
  // Show sets the mode and the bounds that the window is sized from a few lines down.
  form.Show(SportMode::Diving, {0, 0, 800, 600});
  CompetitorsWindow window(form);
  window.resize(form.bounds.width, form.bounds.height);
  window.show();
  window.activateWindow();

  EXPECT_EQ(window.windowTitle(), "Competitor Reference File");
  // Three rows, so the view shows the entries without the list's header row.
  EXPECT_EQ(window.CompetitorView()->model()->rowCount(), 3);
  EXPECT_EQ(window.CompetitorView()->model()->index(1, 0).data().toString(), QString::fromUtf8("MÜLLER,JÖRG"));
  EXPECT_TRUE(window.CompetitorView()->isColumnHidden(ColAlias));
  EXPECT_TRUE(window.CompetitorView()->isColumnHidden(ColSex));
  EXPECT_TRUE(window.ReferenceView()->isVisible());

  // Typing selects in the reference list; the arrows move; Space copies.
  QLineEdit* search = window.SearchBox();
  // SMITH,JOHN is the first reference name starting with SMI; it sits at form row 4, which is view
  // row 3.
  Type(search, "smi");
  EXPECT_EQ(search->text(), "SMI");
  EXPECT_EQ(form.FullDiverListRow, 4);
  EXPECT_EQ(window.ReferenceView()->currentIndex().row(), 3);
  // Down steps to SMITH,KATE at form row 5 and leaves the typed text selected, so the next key
  // replaces it.
  Key(search, Qt::Key_Down);
  EXPECT_EQ(form.FullDiverListRow, 5);
  EXPECT_EQ(search->selectedText(), "SMI");
  // Space copies the current reference entry into the competitor list at the third place, clears
  // the search box and makes the new row current.
  Key(search, Qt::Key_Space, " ");
  EXPECT_EQ(Names(form.DiverList),
            (std::vector<std::string>{"ADAMS,BOB", "M\xdcLLER,J\xd6RG", "SMITH,KATE", "DUPONT,CLAIRE/MARTIN,L\xc9" "A"}));
  EXPECT_EQ(search->text(), "");
  EXPECT_EQ(window.CompetitorView()->model()->rowCount(), 4);
  EXPECT_EQ(window.CompetitorView()->currentIndex().row(), 2);

  // A click in the list selects; Delete removes that row.
  window.CompetitorView()->setCurrentIndex(window.CompetitorView()->model()->index(0, 0));
  EXPECT_EQ(form.DiverListRow, 1);
  ButtonNamed(&window, "&Delete")->click();
  // ADAMS,BOB is gone, so the next entry moves up to row 1.
  EXPECT_EQ(form.DiverList.cell(ColName, 1), "M\xdcLLER,J\xd6RG");

  // Modify goes through the edit dialog hook; double-click on the list modifies.
  form.hooks.editDiver = [](DiverPage& page) {
    page.DClub.text = "SC DRESDEN";
    return true;
  };
  // Emitting the signal directly reaches the window's double-click handler without synthesising
  // mouse events.
  emit window.CompetitorView()->doubleClicked(window.CompetitorView()->model()->index(0, 0));
  EXPECT_EQ(form.DiverList.cell(ColClub, 1), "SC DRESDEN");

  // The order group sorts.
  auto radios = window.findChildren<QRadioButton*>();
  // The window holds three radio buttons; the second one picks country order.
  ASSERT_EQ(radios.size(), 3);
  radios[1]->click();
  EXPECT_EQ(form.DOrder.index, OrderCountry);
  EXPECT_EQ(form.DiverList.cell(ColName, 1), "SMITH,KATE");

  // Saves a picture of the window only when the variable names a file; none of the checks depend
  // on it.
  if (const char* shot = std::getenv("TAVOLUX_SCREENSHOT")) window.grab().save(shot);

  // Close both clears the form's visible flag and hides the window.
  ButtonNamed(&window, "Close")->click();
  EXPECT_FALSE(form.visible);
  EXPECT_FALSE(window.isVisible());
}

// In trampoline mode the reference list is hidden and the TRS and sex columns are shown, with TRS
// under its own header.
TEST(CompetitorsWindow, TrampolineHidesTheReferenceListAndShowsTheEntries) {
  TCompetitors form;
  SampleLists(form);
  form.Show(SportMode::Trampoline, {0, 0, 800, 600});
  CompetitorsWindow window(form);
  window.show();
  // Checked after show(), so false here means the view was hidden on purpose, not that the window
  // is still unshown.
  EXPECT_FALSE(window.ReferenceView()->isVisible());
  EXPECT_FALSE(window.CompetitorView()->isColumnHidden(ColTRS));
  EXPECT_FALSE(window.CompetitorView()->isColumnHidden(ColSex));
  EXPECT_EQ(window.CompetitorView()->model()->headerData(ColTRS, Qt::Horizontal).toString(), "TRS");
}

// The dialog's fields are found by object name, so those names must stay as they are.
TEST(EditDiverDialog, CapitalsLimitsAndTheTrampolineFields) {
  DiverPage page;
  page.DName.text = "SMITH,JOHN";
  page.ShowTrampolineFields(true);
  EditDiverDialog dialog(page);
  dialog.show();
  auto* name = dialog.findChild<QLineEdit*>("DName");
  auto* country = dialog.findChild<QLineEdit*>("DCountry");
  auto* club = dialog.findChild<QLineEdit*>("DClub");
  ASSERT_TRUE(name && country && club);
  EXPECT_EQ(name->text(), "SMITH,JOHN");
  EXPECT_EQ(name->maxLength(), 41);
  EXPECT_EQ(club->maxLength(), 20);
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("DTRA")->isVisible());
  country->setFocus();
  // Four characters typed into the country field leave CAN: the field upper-cases what it keeps
  // and holds no more than the three shown.
  Type(country, "cané");
  EXPECT_EQ(country->text(), "CAN");
  dialog.findChild<QRadioButton*>("DSexF")->setChecked(true);
  // Clicking OK copies the fields back into the page and accepts the dialog.
  for (auto* b : dialog.findChildren<QPushButton*>())
    if (b->text() == "OK") b->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(page.DCountry.text, "CAN");
  EXPECT_EQ(page.Sex(), "F");

  // The same page with its trampoline fields turned off gives a dialog in which DTRA is hidden.
  page.ShowTrampolineFields(false);
  EditDiverDialog diving(page);
  diving.show();
  EXPECT_FALSE(diving.findChild<QLineEdit*>("DTRA")->isVisible());
}

// The checks after trigger() need it to return only once the window has closed, so a zero-delay
// timer, run by the event loop while the window is open, finds the window among the top-level
// widgets and rejects it.
TEST(CompetitorsWindow, MenuOpensTheWindowAndReportsItsClosing) {
  QWidget host;
  auto* bar = new QMenuBar(&host);
  TCompetitors form;
  int closed = 0;
  // The first lambda supplies the sport mode when the window opens; the second counts each time
  // closing is reported.
  QAction* action = AddCompetitorListMenu(bar, form, [] { return SportMode::Diving; }, [&] { ++closed; });
  EXPECT_EQ(action->text(), "Competitor List");
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* win = qobject_cast<CompetitorsWindow*>(w)) win->reject();
  });
  action->trigger();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(form.visible);
  // After closing, the edit hook is empty again.
  EXPECT_FALSE(form.hooks.editDiver);
}

int main(int argc, char** argv) {
  // The QApplication must exist before any widget is built, so it is created before the tests run.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
