/*
 * Declares one Qt widget per display window, each a DisplayWindow that overrides Sync, to take its
 * place and visibility from its form, and paintEvent, to draw that form. The screen, synchro,
 * number board, sponsor and countdown windows inherit the base constructor and keep one
 * PictureCache each. The video window keeps eleven caches and the commentator window one for its
 * upload-status image; these two and the finals window, which keeps none, set up their forms in
 * constructors of their own.
 */
#pragma once
// One widget per display window. Each draws its form as the form says and
// keeps no state of its own beyond cached pictures.
#include "form_painter.h"

class ScreenWindow : public DisplayWindow {
  Q_OBJECT
 public:
  using DisplayWindow::DisplayWindow;
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureCache pictures_;
};

class SynchroWindow : public DisplayWindow {
  Q_OBJECT
 public:
  using DisplayWindow::DisplayWindow;
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureCache pictures_;
};

class VideoWindow : public DisplayWindow {
  Q_OBJECT
 public:
  VideoWindow(TMainForm& main, const DrawSources& sources);
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureCache judges_[11];
};

class CommentatorWindow : public DisplayWindow {
  Q_OBJECT
 public:
  CommentatorWindow(TMainForm& main, const DrawSources& sources);
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureCache upload_;
};

class FinalsWindow : public DisplayWindow {
  Q_OBJECT
 public:
  FinalsWindow(TMainForm& main, const DrawSources& sources);
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class NumberBoardWindow : public DisplayWindow {
  Q_OBJECT
 public:
  using DisplayWindow::DisplayWindow;
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureCache pictures_;
};

class SponsorWindow : public DisplayWindow {
  Q_OBJECT
 public:
  using DisplayWindow::DisplayWindow;
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureCache pictures_;
};

class CountDownWindow : public DisplayWindow {
  Q_OBJECT
 public:
  using DisplayWindow::DisplayWindow;
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PictureCache pictures_;
};
