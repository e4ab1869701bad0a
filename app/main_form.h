#pragma once
// The operator window's controls as data. The composition root runs their
// handlers; app/ui draws them.
#include <QTimer>

#include <string>

#include "core/controls.h"
#include "core/form_visit.h"
#include "core/operator_controls.h"
#include "displays/display_settings.h"
#include "scoreboard/scoreboard_controls.h"
#include "web/site_maintenance.h"

struct TMainForm : ResultsControls {
  TMainForm();

  Bounds bounds{20, 20, 760, 656};
  Edit DisplayFile, DisplayFile2, DisplayFile3;
  // "QVN RKT Location": the meet manager's program, beside its PDF exports (Flash mode).
  Edit QVNRKTFile;
  Label Label1;
  Label DisplayFileLabel;
  Label TempFileLabel;  // which temp event file the live data came from
  // The current event (its button opens the event selection) and its status.
  Edit EventChoice;
  TabControl EventStatus;
  // Menu items whose captions change: the assigned timetable.
  Button AssignaTimetable{"Assign a Timetable [**none assigned**]"};
  CheckBox CreateStandingstxt1;  // "Auto-create Standings.txt file"
  Panel JudgePanel;  // the Judges tab's boxes, shown with the flash option
  CheckBox SportDiving{"Diving", true}, SportSynchro{"Synchro"}, SportTrampoline{"Trampoline"};
  CheckBox UseFlash{"Use Flash Applet"};
  CheckBox MastersMode{"Masters Mode"};
  CheckBox AutoSwitchTramp{"Automatically switch between FIG Scb and Spectator"};
  CheckBox SynAutoResultsMenu{"Automatic Results after Presentation"};
  CheckBox TimeofDay{"Show Time of Day"};  // the countdown window shows the clock
  CheckBox WebPosting{"Enable Web Results Posting"};
  CheckBox Standby{"Pause Web Posting (no event running)", true, true, false};
  Button BtnClose;
  // The live overlay's lower-third address, and the button that copies it.
  Label OverlayAddress;
  Button CopyOverlayAddress{"Copy"};
  // The status line: how each link stands, a word and a colour.
  Label ScoreboardStatus, ControllerStatus, WebStatus, OverlayStatus, MqttStatus, TimerStatus;
  // How the display file is watched: notices, the poll, or a network share's fast check.
  Label DisplayFileStatus;
  QTimer GreenTimer, CursorTimer;
  QTimer ClockTimer;  // the countdown, while its page is chosen
  QTimer SponsorsTimer;  // remote display commands from another copy
  QTimer WebTimer;  // publishing; started by the upload channel

  TabControl OutputControl;  // the output tabs
  WindowPositions Positions;
  DisplayStyles Styles;
  ScoreboardControls ScbControls;  // the Scoreboard menu
  SiteMenu Site;  // the site maintenance items of the menus

  Edit& DisplayFileSlot(int slot) { return slot == 3 ? DisplayFile3 : slot == 2 ? DisplayFile2 : DisplayFile; }
  const Edit& DisplayFileSlot(int slot) const {
    return slot == 3 ? DisplayFile3 : slot == 2 ? DisplayFile2 : DisplayFile;
  }

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("DisplayFile", f.DisplayFile);
    v("DisplayFile2", f.DisplayFile2);
    v("DisplayFile3", f.DisplayFile3);
    v("QVNRKTFile", f.QVNRKTFile);
    v("Label1", f.Label1);
    v("DisplayFileLabel", f.DisplayFileLabel);
    v("TempFileLabel", f.TempFileLabel);
    v("EventChoice", f.EventChoice);
    v("EventStatus", f.EventStatus);
    v("AssignaTimetable", f.AssignaTimetable);
    v("CreateStandingstxt1", f.CreateStandingstxt1);
    v("Close", f.BtnClose);
    v("MainMemo", f.MainMemo);
    v("UseScoreboard", f.UseScoreboard);
    v("BuildExcel", f.BuildExcel);
    v("UseCountryMode", f.UseCountryMode);
    v("FreezeScb", f.FreezeScb);
    v("ShowOfficial", f.ShowOfficial);
    v("SynchroTabs", f.SynchroTabs);
    // The board's setup panel stands on the "Setup" page, the page buttons'
    // panel on every other page: both follow the page tab, so they are
    // derived here rather than kept in step.
    Panel tabPanel5, tabPanel9;
    tabPanel5.visible = f.SynchroTabs.index == 0;
    tabPanel9.visible = !tabPanel5.visible;
    v("TabPanel5", tabPanel5);
    v("TabPanel9", tabPanel9);
    v("NextPageButton", f.NextPageButton);
    v("ShowChamp", f.ShowChamp);
    v("ChampLabel", f.ChampLabel);
    v("ShowRequired", f.ShowRequired);
    v("SynStartStop", f.SynStartStop);
    v("SynReset", f.SynReset);
    v("TeamPresentation", f.TeamPresentation);
    v("BuildStandings", f.BuildStandings);
    v("ShowStandings", f.ShowStandings);
    v("JudgePanel", f.JudgePanel);
    v("ManualJudges", f.ManualJudges);
    v("Diving", f.SportDiving);
    v("Synchro", f.SportSynchro);
    v("Trampoline", f.SportTrampoline);
    v("UseFlash", f.UseFlash);
    v("Masters_Mode", f.MastersMode);
    v("AutoSwitchTramp", f.AutoSwitchTramp);
    v("SynAutoResultsMenu", f.SynAutoResultsMenu);
    v("TimeofDay", f.TimeofDay);
    v("WebPosting", f.WebPosting);
    v("Standby", f.Standby);
    v("OverlayAddress", f.OverlayAddress);
    v("CopyOverlayAddress", f.CopyOverlayAddress);
    v("ScoreboardStatus", f.ScoreboardStatus);
    v("ControllerStatus", f.ControllerStatus);
    v("WebStatus", f.WebStatus);
    v("OverlayStatus", f.OverlayStatus);
    v("MqttStatus", f.MqttStatus);
    v("TimerStatus", f.TimerStatus);
    v("DisplayFileStatus", f.DisplayFileStatus);
    visitNumbered(v, "Judge", f.Judge);
    v("OutputControl", f.OutputControl);
    WindowPositions::visitControls(f.Positions, v);
    ScoreboardControls::visitControls(f.ScbControls, v);
    SiteMenu::visitControls(f.Site, v);
  }
};
