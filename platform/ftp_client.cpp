/*
 * An FTP, FTPS and SFTP client on libcurl that keeps one logged-in connection in a multi handle
 * between requests. Each operation resets the easy handle, sets its own options (quote commands,
 * no body, upload) and goes through perform, which adds the options every request shares and runs
 * it. Failures go to fail, which words the message, sets the refusal flags and, when the line is
 * lost, replaces the Curl object. folder_ is the current folder kept on this side; connect sets
 * it, and every request names it in an absolute URL. Progress goes to the status callback.
 */
#include "platform/ftp_client.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// curl_global_init must run before the first easy handle; call_once runs it once per process, even
// when clients are built on several threads.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header callback: each server reply line is appended to the string. It returns the full count,
// because a smaller one makes curl abort the transfer.
size_t collectReply(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

// Body sink: returning the full count keeps the transfer going while the data is dropped.
size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// Asked by curl during every request: a set abort flag ends it.
int abortCheck(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return ends the request with CURLE_ABORTED_BY_CALLBACK, which fail treats like a
  // lost line.
  return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// "SHA256:abc=" or "abc" as ssh-keygen prints it: the bare base64 without padding.
std::string bareFingerprint(std::string text) {
  // For example, "SHA256:abc= " becomes "abc", so a pin is compared in the same form either way.
  if (text.rfind("SHA256:", 0) == 0) text = text.substr(7);
  while (!text.empty() && (text.back() == '=' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string sha256Base64(const char* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A 32-byte SHA-256 digest encodes to 44 base64 characters, ending in one '=', which fits
  // text[64] with its NUL; bareFingerprint then strips the '='.
  EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr);
  unsigned char text[64] = {};
  EVP_EncodeBlock(text, digest, static_cast<int>(length));
  return bareFingerprint(reinterpret_cast<char*>(text));
}

// A path of the SFTP session, relative to the login folder, quoted for a
// quote command.
std::string sftpPath(const std::string& folder, const std::string& name) {
  // Folder "/a/b" and name "x" give "\"a/b/x\""; folder "/" gives "\"x\"".
  std::string path = folder.size() > 1 ? folder.substr(1) + "/" : "";
  return "\"" + path + name + "\"";
}

size_t readFile(char* buffer, size_t size, size_t n, void* user) {
  // curl asks in items of one byte, so fread's count is the byte count; 0 at the end of the file
  // ends the upload.
  return std::fread(buffer, size, n, static_cast<std::FILE*>(user));
}

// The quoted folder of the last "257" reply: 257 "/a/b" is current.
std::string lastQuotedFolder(const std::string& replies) {
  std::string found;
  std::size_t pos = 0;
  // Every "257 \"" in the collected replies is scanned and the last one is kept. For 257 "/x""y"
  // is current, the result is /x"y. An unterminated quote takes the rest of the text.
  while ((pos = replies.find("257 \"", pos)) != std::string::npos) {
    std::size_t start = pos + 5;
    std::string folder;
    std::size_t i = start;
    for (; i < replies.size(); ++i) {
      if (replies[i] == '"') {
        if (i + 1 < replies.size() && replies[i + 1] == '"') {  // a doubled quote is a quote
          folder += '"';
          ++i;
          continue;
        }
        break;
      }
      folder += replies[i];
    }
    found = folder;
    pos = i;
  }
  return found;
}

// Codes that mean the connection failed or the peer could not be trusted; fail drops the
// connection on these.
bool transportLost(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSH:
      return true;
    default:
      return false;
  }
}

// A name with a line break would end the command early and smuggle in the
// rest as a second one.
bool SafeArgument(const std::string& name, std::string* error) {
  // Refuses an empty name as well as one with a line break.
  if (name.find_first_of("\r\n") == std::string::npos && !name.empty()) return true;
  if (error) *error = "Refused a name with a line break or no name at all: \"" + name + "\"";
  return false;
}

// "/a/b" gives "/a"; "/a" and "/" give "/".
std::string parentOf(const std::string& folder) {
  std::size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

// An absolute name is returned as it is. Otherwise each part is applied in turn: folder "/a/b"
// with "../c/./d" goes to "/a", "/a/c", is unchanged by ".", then becomes "/a/c/d". Empty parts
// from "//" are skipped.
std::string resolve(const std::string& folder, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  std::string result = folder;
  std::size_t pos = 0;
  while (pos <= name.size()) {
    std::size_t next = name.find('/', pos);
    if (next == std::string::npos) next = name.size();
    std::string part = name.substr(pos, next - pos);
    if (part == "..") {
      result = parentOf(result);
    } else if (!part.empty() && part != ".") {
      result += (result == "/" ? "" : "/") + part;
    }
    pos = next + 1;
  }
  return result;
}

}  // namespace

// Everything one connection needs. Replacing the whole object drops the connection and frees the
// lists.
struct FtpClient::Curl {
  CURL* handle = nullptr;
  // Holds the logged-in connection between requests.
  CURLM* multi = nullptr;
  // curl keeps pointers to these lists without copying them, so they live here until they are
  // replaced or the object goes.
  curl_slist* quote = nullptr;
  curl_slist* prequote = nullptr;
  std::string replies;
  char errorText[CURL_ERROR_SIZE] = {};

  Curl() : handle(curl_easy_init()), multi(curl_multi_init()) {}
  ~Curl() {
    if (multi) curl_multi_cleanup(multi);  // sends QUIT on a live connection
    if (handle) curl_easy_cleanup(handle);
    curl_slist_free_all(quote);
    curl_slist_free_all(prequote);
  }
  // curl_easy_perform sleeps up to a second in one wait when curl sets no
  // timer for its next step, as between EPSV and the data connection: three
  // puts took three seconds on loopback. Here the wait is short.
  CURLcode perform() {
    // Without a multi handle, the blocking easy perform is used.
    if (!multi) return curl_easy_perform(handle);
    if (curl_multi_add_handle(multi, handle) != CURLM_OK) return CURLE_FAILED_INIT;
    int running = 1;
    CURLMcode mc = CURLM_OK;
    // Each pass runs curl, then waits at most kWaitStepMs for activity. The loop stops when
    // nothing is running or the multi call reports an error.
    while (running > 0 && mc == CURLM_OK) {
      mc = curl_multi_perform(multi, &running);
      if (running > 0 && mc == CURLM_OK) mc = curl_multi_poll(multi, nullptr, 0, kWaitStepMs, nullptr);
    }
    CURLcode result = mc == CURLM_OK ? CURLE_OK : CURLE_FAILED_INIT;
    int left = 0;
    // A multi error becomes CURLE_FAILED_INIT unless a done message for this handle supplies its
    // own result.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == handle) result = msg->data.result;
    // The handle is removed after each request so the next one can add it again.
    curl_multi_remove_handle(multi, handle);
    return result;
  }
  static constexpr int kWaitStepMs = 2;
  // Frees the previous list and installs the new one. An empty command list leaves a null list,
  // which clears POSTQUOTE.
  void setQuote(const std::vector<std::string>& commands) {
    curl_slist_free_all(quote);
    quote = nullptr;
    for (const auto& c : commands) quote = curl_slist_append(quote, c.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTQUOTE, quote);
  }
  // Commands right before the transfer (SFTP has no separate step for them).
  void setPreQuote(const std::vector<std::string>& commands, bool sftp) {
    curl_slist_free_all(prequote);
    prequote = nullptr;
    for (const auto& c : commands) prequote = curl_slist_append(prequote, c.c_str());
    // For SFTP, QUOTE is the option whose commands run before the transfer.
    curl_easy_setopt(handle, sftp ? CURLOPT_QUOTE : CURLOPT_PREQUOTE, prequote);
  }
};

// Global init must precede the curl_easy_init inside Curl.
FtpClient::FtpClient() {
  globalInit();
  curl_ = std::make_unique<Curl>();
}

FtpClient::~FtpClient() = default;

void FtpClient::setOptions(FtpOptions options) {
  // What was learnt about the server is kept for the same server.
  if (options.host != options_.host || options.port != options_.port || options.sftp != options_.sftp)
    noRenameOver_ = false;
  options_ = std::move(options);
}

void FtpClient::status(FtpStatus s, const std::string& text) {
  if (status_) status_(s, text);
}

std::string FtpClient::url(const std::string& folder, const std::string& file) const {
  // "%2F" makes the path absolute, so the session never depends on where a
  // reused connection was left.
  // SFTP paths start at the login folder ("~").
  const bool sftp = options_.sftp;
  std::string u = std::string(sftp ? "sftp://" : "ftp://") + options_.host + ":" + std::to_string(options_.port) +
                  (sftp ? "/~" : "/%2F");
  std::size_t pos = 1;
  bool first = true;
  while (pos < folder.size()) {
    std::size_t next = folder.find('/', pos);
    if (next == std::string::npos) next = folder.size();
    std::string part = folder.substr(pos, next - pos);
    if (!part.empty()) {
      char* escaped = curl_easy_escape(curl_->handle, part.c_str(), static_cast<int>(part.size()));
      u += (first && !sftp ? "" : "/") + std::string(escaped ? escaped : "");
      curl_free(escaped);
      first = false;
    }
    pos = next + 1;
  }
  u += "/";
  if (!file.empty()) {
    char* escaped = curl_easy_escape(curl_->handle, file.c_str(), static_cast<int>(file.size()));
    u += escaped ? escaped : "";
    curl_free(escaped);
  }
  return u;
}

// Options every request carries; curl_easy_reset keeps the live connection.
bool FtpClient::perform(const std::string& folder, const std::string& file, std::string* error) {
  // Once abort_ is set, no request reaches the network.
  if (abort_) {
    if (error) *error = "Stopped: web posting was switched off";
    return false;
  }
  CURL* h = curl_->handle;
  const std::string u = url(folder, file);
  curl_easy_setopt(h, CURLOPT_URL, u.c_str());
  curl_easy_setopt(h, CURLOPT_USERNAME, options_.user.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, options_.password.c_str());
  curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, options_.connectTimeoutMs);
  // stallTimeoutMs is cut to whole seconds, at least one: 2500 gives 2 s and 500 gives 1 s. The
  // same value bounds a reply's wait and a run below 1 byte per second.
  const long stallSeconds = std::max(1L, options_.stallTimeoutMs / 1000);
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  // Timeouts then work without signals, which keeps a client usable off the main thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // The xferinfo callback, and so the abort check, is called only with progress on.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortCheck);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &abort_);
  // "-" lets curl pick the address for an active-mode data connection.
  if (!options_.passive && !options_.sftp) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
  if (options_.sftp) {
    if (!options_.keyFile.empty()) {
      curl_easy_setopt(h, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PUBLICKEY));
      curl_easy_setopt(h, CURLOPT_SSH_PRIVATE_KEYFILE, options_.keyFile.c_str());
      curl_easy_setopt(h, CURLOPT_KEYPASSWD, options_.password.c_str());
    } else {
      curl_easy_setopt(h, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    }
    // Every host key is checked against the pin; none is taken on trust.
    curl_easy_setopt(h, CURLOPT_SSH_KNOWNHOSTS, "/dev/null");
    // checkHostKey records the key the server offers, so fail can show its fingerprint.
    curl_easy_setopt(h, CURLOPT_SSH_HOSTKEYFUNCTION, &FtpClient::checkHostKey);
    curl_easy_setopt(h, CURLOPT_SSH_HOSTKEYDATA, this);
  } else if (options_.ftps) {
    // TLS is required on both the control and the data connection; a server without it fails the
    // request.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // Under TLS 1.3 a server's late session ticket on the data connection
    // made the close reset it, and the server kept only part of the file.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
    if (!options_.pinnedPublicKey.empty()) {
      // The pin replaces the chain check for a self-signed venue server; a
      // TLS library that cannot pin must refuse, never fall back to no check.
      const CURLcode pinned = curl_easy_setopt(h, CURLOPT_PINNEDPUBLICKEY, options_.pinnedPublicKey.c_str());
      // forceNoPinning_ takes the same refusing path as a library that cannot pin.
      if (pinned != CURLE_OK || forceNoPinning_) {
        if (error)
          *error = "This system's TLS library cannot check a pinned key (TrustedFingerprint in Upload.ini): "
                   "nothing was sent";
        status(FtpStatus::Failed, "Pinned key not supported");
        return false;
      }
      // With a pin, the chain and host-name checks are off and the pin is the only check.
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    } else if (!options_.caFile.empty()) {
      curl_easy_setopt(h, CURLOPT_CAINFO, options_.caFile.c_str());
    }
  }
  // Cleared so that fail only ever sees a key offered during this request.
  seenHostKey_.clear();
  curl_->replies.clear();
  curl_->errorText[0] = '\0';
  // A size check answers with "Content-Length" lines as its body: never stdout.
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
  // The reply lines land in replies, where lastQuotedFolder finds PWD's answer.
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collectReply);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &curl_->replies);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curl_->errorText);
  CURLcode code = curl_->perform();
  // renameInto reads this to tell a refused rename from other failures.
  lastCode_ = code;
  if (code == CURLE_OK) return true;
  // The place named is the URL before "/%2F" plus the folder. An SFTP URL has no "/%2F", so it
  // stays whole.
  fail(u.substr(0, u.find("/%2F")) + " " + (folder == "/" ? "" : folder), code, error);
  return false;
}

