// The event dialogs and the current event's code as the program holds them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/screen_dump.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "platform/cp1252.h"
#include "tests/support/app_test_util.h"

namespace {

// Answers the dialogs like an operator who picks something and presses a button.
class ChoosingUi : public OperatorUi {
 public:
  bool ShowEventTitle(TEditForm& form) override {
    seen = form;
    if (!ok) return false;
    form.GroupSex.index = 1;
    return true;
  }
  bool ShowEventEditor(TEditorForm& form) override {
    form.EventBoard.index = 2;
    return ok;
  }
  bool ok = true;
  TEditForm seen;
};

}  // namespace

class EventChoiceTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    Write("Resolution.ini", "[Settings]\r\nResMode=0\r\nMasters=1\r\n[Phase]\r\nCurrent=F3af\r\nF3af=p\r\n");
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
  }
  ChoosingUi ui_;
  std::unique_ptr<Tavolux> app_;
};

TEST_F(EventChoiceTest, TheCurrentEventNamesTheLiveFolder) {
  EXPECT_EQ(app_->Events.CurrentEvent(), "F3af");
  EXPECT_EQ(app_->Events.CurrentEventCode(), "F3af");
  // The event selection writes the file; the next upload reads it.
  Write("Resolution.ini", "[Phase]\r\nCurrent=m10dp\r\n");
  EXPECT_EQ(app_->Events.CurrentEventCode(), "M10dp");
  Write("Resolution.ini", "[Settings]\r\n");
  EXPECT_EQ(app_->Events.CurrentEventCode(), "");
}

TEST_F(EventChoiceTest, TheTitleDialogOpensPreparedForTheModeAndKeepsItsChoices) {
  EXPECT_TRUE(app_->Events.ChooseEventTitle(TEditForm::FileNamePage));
  EXPECT_EQ(ui_.seen.ActivePage, TEditForm::FileNamePage);
  EXPECT_TRUE(ui_.seen.GroupMasters.visible);  // masters mode from the settings
  EXPECT_FALSE(ui_.seen.GroupMeet.visible);
  EXPECT_EQ(ui_.seen.GroupBoard.captions.size(), 6u);
  EXPECT_EQ(app_->Events.EditForm.GroupSex.index, 1);

  ui_.ok = false;
  EXPECT_FALSE(app_->Events.ChooseEventTitle(TEditForm::SynchroPage, "Post Start Order / Results"));
  EXPECT_EQ(ui_.seen.caption, "Post Start Order / Results");
  EXPECT_EQ(ui_.seen.ActivePage, TEditForm::SynchroPage);

  EXPECT_FALSE(app_->Events.ChooseEvent());
  ui_.ok = true;
  EXPECT_TRUE(app_->Events.ChooseEvent());
  EXPECT_EQ(BuildEventCode(app_->Events.EditorForm.Choice()), "F10of");
}

// Without windows the choices come from --set and OK answers at once.
TEST_F(EventChoiceTest, ChoicesAreSetByNameAndDumped) {
  OperatorUi headless;
  Tavolux app(dir_, headless);
  StartUp(app);
  EXPECT_EQ(SetByName(app, "EventSex=1"), "");
  EXPECT_EQ(SetByName(app, "EventGroup=3"), "");
  EXPECT_EQ(SetByName(app, "GroupMeet=7"), "");
  EXPECT_TRUE(app.Events.ChooseEvent());
  EXPECT_EQ(BuildEventCode(app.Events.EditorForm.Choice()), "M1af");
  EXPECT_TRUE(app.Events.ChooseEventTitle(TEditForm::FileNamePage));

  QJsonObject dump = QJsonDocument::fromJson(DumpScreens(app)).object();
  QJsonObject editor = dump["TEditorForm"].toObject(), title = dump["TEditForm"].toObject();
  EXPECT_EQ(editor["EventSex"].toObject()["index"].toInt(), 1);
  EXPECT_EQ(title["GroupMeet"].toObject()["index"].toInt(), 7);
  EXPECT_FALSE(title["visible"].toBool());
}

// Whatever bytes a standings file puts into a form, the dump stays JSON that
// reads back to the same texts: quotes, backslashes, control bytes, accents.
TEST_F(EventChoiceTest, TheDumpReadsBackToTheFormsTexts) {
  OperatorUi headless;
  Tavolux app(dir_, headless);
  const std::string awkward = std::string("Ren\xE9 \"Le Roc\" C:\\pool\ttab\r\nnext\x01\x7f\x80 end");
  app.Displays.Screen.ResGrid.setRow(1, {awkward, "", "9.50"});
  app.SpyForm.MemoExtended.lines = {awkward, ""};
  app.Form.EventChoice.text = awkward;

  QJsonParseError error;
  const QJsonObject dump = QJsonDocument::fromJson(DumpScreens(app), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QString expected = QString::fromStdString(cp1252::toUtf8(awkward));
  EXPECT_EQ(dump["TScreenForm"]["ResGrid"]["rows"][1][0].toString(), expected);
  EXPECT_EQ(dump["TScreenForm"]["ResGrid"]["rows"][1][2].toString(), "9.50");
  EXPECT_EQ(dump["TSpyForm"]["MemoExtended"]["lines"][0].toString(), expected);
  EXPECT_EQ(dump["TSpyForm"]["MemoExtended"]["lines"].toArray().size(), 2);
  EXPECT_EQ(dump["TMainForm"]["EventChoice"]["text"].toString(), expected);
  EXPECT_EQ(dump["TMainForm"]["caption"].toString(), "Tavolux");
  EXPECT_TRUE(dump["TMainForm"]["visible"].toBool());
  EXPECT_TRUE(dump["TNumberBoardForm"]["lines"].isArray());
}

// The diving start list takes the chosen event's file beside the display
// file, whatever the case the meet manager gave its name.
TEST_F(EventChoiceTest, TheStartListFindsItsEventFileInAnyCase) {
  const auto missing = [this] {
    const auto& lines = app_->SpyForm.MemoExtended.lines;
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Could not find file") != std::string::npos && l.find("F10of.evt") != std::string::npos;
    });
  };
  for (const char* name : {"F10of.evt", "f10of.evt", "F10OF.EVT", "f10OF.Evt"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path meet = dir_ / (std::string("meet-") + name);
    std::filesystem::create_directories(meet);
    Write("meet-" + std::string(name) + "/" + name, "[Event]\r\nRounds=1\r\n[Athlete Data]\r\n");
    app_->Form.DisplayFile.text = (meet / "Standing.txt").string();
    app_->SpyForm.MemoExtended.lines.clear();
    app_->Events.ImportandUploadStartListClick();
    EXPECT_FALSE(missing());
  }
  app_->Form.DisplayFile.text = (dir_ / "Standing.txt").string();
  app_->Events.ImportandUploadStartListClick();
  EXPECT_TRUE(missing());  // none there: the operator hears the name looked for
}
