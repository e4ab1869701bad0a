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
  void Paint(QPainter& p) override;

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
  void Paint(QPainter& p) override;

 private:
  const TSynchroForm& form_;
  PictureCache pictures_;
};

class QMediaPlayer;
class QVideoWidget;

class VideoWindow : public DisplayWindow {
  Q_OBJECT
 public:
  VideoWindow(const TVideoForm& form, const DisplayContext& context);
  ~VideoWindow() override;
  void Sync() override;
  // True when a media backend can play clips on this machine.
  static bool PlayerAvailable();
  // Plays a clip at half speed without sound between the panels; stretched
  // to the area or at its own proportions.
  void Play(const QString& file, bool stretch);

 signals:
  // The clip is over; `problem` says why it could not be played, if so.
  void clipEnded(const QString& problem);

 protected:
  void Paint(QPainter& p) override;
  void resizeEvent(QResizeEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  QRect PlayerArea() const;
  void Finish(const QString& problem);

  const TVideoForm& form_;
  PictureCache judges_[11];
  QMediaPlayer* player_ = nullptr;
  QVideoWidget* screen_ = nullptr;
  bool playing_ = false;
};

class CommentatorWindow : public DisplayWindow {
  Q_OBJECT
 public:
  CommentatorWindow(const TCommentatorForm& form, const DisplayContext& context);
  void Sync() override;

 protected:
  void Paint(QPainter& p) override;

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
  void Paint(QPainter& p) override;

 private:
  const TCommentatorFinalsForm& form_;
};

class NumberBoardWindow : public DisplayWindow {
  Q_OBJECT
 public:
  NumberBoardWindow(const TNumberBoardForm& form, const DisplayContext& context) : DisplayWindow(context), form_(form) {}
  void Sync() override;

 protected:
  void Paint(QPainter& p) override;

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
  void Paint(QPainter& p) override;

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
  void Paint(QPainter& p) override;

 private:
  const TCountDownForm& form_;
  PictureCache pictures_;
};
