#pragma once
// Every display window of the program, as the sports fill them.
#include "displays/commentator_form.h"
#include "displays/countdown_form.h"
#include "displays/finals_form.h"
#include "displays/number_board_form.h"
#include "displays/screen_form.h"
#include "displays/sponsor_form.h"
#include "displays/synchro_form.h"
#include "displays/video_form.h"
#include "displays/window_placement.h"

struct DisplayWindows {
  TScreenForm Screen;
  TSynchroForm Synchro;
  TCommentatorForm Commentator;
  TCommentatorFinalsForm Finals;
  TNumberBoardForm NumberBoard;
  TVideoForm Video;
  TSponsorForm Sponsor;
  TCountDownForm CountDown;
  // A background picture is loaded into the spectator-type windows.
  bool PictureInUse = false;
  // The screen each window stands on, as the operator chose it.
  DisplayScreens Screens;
};
