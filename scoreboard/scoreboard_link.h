#pragma once
// The serial scoreboard: every text-board line goes out as one Swiss Timing
// Alpha frame, and its readable form goes to "Scoreboard Spy".
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/activity_log.h"
#include "core/controls.h"
#include "scoreboard/scoreboard_controls.h"
#include "scoreboard/serial_writer.h"
#include "platform/serial_port.h"

// Text extended with spaces or cut to exactly n characters.
std::string PadToWidth(std::string_view text, int n);

// A frame as a log line: carriage returns dropped, the protocol's control
// bytes named ("[SOH]", "[STX]", ...), everything else as it is.
std::string NameControlChars(std::string_view frame);

// SOH DC3 'A' ' ' STX DLE, two-digit line, two-digit position, the text
// (exactly 32 characters when the position is 1), EOT.
std::string BuildScbFrame(int line, int position, std::string_view text);

inline constexpr int kScbLines = 12;
inline constexpr int kScbWidth = 32;

struct ScoreboardLinkHooks {
  // A message box with a text (a log line when there are no windows).
  std::function<void(const std::string&)> showMessage;
  // Shows the activity log window; the link then selects its
  // "Scoreboard Spy" page.
  std::function<void()> showSpy;
  // The menu caption or the link state changed.
  std::function<void()> changed;
  // Called on the writer's thread when the port was lost or came back: the
  // GUI thread should call TakeWriterNews soon.
  std::function<void()> wake;
};

class ScoreboardLink {
 public:
  // `settingsFile` is Scb.ini and `logFile` ScbLog.txt in the working folder.
  ScoreboardLink(TSpyForm& spy, ScoreboardControls& controls, SerialPort& port, std::filesystem::path settingsFile,
                 std::filesystem::path logFile, ScoreboardLinkHooks hooks = {},
                 SerialWriter::Timing timing = {});
  ~ScoreboardLink();

  // Start-up: the port settings from Scb.ini (defaults where it is silent).
  void LoadSettings();
  // Shutdown: closes the port if connected (blank board, log saved), then
  // writes the settings. False with the reason when Scb.ini could not be written.
  bool Shutdown(std::string* error = nullptr);

  const SerialSettings& Settings() const { return settings_; }
  // The setup dialog's OK: takes effect on the next connect.
  void SetSettings(const SerialSettings& s) { settings_ = s; }

  // The operator's connection: it stays on while a lost port is reopened.
  bool Connected() const { return writer_ != nullptr; }
  // The port in use while connected, and whether it is lost and being reopened.
  const std::string& PortName() const { return portName_; }
  bool PortLost() const { return portLost_; }

  // "Connect Scoreboard" / "Disconnect Scoreboard".
  void TurnScoreboardOn1Click();
  // Opens the port; `portOverride` names a port for this run only (the
  // stored settings keep theirs). A failure shows the reason.
  bool Connect(const std::string& portOverride = {});
  // Blanks the board, closes the port, saves the log.
  void Disconnect();
  // "Help".
  void Help2Click();

  // One text-board line to the board; nothing at all while disconnected.
  void SendScbLine(int line, int position, std::string_view text);
  // Lines 0 to 11, each as 32 spaces.
  void BlankScbLines();
  // "&Clear": empties the 12 number-board lines (even while disconnected)
  // and sends each as read back. `boardLine(k)` is the label of line k.
  void ClearScb(const std::function<Label&(int line)>& boardLine);
  // One "Scoreboard Spy" line for each loss and each return of the port.
  void TakeWriterNews();
  // The frames' thread, while connected.
  const SerialWriter* Writer() const { return writer_.get(); }

 private:
  void AfterClose();
  void Changed();
  void StopWriter();

  TSpyForm& spy_;
  ScoreboardControls& controls_;
  SerialPort& port_;
  std::filesystem::path settingsFile_, logFile_;
  ScoreboardLinkHooks hooks_;
  SerialSettings settings_;
  SerialWriter::Timing timing_;
  std::unique_ptr<SerialWriter> writer_;
  std::string portName_;
  bool portLost_ = false;
};
