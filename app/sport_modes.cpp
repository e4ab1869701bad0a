#include "sport_modes.h"

#include <QTime>

#include <cctype>

#include "main_form.h"

namespace {

const char* kOutputCaptions[] = {"Spectator", "Commentator", "Promo", "Finals",
                                 "Number Board", "Judges", "Countdown", "FINA Scoreboard"};

void HideAllDisplays(TMainForm& m, bool hideVideo) {
  DisplayWindows& w = m.Displays;
  w.Screen.visible = w.Synchro.visible = w.Commentator.visible = w.Finals.visible = w.NumberBoard.visible =
      w.Sponsor.visible = false;
  w.CountDown.visible = false;
  if (hideVideo) w.Video.visible = false;
}

}  // namespace

void SportSwitch(TMainForm& m, int mode) {
  m.ResMode = mode == 1 ? Synchro : mode == 2 ? Trampoline : Diving;
  const bool diving = m.ResMode == Diving, synchro = m.ResMode == Synchro, tramp = m.ResMode == Trampoline;
  m.SportDiving.checked = diving;
  m.SportSynchro.checked = synchro;
  m.SportTrampoline.checked = tramp;
  m.ResultsTimer.setInterval(1000);
  m.WebTimer.setInterval(synchro ? 15000 : 5000);

  if (synchro) m.OutputControl.index = SpectatorTab;
  m.UseFlash.enabled = tramp;
  if (!tramp) m.UseFlash.checked = false;
  m.ScreenForm.LDesc.align = tramp ? Align::Right : Align::Left;
  m.DisplayFile2.visible = m.DisplayFile3.visible = tramp;
  m.AutoSwitchTramp.visible = tramp;
  m.ScreenForm.LDD.visible = m.ScreenForm.LRound.visible = !tramp;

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

  m.WebLinkTarget = diving ? "/diving/Generic" : synchro ? "/synchro/Generic" : "/trampoline/Generic";
  ApplyFlashOption(m);
  m.NextPageButton.visible = !diving;
  m.UseScoreboard.visible = diving;
  m.BuildExcel.visible = !tramp;
  m.Competitors.mode = m.ResMode;

  OutputControlChange(m);
  m.LayoutRefresh();
}

void ApplyFlashOption(TMainForm& m) {
  bool flash = m.UseFlash.checked;
  m.bounds.height = flash ? 707 : 656;
  m.DisplayFileLabel.text = flash ? "Run Event Standings Location" : "Display Standings File";
  if (m.OutputControl.captions.size() > JudgesTab) m.OutputControl.captions[JudgesTab] = flash ? "Judges" : "None";
  m.JudgePanel.visible = flash;
  if (flash)
    for (Edit& judge : m.Judge) judge.enabled = m.ManualJudges.checked;
}

void OutputControlChange(TMainForm& m) {
  DisplayWindows& w = m.Displays;
  const bool diving = m.ResMode == Diving, synchro = m.ResMode == Synchro;
  QTime now = QTime::currentTime();
  m.CountHour = now.hour();
  m.CountMinute = now.minute();
  if (m.hooks.stopCountdownClock) m.hooks.stopCountdownClock();
  switch (m.OutputControl.index) {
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
      if (m.hooks.loadSponsorPicture) m.hooks.loadSponsorPicture();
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
      if (m.hooks.divingPanelReset) m.hooks.divingPanelReset();
      break;
    case JudgesTab:
      HideAllDisplays(m, false);
      break;
    case CountdownTab:
      HideAllDisplays(m, false);
      w.CountDown.visible = true;
      if (m.hooks.startCountdownClock) m.hooks.startCountdownClock();
      break;
    case ScoreboardTab:
      HideAllDisplays(m, true);
      w.NumberBoard.visible = true;
      w.NumberBoard.Notebook.index = TNumberBoardForm::SynchroPage;
      if (diving && m.hooks.divingPanelReset) m.hooks.divingPanelReset();
      else if (synchro && m.hooks.synchroPanelReset) m.hooks.synchroPanelReset();
      else if (m.ResMode == Trampoline && m.hooks.trampolinePanelReset) m.hooks.trampolinePanelReset();
      break;
    default: break;
  }
  emit m.changed();
}

void LanguageClick(TMainForm& m, int language) {
  if (language == m.Language || language < 0 || language > 2) return;
  m.Language = language;
  m.LayoutRefresh();
}

void OperatorKey(TMainForm& m, char key) {
  if (m.OutputControl.index != ScoreboardTab) return;
  int page = 0;
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case 'O': page = 1; break;
    case 'R': page = 2; break;
    case 'P': page = 3; break;
    case 'S': page = 4; break;
    default: break;
  }
  if (page > 0) m.SynchroTabs.index = page;
  switch (m.ResMode) {
    case Diving:
      if (m.hooks.divingPanelReset) m.hooks.divingPanelReset();
      m.DivingParse();
      break;
    case Synchro:
      if (m.hooks.synchroPanelReset) m.hooks.synchroPanelReset();
      if (m.hooks.synchroRefresh) m.hooks.synchroRefresh();
      break;
    case Trampoline:
      if (m.hooks.trampolinePanelReset) m.hooks.trampolinePanelReset();
      if (m.hooks.trampolineParse) m.hooks.trampolineParse(1);
      break;
  }
  if (page > 0 && m.ResMode != Trampoline && m.hooks.remoteDisplay) m.hooks.remoteDisplay(10 + page);
  emit m.changed();
}
