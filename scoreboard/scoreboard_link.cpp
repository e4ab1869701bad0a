/*
 * Turns board-line text into frames, logs each frame's readable form to the spy memo and queues
 * the frame on a SerialWriter. The writer exists only while connected, and Connected() tests
 * exactly that. Connect opens the port before it creates the writer. Disconnect blanks the board,
 * stops the writer, closes the port and saves the spy log, in that order. Writer news arrives from
 * the writer's thread and is read on the caller's thread by TakeWriterNews.
 */
#include "scoreboard/scoreboard_link.h"

#include "platform/ini_file.h"
#include "platform/text_file.h"

namespace {

const char* ControlName(unsigned char c) {
  switch (c) {
    case 0x01: return "[SOH]";
    case 0x02: return "[STX]";
    case 0x04: return "[EOT]";
    case 0x08: return "[BS]";
    case 0x0A: return "[LF]";
    case 0x0B: return "[ERL]";
    case 0x0C: return "[ERP]";
    case 0x10: return "[DLE]";
    case 0x11: return "[DC1]";
    case 0x12: return "[DC2]";
    case 0x13: return "[DC3]";
    case 0x14: return "[DC4]";
    case 0x16: return "[SYN]";
    case 0x17: return "[ETB]";
    default: return nullptr;
  }
}

// Only values below ten get a leading zero: 7 gives "07", 12 gives "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr const char* kSection = "ScbConnection";

// The blank board of a disconnect needs half a second at 9600 baud.
constexpr std::chrono::milliseconds kFlushLimit{3000};

}  // namespace

// Cuts first, then pads: ("AB", 4) gives "AB  " and ("ABCDEF", 4) gives "ABCD"; a zero or negative
// width gives an empty string.
std::string PadToWidth(std::string_view text, int n) {
  if (n <= 0) return {};
  std::string out(text.substr(0, static_cast<std::size_t>(n)));
  out.resize(static_cast<std::size_t>(n), ' ');
  return out;
}

std::string NameControlChars(std::string_view frame) {
  std::string out;
  out.reserve(frame.size() + 32);
  for (char c : frame) {
    if (c == '\r') continue;
    if (const char* name = ControlName(static_cast<unsigned char>(c))) out += name;
    else out += c;
  }
  return out;
}

std::string BuildScbFrame(int line, int position, std::string_view text) {
  // Only position 1 is forced to the full board width, so a frame for position 1 always carries 32
  // characters; other positions send the text at its own length.
  std::string body = position == 1 ? PadToWidth(text, kScbWidth) : std::string(text);
  // The board takes zero-terminated frames: a zero byte would cut the frame
  // short of its end mark, so it goes as a blank.
  for (char& c : body)
    if (c == '\0') c = ' ';
  std::string frame = "\x01\x13\x41\x20\x02\x10";
  frame.reserve(11 + body.size());
  frame += TwoDigits(line);
  frame += TwoDigits(position);
  frame += body;
  frame += '\x04';
  return frame;
}

ScoreboardLink::ScoreboardLink(TSpyForm& spy, ScoreboardControls& controls, SerialPort& port,
                               std::filesystem::path settingsFile, std::filesystem::path logFile,
                               ScoreboardLinkHooks hooks, SerialWriter::Timing timing)
    : spy_(spy),
      controls_(controls),
      port_(port),
      settingsFile_(std::move(settingsFile)),
      logFile_(std::move(logFile)),
      hooks_(std::move(hooks)),
      timing_(timing) {}

// A program that ends without the shutdown path (a single pass) still gets
// its frames out.
ScoreboardLink::~ScoreboardLink() {
  if (writer_) writer_->Stop(kFlushLimit);
}

void ScoreboardLink::LoadSettings() {
  IniFile ini(settingsFile_);
  settings_.Load(ini, kSection);
}

bool ScoreboardLink::Shutdown(std::string* error) {
  if (Connected()) Disconnect();
  IniFile ini(settingsFile_);
  return settings_.Store(ini, kSection, error);
}

