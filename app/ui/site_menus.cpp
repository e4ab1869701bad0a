#include "app/ui/site_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

#include "app/commands.h"
#include "app/site_commands.h"
#include "app/tavolux.h"
#include "platform/cp1252.h"

namespace {

// Captions are held as cp1252 bytes; Qt needs them converted to UTF-8 first.
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

// Matches the exact title, ampersand included, so a menu the bar already has is reused rather than
// duplicated.
QMenu* MenuTitled(QMenuBar* bar, const QString& title) {
  for (QAction* action : bar->actions())
    if (action->menu() && action->text() == title) return action->menu();
  return bar->addMenu(title);
}

// An item that runs its command by name, as --click does.
QAction* Item(QMenu* menu, Tavolux& app, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  // `name` is captured as a pointer, so the string it points to must live as long as the action.
  QObject::connect(action, &QAction::triggered, menu, [&app, name] { Click(app, name); });
  return action;
}

}  // namespace

void AddSiteMenus(QMenuBar* bar, Tavolux& app, QWidget* owner) {
  SiteMenu& site = app.Form.Site;
  // Each item with the control whose caption and visibility it shows.
  struct Shown {
    QAction* action;
    const Button* button;
    bool needsLink;  // an "Upload" item: usable while the link is ready
  };
  std::vector<Shown> shown;
  const auto add = [&](QMenu* menu, const char* name, const Button& button, bool needsLink = false) {
    shown.push_back({Item(menu, app, name, U(button.caption)), &button, needsLink});
  };

  QMenu* options = MenuTitled(bar, QStringLiteral("&Options"));
  options->addSeparator();
  QMenu* flash = options->addMenu(QStringLiteral("FLASH Live Diving Settings"));
  flash->setObjectName(QStringLiteral("FLASHLiveDivingSettings1"));
  add(flash, "MessageBoard1", site.MessageBoard1);
  add(flash, "SetTimeZone1", site.SetTimeZone1);
  QAction* liveAB = Item(flash, app, "ShowLiveAB", U(site.ShowLiveAB.caption));
  liveAB->setCheckable(true);
  QMenu* edit = options->addMenu(QStringLiteral("Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  add(edit, "HeadingsPage3", site.HeadingsPage3);
  add(options, "GenerateDefaultResultsPageslocal1", site.GenerateDefaultResultsPageslocal1);

  // The menu with object name "Upload1" is preferred; the title lookup only runs when it is
  // absent.
  QMenu* upload = bar->findChild<QMenu*>(QStringLiteral("Upload1"));
  if (!upload) upload = MenuTitled(bar, QStringLiteral("&Upload"));
  upload->addSeparator();
  // The builders work without the link (their files wait in the working
  // folder); the items that only upload need it.
  add(upload, "HeadingsPage2", site.HeadingsPage2);
  add(upload, "BlankFinalResults1", site.BlankFinalResults1, true);
  add(upload, "DefaultLiveResults1", site.DefaultLiveResults1, true);
  add(upload, "FinalResults1", site.FinalResults1);
  add(upload, "BuildBlankSite1", site.BuildBlankSite1, true);

  QMenu* links = bar->addMenu(QStringLiteral("&Links"));
  links->setObjectName(QStringLiteral("Links1"));
  for (const LinkItem& link : LinkItems()) {
    // Only the link tagged 7 follows a control; the others keep a fixed caption and have their
    // visibility set once here.
    if (link.tag == 7) {
      add(links, link.name, site.BuildAllMenu);
      continue;
    }
    Item(links, app, link.name, QString::fromLatin1(link.caption))->setVisible(!link.hidden);
  }
  QMenu* about = bar->addMenu(QStringLiteral("???"));
  Item(about, app, "Settings1", QStringLiteral("Settings"));

  // `shown` is copied into the closure here, so items added after this point would not be
  // refreshed.
  const auto refresh = [shown, liveAB, flash, &site, &app] {
    for (const Shown& s : shown) {
      s.action->setText(U(s.button->caption));
      s.action->setVisible(s.button->visible);
      s.action->setEnabled(!s.needsLink || app.Upload->UploadMenuEnabled);
    }
    liveAB->setChecked(site.ShowLiveAB.checked);
    flash->menuAction()->setVisible(site.ShowLiveAB.visible);
  };
  // With `owner` as context, the connection ends when that widget is destroyed.
  QObject::connect(&app, &Tavolux::changed, owner, refresh);
  refresh();
}
