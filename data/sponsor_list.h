#pragma once
// The sponsor pictures of the results site: positions and JPEG files kept
// in Resolution.ini's "Sponsors" section for this run, and sent to the
// site's "sponsor" folder when the operator saves them.
#include <functional>
#include <string>
#include <vector>

#include "core/operator_ui.h"
#include "platform/ini_file.h"

struct SponsorRow {
  std::string X = "0", Y = "0";
  std::string Image;
};

// The entries of the "Sponsors" section, 1 to "Count", each key missing
// taking its default. "Count" is held to the entries the section has: a
// count beyond the last numbered key lists nothing more. One pass over the
// section, however many keys it holds.
std::vector<SponsorRow> ReadSponsorEntries(const IniFile& ini, const std::string& defaultX,
                                           const std::string& defaultY);

class TSponsorList {
 public:
  static constexpr const char* kNone = "***none found***";
  using UploadFn = std::function<void(const std::string& localPath, const std::string& remoteName, bool append,
                                      const std::string& remoteFolder)>;

  TSponsorList(OperatorUi& ui, std::function<void(const std::string&)> message, UploadFn upload)
      : ui_(ui), message_(std::move(message)), upload_(std::move(upload)) {}

  // Never empty: with no sponsor one placeholder row stands in the grid.
  std::vector<SponsorRow> Rows;
  bool visible = false;  // while its dialog is open
  bool OnlyPlaceholder() const { return Rows.size() == 1 && Rows[0].Image == kNone; }

  void Load(const IniFile& ini);
  // The operator's picture and positions; false when abandoned.
  bool AddClick();
  bool ModifyClick(int row);
  void DeleteClick(int row);
  // Closing: on "Save Changes?" Yes the section is written and every
  // picture uploaded. False when the file could not be written.
  bool Close(IniFile& ini);

 private:
  bool AskRow(SponsorRow& row);

  OperatorUi& ui_;
  std::function<void(const std::string&)> message_;
  UploadFn upload_;
};
