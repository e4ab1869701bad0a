/*
 * Runs the FTP side of web posting. It logs in, moves into the sport's site folder, and sends or
 * deletes files through a queue, with at most one job on a worker thread at a time, while the
 * channel's state changes only on the Qt thread. Publish queues a request, replacing a queued one
 * with the same key. StartNext hands the front job to a worker, and Finished, invoked back on the
 * Qt thread, records the outcome and starts the next job. Connect and EnterSiteRoot make blocking
 * FTP calls through Run, which spins a local event loop so the windows keep working. SetupState
 * goes from 0 through 1 to 2 during the operator's first login, and jobs start only at 2.
 */
#include "web/upload_channel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace {

// Everything after the last '/' or '\', so "a/b\c.htm" gives "c.htm". A path with neither
// separator comes back whole.
std::string FileNamePart(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first line of a reason, for a one-line status field.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

// Example: Failing with reason "550 denied" and refused 3 gives "failing: 550 denied (3 refused)".
// A state outside the listed cases reads "off".
std::string WebLinkStatus::text() const {
  switch (state) {
    case WebLinkState::Off: return "off";
    case WebLinkState::Connecting: return "connecting";
    case WebLinkState::ConnectedPaused: return "connected, paused";
    case WebLinkState::Publishing: return "publishing, " + std::to_string(uploads) + " uploads";
    case WebLinkState::Failing: return "failing: " + reason + " (" + std::to_string(refused) + " refused)";
    case WebLinkState::Reconnecting: return "reconnecting (next try in " + std::to_string(nextTry) + " s)";
    case WebLinkState::Failed: return "failed: " + reason;
  }
  return "off";
}

// AutoDisconnect repeats every 110 000 ms, and its timeout only marks results pending.
// FTPLinkStatus restarts it whenever a transfer starts.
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

// The abort lets a running call return, so the join does not wait for a server that hangs.
UploadChannel::~UploadChannel() {
  if (worker_.joinable()) {
    ftp_.abort();
    worker_.join();
  }
}

// While a call runs, the new settings are parked in pendingSettings_; Finished applies them after
// the running job ends.
void UploadChannel::UseSettings(UploadSettings settings) {
  if (Busy()) {  // the worker reads the options now
    pendingSettings_ = std::move(settings);
    return;
  }
  settings_ = std::move(settings);
  ftp_.setOptions(settings_.ftpOptions());
}

// The call runs on its own thread while a local QEventLoop keeps timers, reports and windows
// alive. Because quit is posted through the queue, it waits in the loop's queue even if the call
// finishes before exec starts. running_ keeps UpdateLink and WebTimerTimer out until the call
// ends. The folder is remembered only after a successful call on a live link, and the error text
// is copied out even on success.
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
  UpdateLink();
  return ok;
}

// Called from the worker thread, for example inside WalkTo, so the log entry is queued to the
// channel's thread instead of written directly.
void UploadChannel::Note(const std::string& text) {
  QMetaObject::invokeMethod(this, [this, text] { c_.Log.AddUploadStatus(text); }, Qt::QueuedConnection);
}

bool UploadChannel::Accepting() const { return c_.WebPosting.checked && !giveUp_ && !stopping_; }

void UploadChannel::UploadFile(const std::string& localPath, const std::string& remoteName, bool append,
                               const std::string& remoteFolder) {
  Publish({PublishRequest::Put, localPath, remoteName, append, remoteFolder, nullptr});
}

void UploadChannel::DeleteRemoteFile(const std::string& remoteName, const std::string& remoteFolder) {
  Publish({PublishRequest::Delete, "", remoteName, false, remoteFolder, nullptr});
}

// The flash setting, standby state and site root are captured at queue time, so a job keeps them
// even if they change before it runs. On the Flash site, "x" (the keep-alive) stays as it is and
// "/" becomes "live/" plus the event code, for example "live/E3". Without Flash every folder
// becomes empty. A replaced request is dropped and the new one goes to the back of the queue.
void UploadChannel::Publish(PublishRequest request) {
  if (!Accepting()) return;
  Job job;
  job.flash = c_.Flash();
  if (!job.flash || request.folder == "x") request.folder = job.flash ? "x" : "";
  else if (request.folder == "/") request.folder = "live/" + c_.EventCode();
  job.makeEventFolder = c_.Standby.checked;
  job.root = SiteRoot();
  job.request = std::move(request);
  // Only the newest version of a remote file is worth sending.
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->key() != job.key()) continue;
    c_.Log.AddUploadStatus("replaced by a newer one: " + it->request.remoteName);
    queue_.erase(it);
    break;
  }
  queue_.push_back(std::move(job));
  StartNext();
}

