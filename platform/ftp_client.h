#pragma once
// An FTP, explicit FTPS or SFTP client that keeps one logged-in connection
// between calls, on libcurl (SFTP through libssh2). Calls block; a caller that must stay
// responsive runs them on a worker thread. One object is used by one thread
// at a time; the status callback runs on the calling thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct FtpOptions {
  std::string host;
  int port = 21;
  std::string user;
  std::string password;  // never logged, never part of an error text
  bool passive = true;
  // Explicit TLS on the control and data connections (AUTH TLS).
  bool ftps = false;
  // "sha256//<base64>" pins the server's public key (a venue server with a
  // self-signed certificate); empty checks the certificate against the CAs.
  std::string pinnedPublicKey;
  std::string caFile;  // extra CA bundle for the certificate check; empty: the system's
  // SFTP (SSH) in place of FTP; paths start at the login folder.
  bool sftp = false;
  // SFTP: a private key file; the password is then its passphrase.
  std::string keyFile;
  // SFTP: the server's host key as "SHA256:<base64>" (ssh-keygen -l); any
  // other key, and any key while it is empty, is refused with its fingerprint.
  std::string hostKeySha256;
  long connectTimeoutMs = 15000;
  // A transfer that moves nothing for this long is abandoned; a slow but
  // moving upload is not cut off.
  long stallTimeoutMs = 30000;
};

enum class FtpStatus { Connecting, Ready, TransferStarting, TransferComplete, Failed, Disconnected };

class FtpClient {
 public:
  using StatusFn = std::function<void(FtpStatus, const std::string& text)>;

  FtpClient();
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  void setOptions(FtpOptions options);
  const FtpOptions& options() const { return options_; }
  void onStatus(StatusFn fn) { status_ = std::move(fn); }

  // Connects and logs in; the session then stands in the login folder.
  bool connect(std::string* error = nullptr);
  void disconnect();
  // Safe to read from another thread while a call runs.
  bool connected() const { return connected_; }
  // Ends the running call at its next step and makes every later call fail
  // at once, until clearAbort(); callable from any thread.
  void abort() { abort_ = true; }
  void clearAbort() { abort_ = false; }
  bool aborted() const { return abort_; }
  // Where the session stands, as the client last left it.
  const std::string& folder() const { return folder_; }
  // The last failure was the server refusing the user name or password.
  bool loginRefused() const { return loginRefused_; }
  // The last failure will not go away by trying again: a refused login, a
  // host key or certificate that is not the trusted one.
  bool refusedForGood() const { return refusedForGood_; }

  // Asks the server where the session stands ("/diving/Generic").
  bool printWorkingFolder(std::string& folder, std::string* error = nullptr);
  bool changeFolder(const std::string& name, std::string* error = nullptr);
  bool upOneFolder(std::string* error = nullptr);
  bool makeFolder(const std::string& name, std::string* error = nullptr);
  bool deleteFile(const std::string& name, std::string* error = nullptr);
  // Sends a local file to a name in the current folder. A whole-file put
  // goes to a temporary name first and is renamed, so a broken transfer never
  // leaves a half-written file under the real name; a temporary left by an
  // earlier broken put is removed first, and the temporary file's size on the
  // server is checked before the rename. A server that refuses to rename
  // over an existing name is seen at the first such put and kept for that
  // server; from then on the old file is deleted right before the rename.
  // Names holding CR or LF are refused before anything is sent.
  bool putFile(const std::string& localPath, const std::string& remoteName, bool append,
               std::string* error = nullptr);
  // The server was found to refuse renaming over an existing name.
  bool renamesOverRefused() const { return noRenameOver_; }
  // Tests: behave as a TLS library without public-key pinning would.
  void setPinningUnavailableForTest(bool unavailable) { forceNoPinning_ = unavailable; }

 private:
  struct Curl;
  bool perform(const std::string& folder, const std::string& file, std::string* error);
  void status(FtpStatus s, const std::string& text);
  std::string url(const std::string& folder, const std::string& file) const;
  void fail(const std::string& what, int code, std::string* error);
  void listFolder();
  bool checkSize(const std::string& name, long long expected, std::string* error);
  bool renameInto(const std::string& temporary, const std::string& remoteName, std::string* error);
  std::string deleteCommand(const std::string& name, bool mayFail) const;
  std::vector<std::string> renameCommands(const std::string& from, const std::string& to) const;
  std::vector<std::string> renameOver(const std::string& from, const std::string& to) const;
  static int checkHostKey(void* self, int type, const char* key, size_t length);

  FtpOptions options_;
  StatusFn status_;
  std::unique_ptr<Curl> curl_;
  std::atomic<bool> connected_{false};
  std::atomic<bool> abort_{false};
  bool loginRefused_ = false;
  bool refusedForGood_ = false;
  std::string folder_ = "/";  // where the session stands, absolute
  int lastCode_ = 0;          // of the last request
  bool noRenameOver_ = false;
  bool forceNoPinning_ = false;
  std::string seenHostKey_;  // SFTP: the fingerprint the server showed
};
