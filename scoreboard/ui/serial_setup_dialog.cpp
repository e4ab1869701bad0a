/*
 * Builds a modal dialog of six combo boxes seeded from the current settings, and reads them back
 * as a new SerialSettings on OK. Settings text is kept as cp1252 and converted at the Qt boundary
 * in both directions. RunSerialSetupDialog keeps the dialog on the stack, so the dialog and the
 * widgets it owns are destroyed when that function returns.
 */
#include "scoreboard/ui/serial_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(cp1252::toUtf8(s)); }
std::string B(const QString& s) { return cp1252::fromUtf8(s.toStdString()); }

// A value the list lacks (an old or hand-edited Scb.ini) is kept and shown,
// so that OK never changes a setting the operator did not touch.
QComboBox* Combo(const std::vector<std::string>& choices, const std::string& current, const char* name,
                 bool editable = false) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(editable);
  for (const auto& c : choices) box->addItem(Q(c));
  // With a current value such as "COM9" that is missing from the list, findText gives -1, so the
  // value is appended as the last item and selected.
  int i = box->findText(Q(current));
  if (i < 0) {
    box->addItem(Q(current));
    i = box->count() - 1;
  }
  box->setCurrentIndex(i);
  return box;
}

}  // namespace

SerialSetupDialog::SerialSetupDialog(const SerialSettings& current, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Serial Port Configuration"));
  // An old "COMn" from Scb.ini is still shown (Combo keeps it), but the list
  // offers only the ports this machine has.
  port_ = Combo(AvailableSerialPorts(), current.port, "Port", true);
  baudRate_ = Combo(BaudRateChoices(), current.baudRate, "BaudRate");
  dataBits_ = Combo(DataBitsChoices(), current.dataBits, "DataBits");
  stopBits_ = Combo(StopBitsChoices(), current.stopBits, "StopBits");
  parity_ = Combo(ParityChoices(), current.parity, "Parity");
  flowControl_ = Combo(FlowControlChoices(), current.flowControl, "FlowControl");

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Port"), port_);
  form->addRow(QStringLiteral("Baud rate"), baudRate_);
  form->addRow(QStringLiteral("Data bits"), dataBits_);
  form->addRow(QStringLiteral("Stop bits"), stopBits_);
  form->addRow(QStringLiteral("Parity"), parity_);
  form->addRow(QStringLiteral("Flow control"), flowControl_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Installing the layout on the dialog reparents the parentless combo boxes and the button box to
  // it, and the dialog then deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

SerialSettings SerialSetupDialog::settings() const {
  SerialSettings s;
  // Trimmed because the port box is editable and typed text may carry spaces; the other boxes
  // offer only listed items.
  s.port = B(port_->currentText().trimmed());
  s.baudRate = B(baudRate_->currentText());
  s.dataBits = B(dataBits_->currentText());
  s.stopBits = B(stopBits_->currentText());
  s.parity = B(parity_->currentText());
  s.flowControl = B(flowControl_->currentText());
  return s;
}

std::optional<SerialSettings> RunSerialSetupDialog(const SerialSettings& current, QWidget* parent) {
  SerialSetupDialog dialog(current, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.settings();
}