// jobRunning_ is set before the thread starts, so Busy() refuses a second start until Finished
// clears it. The job moves into the worker, and the worker moves it into the queued call to
// Finished, so every started job ends in Finished.
void UploadChannel::StartNext() {
  if (Busy() || queue_.empty() || !Connected() || SetupState != 2 || stopping_) return;
  Job job = std::move(queue_.front());
  queue_.pop_front();
  const PublishRequest& r = job.request;
  if (r.kind == PublishRequest::Put)
    c_.Log.AddUploadStatus(r.folder == "x" ? "Uploading Keep Alive" : "Uploading " + FileNamePart(r.remoteName));
  jobRunning_ = true;
  worker_ = std::thread([this, job = std::move(job)]() mutable {
    Outcome outcome = Execute(job);
    QMetaObject::invokeMethod(
        this, [this, job = std::move(job), outcome]() mutable { Finished(std::move(job), outcome); },
        Qt::QueuedConnection);
  });
}

// Runs on the worker thread and throws runtime_error, which Execute catches. It climbs at most
// three levels, checking the folder after the first two only. Example: root "/diving/Generic",
// folder "live/E3", and the link in "/diving/Generic/live/E2". After two climbs the link is at the
// root, so it enters "live", creates "E3" when paused, and enters "E3". The create's result is not
// checked; the cd after it throws if the folder is still missing.
void UploadChannel::WalkTo(const Job& job) {
  const std::string& folder = job.request.folder;
  std::string here, error;
  const auto pwd = [&] {
    if (!ftp_.printWorkingFolder(here, &error))
      throw std::runtime_error("Could not ask the web server for its folder.\r" + error);
    here = NormalisePath(here);
  };
  const auto cd = [&](const std::string& name) {
    if (!ftp_.changeFolder(name, &error))
      throw std::runtime_error("Could not change to the folder " + name + " on the web server.\r" + error);
    Note("changed directory to " + name);
  };
  pwd();
  if (here == job.root + "/" + folder) return;
  for (int up = 0; up < 3 && here != job.root; ++up) {
    if (!ftp_.upOneFolder(&error)) throw std::runtime_error("Could not go up a folder on the web server.\r" + error);
    if (up < 2) pwd();
  }
  std::size_t slash = folder.find('/');
  if (slash == std::string::npos) {
    cd(folder);
    return;
  }
  cd(folder.substr(0, slash));
  // Only a paused channel makes the event folder: a running event has one.
  if (job.makeEventFolder) ftp_.makeFolder(folder.substr(slash + 1));
  cd(folder.substr(slash + 1));
}