void FtpClient::fail(const std::string& where, int code, std::string* error) {
  const auto c = static_cast<CURLcode>(code);
  std::string text;
  // Both flags are set again on every failure. refusedForGood_ marks a refused login, a failed
  // certificate or pin, or an SFTP host key that differs from the pin.
  loginRefused_ = c == CURLE_LOGIN_DENIED;
  refusedForGood_ = loginRefused_ || c == CURLE_PEER_FAILED_VERIFICATION || c == CURLE_SSL_PINNEDPUBKEYNOTMATCH ||
                    (options_.sftp && !seenHostKey_.empty() && bareFingerprint(options_.hostKeySha256) != seenHostKey_);
  if (c == CURLE_LOGIN_DENIED) {
    text = "Login to " + options_.host + " refused: check the user name and " +
           (options_.sftp && !options_.keyFile.empty() ? "the key file and its passphrase" : "password") +
           " in Upload > Upload Settings";
  } else {
    text = std::string(curl_easy_strerror(c));
    if (curl_->errorText[0]) text += ": " + std::string(curl_->errorText);
    text += " (" + where + ")";
    if (options_.sftp && !seenHostKey_.empty() && bareFingerprint(options_.hostKeySha256) != seenHostKey_)
      text += ": the server's host key is SHA256:" + seenHostKey_ +
              "; if this is your server, pin it as HostKeySHA256=" + seenHostKey_ + " in Upload.ini";
    else if (c == CURLE_PEER_FAILED_VERIFICATION || c == CURLE_SSL_PINNEDPUBKEYNOTMATCH)
      text += ": the server's certificate is not trusted; a venue server with its own certificate "
              "needs its key's SHA-256 pin as TrustedFingerprint in Upload.ini";
  }
  if (error) *error = text;
  // Only a connected client counts as lost. A failing connect leaves connected_ false, so it
  // reports no Disconnected. A new Curl drops the dead connection before the next request.
  const bool lost = (transportLost(c) || c == CURLE_ABORTED_BY_CALLBACK) && connected_;
  if (lost) {
    connected_ = false;
    curl_ = std::make_unique<Curl>();
  }
  // The reason comes first, so a listener knows why when the line goes.
  status(FtpStatus::Failed, text);
  if (lost) status(FtpStatus::Disconnected, "Disconnected");
}

