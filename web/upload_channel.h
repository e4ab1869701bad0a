#pragma once
// The one path by which files reach the live-results site: the FTP link, the
// web timer that re-publishes the live file and keeps the link alive, and
// the publishing queue every web builder hands its files to. Requests are
// sent one after the other on a worker thread; a builder never waits for
// one, and nothing here touches the results poll.
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/activity_log.h"
#include "core/controls.h"
#include "core/operator_ui.h"
#include "core/sport_mode.h"
#include "platform/ftp_client.h"
#include "web/upload_settings.h"
#include "web/web_publisher.h"

// What the channel is given by the program around it.
struct UploadContext {
  TSpyForm& Log;
  OperatorUi& Ui;
  QTimer& WebTimer;
  bool& ResultsPending;  // set by the results poll after each rebuild
  CheckBox& WebPosting;  // "Enable Web Results Posting"
  CheckBox& Standby;     // "Pause Web Posting (no event running)"
  Button& CloseButton;
  Picture& UploadIndicator;  // on the commentator window
  std::filesystem::path WorkingFolder;
  std::function<SportMode()> Mode;
  std::function<bool()> Flash;
  std::function<std::string()> EventCode;              // of the current event
  std::function<void(const std::string&)> Message;     // the operator's message box
  std::function<void(const std::string& appTitle, const std::string& caption)> Titles;
};

// What the link is doing, for the operator window's web status field.
// Failing: the link is up and the server refuses the puts; Reconnecting: a
// lost link is tried again at each web-timer tick; Failed: the program has
// stopped trying (posting is off).
enum class WebLinkState { Off, Connecting, ConnectedPaused, Publishing, Failing, Reconnecting, Failed };
struct WebLinkStatus {
  WebLinkState state = WebLinkState::Off;
  std::string reason;  // Failing, Failed: why, in one line
  int uploads = 0;     // Publishing: transfers since posting was enabled
  int refused = 0;     // Failing: puts refused in a row
  int nextTry = 0;     // Reconnecting: seconds to the next try, as last told
  // "off", "connecting", "connected, paused", "publishing, 3 uploads",
  // "failing: reason (2 refused)", "reconnecting (next try in 4 s)", "failed: reason"
  std::string text() const;
  // The countdown alone is no change of state.
  bool operator==(const WebLinkStatus& o) const {
    return state == o.state && reason == o.reason && uploads == o.uploads && refused == o.refused;
  }
};

class UploadChannel : public QObject, public WebPublisher {
  Q_OBJECT

 public:
  UploadChannel(UploadContext context, UploadSettings settings, QObject* parent = nullptr);
  ~UploadChannel() override;

  QTimer AutoDisconnect;
  bool UploadMenuEnabled = false;  // the "Upload" menu
  // 0 after the operator enabled posting, 1 during the first login's folder
  // setup, 2 when ready.
  int SetupState = 2;
  bool TransferInProgress = false;
  int UploadCount = 0;
  std::string MainLiveFile = "Results.html";
  std::string CompanionLiveFile = "lastfour.xml";
  // The builders that re-make the live content when the pause ends; the web
  // builders plug in here as they come.
  std::function<void()> RebuildLiveData;
  std::function<void()> RebuildSynchroPage;
  // Read again each time the operator switches posting on, so an edited
  // Upload.ini counts without a restart.
  std::function<UploadSettings()> LoadSettings;

  const UploadSettings& Settings() const { return settings_; }
  // Takes effect between transfers: a call made during one waits for its end.
  void UseSettings(UploadSettings settings);
  // The FTP host as the shutdown writer records it in Resolution.ini.
  std::string& FtpHost() { return settings_.Host; }
  bool Connected() const override { return ftp_.connected(); }
  bool Accepting() const override;
  void Publish(PublishRequest request) override;
  std::size_t Queued() const override { return queue_.size(); }
  bool Idle() const override { return queue_.empty() && !Busy(); }