void ScoreboardLink::TurnScoreboardOn1Click() {
  if (Connected()) Disconnect();
  else Connect();
}

bool ScoreboardLink::Connect(const std::string& portOverride) {
  if (Connected()) return true;
  // A copy, so a port override never reaches the stored settings that Shutdown writes.
  SerialSettings s = settings_;
  if (!portOverride.empty()) s.port = portOverride;
  std::string error;
  if (!port_.Open(s, &error)) {
    if (hooks_.showMessage) hooks_.showMessage("Unable to open the scoreboard port " + s.port + ": " + error);
    return false;
  }
  writer_ = std::make_unique<SerialWriter>(port_, s, hooks_.wake, timing_);
  portName_ = s.port;
  portLost_ = false;
  // Each connection starts an empty spy log, which AfterClose writes to the log file.
  spy_.ScbSpy.lines.clear();
  if (hooks_.showSpy) hooks_.showSpy();
  else spy_.visible = true;
  spy_.LogOptions.index = TSpyForm::ScbSpyTab;
  controls_.TurnScoreboardOn1.caption = "Disconnect Scoreboard";
  Changed();
  return true;
}

void ScoreboardLink::Disconnect() {
  if (!Connected()) return;
  // Blanking must come before StopWriter: SendScbLine does nothing once the writer is gone, and
  // Stop then gives these frames up to the flush limit to go out.
  BlankScbLines();
  StopWriter();
  port_.Close();
  AfterClose();
}

void ScoreboardLink::StopWriter() {
  writer_->Stop(kFlushLimit);
  // News is taken before the reset because TakeWriterNews returns at once without a writer.
  TakeWriterNews();
  writer_.reset();
}

void ScoreboardLink::TakeWriterNews() {
  if (!writer_) return;
  std::vector<SerialWriter::News> news = writer_->TakeNews();
  for (const auto& n : news) {
    // With several items portLost_ ends as the last one says: Lost then Back leaves it false.
    portLost_ = n.change == SerialWriter::Change::Lost;
    if (portLost_)
      spy_.AddScbSpy(TimeStamp() + " Scoreboard port lost (" + n.detail + "); reconnecting");
    else
      spy_.AddScbSpy(TimeStamp() + " Scoreboard port back");
  }
  if (!news.empty()) Changed();
}

void ScoreboardLink::AfterClose() {
  controls_.TurnScoreboardOn1.caption = "Connect Scoreboard";
  Changed();
  std::string error;
  if (!textfile::writeLines(logFile_, spy_.ScbSpy.lines, &error) && hooks_.showMessage)
    hooks_.showMessage("Unable to save " + logFile_.filename().string() + ": " + error);
}

void ScoreboardLink::Changed() {
  if (hooks_.changed) hooks_.changed();
}

void ScoreboardLink::Help2Click() {
  if (hooks_.showMessage) hooks_.showMessage("The scoreboard protocol is Swiss Timing Alpha");
}

void ScoreboardLink::SendScbLine(int line, int position, std::string_view text) {
  if (!Connected()) return;
  std::string frame = BuildScbFrame(line, position, text);
  // Straight into the memo: the log form's own helpers live in the program
  // library, which links this one.
  spy_.AddScbSpy(NameControlChars(frame));
  writer_->Send(line * 100 + position, std::move(frame));
}

void ScoreboardLink::BlankScbLines() {
  const std::string blank(kScbWidth, ' ');
  for (int line = 0; line < kScbLines; ++line) SendScbLine(line, 1, blank);
}

void ScoreboardLink::ClearScb(const std::function<Label&(int line)>& boardLine) {
  for (int line = 0; line < kScbLines; ++line) {
    Label& label = boardLine(line);
    label.text.clear();
    // The cleared, empty text still goes out as 32 spaces, because position 1 pads it.
    SendScbLine(line, 1, label.text);
  }
}
