/*
 * Mirrors the spy form's four logs in read-only views: three in tabs and the athletes log below
 * them. Refresh takes visibility, position, show count and tab index from the form, then hands
 * each memo to Show. Show appends only the new lines when the view still matches the start of the
 * memo. The buttons and the close box act through the form first and then let Refresh apply the
 * result.
 */
#include "app/ui/spy_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "app/tavolux.h"

namespace {
QPlainTextEdit* LogBox(const char* fontFamily) {
  auto* box = new QPlainTextEdit;
  box->setReadOnly(true);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // With no family the view keeps the default proportional font.
  if (fontFamily) {
    QFont f(fontFamily);
    f.setStyleHint(QFont::Monospace);
    box->setFont(f);
  }
  return box;
}
}  // namespace

SpyWindow::SpyWindow(Tavolux& main, QWidget* parent) : QWidget(parent, Qt::Window), main_(main) {
  setWindowTitle(QStringLiteral("Spy"));
  tabs_ = new QTabWidget;
  upload_ = LogBox(nullptr);
  extended_ = LogBox(nullptr);
  scbSpy_ = LogBox("Courier New");
  athletes_ = LogBox("Courier");
  upload_->setObjectName(QStringLiteral("memo1"));
  extended_->setObjectName(QStringLiteral("MemoExtended"));
  scbSpy_->setObjectName(QStringLiteral("ScbSpy"));
  athletes_->setObjectName(QStringLiteral("Memo2"));
  tabs_->addTab(upload_, QStringLiteral("Upload Log"));
  tabs_->addTab(extended_, QStringLiteral("Extended Log"));
  tabs_->addTab(scbSpy_, QStringLiteral("Scoreboard Spy"));

  auto* clear = new QPushButton(QStringLiteral("clear"));
  auto* hide = new QPushButton(QStringLiteral("Hide"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(clear);
  buttons->addWidget(hide);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 3);
  layout->addWidget(new QLabel(QStringLiteral("Current Athletes")));
  layout->addWidget(athletes_, 1);
  layout->addLayout(buttons);

  // The chosen tab is stored in the form so the next Refresh does not switch it back.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { main_.SpyForm.LogOptions.index = i; });
  connect(clear, &QPushButton::clicked, this, [this] {
    main_.SpyForm.ClearClick();
    Refresh();
  });
  connect(hide, &QPushButton::clicked, this, [this] {
    main_.SpyForm.HideClick();
    Refresh();
  });
  resize(481, 313);
}

void SpyWindow::Show(QPlainTextEdit* view, const Memo& memo) {
  // Logs only grow (or get cleared or trimmed): append what is new when we can.
  int shown = view->blockCount() - (view->document()->isEmpty() ? 1 : 0);
  auto total = static_cast<int>(memo.lines.size());
  bool appendOnly = shown <= total && shown > 0 &&
                    view->document()->lastBlock().text() ==
                        QString::fromStdString(cp1252::toUtf8(memo.lines[static_cast<std::size_t>(shown - 1)]));
  if (!appendOnly) {
    view->clear();
    shown = 0;
  }
  for (int i = shown; i < total; ++i)
    view->appendPlainText(QString::fromStdString(cp1252::toUtf8(memo.lines[static_cast<std::size_t>(i)])));
}

void SpyWindow::Refresh() {
  const TSpyForm& f = main_.SpyForm;
  if (!f.visible) {
    if (isVisible()) hide();
    return;
  }
  // A new show count moves and raises the window even when it is already visible.
  if (!isVisible() || shown_ != f.showCount) {
    shown_ = f.showCount;
    move(f.bounds.left, f.bounds.top);
    show();
    raise();
  }
  if (tabs_->currentIndex() != f.LogOptions.index) tabs_->setCurrentIndex(f.LogOptions.index);
  Show(upload_, f.memo1);
  Show(extended_, f.MemoExtended);
  Show(scbSpy_, f.ScbSpy);
  Show(athletes_, f.Memo2);
}

void SpyWindow::closeEvent(QCloseEvent* event) {
  // Records the hide in the form, so the next Refresh does not reopen the window.
  main_.SpyForm.HideClick();
  event->accept();
}
