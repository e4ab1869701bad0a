// The output tabs: position edits move the windows; font, colour and picture
// buttons go through dialogs a test answers.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <deque>

#include "app/ui/output_tabs.h"
#include "app/ui/video_setup_dialog.h"
#include "app/sport_modes.h"
#include "tests/support/ui_test_util.h"

namespace {

// Each Choose method records the value the dialog opened with and returns the preset result, an
// empty optional acting as Cancel; AskYesNo records the question and answers yes, which is false
// by default.
class FakeDialogs : public OutputDialogs {
 public:
  std::optional<Font> ChooseFont(const Font& current) override {
    fontShown.push_back(current);
    return font;
  }
  std::optional<Color> ChooseColor(Color current) override {
    colorShown.push_back(current);
    return color;
  }
  std::optional<std::string> ChoosePicture(const std::string& folder) override {
    folders.push_back(folder);
    return picture;
  }
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    return yes;
  }

  std::optional<Font> font;
  std::optional<Color> color;
  std::optional<std::string> picture;
  bool yes = false;
  std::vector<Font> fontShown;
  std::vector<Color> colorShown;
  std::vector<std::string> folders, questions;
};

}  // namespace

class OutputTabsTest : public DisplayWindowsFixture {
 protected:
  // Builds the tabs on the fixture's program state with these dialogs, then lays out the display
  // windows so each test starts from their default geometry.
  void SetUp() override {
    DisplayWindowsFixture::SetUp();
    tabs_ = std::make_unique<OutputTabsWidget>(*main_, &dialogs_);
    main_->LayoutRefresh();
  }
  void TearDown() override {
    // The tabs widget is reset before the base teardown, so it is gone before the state it was
    // built on.
    tabs_.reset();
    DisplayWindowsFixture::TearDown();
  }
  void Click(const char* name) {
    QPushButton* b = tabs_->Button(name);
    // ASSERT in a void helper returns from Click only; the calling test goes on after the failure
    // is recorded.
    ASSERT_NE(b, nullptr) << name;
    b->click();
  }

  FakeDialogs dialogs_;
  std::unique_ptr<OutputTabsWidget> tabs_;
};

