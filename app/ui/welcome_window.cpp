/*
 * Shows the first-start welcome form held in app_.Welcome and passes each operator action to the
 * program through Click. Buttons send command names, and choices send "Name=value" assignments.
 * After a press, Refresh copies the form's state back into the widgets, and hides the window once
 * the form is gone or marked invisible. The refreshing_ flag stops the widget updates made by
 * Refresh from being sent back as new choices.
 */
#include "app/ui/welcome_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/commands.h"
#include "app/tavolux.h"
#include "app/welcome.h"
#include "platform/cp1252.h"

namespace {

// Form texts are CP1252 bytes; they are converted to UTF-8 before becoming a QString.
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

QGroupBox* Step(QVBoxLayout* into, const QString& title) {
  auto* box = new QGroupBox(title);
  into->addWidget(box);
  return box;
}

}  // namespace

WelcomeWindow::WelcomeWindow(Tavolux& app, QWidget* parent) : QWidget(parent, Qt::Window), app_(app) {
  setObjectName(QStringLiteral("TWelcomeForm"));
  setWindowTitle(QStringLiteral("Welcome to Tavolux"));
  // A default-constructed form supplies the fixed intro, captions and sport names; the live form's
  // values arrive later through Refresh.
  const TWelcomeForm blank;
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(U(blank.Intro.text));
  intro->setWordWrap(true);
  layout->addWidget(intro);
  folder_ = new QLabel;
  folder_->setWordWrap(true);
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(folder_);

  auto* sportBox = Step(layout, QStringLiteral("1. The sport"));
  auto* sportRow = new QHBoxLayout(sportBox);
  sport_ = new QButtonGroup(this);
  // The button id is the caption's index, which is both what WelcomeSport=id sends and what
  // Refresh looks up with Sport.index.
  for (int i = 0; i < static_cast<int>(blank.Sport.captions.size()); ++i) {
    auto* button = new QRadioButton(U(blank.Sport.captions[static_cast<std::size_t>(i)]));
    sport_->addButton(button, i);
    sportRow->addWidget(button);
  }
  sportRow->addStretch();
  // idClicked fires for the operator's clicks, not for the setChecked calls Refresh makes.
  connect(sport_, &QButtonGroup::idClicked, this, [this](int id) { Choose(QStringLiteral("WelcomeSport=%1").arg(id)); });

  auto* fileBox = Step(layout, QStringLiteral("2. The meet manager's display file"));
  auto* fileLayout = new QVBoxLayout(fileBox);
  auto* fileHint = new QLabel(QStringLiteral(
      "The standings file the meet manager rewrites after every score (Standing.txt); a file on a network share is fine."));
  fileHint->setWordWrap(true);
  fileLayout->addWidget(fileHint);
  auto* fileRow = new QHBoxLayout;
  displayFile_ = new QLineEdit;
  displayFile_->setObjectName(QStringLiteral("WelcomeDisplayFile"));
  displayFile_->setMinimumWidth(360);
  // Unlike textChanged, textEdited is not emitted by setText, so Refresh writing the stored path
  // does not echo back as a choice.
  connect(displayFile_, &QLineEdit::textEdited, this,
          [this](const QString& t) { Choose(QStringLiteral("WelcomeDisplayFile=") + t); });
  auto* browse = new QPushButton(U(blank.BrowseDisplayFile.caption));
  // The browse runs as a named command, and the Refresh after it shows whatever path the program
  // stored.
  connect(browse, &QPushButton::clicked, this, [this] { Press("WelcomeBrowseDisplayFile"); });
  fileRow->addWidget(displayFile_, 1);
  fileRow->addWidget(browse);
  fileLayout->addLayout(fileRow);

  auto* screenBox = Step(layout, QStringLiteral("3. The spectator window"));
  auto* screenRow = new QHBoxLayout(screenBox);
  screenRow->addWidget(new QLabel(QStringLiteral("Screen")));
  screen_ = new QComboBox;
  screen_->setObjectName(QStringLiteral("WelcomeSpectatorScreen"));
  screen_->setMinimumContentsLength(18);
  // activated fires only for the operator's picks. The assignment carries the item's data, the
  // screen name, rather than the row number, which shifts as screens come and go.
  connect(screen_, &QComboBox::activated, this,
          [this](int i) { Choose(QStringLiteral("WelcomeSpectatorScreen=") + screen_->itemData(i).toString()); });
  screenRow->addWidget(screen_, 1);
  fullScreen_ = new QCheckBox(QStringLiteral("Full screen"));
  connect(fullScreen_, &QCheckBox::clicked, this,
          [this](bool on) { Choose(QStringLiteral("WelcomeSpectatorFullScreen=") + (on ? "1" : "0")); });
  screenRow->addWidget(fullScreen_);
  // Plugging in or removing a screen rebuilds the list, and the rebuild ends in a Refresh.
  connect(qGuiApp, &QGuiApplication::screenAdded, this, &WelcomeWindow::FillScreens);
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WelcomeWindow::FillScreens);

  auto* webBox = Step(layout, QStringLiteral("4. Results on the web"));
  auto* webRow = new QHBoxLayout(webBox);
  web_ = new QButtonGroup(this);
  auto* now = new QRadioButton(QStringLiteral("Set up web posting now (opens Upload Settings)"));
  auto* later = new QRadioButton(QStringLiteral("Later (Upload > Upload Settings)"));
  // Later gets id 0 and now gets id 1, matching Refresh's choice of button from
  // WebPostingNow.checked.
  web_->addButton(later, 0);
  web_->addButton(now, 1);
  webRow->addWidget(now);
  webRow->addWidget(later);
  webRow->addStretch();
  connect(web_, &QButtonGroup::idClicked, this, [this](int id) { Choose(QStringLiteral("WelcomeWebPostingNow=%1").arg(id)); });

  missing_ = new QLabel;
  missing_->setWordWrap(true);
  missing_->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addWidget(missing_);

  auto* buttons = new QHBoxLayout;
  auto* demo = new QPushButton(U(blank.TryDemo.caption));
  demo->setToolTip(QStringLiteral("Copies the demo into the working folder and plays a live event of the chosen sport"));
  auto* decideLater = new QPushButton(U(blank.Later.caption));
  auto* start = new QPushButton(U(blank.Start.caption));
  start->setDefault(true);
  connect(demo, &QPushButton::clicked, this, [this] { Press("WelcomeTryDemo"); });
  connect(decideLater, &QPushButton::clicked, this, [this] { Press("WelcomeLater"); });
  connect(start, &QPushButton::clicked, this, [this] { Press("WelcomeStart"); });
  buttons->addWidget(demo);
  buttons->addStretch();
  buttons->addWidget(decideLater);
  buttons->addWidget(start);
  layout->addLayout(buttons);
  // The first fill ends in Refresh, which shows the window only if the form exists and is visible.
  FillScreens();
}

