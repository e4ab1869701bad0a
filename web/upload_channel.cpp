#include "web/upload_channel.h"

#include <QEventLoop>
#include <QMetaObject>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace {

std::string FileNamePart(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first line of a reason, for a one-line status field.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

std::string WebLinkStatus::text() const {
  switch (state) {
    case WebLinkState::Off: return "off";
    case WebLinkState::Connecting: return "connecting";
    case WebLinkState::ConnectedPaused: return "connected, paused";
    case WebLinkState::Publishing: return "publishing, " + std::to_string(uploads) + " uploads";
    case WebLinkState::Failed: return "failed: " + reason;
  }
  return "off";
}

UploadChannel::UploadChannel(UploadContext context, UploadSettings settings, QObject* parent)
    : QObject(parent), c_(std::move(context)), settings_(std::move(settings)) {
  ftp_.setOptions(settings_.ftpOptions());
  // Reports come from the worker thread; the channel's state lives on ours.
  ftp_.onStatus([this](FtpStatus s, const std::string& text) {
    QMetaObject::invokeMethod(this, [this, s, text] { FTPLinkStatus(s, text); }, Qt::QueuedConnection);
  });
  AutoDisconnect.setInterval(110000);
  AutoDisconnect.setSingleShot(false);
  connect(&AutoDisconnect, &QTimer::timeout, this, [this] { AutoDisconnectTimer(); });
}

UploadChannel::~UploadChannel() = default;

void UploadChannel::UseSettings(UploadSettings settings) {
  if (running_) {  // the worker reads the options now
    pendingSettings_ = std::move(settings);
    return;
  }
  settings_ = std::move(settings);
  ftp_.setOptions(settings_.ftpOptions());
}

bool UploadChannel::Run(const std::function<bool(FtpClient&, std::string&)>& call, std::string* error) {
  running_ = true;
  bool ok = false;
  std::string reason;
  QEventLoop loop;
  std::thread worker([&] {
    ok = call(ftp_, reason);
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  // The reports the worker queued last are handled before the caller goes on.
  QCoreApplication::sendPostedEvents(this);
  running_ = false;
  if (ok && ftp_.connected()) standFolder_ = ftp_.folder();
  if (error) *error = reason;
  if (pendingSettings_) {
    UploadSettings next = std::move(*pendingSettings_);
    pendingSettings_.reset();
    UseSettings(std::move(next));
  }
  if (!queue_.empty() && !drainPosted_) {
    drainPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { DrainQueue(); }, Qt::QueuedConnection);
  }
  UpdateLink();
  return ok;
}

void UploadChannel::DrainQueue() {
  drainPosted_ = false;
  // A transfer that runs now posts the next drain when it ends.
  while (!queue_.empty() && !running_) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    c_.Log.AddExtended(TimeStamp() + "  sending queued " + r.remoteName);
    try {
      UploadFile(r.localPath, r.remoteName, r.append, r.remoteFolder);
    } catch (const std::exception& e) {
      // Its caller has long returned: the log is where this one ends.
      c_.Log.AddUploadStatus("Failed Upload: " + r.localPath);
      c_.Log.AddExtended(TimeStamp() + "  " + e.what());
    }
  }
}

void UploadChannel::UpdateLink() {
  // Mid-call the worker's view of the line is half told: the end of the
  // call reports it whole.
  if (running_) return;
  WebLinkStatus next;
  if (connecting_) {
    next.state = WebLinkState::Connecting;
  } else if (Connected() && SetupState != 2) {
    next.state = WebLinkState::Connecting;  // the first login's folder walk
  } else if (Connected()) {
    next.state = c_.Standby.checked ? WebLinkState::ConnectedPaused : WebLinkState::Publishing;
    if (next.state == WebLinkState::Publishing) next.uploads = UploadCount;
  } else if (!failure_.empty()) {
    next.state = WebLinkState::Failed;
    next.reason = FirstLine(failure_);
  }
  if (next == link_) return;
  link_ = next;
  emit linkStatusChanged(link_);
}

std::string UploadChannel::SportFolder() const {
  switch (c_.Mode()) {
    case SportMode::Synchro: return "synchro";
    case SportMode::Trampoline: return "trampoline";
    default: return "diving";
  }
}

std::string UploadChannel::SiteRoot() const {
  return std::string(c_.Mode() == SportMode::Diving ? "/diving/" : "/trampoline/") + "Generic";
}

std::string UploadChannel::NormalisePath(const std::string& path) const {
  if (settings_.DomainFolder.empty() || settings_.WebHost != settings_.AlternateHost) return path;
  std::size_t at = path.find(settings_.DomainFolder);
  if (at == std::string::npos) return path;
  std::size_t end = std::min(path.size(), at + settings_.DomainFolder.size() + 1);
  return path.substr(0, at) + path.substr(end);
}

std::string UploadChannel::LocalFile(const std::string& name) const { return (c_.WorkingFolder / name).string(); }

void UploadChannel::ChangeFolder(const std::string& name) {
  std::string error;
  if (!Run([&](FtpClient& f, std::string& e) { return f.changeFolder(name, &e); }, &error))
    throw std::runtime_error("Could not change to the folder " + name + " on the web server.\r" + error);
  c_.Log.AddUploadStatus("changed directory to " + name);
}

std::string UploadChannel::WorkingFolderOnServer() {
  std::string folder, error;
  if (!Run([&](FtpClient& f, std::string& e) { return f.printWorkingFolder(folder, &e); }, &error))
    throw std::runtime_error("Could not ask the web server for its folder.\r" + error);
  return NormalisePath(folder);
}

void UploadChannel::Put(const std::string& localPath, const std::string& remoteName, bool append) {
  c_.ResultsTimer.stop();
  std::string error;
  if (Run([&](FtpClient& f, std::string& e) { return f.putFile(localPath, remoteName, append, &e); }, &error))
    return;
  c_.Log.AddUploadStatus("Failed Upload: " + localPath);
  putFailed_ = true;
  c_.Log.AddExtended(TimeStamp() + "  " + error);
  // Without "Transfer complete" nothing else would start the poll and the
  // web timer again; the next tick tries the live file once more.
  TransferInProgress = false;
  c_.UploadIndicator.visible = false;
  c_.ResultsPending = true;
  c_.ResultsTimer.start();
  c_.WebTimer.start();
}

void UploadChannel::UploadFile(const std::string& localPath, const std::string& remoteName, bool append,
                               const std::string& remoteFolder) {
  if (!Connected() || SetupState == 1) return;
  if (running_) {
    queue_.push_back({localPath, remoteName, append, remoteFolder});
    c_.Log.AddExtended(TimeStamp() + "  queued " + remoteName + ": a transfer is running");
    return;
  }
  const auto putIfThere = [&] {
    if (std::filesystem::exists(localPath)) Put(localPath, remoteName, append);
    else c_.Log.AddUploadStatus("Could not find file: " + localPath);
  };
  if (!c_.Flash()) {
    c_.Log.AddUploadStatus("Uploading " + FileNamePart(remoteName));
    Put(localPath, remoteName, append);
    c_.ResultsPending = true;
    c_.WebTimer.start();
    return;
  }
  if (remoteFolder == "x") {
    putIfThere();
    c_.Log.AddUploadStatus("Uploading Keep Alive");
    return;
  }
  if (!remoteFolder.empty()) {
    std::string folder = remoteFolder == "/" ? "live/" + c_.EventCode() : remoteFolder;
    const std::string root = SiteRoot();
    std::string here = WorkingFolderOnServer();
    if (here != root + "/" + folder) {
      for (int up = 0; up < 3 && here != root; ++up) {
        std::string error;
        if (!Run([&](FtpClient& f, std::string& e) { return f.upOneFolder(&e); }, &error))
          throw std::runtime_error("Could not go up a folder on the web server.\r" + error);
        if (up < 2) here = WorkingFolderOnServer();
      }
      std::size_t slash = folder.find('/');
      if (slash == std::string::npos) {
        ChangeFolder(folder);
      } else {
        const std::string head = folder.substr(0, slash), tail = folder.substr(slash + 1);
        ChangeFolder(head);
        // Only a paused channel makes the event folder: a running event has one.
        if (c_.Standby.checked) Run([&](FtpClient& f, std::string& e) { return f.makeFolder(tail, &e); });
        ChangeFolder(tail);
      }
    }
  }
  c_.Log.AddUploadStatus("Uploading " + FileNamePart(remoteName));
  putIfThere();
}

bool UploadChannel::DeleteRemoteFile(const std::string& remoteName) {
  if (!Connected() || running_) return false;
  std::string error;
  if (Run([&](FtpClient& f, std::string& e) { return f.deleteFile(remoteName, &e); }, &error)) return true;
  c_.Log.AddExtended(TimeStamp() + "  not deleted " + remoteName + ": " + error);
  return false;
}

void UploadChannel::WebTimerTimer() {
  if (running_) return;
  // The clip watch is held while this tick uploads and goes on afterwards;
  // nothing else would start it again.
  struct VideoHold {
    QTimer* timer;
    bool wasRunning;
    ~VideoHold() {
      if (timer && wasRunning && !timer->isActive()) timer->start();
    }
  } videoHold{c_.VideoTimer, c_.VideoTimer && c_.VideoTimer->isActive()};
  // A line the server dropped is taken up again while posting is on.
  if (c_.WebPosting.checked && !Connected() && c_.ResultsPending) {
    Connect(false);
    return;
  }
  if (c_.ResultsPending && (c_.Standby.checked || c_.Mode() == SportMode::Synchro)) {
    const std::string blank = LocalFile("blank.gif");
    if (!std::filesystem::exists(blank)) {
      c_.Log.AddUploadStatus("Could not find blank.gif. Keep Alive impossible");
    } else {
      if (AutoDisconnect.isActive()) return;
      c_.ResultsTimer.stop();
      if (c_.VideoTimer) c_.VideoTimer->stop();
      c_.Ui.PumpMessages();
      c_.Log.AddExtended(TimeStamp() + " 67  Uploading file blank.gif from WebTimerTimer");
      UploadFile(blank, "blank.gif", false, "x");
      c_.ResultsPending = false;
      c_.Log.AddUploadStatus("Keep Alive");
    }
  }
  if (c_.Standby.checked || !c_.ResultsPending) return;
  c_.ResultsTimer.stop();
  if (c_.VideoTimer) c_.VideoTimer->stop();
  if (!Connected()) {
    if (c_.WebPosting.checked) Connect(false);
    c_.ResultsTimer.start();
    return;
  }
  c_.Ui.PumpMessages();
  if (TransferInProgress) return;
  c_.Log.AddExtended(TimeStamp() + " 98  About to Try again");
  const bool flash = c_.Flash();
  if (flash) {
    c_.ResultsTimer.start();
    c_.WebTimer.start();
  }
  putFailed_ = false;
  UploadFile(LocalFile(MainLiveFile), MainLiveFile, false, "");
  if (flash) UploadFile(LocalFile(CompanionLiveFile), CompanionLiveFile, false, "");
  // A live page the server did not take stays due: after the last result of
  // an event nothing else would send it once the server is back.
  c_.ResultsPending = putFailed_;
}

void UploadChannel::FTPLinkStatus(FtpStatus status, const std::string& text) {
  const bool starting = text == "Starting FTP transfer";
  if (starting) {
    TransferInProgress = true;
    AutoDisconnect.start();  // (re)starts the 110 s of quiet
  }
  c_.UploadIndicator.visible = starting;
  c_.Log.AddUploadStatus(text);
  if (status == FtpStatus::Failed) failure_ = text;
  if (status == FtpStatus::Ready) failure_.clear();
  if (text == "Transfer complete") {
    TransferInProgress = false;
    ++UploadCount;
    const std::string count = std::to_string(UploadCount) + " uploads";
    if (c_.Titles) c_.Titles(count, "T X - " + count);
    c_.ResultsTimer.start();
    c_.WebTimer.start();
  }
  if (status == FtpStatus::Disconnected) {
    if (operatorDisconnect_ || giveUp_) {
      FTPLinkDisconnected();
    } else {
      AutoDisconnect.stop();
      c_.ResultsPending = true;  // the next web-timer tick reconnects
    }
  }
  UpdateLink();
}

bool UploadChannel::Connect(bool byOperator) {
  std::string error;
  giveUp_ = false;
  const std::string back = standFolder_;
  connecting_ = true;
  UpdateLink();
  const bool ok = Run([](FtpClient& f, std::string& e) { return f.connect(&e); }, &error);
  connecting_ = false;
  if (!ok) failure_ = error;
  UpdateLink();
  if (!ok) {
    if (byOperator) {
      c_.Message("Could not connect to the web server " + settings_.Host + ".\r" + error);
    } else if (ftp_.loginRefused()) {
      // Retrying a refused password every few seconds would only lock the
      // account: posting stops and the operator is told once.
      giveUp_ = true;
      c_.WebTimer.stop();
      FTPLinkDisconnected();
      c_.Message("The web server refused the login; web posting is off.\r" + error);
    } else {
      c_.Log.AddUploadStatus("Reconnect failed: " + error);
    }
    return false;
  }
  FTPLinkConnected();
  if (SetupState == 0) {
    SetupState = 1;
    c_.Log.AddUploadStatus("connected to " + settings_.Host);
    std::string refused;
    bool entered = false;
    try {
      entered = EnterSiteRoot();
    } catch (const std::exception& e) {
      refused = e.what();
    }
    if (!entered) {
      // The channel goes back to where it was before the operator's click.
      SetupState = 2;
      operatorDisconnect_ = true;
      Run([](FtpClient& f, std::string&) { f.disconnect(); return true; });
      operatorDisconnect_ = false;
      FTPLinkDisconnected();
      failure_ = refused.empty() ? "no folder " + SportFolder() + "/Generic on " + settings_.Host : refused;
      UpdateLink();
      if (!refused.empty()) c_.Message(refused);
      return false;
    }
    c_.CloseButton.enabled = false;
    UploadMenuEnabled = true;
    c_.Standby.enabled = true;
    c_.Standby.checked = true;
    SetupState = 2;
    c_.WebTimer.start();
    UpdateLink();
  } else if (!back.empty() && back != ftp_.folder()) {
    // A reconnect comes back where the session stood, so the next upload
    // lands where the last one did.
    std::string error2;
    if (Run([&](FtpClient& f, std::string& e) { return f.changeFolder(back, &e); }, &error2))
      c_.Log.AddUploadStatus("changed directory to " + back);
    else
      c_.Log.AddUploadStatus("Reconnect: " + error2);
  }
  return true;
}

bool UploadChannel::EnterSiteRoot() {
  const std::string sport = SportFolder();
  std::vector<std::string> missing;
  std::string error;
  const auto enter = [&](const std::string& name) {
    return Run([&](FtpClient& f, std::string& e) { return f.changeFolder(name, &e); }, &error);
  };
  if (!enter(sport)) {
    missing = {sport, "Generic"};
  } else {
    c_.Log.AddUploadStatus("changed directory to " + sport);
    if (enter("Generic")) {
      c_.Log.AddUploadStatus("changed directory to Generic");
      return true;
    }
    missing = {"Generic"};
  }
  if (!Connected())
    throw std::runtime_error("The web server " + settings_.Host + " went away while posting was being set up.\r" + error);
  const std::string site = sport + "/Generic";
  const std::string where = "The web server " + settings_.Host + " has no folder \"" + site +
                            "\" in the login folder of " + settings_.User + ", where the " + sport + " results go.";
  const std::string question =
      where + "\rCreate it now?\r(No: create it on the server yourself, then enable web posting again.)";
  const bool create = c_.Ui.AskYesNo(question);
  // The question and its answer are part of the day's story.
  c_.Log.AddUploadStatus("asked: " + question + " -> " + (create ? "Yes" : "No"));
  if (!create) {
    c_.Log.AddUploadStatus("no folder " + site + " on " + settings_.Host + "; posting stays off");
    return false;
  }
  for (const std::string& name : missing) {
    if (!Run([&](FtpClient& f, std::string& e) { return f.makeFolder(name, &e); }, &error) || !enter(name))
      throw std::runtime_error("Could not create the folder \"" + site + "\" on the web server " + settings_.Host +
                               ".\rCreate it there yourself (with the host's file manager), then enable web posting "
                               "again.\r" + error);
    c_.Log.AddUploadStatus("changed directory to " + name);
  }
  c_.Log.AddUploadStatus("created folder " + site + " on " + settings_.Host);
  c_.Log.AddExtended(TimeStamp() + "  created folder " + site + " on " + settings_.Host);
  return true;
}

void UploadChannel::FTPLinkConnected() {
  AutoDisconnect.start();
  if (c_.Mode() != SportMode::Trampoline) c_.Log.visible = true;
}

void UploadChannel::FTPLinkDisconnected() {
  AutoDisconnect.stop();
  c_.CloseButton.enabled = true;
  c_.WebPosting.checked = false;
  UploadMenuEnabled = false;
  c_.Standby.checked = true;
  c_.Standby.enabled = false;
  UpdateLink();
}

void UploadChannel::AutoDisconnectTimer() {
  AutoDisconnect.stop();
  c_.ResultsPending = true;
}

void UploadChannel::WebPostingClick() {
  if (running_) return;
  if (c_.WebPosting.checked) {
    if (LoadSettings) UseSettings(LoadSettings());
    if (settings_.Host.empty()) {
      c_.WebPosting.checked = false;
      c_.Message("No web server is set: fill in the FTP host, user name and password with Upload > Upload Settings.");
      return;
    }
    SetupState = 0;
    UploadCount = 0;
    standFolder_.clear();
    failure_.clear();
    if (!Connect(true)) {
      SetupState = 2;
      c_.WebPosting.checked = false;
    }
    return;
  }
  c_.WebTimer.stop();
  failure_.clear();
  queue_.clear();
  if (Connected()) {
    operatorDisconnect_ = true;
    Run([](FtpClient& f, std::string&) { f.disconnect(); return true; });
    operatorDisconnect_ = false;
  }
  UpdateLink();
}

void UploadChannel::StandbyClick() {
  UpdateLink();
  if (c_.Standby.checked) return;
  if (c_.Flash() && RebuildLiveData) {
    c_.Log.AddExtended(TimeStamp() + " BuildWebResultsDiving from StandByClick");
    RebuildLiveData();
  }
  if (c_.Mode() == SportMode::Synchro) {
    if (RebuildSynchroPage) RebuildSynchroPage();
    return;
  }
  c_.Log.AddExtended(TimeStamp() + " 18  Uploading file " + MainLiveFile + " from StandbyClick");
  UploadFile(LocalFile(MainLiveFile), MainLiveFile, false, "");
  if (c_.Flash()) {
    c_.Log.AddExtended(TimeStamp() + " 19  Uploading file " + CompanionLiveFile + " from StandbyClick");
    UploadFile(LocalFile(CompanionLiveFile), CompanionLiveFile, false, "");
  }
}

void UploadChannel::CloseRequested(bool& canClose) {
  if (!Connected()) return;
  canClose = false;
  c_.Message("Disable web results posting before closing");
}

void UploadChannel::ApplyStartState() {
  if (!c_.WebPosting.checked) return;
  const bool wantRunning = !c_.Standby.checked;
  WebPostingClick();
  if (Connected() && wantRunning) {
    c_.Standby.checked = false;
    StandbyClick();
  }
}

void UploadChannel::FilesDropped(const std::vector<std::string>& paths) {
  c_.Ui.BringOperatorWindowForward();
  c_.Ui.SetCursorHidden(false);
  if (paths.size() > 1) {
    c_.Message("Can only upload one file at a time.");
    return;
  }
  if (paths.empty()) return;
  const std::string& path = paths.front();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    c_.Message("Could not find file\r" + path);
    return;
  }
  if (!c_.Ui.Confirm("Press OK to upload file\r" + path)) return;
  UploadFile(path, std::filesystem::path(path).filename().string(), false, "/");
}

void UploadChannel::EditSettings() {
  UploadSettings s = LoadSettings ? LoadSettings() : settings_;
  std::vector<OperatorUi::Field> fields = UploadSettingsFields(s);
  if (!c_.Ui.EditFields("Upload Settings", fields)) return;
  std::string error;
  if (!ReadUploadSettingsFields(fields, s, &error)) {
    c_.Message(error + ". The settings were not changed.");
    return;
  }
  if (!SaveUploadSettings(c_.WorkingFolder, s, &error)) {
    c_.Message("Could not save the upload settings: " + error);
    return;
  }
  if (Connected()) {
    c_.Message("Saved. The new settings are used the next time web posting is enabled.");
    return;
  }
  UseSettings(std::move(s));
}