// Runs on the worker thread. Only Flash jobs with a real folder walk; "x" and the empty folder are
// sent wherever the link stands. A delete needs no local file. A put whose local file is missing
// fails without contacting the server.
UploadChannel::Outcome UploadChannel::Execute(const Job& job) {
  const PublishRequest& r = job.request;
  Outcome out;
  try {
    if (job.flash && !r.folder.empty() && r.folder != "x") WalkTo(job);
    if (r.kind == PublishRequest::Delete) {
      out.ok = ftp_.deleteFile(r.remoteName, &out.error);
      return out;
    }
    std::error_code ec;
    if (!std::filesystem::exists(r.localPath, ec)) {
      out.error = "Could not find file: " + r.localPath;
      return out;
    }
    out.ok = ftp_.putFile(r.localPath, r.remoteName, r.append, &out.error);
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

// Each request is logged once, with only the reason's first line in the status log. A failed put
// also gets the full reason, time-stamped, in the extended log. The request's own done callback
// runs last.
void UploadChannel::EndRequest(Job& job, bool ok, const std::string& reason) {
  const PublishRequest& r = job.request;
  if (r.kind == PublishRequest::Delete) {
    c_.Log.AddUploadStatus(ok ? "deleted " + r.remoteName : "not deleted " + r.remoteName + ": " + FirstLine(reason));
  } else if (ok) {
    c_.Log.AddUploadStatus("sent " + r.remoteName);
  } else {
    c_.Log.AddUploadStatus("Failed Upload: " + r.localPath + ": " + FirstLine(reason));
    c_.Log.AddExtended(TimeStamp() + "  " + reason);
  }
  if (r.done) r.done(ok, reason);
}

// Runs on the Qt thread once the worker has posted its result, so the join only waits for the
// thread to end. There are three outcomes. Success resets the refusal count for puts. A dropped
// link while posting is still wanted puts the job back at the front for the next login. A failure
// on a live link counts as a refusal. Pending settings are applied here because nothing runs any
// more. A stop in progress goes on to StopWhenIdle instead of the next job.
void UploadChannel::Finished(Job job, Outcome outcome) {
  if (worker_.joinable()) worker_.join();
  jobRunning_ = false;
  if (ftp_.connected()) standFolder_ = ftp_.folder();
  TransferInProgress = false;
  c_.UploadIndicator.visible = false;
  const bool isPut = job.request.kind == PublishRequest::Put;
  if (outcome.ok) {
    if (isPut) refused_ = 0;
    EndRequest(job, true, "");
  } else if (!ftp_.connected() && !stopping_ && Accepting()) {
    // The link went with it: the request waits for the next login, unless
    // a newer one of the same name came in meanwhile.
    const bool newer = std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key() == job.key(); });
    if (newer) {
      c_.Log.AddUploadStatus("replaced by a newer one: " + job.request.remoteName);
    } else {
      c_.Log.AddUploadStatus("kept for the next login: " + job.request.remoteName);
      queue_.push_front(std::move(job));
    }
    c_.ResultsPending = true;
  } else {
    if (isPut && ftp_.connected()) {
      ++refused_;
      refusal_ = FirstLine(outcome.error);
      // The live page the server refused stays due for the next tick.
      if (job.request.remoteName == MainLiveFile || job.request.remoteName == CompanionLiveFile)
        c_.ResultsPending = true;
    }
    EndRequest(job, false, outcome.error);
  }
  if (pendingSettings_) {
    UploadSettings next = std::move(*pendingSettings_);
    pendingSettings_.reset();
    UseSettings(std::move(next));
  }
  emit requestEnded();
  if (stopping_) {
    StopWhenIdle();
    return;
  }
  UpdateLink();
  StartNext();
}

// The order of the checks matters: a stop beats everything, then a login in progress, the first
// login's folder walk, refusals, and a normal connection. A lost link shows Reconnecting only
// while posting is wanted and setup is done; otherwise a recorded failure shows Failed. The signal
// goes out only when the status differs from the last one sent.
void UploadChannel::UpdateLink() {
  // Mid-call the worker's view of the line is half told: the end of the
  // call reports it whole.
  if (running_) return;
  WebLinkStatus next;
  if (stopping_) {
    next.state = WebLinkState::Off;  // the box is unticked; the link is closing
  } else if (connecting_) {
    next.state = WebLinkState::Connecting;
  } else if (Connected() && SetupState != 2) {
    next.state = WebLinkState::Connecting;  // the first login's folder walk
  } else if (Connected() && refused_ > 0) {
    next.state = WebLinkState::Failing;
    next.reason = refusal_;
    next.refused = refused_;
  } else if (Connected()) {
    next.state = c_.Standby.checked ? WebLinkState::ConnectedPaused : WebLinkState::Publishing;
    if (next.state == WebLinkState::Publishing) next.uploads = UploadCount;
  } else if (Accepting() && SetupState == 2) {
    next.state = WebLinkState::Reconnecting;
    next.nextTry = NextTryIn();
  } else if (!failure_.empty()) {
    next.state = WebLinkState::Failed;
    next.reason = FirstLine(failure_);
  }
  if (next == link_) return;
  link_ = next;
  emit linkStatusChanged(link_);
}

