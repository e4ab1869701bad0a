#include "platform/ftp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t collectReply(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

size_t readFile(char* buffer, size_t size, size_t n, void* user) {
  return std::fread(buffer, size, n, static_cast<std::FILE*>(user));
}

// The quoted folder of the last "257" reply: 257 "/a/b" is current.
std::string lastQuotedFolder(const std::string& replies) {
  std::string found;
  std::size_t pos = 0;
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
      return true;
    default:
      return false;
  }
}

std::string parentOf(const std::string& folder) {
  std::size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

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

struct FtpClient::Curl {
  CURL* handle = nullptr;
  curl_slist* quote = nullptr;
  std::string replies;
  char errorText[CURL_ERROR_SIZE] = {};

  Curl() : handle(curl_easy_init()) {}
  ~Curl() {
    if (handle) curl_easy_cleanup(handle);  // sends QUIT on a live connection
    curl_slist_free_all(quote);
  }
  void setQuote(const std::vector<std::string>& commands) {
    curl_slist_free_all(quote);
    quote = nullptr;
    for (const auto& c : commands) quote = curl_slist_append(quote, c.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTQUOTE, quote);
  }
};

FtpClient::FtpClient() {
  globalInit();
  curl_ = std::make_unique<Curl>();
}

FtpClient::~FtpClient() = default;

void FtpClient::setOptions(FtpOptions options) { options_ = std::move(options); }

void FtpClient::status(FtpStatus s, const std::string& text) {
  if (status_) status_(s, text);
}

std::string FtpClient::url(const std::string& folder, const std::string& file) const {
  // "%2F" makes the path absolute, so the session never depends on where a
  // reused connection was left.
  std::string u = std::string("ftp://") + options_.host + ":" + std::to_string(options_.port) + "/%2F";
  std::size_t pos = 1;
  bool first = true;
  while (pos < folder.size()) {
    std::size_t next = folder.find('/', pos);
    if (next == std::string::npos) next = folder.size();
    std::string part = folder.substr(pos, next - pos);
    if (!part.empty()) {
      char* escaped = curl_easy_escape(curl_->handle, part.c_str(), static_cast<int>(part.size()));
      u += (first ? "" : "/") + std::string(escaped ? escaped : "");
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
  CURL* h = curl_->handle;
  const std::string u = url(folder, file);
  curl_easy_setopt(h, CURLOPT_URL, u.c_str());
  curl_easy_setopt(h, CURLOPT_USERNAME, options_.user.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, options_.password.c_str());
  curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, options_.connectTimeoutMs);
  const long stallSeconds = std::max(1L, options_.stallTimeoutMs / 1000);
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  if (!options_.passive) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
  if (options_.ftps) {
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    if (!options_.pinnedPublicKey.empty()) {
      // The pin replaces the chain check for a self-signed venue server.
      curl_easy_setopt(h, CURLOPT_PINNEDPUBLICKEY, options_.pinnedPublicKey.c_str());
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    } else if (!options_.caFile.empty()) {
      curl_easy_setopt(h, CURLOPT_CAINFO, options_.caFile.c_str());
    }
  }
  curl_->replies.clear();
  curl_->errorText[0] = '\0';
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collectReply);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &curl_->replies);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curl_->errorText);
  CURLcode code = curl_easy_perform(h);
  if (code == CURLE_OK) return true;
  fail(u.substr(0, u.find("/%2F")) + " " + (folder == "/" ? "" : folder), code, error);
  return false;
}

void FtpClient::fail(const std::string& where, int code, std::string* error) {
  const auto c = static_cast<CURLcode>(code);
  std::string text;
  loginRefused_ = c == CURLE_LOGIN_DENIED;
  if (c == CURLE_LOGIN_DENIED) {
    text = "Login to " + options_.host + " refused: check the user name and password in Upload.ini";
  } else {
    text = std::string(curl_easy_strerror(c));
    if (curl_->errorText[0]) text += ": " + std::string(curl_->errorText);
    text += " (" + where + ")";
    if (c == CURLE_PEER_FAILED_VERIFICATION || c == CURLE_SSL_PINNEDPUBKEYNOTMATCH)
      text += ": the server's certificate is not trusted; a venue server with its own certificate "
              "needs its key's SHA-256 pin as TrustedFingerprint in Upload.ini";
  }
  if (error) *error = text;
  if (transportLost(c) && connected_) {
    connected_ = false;
    curl_ = std::make_unique<Curl>();
    status(FtpStatus::Disconnected, "Disconnected");
  }
  status(FtpStatus::Failed, text);
}

bool FtpClient::connect(std::string* error) {
  disconnect();
  status(FtpStatus::Connecting, "Connecting to " + options_.host);
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({"PWD"});
  if (!perform("/", "", error)) return false;
  std::string home = lastQuotedFolder(curl_->replies);
  folder_ = home.empty() ? "/" : home;
  connected_ = true;
  status(FtpStatus::Ready, "Connection established");
  return true;
}

void FtpClient::disconnect() {
  const bool was = connected_;
  connected_ = false;
  curl_ = std::make_unique<Curl>();
  folder_ = "/";
  if (was) status(FtpStatus::Disconnected, "Disconnected");
}

bool FtpClient::printWorkingFolder(std::string& folder, std::string* error) {
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({"PWD"});
  if (!perform(folder_, "", error)) return false;
  folder = lastQuotedFolder(curl_->replies);
  if (folder.empty()) folder = folder_;
  return true;
}

bool FtpClient::changeFolder(const std::string& name, std::string* error) {
  const std::string target = resolve(folder_, name);
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({});
  if (!perform(target, "", error)) return false;
  folder_ = target;
  return true;
}

bool FtpClient::upOneFolder(std::string* error) { return changeFolder("..", error); }

bool FtpClient::makeFolder(const std::string& name, std::string* error) {
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({"MKD " + name});
  return perform(folder_, "", error);
}

bool FtpClient::deleteFile(const std::string& name, std::string* error) {
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_NOBODY, 1L);
  curl_->setQuote({"DELE " + name});
  return perform(folder_, "", error);
}

bool FtpClient::putFile(const std::string& localPath, const std::string& remoteName, bool append,
                        std::string* error) {
  std::FILE* file = std::fopen(localPath.c_str(), "rb");
  if (!file) {
    if (error) *error = "Could not open " + localPath;
    return false;
  }
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);

  const std::string temporary = append ? remoteName : remoteName + ".part";
  curl_easy_reset(curl_->handle);
  curl_easy_setopt(curl_->handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl_->handle, CURLOPT_READFUNCTION, readFile);
  curl_easy_setopt(curl_->handle, CURLOPT_READDATA, file);
  curl_easy_setopt(curl_->handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size < 0 ? 0 : size));
  if (append) {
    curl_easy_setopt(curl_->handle, CURLOPT_APPEND, 1L);
    curl_->setQuote({});
  } else {
    curl_->setQuote({"RNFR " + temporary, "RNTO " + remoteName});
  }
  status(FtpStatus::TransferStarting, "Starting FTP transfer");
  const bool ok = perform(folder_, temporary, error);
  std::fclose(file);
  if (!ok) return false;
  status(FtpStatus::TransferComplete, "Transfer complete");
  status(FtpStatus::Ready, "Ready");
  return true;
}
