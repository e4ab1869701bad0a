/*
 * Sets the operator window's starting captions, hints and visibility: the second and third display
 * file boxes, the sample memo and the overlay address start hidden, and the five timers get their
 * intervals in milliseconds.
 */
#include "app/main_form.h"

TMainForm::TMainForm() {
  DisplayFile.hint = DisplayFile2.hint = DisplayFile3.hint = "Display File";
  DisplayFile2.visible = DisplayFile3.visible = false;
  Label1.text = "Spectator Screen sample";
  DisplayFileLabel.text = "Display Standings File";
  CreateStandingstxt1.caption = "Auto-create Standings.txt file";
  MainMemo.lines = {"Sample Text"};
  MainMemo.visible = false;
  BtnClose.caption = "Close";
  EventStatus.captions = {"u", "w", "p", "f", "b"};
  EventStatus.hint = "u: unavailable\r\nw : Waiting\r\np : In Progress\r\nf : Finished";
  OverlayAddress.visible = CopyOverlayAddress.visible = false;
  GreenTimer.setInterval(2000);
  CursorTimer.setInterval(2000);
  ClockTimer.setInterval(1000);
  SponsorsTimer.setInterval(3000);
  WebTimer.setInterval(5000);
}