// Processes events in waits of up to 50 ms until the channel is idle, posting stops, or ms have
// passed. It returns whether the channel ended idle.
bool UploadChannel::SendWaiting(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!Idle() && Accepting() && waited.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  return Idle();
}

// Rounds the remaining milliseconds up to whole seconds, so 1500 ms gives 2 and 0 gives 0. An idle
// timer reports its full interval.
int UploadChannel::NextTryIn() const {
  const int ms = c_.WebTimer.isActive() ? c_.WebTimer.remainingTime() : c_.WebTimer.interval();
  return std::max(0, (ms + 999) / 1000);
}

std::string UploadChannel::SportFolder() const {
  switch (c_.Mode()) {
    case SportMode::Synchro: return "synchro";
    case SportMode::Trampoline: return "trampoline";
    default: return "diving";
  }
}

// Diving gives "/diving/Generic" and every other mode "/trampoline/Generic". WalkTo compares the
// server's folder against this root.
std::string UploadChannel::SiteRoot() const {
  return std::string(c_.Mode() == SportMode::Diving ? "/diving/" : "/trampoline/") + "Generic";
}

// Only when the session uses the alternate host is DomainFolder, with the character after it, cut
// out. Example: DomainFolder "www" and path "/www/diving/Generic": at = 1 and end = 5, giving
// "/diving/Generic".
std::string UploadChannel::NormalisePath(const std::string& path) const {
  if (settings_.DomainFolder.empty() || settings_.WebHost != settings_.AlternateHost) return path;
  std::size_t at = path.find(settings_.DomainFolder);
  if (at == std::string::npos) return path;
  std::size_t end = std::min(path.size(), at + settings_.DomainFolder.size() + 1);
  return path.substr(0, at) + path.substr(end);
}

std::string UploadChannel::LocalFile(const std::string& name) const { return (c_.WorkingFolder / name).string(); }

// The periodic tick. With no link and something to send, and no job running, it starts a login.
// When results are pending and the channel is paused or in synchro mode, it queues blank.gif to
// "x" as a keep-alive and clears the pending flag, which also ends this tick. Otherwise, when
// running with results pending, it queues the live page, plus its companion on Flash.
void UploadChannel::WebTimerTimer() {
  // A transfer under way is no reason to wait: the live page joins the queue.
  if (running_ || inConnect_ || !Accepting()) return;
  // A line the server dropped is taken up again while posting is on; the
  // queue is sent after the login.
  if (!Connected()) {
    if (!jobRunning_ && (c_.ResultsPending || !queue_.empty())) Connect(false);
    return;
  }
  if (c_.ResultsPending && (c_.Standby.checked || c_.Mode() == SportMode::Synchro)) {
    const std::string blank = LocalFile("blank.gif");
    if (!std::filesystem::exists(blank)) {
      c_.Log.AddUploadStatus("Could not find blank.gif. Keep Alive impossible");
    } else {
      // AutoDisconnect runs for 110 s after each login or transfer start, so a keep-alive goes
      // only after that much quiet. Returning here leaves ResultsPending set for a later tick.
      if (AutoDisconnect.isActive()) return;
      c_.Log.AddExtended(TimeStamp() + " 67  Uploading file blank.gif from WebTimerTimer");
      UploadFile(blank, "blank.gif", false, "x");
      c_.ResultsPending = false;
      c_.Log.AddUploadStatus("Keep Alive");
    }
  }
  if (c_.Standby.checked || !c_.ResultsPending) return;
  c_.Log.AddExtended(TimeStamp() + " 98  About to Try again");
  c_.ResultsPending = false;
  UploadFile(LocalFile(MainLiveFile), MainLiveFile, false, "");
  if (c_.Flash()) UploadFile(LocalFile(CompanionLiveFile), CompanionLiveFile, false, "");
}