void WelcomeWindow::Press(const char* name) {
  // Refresh runs after every press, whatever the command returned, so the window follows the form
  // even when the command hides it.
  const std::string error = Click(app_, name);
  Refresh();
  (void)error;  // the form's Missing line shows it
}

void WelcomeWindow::Choose(const QString& assignment) {
  // Dropped while Refresh is setting widgets, so the form's own values are never sent back as
  // choices; unlike Press, no Refresh follows.
  if (refreshing_) return;
  Click(app_, assignment.toStdString());
}

void WelcomeWindow::FillScreens() {
  // The combo box's signals stay blocked through the rebuild and the Refresh that ends it; the
  // blocker releases on return.
  const QSignalBlocker block(screen_);
  screen_->clear();
  // The first entry's data is an empty QString. Each connected screen follows with its name as
  // data and its size in the label; for example, a 1920 by 1080 screen named HDMI-1 reads "HDMI-1
  // (1920 x 1080)".
  screen_->addItem(QStringLiteral("The operator's screen"), QString());
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    screen_->addItem(QStringLiteral("%1 (%2 x %3)").arg(s->name()).arg(g.width()).arg(g.height()), s->name());
  }
  Refresh();
}

void WelcomeWindow::Refresh() {
  const TWelcomeForm* form = app_.Welcome.get();
  // With no form, or a form marked invisible, the window is hidden and the widgets are left as
  // they were.
  if (!form || !form->visible) {
    hide();
    return;
  }
  refreshing_ = true;
  folder_->setText(U(form->Folder.text));
  // A Sport.index that matches no button id leaves the current check as it is.
  if (QAbstractButton* b = sport_->button(form->Sport.index)) b->setChecked(true);
  // The text is replaced only when it differs, so a refresh during typing does not reset the
  // cursor.
  if (displayFile_->text() != QString::fromStdString(form->DisplayFile.text))
    displayFile_->setText(QString::fromStdString(form->DisplayFile.text));
  const int at = screen_->findData(QString::fromStdString(form->SpectatorScreen.text));
  // Once the placeholder is added, its data matches on later refreshes, so it is found rather than
  // added again until FillScreens clears the list.
  if (at >= 0) {
    screen_->setCurrentIndex(at);
  } else {
    // A screen stored by name that is not plugged in now stays the choice.
    screen_->addItem(QString::fromStdString(form->SpectatorScreen.text) + QStringLiteral(" (not connected)"),
                     QString::fromStdString(form->SpectatorScreen.text));
    screen_->setCurrentIndex(screen_->count() - 1);
  }
  fullScreen_->setChecked(form->SpectatorFullScreen.checked);
  web_->button(form->WebPostingNow.checked ? 1 : 0)->setChecked(true);
  missing_->setText(U(form->Missing.text));
  // The red line takes space only when the form reports something missing.
  missing_->setVisible(!form->Missing.text.empty());
  refreshing_ = false;
  // A window that is already showing is not raised again, so the refresh after each press does not
  // pull it forward.
  if (!isVisible()) {
    show();
    raise();
  }
}
