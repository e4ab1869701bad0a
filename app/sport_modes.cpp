#include "app/sport_modes.h"

#include <QTime>

#include <cctype>

#include "app/tavolux.h"
#include "displays/window_layout.h"

namespace {

const char* kOutputCaptions[] = {"Spectator", "Commentator", "Promo", "Finals",
                                 "Number Board", "Judges", "Countdown", "FINA Scoreboard"};

void HideAllDisplays(Tavolux& m, bool hideVideo) {
  DisplayWindows& w = m.Displays;
  w.Screen.visible = w.Synchro.visible = w.Commentator.visible = w.Finals.visible = w.NumberBoard.visible =
      w.Sponsor.visible = false;
  w.CountDown.visible = false;
  if (hideVideo) w.Video.visible = false;
}

}  // namespace

void SportSwitch(Tavolux& app, SportMode mode) {
  app.State.ResMode = mode;
  TMainForm& m = app.Form;
  const bool diving = mode == SportMode::Diving, synchro = mode == SportMode::Synchro,
             tramp = mode == SportMode::Trampoline;
  m.SportDiving.checked = diving;
  m.SportSynchro.checked = synchro;
  m.SportTrampoline.checked = tramp;
  app.Poll.ResultsTimer.setInterval(1000);
  m.WebTimer.setInterval(synchro ? 15000 : 5000);

  if (synchro) m.OutputControl.index = SpectatorTab;
  m.UseFlash.enabled = tramp;
  if (!tramp) m.UseFlash.checked = false;
  app.ScreenForm.LDesc.align = tramp ? Align::Right : Align::Left;
  m.DisplayFile2.visible = m.DisplayFile3.visible = tramp;
  m.AutoSwitchTramp.visible = tramp;
  app.ScreenForm.LDD.visible = app.ScreenForm.LRound.visible = !tramp;

  TabControl& tabs = m.OutputControl;
  tabs.captions.assign(std::begin(kOutputCaptions), std::end(kOutputCaptions));
  tabs.captions[JudgesTab] = m.UseFlash.checked ? "Judges" : "None";
  tabs.captions[ScoreboardTab] = tramp ? "FIG Scoreboard" : "FINA Scoreboard";
  tabs.tabVisible.assign(8, true);
  for (int t : {CommentatorTab, FinalsTab, NumberBoardTab, JudgesTab}) tabs.tabVisible[static_cast<std::size_t>(t)] = diving;
  if (!tabs.TabShown(tabs.index)) tabs.index = SpectatorTab;

  m.SynchroTabs.captions = {"Setup", "&1 Order", "&2 Rank", "&3 Pres.", "&4 Score"};
  if (synchro) m.SynchroTabs.captions.insert(m.SynchroTabs.captions.end(), {"&5 Notes", "&6 Comb", "&7 Int Rk"});
  else if (tramp) m.SynchroTabs.captions.insert(m.SynchroTabs.captions.end(), {"&5 Results", "Unused", "Unused"});
  else m.SynchroTabs.captions.insert(m.SynchroTabs.captions.end(), {"Unused", "Unused", "Unused"});

  app.WebLinkTarget = diving ? "/diving/Generic" : synchro ? "/synchro/Generic" : "/trampoline/Generic";
  ApplyFlashOption(app);
  m.NextPageButton.visible = !diving;
  m.UseScoreboard.visible = diving;
  m.SynAutoResultsMenu.visible = synchro;
  m.BuildExcel.visible = !tramp;
  app.Competitors.mode = mode;

  OutputControlChange(app);
  app.LayoutRefresh();
}

void ApplyFlashOption(Tavolux& app) {
  TMainForm& m = app.Form;
  bool flash = m.UseFlash.checked;
  m.bounds.height = flash ? 707 : 656;
  m.DisplayFileLabel.text = flash ? "Run Event Standings Location" : "Display Standings File";
  if (m.OutputControl.captions.size() > JudgesTab) m.OutputControl.captions[JudgesTab] = flash ? "Judges" : "None";
  m.JudgePanel.visible = flash;
  m.QVNRKTFile.visible = flash;
  m.MastersMode.visible = app.State.ResMode == SportMode::Diving && !flash;
  if (flash)
    for (Edit& judge : m.Judge) judge.enabled = m.ManualJudges.checked;
  // The web timer sends the live file by name: it follows the option and the sport now.
  app.UpdateLiveFileNames();
}

void OutputControlChange(Tavolux& m) {
  DisplayWindows& w = m.Displays;
  const bool diving = m.ResMode() == SportMode::Diving, synchro = m.ResMode() == SportMode::Synchro;
  QTime now = QTime::currentTime();
  m.CountHour = now.hour();
  m.CountMinute = now.minute();
  emit m.countdownClock(false);
  switch (m.Form.OutputControl.index) {
    case SpectatorTab:
      HideAllDisplays(m, diving);
      (synchro ? w.Synchro.visible : w.Screen.visible) = true;
      break;
    case CommentatorTab:
      HideAllDisplays(m, true);
      w.Commentator.visible = true;
      break;
    case PromoTab:
      HideAllDisplays(m, false);
      emit m.sponsorPictureWanted();
      w.Sponsor.visible = true;
      break;
    case FinalsTab:
      HideAllDisplays(m, true);
      w.Finals.visible = true;
      break;
    case NumberBoardTab:
      HideAllDisplays(m, true);
      w.NumberBoard.visible = true;
      w.NumberBoard.Notebook.index = TNumberBoardForm::DivingPage;
      m.Sport().PanelReset();
      break;
    case JudgesTab:
      HideAllDisplays(m, false);
      break;
    case CountdownTab:
      HideAllDisplays(m, false);
      w.CountDown.visible = true;
      emit m.countdownClock(true);
      break;
    case ScoreboardTab:
      HideAllDisplays(m, true);
      w.NumberBoard.visible = true;
      w.NumberBoard.Notebook.index = TNumberBoardForm::SynchroPage;
      m.Sport().PanelReset();
      break;
    default: break;
  }
  m.Ui().BringOperatorWindowForward();
  m.Ui().SetCursorHidden(false);
  emit m.changed();
}

void LanguageClick(Tavolux& m, int language) {
  if (language == m.State.Language || language < 0 || language > 2) return;
  m.State.Language = language;
  m.LayoutRefresh();
}

void OperatorKey(Tavolux& m, char key) {
  if (m.Form.OutputControl.index != ScoreboardTab) return;
  int page = 0;
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case 'O': page = 1; break;
    case 'R': page = 2; break;
    case 'P': page = 3; break;
    case 'S': page = 4; break;
    default: break;
  }
  if (page > 0) m.Form.SynchroTabs.index = page;
  if (m.Sport().LetterKey(page)) emit m.remoteDisplayCommand(10 + page);
  emit m.changed();
}