// Runs on the Qt thread, queued from the client's callback. Only "Starting FTP transfer" shows the
// upload indicator; any other report hides it. A Failed report records its text, and a Ready
// report clears it. "Transfer complete" counts the upload, e.g. 12 gives the titles "12 uploads"
// and "T X - 12 uploads". An unexpected disconnect keeps posting on and lets the next tick
// reconnect; an expected one switches posting off.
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
  }
  if (status == FtpStatus::Disconnected) {
    if (operatorDisconnect_ || giveUp_ || stopping_) {
      FTPLinkDisconnected();
    } else {
      AutoDisconnect.stop();
      refused_ = 0;
      c_.ResultsPending = true;  // the next web-timer tick reconnects
    }
  }
  UpdateLink();
}

// Hold resets inConnect_ on every return. If posting was switched off during the login, Hold
// queues StopWhenIdle so it runs after this call has returned. back is taken before the login,
// because the login's reports may change the stored folder. On failure, the operator gets a
// message; an automatic retry whose refusal is final gives up and fails the queue; any other
// failure is only logged.
bool UploadChannel::Connect(bool byOperator) {
  // The poll and the windows run on while the login waits; nothing else of
  // this channel may start meanwhile.
  inConnect_ = true;
  struct Hold {
    UploadChannel& ch;
    ~Hold() {
      ch.inConnect_ = false;
      // Posting switched off during the login: the link closes now.
      if (ch.stopping_) QMetaObject::invokeMethod(&ch, [c = &ch] { c->StopWhenIdle(); }, Qt::QueuedConnection);
    }
  } hold{*this};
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
    } else if (ftp_.refusedForGood() && !stopping_) {
      // Retrying a refused password every few seconds would only lock the
      // account: posting stops and the operator is told once.
      giveUp_ = true;
      c_.WebTimer.stop();
      FTPLinkDisconnected();
      for (Job& job : queue_) EndRequest(job, false, "web posting stopped: " + FirstLine(error));
      queue_.clear();
      c_.Message(std::string(ftp_.loginRefused() ? "The web server refused the login"
                                                 : "The web server could not be trusted") +
                 "; web posting is off.\r" + error);
    } else {
      c_.Log.AddUploadStatus("Reconnect failed: " + error);
    }
    return false;
  }
  FTPLinkConnected();
  // Only WebPostingClick sets SetupState to 0, so only the operator's enable walks into the site
  // root. Automatic reconnects go back to the stored folder instead.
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
      // Run handles the reports it queued before it returns, while this flag is still set. A
      // Disconnected report from this call therefore switches posting off instead of being taken
      // as a dropped line.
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
    // A new session starts paused, and the tick starts only once the site root is entered. The
    // operator unpauses through StandbyClick.
    c_.Standby.checked = true;
    SetupState = 2;
    c_.WebTimer.start();
    UpdateLink();
  } else if (!back.empty() && back != ftp_.folder()) {
    // A reconnect comes back where the session stood, so the next upload
    // lands where the last one did.
    std::string error2;
    // Failing to return is only logged; the link stays up wherever the login left it.
    if (Run([&](FtpClient& f, std::string& e) { return f.changeFolder(back, &e); }, &error2))
      c_.Log.AddUploadStatus("changed directory to " + back);
    else
      c_.Log.AddUploadStatus("Reconnect: " + error2);
  }
  // What waited for the login goes now, once this call has returned.
  QMetaObject::invokeMethod(this, [this] { StartNext(); }, Qt::QueuedConnection);
  return true;
}

// Enters the sport folder and then Generic, starting from the login folder. If "diving" exists but
// "Generic" does not, missing is {"Generic"}; if the sport folder is missing, both are. A link
// lost during these calls throws rather than asking. No leaves the posting off. Yes creates and
// enters each missing folder in order, and any failure throws with the server's reason.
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

// Starts the 110 s quiet timer and shows the status log, except in trampoline mode.
void UploadChannel::FTPLinkConnected() {
  AutoDisconnect.start();
  if (c_.Mode() != SportMode::Trampoline) c_.Log.visible = true;
}

// Ends the session in the controls: posting unticked, the upload menu off, standby ticked and
// locked, and closing allowed again.
void UploadChannel::FTPLinkDisconnected() {
  AutoDisconnect.stop();
  c_.CloseButton.enabled = true;
  c_.WebPosting.checked = false;
  UploadMenuEnabled = false;
  c_.Standby.checked = true;
  c_.Standby.enabled = false;
  UpdateLink();
}