bool FtpClient::connect(std::string* error) {
  // The old connection goes first, and Curl's destructor sends QUIT on it.
  disconnect();
  status(FtpStatus::Connecting, "Connecting to " + options_.host);
  curl_easy_reset(curl_->handle);
  std::string home;
  // SFTP lists the login folder, "/~/" in the URL, and leaves folder_ at "/". FTP sends PWD after
  // a request with no body, and the 257 reply gives the home folder.
  if (options_.sftp) {
    listFolder();
    if (!perform("/", "", error)) return false;
  } else {
    curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
    curl_->setQuote({"PWD"});
    if (!perform("/", "", error)) return false;
    home = lastQuotedFolder(curl_->replies);
  }
  folder_ = home.empty() ? "/" : home;
  connected_ = true;
  status(FtpStatus::Ready, "Connection established");
  return true;
}

void FtpClient::disconnect() {
  const bool was = connected_;
  connected_ = false;
  // The new Curl ends the old connection. folder_ returns to "/", and Disconnected is reported
  // only if a connection existed.
  curl_ = std::make_unique<Curl>();
  folder_ = "/";
  if (was) status(FtpStatus::Disconnected, "Disconnected");
}

// Without CURLOPT_NOBODY the request fetches a listing, which fails for a folder that is not
// there; the listing itself is discarded.
void FtpClient::listFolder() {
  // A listing proves the folder is there (SFTP has no folder change).
  curl_->setQuote({});
  curl_easy_setopt(curl_->handle, CURLOPT_WRITEFUNCTION, discard);
}