  // Hands one local file to the queue for one remote name; the folder rules
  // are PublishRequest's. Returns at once.
  void UploadFile(const std::string& localPath, const std::string& remoteName, bool append,
                  const std::string& remoteFolder);
  // Queues the deletion of a remote file (in `remoteFolder`, as for a put);
  // a file that is not there is no error worth more than a log line.
  void DeleteRemoteFile(const std::string& remoteName, const std::string& remoteFolder = "");
  void WebTimerTimer();
  void AutoDisconnectTimer();
  void WebPostingClick();
  void StandbyClick();
  // Closing is refused while posting is on; once it is switched off, at once.
  void CloseRequested(bool& canClose);
  // At the end of a run: lets the queue go out for at most `ms`; true when
  // everything has its outcome.
  bool SendWaiting(int ms);
  // Seconds to the next reconnect try (the web timer's next tick).
  int NextTryIn() const;
  // Files dropped on the operator window: one at a time, after the
  // operator's OK, into the current event's live folder.
  void FilesDropped(const std::vector<std::string>& paths);
  // The "Upload Settings" form: saved to Upload.ini; a live session keeps
  // its settings until posting is switched on again.
  void EditSettings();
  // After --set: posting switched on before the start acts as the operator's click.
  void ApplyStartState();

  // The remote root compared against in Flash mode ("/diving/Generic").
  std::string SiteRoot() const;
  // The server's working folder with the domain folder removed when the web
  // host is the alternate host.
  std::string NormalisePath(const std::string& path) const;

  void FTPLinkStatus(FtpStatus status, const std::string& text);

  const WebLinkStatus& Link() const { return link_; }

 signals:
  // Emitted on every change of the link's state, reason or upload count.
  void linkStatusChanged(const WebLinkStatus& status);
  // A request has its outcome (sent, failed) or the queue changed shape.
  void requestEnded();

 private:
  // Runs one FTP call of the login on the worker thread; the GUI thread
  // waits in a local event loop, where the poll and the windows go on.
  bool Run(const std::function<bool(FtpClient&, std::string&)>& call, std::string* error = nullptr);
  bool Connect(bool byOperator);
  void FTPLinkConnected();
  void FTPLinkDisconnected();
  std::string LocalFile(const std::string& name) const;
  std::string SportFolder() const;
  // The first login's walk into the sport's Generic folder; a missing
  // folder is offered to be made. Throws with the reason when it cannot.
  bool EnterSiteRoot();
  void UpdateLink();
  bool Busy() const { return running_ || jobRunning_ || inConnect_; }

  // A request as it waits: its folder resolved when it was made.
  struct Job {
    PublishRequest request;
    bool flash = false;
    bool makeEventFolder = false;  // paused: the event folder is made on the way
    std::string root;              // the sport's Generic folder on the server
    std::string key() const { return request.folder + "/" + request.remoteName; }
  };
  struct Outcome {
    bool ok = false;
    std::string error;
  };
  // On the worker thread: the folder walk and the put or delete.
  Outcome Execute(const Job& job);
  void WalkTo(const Job& job);
  // Starts the next request when the link is ready and nothing runs.
  void StartNext();
  void Finished(Job job, Outcome outcome);
  void EndRequest(Job& job, bool ok, const std::string& reason);
  // Posting switched off: every waiting request ends, the link closes.
  void StopPosting();
  // Off while a call runs: it is cut short and the link closes once it has.
  void StopWhenIdle();
  // An Upload Log line from the worker thread, in order with the link's reports.
  void Note(const std::string& text);

  UploadContext c_;
  UploadSettings settings_;
  FtpClient ftp_;
  bool running_ = false;     // a login call is on the worker thread
  bool jobRunning_ = false;  // a request is being sent
  bool inConnect_ = false;
  std::thread worker_;
  std::string standFolder_;  // where the session stood, for a reconnect
  bool operatorDisconnect_ = false;
  bool giveUp_ = false;
  bool connecting_ = false;
  bool stopping_ = false;    // posting switched off while a call ran
  std::string failure_;  // why the link went down; cleared by a login or the operator
  int refused_ = 0;      // puts refused in a row with the link up
  std::string refusal_;  // the last refusal's reason
  WebLinkStatus link_;
  std::deque<Job> queue_;
  std::optional<UploadSettings> pendingSettings_;  // waits for the transfer to end
};
