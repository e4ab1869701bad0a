#pragma once
// The one path by which files reach the live-results site: the FTP link, the
// web timer that re-publishes the live file and keeps the link alive, and
// UploadFile, which every web builder calls. Transfers run on a worker
// thread while the GUI thread waits in a local event loop, so the windows
// keep painting and the other timers keep running; each call still returns
// only when the server has the file or the put failed.
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/activity_log.h"
#include "core/controls.h"
#include "core/operator_ui.h"
#include "core/sport_mode.h"
#include "platform/ftp_client.h"
#include "web/upload_settings.h"

// What the channel is given by the program around it.
struct UploadContext {
  TSpyForm& Log;
  OperatorUi& Ui;
  QTimer& ResultsTimer;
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
  QTimer* VideoTimer = nullptr;
};

// What the link is doing, for the operator window's web status field.
enum class WebLinkState { Off, Connecting, ConnectedPaused, Publishing, Failed };
struct WebLinkStatus {
  WebLinkState state = WebLinkState::Off;
  std::string reason;  // Failed: why, in one line
  int uploads = 0;     // Publishing: transfers since posting was enabled
  // "off", "connecting", "connected, paused", "publishing, 3 uploads", "failed: reason"
  std::string text() const;
  bool operator==(const WebLinkStatus&) const = default;
};

class UploadChannel : public QObject {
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
  bool Connected() const { return ftp_.connected(); }

  // Sends one local file to one remote name; see the folder rules in the
  // source. Folder errors throw (the caller's handler reports them). A call
  // made while another transfer runs is queued and sent after it, in order.
  void UploadFile(const std::string& localPath, const std::string& remoteName, bool append,
                  const std::string& remoteFolder);
  // Deletes a file in the folder the session stands in; false when it could
  // not (not connected, no such file), which callers may ignore.
  bool DeleteRemoteFile(const std::string& remoteName);
  void WebTimerTimer();
  void AutoDisconnectTimer();
  void WebPostingClick();
  void StandbyClick();
  // Closing is refused while the link is up.
  void CloseRequested(bool& canClose);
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
  // Requests made while a transfer ran, waiting for their turn.
  std::size_t Queued() const { return queue_.size(); }

 signals:
  // Emitted on every change of the link's state, reason or upload count.
  void linkStatusChanged(const WebLinkStatus& status);

 private:
  // Runs one FTP call on the worker thread; the GUI thread waits in a local
  // event loop. Returns the call's result.
  bool Run(const std::function<bool(FtpClient&, std::string&)>& call, std::string* error = nullptr);
  bool Connect(bool byOperator);
  void FTPLinkConnected();
  void FTPLinkDisconnected();
  void Put(const std::string& localPath, const std::string& remoteName, bool append);
  void ChangeFolder(const std::string& name);
  std::string WorkingFolderOnServer();
  std::string LocalFile(const std::string& name) const;
  std::string SportFolder() const;
  // The first login's walk into the sport's Generic folder; a missing
  // folder is offered to be made. Throws with the reason when it cannot.
  bool EnterSiteRoot();
  void UpdateLink();
  void DrainQueue();
  struct Request {
    std::string localPath, remoteName;
    bool append;
    std::string remoteFolder;
  };

  UploadContext c_;
  UploadSettings settings_;
  FtpClient ftp_;
  bool running_ = false;  // an FTP call is on the worker thread
  std::string standFolder_;  // where the session stood, for a reconnect
  bool operatorDisconnect_ = false;
  bool giveUp_ = false;
  bool connecting_ = false;
  std::string failure_;  // why the link went down; cleared by a login or the operator
  WebLinkStatus link_;
  std::deque<Request> queue_;
  bool drainPosted_ = false;
  std::optional<UploadSettings> pendingSettings_;  // waits for the transfer to end
  bool putFailed_ = false;  // a put of the current web-timer tick failed
};