bool FtpClient::printWorkingFolder(std::string& folder, std::string* error) {
  curl_easy_reset(curl_->handle);
  // SFTP has no PWD, so the folder kept here is the answer once a listing proves it.
  if (options_.sftp) {
    listFolder();
    if (!perform(folder_, "", error)) return false;
    folder = folder_;
    return true;
  }
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({"PWD"});
  if (!perform(folder_, "", error)) return false;
  folder = lastQuotedFolder(curl_->replies);
  // When no 257 reply is found, the folder kept here stands.
  if (folder.empty()) folder = folder_;
  return true;
}

bool FtpClient::changeFolder(const std::string& name, std::string* error) {
  if (!SafeArgument(name, error)) return false;
  // The target is resolved on this side and requested as a URL. folder_ moves only when that
  // request succeeds, so a failure keeps the old folder.
  const std::string target = resolve(folder_, name);
  curl_easy_reset(curl_->handle);
  if (options_.sftp) listFolder();
  else curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({});
  if (!perform(target, "", error)) return false;
  folder_ = target;
  return true;
}

bool FtpClient::upOneFolder(std::string* error) { return changeFolder("..", error); }

bool FtpClient::makeFolder(const std::string& name, std::string* error) {
  if (!SafeArgument(name, error)) return false;
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  // SFTP commands take a path from the login folder through sftpPath; FTP sends the bare name for
  // the server to resolve.
  curl_->setQuote({options_.sftp ? "mkdir " + sftpPath(folder_, name) : "MKD " + name});
  return perform(folder_, "", error);
}

