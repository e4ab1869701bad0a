/*
 * Builds and runs a modal dialog that edits the video interface settings in place, with no cancel
 * step. Each control writes into app.Video or app.Form the moment it changes. The checkbox and
 * path field set the enable flag and the update.xml path. The four spin boxes set the video
 * window's position and size and call LayoutRefresh, so the window moves at once. The three style
 * buttons pass the video font and colour to the output tabs' editors.
 */
#include "app/ui/video_setup_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/tavolux.h"
#include "app/ui/output_tabs.h"

void RunVideoSetup(Tavolux& app, OutputTabsWidget& tabs, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Video Interface Setup"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral(
      "Collecting Video clips during the event?\nSpecify the location of file update.xml\n"
      "Check the box to enable the video interface.\n\nWhen file update.xml changes, the current\n"
      "video clip will be retrieved and played at half speed.\n\nWhen the clip is finished playing, the "
      "system will return\nto Tavolux mode.")));

  auto* enable = new QCheckBox(QStringLiteral("Enable Video Interface"));
  enable->setObjectName(QStringLiteral("EnableVideo"));
  enable->setChecked(app.Video.VideoEnabled);
  // The dialog is the connection's context, so the lambda stops firing when the dialog is
  // destroyed as this function returns; app is captured by reference and must outlive that.
  QObject::connect(enable, &QCheckBox::toggled, &dialog, [&app](bool on) { app.Video.VideoEnabled = on; });
  layout->addWidget(enable);

  auto* fileRow = new QHBoxLayout;
  auto* file = new QLineEdit(QString::fromStdString(app.Video.VideoFile));
  file->setObjectName(QStringLiteral("VideoFile"));
  file->setMinimumWidth(300);
  QObject::connect(file, &QLineEdit::textChanged, &dialog, [&app](const QString& t) { app.Video.VideoFile = t.toStdString(); });
  auto* browse = new QPushButton(QStringLiteral("..."));
  // Cancelling the picker returns an empty string and leaves the field alone. A chosen path goes
  // through setText, which fires textChanged and so reaches app.Video.VideoFile through the
  // connection above.
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, file] {
    QString chosen = QFileDialog::getOpenFileName(&dialog, QStringLiteral("Video Interface File"), file->text(),
                                                  QStringLiteral("Video Interface File (update.xml)"));
    if (!chosen.isEmpty()) file->setText(chosen);
  });
  fileRow->addWidget(new QLabel(QStringLiteral("Video Interface File")));
  fileRow->addWidget(file, 1);
  fileRow->addWidget(browse);
  layout->addLayout(fileRow);

  auto* size = new QGroupBox(QStringLiteral("Screen Size"));
  auto* sizeForm = new QFormLayout(size);
  WindowPositions& pos = app.Form.Positions;
  // Each pair names a row and points at a WindowPositions entry holding value, minValue and
  // maxValue, so each spin box can only write values inside its entry's range.
  for (auto [caption, edit] : {std::pair{"Left", &pos.VideoLeft}, {"Top", &pos.VideoTop},
                               {"Width", &pos.VideoWidth}, {"Height", &pos.VideoHeight}}) {
    auto* spin = new QSpinBox;
    spin->setRange(edit->minValue, edit->maxValue);
    spin->setValue(edit->value);
    // The init-capture copies the pointer out of the structured binding, so each spin box keeps
    // its own target after the loop moves on.
    QObject::connect(spin, &QSpinBox::valueChanged, &dialog, [&app, &dialog, edit = edit](int v) {
      edit->value = v;
      app.LayoutRefresh();
      // The window moved over the dialog: bring the dialog and the pointer back,
      // through the program's own cursor state so it stays true.
      dialog.raise();
      app.Ui().SetCursorHidden(false);
    });
    sizeForm->addRow(QString::fromLatin1(caption), spin);
  }
  layout->addWidget(size);

  auto* looks = new QGroupBox(QStringLiteral("Fonts and colors"));
  auto* looksRow = new QHBoxLayout(looks);
  DisplayStyles& styles = app.Form.Styles;
  // Each button opens an output-tabs editor on the video style; tabs and styles are captured by
  // reference and outlive the modal dialog.
  for (auto [caption, edit] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
           {"Font", [&] { tabs.EditFont(styles.videoFont); }},
           {"Background", [&] { tabs.EditColor(styles.videoColor); }},
           {"Custom Font Color", [&] { tabs.EditFontColor(styles.videoFont); }}}) {
    auto* b = new QPushButton(QString::fromLatin1(caption));
    QObject::connect(b, &QPushButton::clicked, &dialog, edit);
    looksRow->addWidget(b);
  }
  layout->addWidget(looks);

  auto* close = new QPushButton(QStringLiteral("Close"));
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
  // Blocks until Close or the window frame closes it; the result is ignored because every setting
  // was already applied.
  dialog.exec();
}
