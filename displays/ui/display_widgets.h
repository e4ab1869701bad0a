#pragma once
// One widget per display window. Each draws its form as the form says and
// keeps no state of its own beyond cached pictures.
#include "displays/ui/form_painter.h"

class ScreenWindow : public DisplayWindow {
  Q_OBJECT
 public:
  ScreenWindow(const TScreenForm& form, const DisplayContext& context) : DisplayWindow(context), form_(form) {}
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TScreenForm& form_;
  PictureCache pictures_;
};

class SynchroWindow : public DisplayWindow {
  Q_OBJECT
 public:
  SynchroWindow(const TSynchroForm& form, const DisplayContext& context) : DisplayWindow(context), form_(form) {}
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TSynchroForm& form_;
  PictureCache pictures_;
};

class VideoWindow : public DisplayWindow {
  Q_OBJECT
 public:
  VideoWindow(const TVideoForm& form, const DisplayContext& context);
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TVideoForm& form_;
  PictureCache judges_[11];
};

class CommentatorWindow : public DisplayWindow {
  Q_OBJECT
 public:
  CommentatorWindow(const TCommentatorForm& form, const DisplayContext& context);
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TCommentatorForm& form_;
  PictureCache upload_;
};

class FinalsWindow : public DisplayWindow {
  Q_OBJECT
 public:
  FinalsWindow(const TCommentatorFinalsForm& form, const DisplayContext& context);
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TCommentatorFinalsForm& form_;
};

class NumberBoardWindow : public DisplayWindow {
  Q_OBJECT
 public:
  NumberBoardWindow(const TNumberBoardForm& form, const DisplayContext& context) : DisplayWindow(context), form_(form) {}
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TNumberBoardForm& form_;
  PictureCache pictures_;
};

class SponsorWindow : public DisplayWindow {
  Q_OBJECT
 public:
  SponsorWindow(const TSponsorForm& form, const DisplayContext& context) : DisplayWindow(context), form_(form) {}
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TSponsorForm& form_;
  PictureCache pictures_;
};

class CountDownWindow : public DisplayWindow {
  Q_OBJECT
 public:
  CountDownWindow(const TCountDownForm& form, const DisplayContext& context) : DisplayWindow(context), form_(form) {}
  void Sync() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TCountDownForm& form_;
  PictureCache pictures_;
};