// The timer repeats, so it is stopped here. Marking results pending lets the next tick send a
// keep-alive or the live page.
void UploadChannel::AutoDisconnectTimer() {
  AutoDisconnect.stop();
  c_.ResultsPending = true;
}

// Runs after the box has been toggled. While a login or stop is in progress, the box is set back
// to the link's real state. Settings are reloaded from disk first, and an empty host stops here.
// The counters and the stored folder are reset, and SetupState 0 makes Connect walk the folders.
// If the login fails, SetupState returns to 2 and every queued job fails.
void UploadChannel::WebPostingClick() {
  if (!c_.WebPosting.checked) {
    StopPosting();
    return;
  }
  if (Busy()) {
    // A login or a stop is still under way: the box shows what it does.
    c_.WebPosting.checked = !stopping_ && Connected();
    return;
  }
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
  refused_ = 0;
  if (!Connect(true)) {
    SetupState = 2;
    c_.WebPosting.checked = false;
    for (Job& job : queue_) EndRequest(job, false, "web posting could not start");
    queue_.clear();
  }
}

// The queue is emptied and stopping_ is set before the abort, so neither Finished nor a report can
// start new work. The link itself closes in StopWhenIdle.
void UploadChannel::StopPosting() {
  c_.WebTimer.stop();
  failure_.clear();
  refused_ = 0;
  for (Job& job : queue_) EndRequest(job, false, "web posting was switched off");
  queue_.clear();
  // Close works at once: whatever still runs is cut short and the link
  // closes when it has.
  c_.CloseButton.enabled = true;
  UploadMenuEnabled = false;
  c_.Standby.checked = true;
  c_.Standby.enabled = false;
  stopping_ = true;
  ftp_.abort();
  StopWhenIdle();
}

// Called again and again until the channel is closed. While busy, it waits for the running call's
// end, in Finished or in Connect's Hold, to call back. With a link up, the disconnect runs on a
// worker and posts back here. Only when nothing runs and no link is left does it end the stop.
void UploadChannel::StopWhenIdle() {
  if (Busy()) {
    UpdateLink();
    return;  // the running call's end comes back here
  }
  if (Connected()) {
    // The goodbye to a server that hangs must not hold the windows either.
    jobRunning_ = true;
    worker_ = std::thread([this] {
      ftp_.disconnect();
      QMetaObject::invokeMethod(
          this,
          [this] {
            worker_.join();
            jobRunning_ = false;
            StopWhenIdle();
          },
          Qt::QueuedConnection);
    });
    UpdateLink();
    return;
  }
  // Undoes StopPosting's abort before the channel can be used again.
  ftp_.clearAbort();
  stopping_ = false;
  FTPLinkDisconnected();
  failure_.clear();
  UpdateLink();
}

// Runs after the box toggles; pausing only updates the status. On unpausing, the Flash data is
// rebuilt first. Synchro only rebuilds its page and queues nothing here. Other modes queue the
// live page, plus its companion on Flash, with an empty folder, so they go wherever the link
// stands.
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

// Closing is refused only while a link is up and posting is still ticked.
void UploadChannel::CloseRequested(bool& canClose) {
  // Posting switched off closes the link by itself; the destructor cuts
  // short what still runs.
  if (!Connected() || stopping_ || !c_.WebPosting.checked) return;
  canClose = false;
  c_.Message("Disable web results posting before closing");
}

// Standby is read before WebPostingClick, because a successful login ticks it. The channel
// unpauses afterwards only if the saved state was running and the login worked.
void UploadChannel::ApplyStartState() {
  if (!c_.WebPosting.checked) return;
  const bool wantRunning = !c_.Standby.checked;
  WebPostingClick();
  if (Connected() && wantRunning) {
    c_.Standby.checked = false;
    StandbyClick();
  }
}

// Exactly one regular file is accepted, after a confirmation. Folder "/" sends it to "live/" plus
// the event code on the Flash site, and to the login's current folder otherwise.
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

// The fields start from the saved settings when LoadSettings is set. Invalid or unsaved values
// change nothing. While connected, the saved values wait for the next enable, which reloads them
// through LoadSettings; otherwise UseSettings applies them now, or defers them if a call runs.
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