bool FtpClient::deleteFile(const std::string& name, std::string* error) {
  if (!SafeArgument(name, error)) return false;
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({options_.sftp ? "rm " + sftpPath(folder_, name) : "DELE " + name});
  return perform(folder_, "", error);
}

bool FtpClient::putFile(const std::string& localPath, const std::string& remoteName, bool append,
                        std::string* error) {
  if (!SafeArgument(remoteName, error)) return false;
  std::FILE* file = std::fopen(localPath.c_str(), "rb");
  if (!file) {
    if (error) *error = "Could not open " + localPath;
    return false;
  }
  std::fseek(file, 0, SEEK_END);
  // An ftell failure of -1 is treated as size 0, both for the upload and for the size check.
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);

  // An append writes straight to the live name; any other put goes to name.part first.
  const std::string temporary = append ? remoteName : remoteName + ".part";
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl_->handle, CURLOPT_READFUNCTION, readFile);
  curl_easy_setopt(curl_->handle, CURLOPT_READDATA, file);
  curl_easy_setopt(curl_->handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size < 0 ? 0 : size));
  curl_->setQuote({});
  if (append) curl_easy_setopt(curl_->handle, CURLOPT_APPEND, 1L);
  // A temporary left by a broken put would be refused by a server that
  // keeps existing names, and that for every later put of the file.
  else curl_->setPreQuote({deleteCommand(temporary, true)}, options_.sftp);
  status(FtpStatus::TransferStarting, "Starting FTP transfer");
  bool ok = perform(folder_, temporary, error);
  // The file is closed after the transfer, whether it succeeded or not.
  std::fclose(file);
  // Only a put to .part is checked and renamed, and the rename runs only after the size matches.
  if (ok && !append) ok = checkSize(temporary, size < 0 ? 0 : size, error) && renameInto(temporary, remoteName, error);
  if (!ok) return false;
  status(FtpStatus::TransferComplete, "Transfer complete");
  status(FtpStatus::Ready, "Ready");
  return true;
}

