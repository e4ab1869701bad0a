#pragma once
// Every display window of the program, as the sports fill them.
#include "commentator_form.h"
#include "countdown_form.h"
#include "finals_form.h"
#include "number_board_form.h"
#include "screen_form.h"
#include "sponsor_form.h"
#include "synchro_form.h"
#include "video_form.h"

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
};