TEST_F(OutputTabsTest, TabsAndTheirEdits) {
  const char* captions[] = {"Spectator", "Commentator", "Promo", "Finals", "Number Board", "Judges", "Countdown",
                            "FINA Scoreboard"};
  // Eight tabs, with their captions in diving.
  ASSERT_EQ(tabs_->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(tabs_->tabText(i), captions[i]);
  int spins = 0;
  // Each position field visited by name must have a spin edit of the same name; there are 22 of
  // them.
  WindowPositions::visitControls(main_->Form.Positions, [&](const char* name, SpinEdit&) { spins += tabs_->Spin(name) ? 1 : 0; });
  EXPECT_EQ(spins, 22);
  EXPECT_EQ(tabs_->Spin("SLeft")->value(), 801);
  EXPECT_TRUE(tabs_->Button("NumberBoardBackgroundImage")->isHidden());  // diving: no picture on the board

  // Synchro and trampoline have no commentator, finals, number board or judges tab.
  for (SportMode sport : {SportMode::Synchro, SportMode::Trampoline}) {
    // Switching to synchro or trampoline hides these four tabs and keeps the countdown; trampoline
    // is current after the loop, so the scoreboard tab is titled FIG.
    SportSwitch(*main_, sport);
    for (int tab : {CommentatorTab, FinalsTab, NumberBoardTab, JudgesTab}) EXPECT_FALSE(tabs_->isTabVisible(tab));
    EXPECT_TRUE(tabs_->isTabVisible(CountdownTab));
  }
  EXPECT_EQ(tabs_->tabText(ScoreboardTab), "FIG Scoreboard");
  SportSwitch(*main_, SportMode::Synchro);
  // Back in synchro the tab reads FINA, and unlike in diving the board picture button shows when
  // that tab is current.
  EXPECT_EQ(tabs_->tabText(ScoreboardTab), "FINA Scoreboard");
  tabs_->setCurrentIndex(ScoreboardTab);
  EXPECT_TRUE(tabs_->Button("NumberBoardBackgroundImage")->isVisibleTo(tabs_.get()));
}

TEST_F(OutputTabsTest, PositionEditMovesItsWindow) {
  main_->Displays.Screen.visible = true;
  // Each edit writes its field and moves the window: left 123 and width 640 give geometry (123, 0,
  // 640, 600), top and height coming from the fixture's layout.
  tabs_->Spin("SLeft")->setValue(123);
  tabs_->Spin("SWidth")->setValue(640);
  EXPECT_EQ(main_->Form.Positions.SLeft.value, 123);
  EXPECT_EQ(main_->Displays.Screen.bounds.left, 123);
  EXPECT_EQ(set_->Screen().geometry(), QRect(123, 0, 640, 600));
  // The grid follows the new width.
  EXPECT_EQ(main_->Displays.Screen.ResGrid.bounds.width, 636);

  // A value set elsewhere shows in the edit.
  main_->Form.Positions.CFTop.value = 44;
  // Emitting changed is what brings a value set in the state back into the edit.
  emit main_->changed();
  EXPECT_EQ(tabs_->Spin("CFTop")->value(), 44);
}

TEST_F(OutputTabsTest, FontAndColourButtonsPresetTheCurrentValue) {
  Font chosen{"Courier New", 20, false, true, false, false, rgb(0, 0, 255)};
  dialogs_.font = chosen;
  // Button1 opens with the spectator font, Arial; the chosen Courier New at size 20 becomes the
  // style and reaches LDiver.
  Click("Button1");
  ASSERT_EQ(dialogs_.fontShown.size(), 1u);
  EXPECT_EQ(dialogs_.fontShown[0].name, "Arial");
  EXPECT_EQ(main_->Form.Styles.spectatorFont.name, "Courier New");
  EXPECT_EQ(main_->Displays.Screen.LDiver.font.size, 20);  // laid out again

  dialogs_.color = rgb(10, 20, 30);
  // Button2 opens with the spectator background colour, kLightYellow by default, and the choice
  // paints PanelMain.
  Click("Button2");
  EXPECT_EQ(dialogs_.colorShown.back(), kLightYellow);
  EXPECT_EQ(main_->Form.Styles.spectatorColor, rgb(10, 20, 30));
  EXPECT_EQ(main_->Displays.Screen.PanelMain.color, rgb(10, 20, 30));

  dialogs_.color = rgb(1, 2, 3);
  // SpectatorFontColor opens with the font's own colour, the blue chosen above, and changes only
  // that colour, keeping the name.
  Click("SpectatorFontColor");
  EXPECT_EQ(dialogs_.colorShown.back(), rgb(0, 0, 255));
  EXPECT_EQ(main_->Form.Styles.spectatorFont.color, rgb(1, 2, 3));
  EXPECT_EQ(main_->Form.Styles.spectatorFont.name, "Courier New");

  // Cancel keeps the value.
  dialogs_.color.reset();
  Click("Button4");
  EXPECT_EQ(main_->Form.Styles.commentatorColor, kLightYellow);
  // With the font preset again, the commentator and countdown font buttons each take Courier New
  // 20.
  dialogs_.font = chosen;
  Click("Button3");
  EXPECT_EQ(main_->Form.Styles.commentatorFont.size, 20);
  Click("CountdownFont");
  EXPECT_EQ(main_->Form.Styles.countdownFont.name, "Courier New");
  dialogs_.color = rgb(0, 0, 0);
  // The colour stays black for both the countdown background and the number board colour.
  Click("CountdownBackground");
  EXPECT_EQ(main_->Displays.CountDown.PanelMain.color, rgb(0, 0, 0));
  Click("Button6");
  EXPECT_EQ(main_->Form.Styles.numberBoardColor, rgb(0, 0, 0));
}

TEST(NumberBoardFont, FollowsSportAndTab) {
  DisplayStyles s;
  // In diving the number board tab edits the label font and the scoreboard tab the line font; any
  // other tab has no target, nullptr.
  EXPECT_EQ(NumberBoardFontTarget(s, SportMode::Diving, NumberBoardTab), &s.numberBoardLabelFont);
  EXPECT_EQ(NumberBoardFontTarget(s, SportMode::Diving, ScoreboardTab), &s.numberBoardLineFont);
  EXPECT_EQ(NumberBoardFontTarget(s, SportMode::Diving, SpectatorTab), nullptr);
  // Synchro and trampoline edit the line font whichever tab is current.
  EXPECT_EQ(NumberBoardFontTarget(s, SportMode::Synchro, SpectatorTab), &s.numberBoardLineFont);
  EXPECT_EQ(NumberBoardFontTarget(s, SportMode::Trampoline, NumberBoardTab), &s.numberBoardLineFont);
}

TEST_F(OutputTabsTest, NumberBoardFontOnTheScoreboardTab) {
  dialogs_.font = Font{"Courier New", 16, true, false, false, false, clBlack};
  tabs_->setCurrentIndex(ScoreboardTab);
  // Changing the current tab writes OutputControl.index.
  EXPECT_EQ(main_->Form.OutputControl.index, ScoreboardTab);
  // The setup moves with the board to the scoreboard tab.
  EXPECT_TRUE(tabs_->widget(ScoreboardTab)->isAncestorOf(tabs_->Button("Button5")));
  // On the scoreboard tab Button5 edits the line font, and the board's first line takes the new
  // size.
  Click("Button5");
  EXPECT_EQ(main_->Form.Styles.numberBoardLineFont.size, 16);
  EXPECT_EQ(main_->Displays.NumberBoard.Lines[0].font.size, 16);
  tabs_->setCurrentIndex(SpectatorTab);
  // On the spectator tab the target is nullptr, so no dialog opens and fontShown stays at one.
  Click("Button5");
  EXPECT_EQ(dialogs_.fontShown.size(), 1u);  // nothing to edit on that tab
}

TEST_F(OutputTabsTest, BackgroundImageChosenClearedOrRejected) {
  std::string hall = Bitmap("hall.bmp", QColor(0, 160, 0));
  dialogs_.picture = hall;
  // With no picture set the dialog opens with an empty folder; the chosen bitmap becomes the
  // style, sets PictureInUse and reaches both the spectator panel and the synchro board
  // background.
  Click("SpectatorBackgroundImage");
  EXPECT_EQ(dialogs_.folders.back(), "");
  EXPECT_EQ(main_->Form.Styles.backgroundImage, hall);
  EXPECT_TRUE(main_->Displays.PictureInUse);
  EXPECT_EQ(main_->Displays.Screen.PanelMain.picture, hall);
  EXPECT_EQ(main_->Displays.NumberBoard.SynchroBackground.picture, hall);

  // Cancel asks; No keeps the picture, and the dialog starts in its folder.
  dialogs_.picture.reset();
  // The dialog now starts in dir_, the folder of hall.bmp; cancelling asks to clear, and the
  // default No keeps the picture.
  Click("CountdownBackgroundImage");
  EXPECT_EQ(dialogs_.folders.back(), dir_.string());
  EXPECT_EQ(dialogs_.questions, (std::vector<std::string>{"Clear the image?"}));
  EXPECT_EQ(main_->Form.Styles.backgroundImage, hall);
  dialogs_.yes = true;
  // Yes clears the style, PictureInUse and the panel picture.
  Click("CountdownBackgroundImage");
  EXPECT_EQ(main_->Form.Styles.backgroundImage, "");
  EXPECT_FALSE(main_->Displays.PictureInUse);
  EXPECT_EQ(main_->Displays.Screen.PanelMain.picture, "");

  // A file that is no picture is reported and forgotten.
  std::string bad = Write("broken.bmp", "not a bitmap").string();
  dialogs_.picture = bad;
  // The load failure is shown as one message with a carriage return before the path, and the
  // picture is not kept.
  Click("SpectatorBackgroundImage");
  EXPECT_EQ(messages_, (std::vector<std::string>{"Could not load background bitmap image\r" + bad}));
  EXPECT_EQ(main_->Form.Styles.backgroundImage, "");
  EXPECT_FALSE(main_->Displays.PictureInUse);
}

// A size edit of the video setup shows the pointer again through the
// program's own cursor state; a pointer someone else chose stays as it is.
TEST_F(OutputTabsTest, VideoSetupShowsThePointerThroughTheProgramsCursorState) {
  // The wait cursor is pushed first, and ui_.cursor is cleared so it holds only what the video
  // setup records.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ui_.cursor.clear();
  bool edited = false;
  // The zero-delay timer fires from the event loop that runs while the setup dialog is open; it
  // raises the first spin box by one and accepts the dialog.
  QTimer::singleShot(0, [&edited] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->windowTitle() != QStringLiteral("Video Interface Setup")) continue;
      const QList<QSpinBox*> spins = w->findChildren<QSpinBox*>();
      if (!spins.isEmpty()) {
        spins.front()->setValue(spins.front()->value() + 1);
        edited = true;
      }
      // Every top-level window with that title is taken to be a QDialog.
      static_cast<QDialog*>(w)->accept();
    }
  });
  RunVideoSetup(*main_, *tabs_, operator_.get());
  EXPECT_TRUE(edited);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  // The wait cursor pushed above is still the current override after the setup returns.
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
  // During the edit ui_.cursor received at least one false and no true.
  EXPECT_NE(std::find(ui_.cursor.begin(), ui_.cursor.end(), false), ui_.cursor.end());
  EXPECT_EQ(std::find(ui_.cursor.begin(), ui_.cursor.end(), true), ui_.cursor.end());
}
