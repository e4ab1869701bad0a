#include "main_form.h"

#include <exception>
#include <iostream>

#include "text_file.h"

namespace fs = std::filesystem;

TMainForm::TMainForm(fs::path workingFolder, QObject* parent)
    : QObject(parent),
      divingScreens_(Displays, Countries, Metrics, CompetitorNames,
                     DivingScreenLinks{&ShowOfficial, &NextPageButton,
                                       [this](int line, int pos, const std::string& text) {
                                         ScbLink.SendScbLine(line, pos, text);
                                       },
                                       [this] { EightSecondDelay.start(); },
                                       [this] {
                                         if (hooks.pumpMessages) hooks.pumpMessages();
                                       },
                                       [this](int command) {
                                         if (hooks.remoteDisplay) hooks.remoteDisplay(command);
                                       }}),
      ScbLink(SpyForm, ScbControls, serialPort_, workingFolder / "Scb.ini", workingFolder / "ScbLog.txt",
              ScoreboardLinkHooks{[this](const std::string& text) { Message(text); },
                                  [this] {
                                    ShowSpy1Click();
                                    SpyForm.LogOptions.index = TSpyForm::ScbSpyTab;
                                  },
                                  [this] { emit changed(); }}),
      ScbController(UseScoreboard, dde_,
                    ScoreboardControllerHooks{[this](const std::string& text) { Message(text); },
                                              [this] {
                                                LastFileAge = 0;
                                                Label1.text = "Last Created: Never";
                                              }}),
      workingFolder_(std::move(workingFolder)) {
  DisplayFile.hint = DisplayFile2.hint = DisplayFile3.hint = "Display File";
  DisplayFile2.visible = DisplayFile3.visible = false;
  Label1.text = "Spectator Screen sample";
  DisplayFileLabel.text = "Display Standings File";
  CreateStandingstxt1.caption = "Auto-create Standings.txt file";
  MainMemo.lines = {"Sample Text"};
  MainMemo.visible = false;
  BtnClose.caption = "Close";

  ResultsTimer.setInterval(1000);
  GreenTimer.setInterval(2000);
  CursorTimer.setInterval(2000);
  EightSecondDelay.setInterval(8000);
  WebTimer.setInterval(5000);
  EightSecondDelay.setSingleShot(true);
  connect(&EightSecondDelay, &QTimer::timeout, this, [this] { Guarded("EightSecondDelayTimer", [this] { EightSecondDelayTimer(); }); });
  connect(&ResultsTimer, &QTimer::timeout, this, [this] { Guarded("ResultsTimerTimer", [this] { ResultsTimerTimer(); }); });
  connect(&GreenTimer, &QTimer::timeout, this, [this] { GreenTimerTimer(); });
  connect(&CursorTimer, &QTimer::timeout, this, [this] { CursorTimerTimer(); });
}

Edit& TMainForm::DisplayFileSlot(int slot) {
  return slot == 3 ? DisplayFile3 : slot == 2 ? DisplayFile2 : DisplayFile;
}

void TMainForm::Guarded(const char* where, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    std::string text = e.what();
    if (hooks.reportError) {
      hooks.reportError(text);
    } else {
      SpyForm.AddExtended(TimeStamp() + " " + where + ": " + text);
      std::cerr << where << ": " << text << '\n';
    }
  }
  emit changed();
}

bool TMainForm::LoadStandings(const fs::path& file) {
  auto lines = textfile::readLines(file);
  if (!lines) return false;
  MainMemo.lines = std::move(*lines);
  return true;
}

void TMainForm::MarkLoaded() {
  const std::string& first = MainMemo.lines.empty() ? std::string() : MainMemo.lines.front();
  Label1.text = "Last Created: " + first.substr(0, 8);
  Label1.color = clLime;
  GreenTimer.start();
}

void TMainForm::GreenTimerTimer() {
  GreenTimer.stop();
  Label1.color = clBtnFace;
  emit changed();
}

void TMainForm::LayoutRefresh() {
  if (!StartupDone) return;
  LastFileAge = 0;
  Label1.text = "Last Created: Never";
  ApplyLayout();
  if (hooks.pumpMessages) hooks.pumpMessages();
  ApplyLayout();
}

void TMainForm::Message(const std::string& text) {
  if (hooks.showMessage) {
    hooks.showMessage(text);
  } else {
    SpyForm.AddExtended(TimeStamp() + " " + text);
    std::cerr << text << '\n';
  }
}

void TMainForm::ApplyLayout() {
  LayoutContext ctx;
  ctx.sport = ResMode;
  ctx.outputTab = OutputControl.index;
  ctx.nationMode = UseCountryMode.checked;
  ctx.videoAvailable = VideoScreenAvailable;
  ctx.metrics = Metrics;
  ctx.message = [this](const std::string& text) { Message(text); };
  ctx.loadPicture = hooks.loadPicture;
  ApplyWindowLayout(Displays, Positions, Styles, ctx);
  FrenchNow = false;
  if (!fileExists(DisplayFile.text)) MainMemo.lines = {DisplayFile.text, "does not exist"};
  if (hooks.afterLayout) hooks.afterLayout();
  emit changed();
}

void TMainForm::DisplayFileChange(int slot) {
  Edit& edit = DisplayFileSlot(slot);
  if (fileExists(edit.text)) {
    LayoutRefresh();
    ResultsTimer.start();
  } else {
    MainMemo.lines = {edit.text, "does not exist"};
  }
  edit.hint = edit.text;
  emit changed();
}

void TMainForm::DisplayFileDblClick(int slot) {
  if (ResMode != Trampoline) return;
  fs::path file = DisplayFileSlot(slot).text;
  if (!fileExists(file)) return;
  LoadStandings(file);
  if (hooks.trampolineParse) hooks.trampolineParse(slot);
  fs::path copy = workingFolder_ / "Standings.txt";
  textfile::writeLines(copy, MainMemo.lines);
  if (CreateStandingstxt1.checked) SaveOutputStandings();
  LastFileAge = fileAge(copy);
  if (hooks.trampolineDoubleClickPublish) hooks.trampolineDoubleClickPublish(slot);
  emit changed();
}

void TMainForm::CreateStandingstxt1Click() {
  CreateStandingstxt1.checked = !CreateStandingstxt1.checked;
  if (CreateStandingstxt1.checked) {
    LastFileAge = 0;
    Label1.text = "Last Created: Never";
    std::error_code ec;
    fs::create_directory(workingFolder_ / "Output", ec);
  }
  emit changed();
}

void TMainForm::FormActivate() {
  CursorTimer.stop();
  if (hooks.setCursorHidden) hooks.setCursorHidden(false);
}

void TMainForm::FormDeactivate() { CursorTimer.start(); }

void TMainForm::CursorTimerTimer() {
  if (!hooks.cursorPos) return;
  auto pos = hooks.cursorPos();
  if (hooks.setCursorHidden) hooks.setCursorHidden(pos == lastCursor_);
  lastCursor_ = pos;
}

void TMainForm::ShowSpy1Click() {
  SpyForm.Show(bounds);
  emit changed();
}
