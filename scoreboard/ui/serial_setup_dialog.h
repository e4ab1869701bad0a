#pragma once
// The serial port's setup dialog: port, baud rate, data bits, stop bits,
// parity and flow control; OK / Cancel.
#include <QDialog>

#include <optional>

#include "platform/serial_port.h"

class QComboBox;

class SerialSetupDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SerialSetupDialog(const SerialSettings& current, QWidget* parent = nullptr);
  // The settings as the dialog shows them now.
  SerialSettings settings() const;

 private:
  QComboBox *port_, *baudRate_, *dataBits_, *stopBits_, *parity_, *flowControl_;
};

// Runs the dialog; the new settings on OK, nothing on Cancel.
std::optional<SerialSettings> RunSerialSetupDialog(const SerialSettings& current, QWidget* parent);
