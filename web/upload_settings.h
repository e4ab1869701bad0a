#pragma once
// The upload channel's own settings, kept out of Resolution.ini in
// "Upload.ini" beside it because they hold the FTP password: the file is
// readable by its owner only.
#include <filesystem>
#include <string>

#include <vector>

#include "core/operator_ui.h"
#include "platform/ftp_client.h"

struct UploadSettings {
  std::string Host;
  int Port = 21;
  std::string User;
  std::string Password;
  std::string WebHost;        // the public name of the results site
  std::string AlternateHost;  // with DomainFolder: the path normalisation of the working folder
  std::string DomainFolder;
  // "FTP", "FTPS" (explicit TLS) or "SFTP" (SSH). An old file's FTPS=True reads as "FTPS".
  std::string Protocol = "FTP";
  // SFTP: a private key file (the password is then its passphrase), and
  // the server's host key "SHA256:<base64>" as ssh-keygen -l prints it.
  std::string KeyFile;
  std::string HostKeySHA256;
  bool Passive = true;
  // "sha256//<base64>" of the server's public key: a self-signed venue server.
  std::string TrustedFingerprint;
  // Where the pages' style sheet and web font are served from ("https://host/").
  std::string StyleHost, FontHost;
  // Where the divers' biographies are; the standings link names to it.
  std::string BiographyHost;
  // The results provider's site, linked from the synchro navigation page.
  std::string HomePage;

  FtpOptions ftpOptions() const;
};

inline constexpr const char* kUploadSettingsFile = "Upload.ini";

// Reads Upload.ini in `folder`. A missing file is created with every key at
// its default, so the operator has one to fill in. A file others can read
// is narrowed to its owner.
UploadSettings LoadUploadSettings(const std::filesystem::path& folder, std::string* error = nullptr);
// Writes every key; false with the reason (the old file kept) on failure.
bool SaveUploadSettings(const std::filesystem::path& folder, const UploadSettings& settings,
                        std::string* error = nullptr);

// The settings as the operator's form shows them, and back. A port that is
// not a number from 1 to 65535, or another protocol than FTP, FTPS or SFTP,
// is refused with the reason.
std::vector<OperatorUi::Field> UploadSettingsFields(const UploadSettings& settings);
bool ReadUploadSettingsFields(const std::vector<OperatorUi::Field>& fields, UploadSettings& settings,
                              std::string* error);