std::string FtpClient::deleteCommand(const std::string& name, bool mayFail) const {
  // curl continues past a failing quote command that starts with "*".
  return std::string(mayFail ? "*" : "") + (options_.sftp ? "rm " + sftpPath(folder_, name) : "DELE " + name);
}

std::vector<std::string> FtpClient::renameCommands(const std::string& from, const std::string& to) const {
  if (options_.sftp) return {"rename " + sftpPath(folder_, from) + " " + sftpPath(folder_, to)};
  // FTP renames in two commands: RNFR names the source and RNTO the target.
  return {"RNFR " + from, "RNTO " + to};
}

std::vector<std::string> FtpClient::renameOver(const std::string& from, const std::string& to) const {
  // For FTP, "a.htm.part" to "a.htm" gives {"*DELE a.htm", "RNFR a.htm.part", "RNTO a.htm"}. The
  // delete may fail, as it does when no old file exists.
  std::vector<std::string> commands{deleteCommand(to, true)};
  for (std::string& c : renameCommands(from, to)) commands.push_back(std::move(c));
  return commands;
}

int FtpClient::checkHostKey(void* self, int, const char* key, size_t length) {
  // A static callback: self is the this pointer passed as CURLOPT_SSH_HOSTKEYDATA.
  auto* client = static_cast<FtpClient*>(self);
  client->seenHostKey_ = sha256Base64(key, length);
  const std::string pinned = bareFingerprint(client->options_.hostKeySha256);
  // An empty pin never matches, so no host key is accepted without one.
  return !pinned.empty() && pinned == client->seenHostKey_ ? CURLKHMATCH_OK : CURLKHMATCH_MISMATCH;
}

// A data connection cut short can still end with the server's "transfer
// complete": the temporary file's size on the server is what counts.
bool FtpClient::checkSize(const std::string& name, long long expected, std::string* error) {
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({});
  // With no body on a file URL, curl asks only for the size. Content length stays -1 when the
  // server gives none, which then counts as a mismatch.
  if (!perform(folder_, name, error)) return false;
  curl_off_t size = -1;
  curl_easy_getinfo(curl_->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
  if (size == expected) return true;
  const std::string text = name + " arrived incomplete on " + options_.host + " (" + std::to_string(size) + " of " +
                           std::to_string(expected) + " bytes); the live file was left as it was";
  if (error) *error = text;
  status(FtpStatus::Failed, text);
  return false;
}

bool FtpClient::renameInto(const std::string& temporary, const std::string& remoteName, std::string* error) {
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  // Once noRenameOver_ is learnt, every rename deletes the target first.
  curl_->setQuote(noRenameOver_ ? renameOver(temporary, remoteName) : renameCommands(temporary, remoteName));
  if (perform(folder_, "", error)) return true;
  // The delete-first retry happens only for a quote error on a live connection, and not when that
  // mode is already in use.
  if (noRenameOver_ || lastCode_ != CURLE_QUOTE_ERROR || !connected_) return false;
  // The server would not rename over the old file: from now on the old one
  // is deleted right before the rename, the shortest window there is.
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote(renameOver(temporary, remoteName));
  std::string again;
  if (!perform(folder_, "", &again)) {
    // The retry's error follows the first one, so both reasons are reported.
    if (error) *error += "; " + again;
    return false;
  }
  // Kept for every later put until setOptions names another server.
  noRenameOver_ = true;
  return true;
}
