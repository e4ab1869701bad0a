#pragma once
// The operator's site maintenance as data and pure text: the headings
// dialog and page, the time zone, the placeholder page names, the blank
// site's folders, the exported PDF names and the addresses of the links
// menu. Texts are Windows-1252 bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls.h"
#include "core/sport_mode.h"

class IniFile;
class HxgFile;

// The headings dialog: four lines of the results header page.
struct THeaderForm {
  std::string caption = "Header Information";
  Bounds bounds{0, 0, 430, 170};
  Edit Edit1;  // "Meet Name"
  Edit Edit2;  // "Location"
  Edit Edit3;  // "Dates"
  Edit Edit4;  // "Results provided by: "
  Button OK{"OK"};

  // The four lines from Resolution.ini's [Heading], or their defaults.
  void Load(const IniFile& resolution);
  // Writes the four lines back; false with the reason.
  bool Save(IniFile& resolution, std::string* error) const;

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("Edit1", f.Edit1);
    v("Edit2", f.Edit2);
    v("Edit3", f.Edit3);
    v("Edit4", f.Edit4);
    v("OK", f.OK);
  }
};

// The menu items of the site commands whose captions, checks or visibility change.
struct SiteMenu {
  Button MessageBoard1{"Free Text (one line message)"};
  Button SetTimeZone1{"Set Time Zone"};
  CheckBox ShowLiveAB{"Show LiveA and LiveB in the schedule"};
  Button HeadingsPage3{"Headings Page"};
  Button HeadingsPage2{"Headings Page"};
  Button BlankFinalResults1{"Default Final Results"};
  Button DefaultLiveResults1{"Default Live Results"};
  Button FinalResults1{"Post Final Results"};
  Button BuildBlankSite1{"Build Blank Site"};
  Button GenerateDefaultResultsPageslocal1{"Generate Default Results Pages (local)"};
  Button BuildAllMenu{"Rebuild Web Pages"};
  // The PDF the last posting chose; the file dialog starts there.
  std::string PdfFile;
  // The schedule option as Resolution.ini holds it; a check set another
  // way (--set) is stored when the two differ.
  bool StoredShowLiveAB = false;

  // Captions and the Flash-only or HTML-only items for the sport and option.
  void Show(SportMode mode, bool flash);
  // Reads the stored time zone and schedule option into the items.
  void Load(const IniFile& resolution);

  template <class F, class V>
  static void visitControls(F& f, V&& v) {
    v("MessageBoard1", f.MessageBoard1);
    v("SetTimeZone1", f.SetTimeZone1);
    v("ShowLiveAB", f.ShowLiveAB);
    v("HeadingsPage3", f.HeadingsPage3);
    v("HeadingsPage2", f.HeadingsPage2);
    v("BlankFinalResults1", f.BlankFinalResults1);
    v("DefaultLiveResults1", f.DefaultLiveResults1);
    v("FinalResults1", f.FinalResults1);
    v("BuildBlankSite1", f.BuildBlankSite1);
    v("GenerateDefaultResultsPageslocal1", f.GenerateDefaultResultsPageslocal1);
    v("BuildAllMenu", f.BuildAllMenu);
  }
};

// "Set Time Zone UTC [-5]".
std::string TimeZoneCaption(int hours);
// Hours from UTC as the operator typed them; nothing for anything but a
// whole number from -12 to 14.
std::optional<int> ParseTimeZone(std::string_view text);

// The results header page; `created` is the page stamp.
std::string BuildResultsHeaderHtml(const THeaderForm& headings, const std::string& created);

// Every placeholder page name of the diving site: sex, board and category
// in masters mode, sex, board and competition otherwise.
std::vector<std::string> DefaultResultsPageNames(bool masters);

// The live folder of each timetable row (rows 2 on): in diving the event
// code of its sex, board, phase and group columns, in trampoline its own
// code; "+" becomes "_" and the name stays one folder. Rows without a code
// are left out.
std::vector<std::string> BlankSiteFolders(const HxgFile& timetable, SportMode mode);

// The live folder of a trampoline event code: lower case, "+" as "_".
std::string TrampolineFolderCode(std::string_view code);

// The meet manager's PDF exports: beside its program, "Exports/pdf".
// Accepts the program's path with either kind of separator.
std::filesystem::path ExportPdfFolder(std::string_view meetManagerProgram);
// An export's title as one file name in its folder: blanks stay, whatever a
// path would read as more than a name becomes "_".
std::string ExportFileName(std::string_view title);

// The titles of a trampoline event's document in English, French and both:
// prefix ("Detailed ", "Start List ") + event + sex word + group + " " + type.
// Mixed events ("X") have no group.
std::vector<std::string> TrampolineDocumentTitles(std::string_view prefix, std::string_view sex,
                                                  std::string_view event, std::string_view group,
                                                  std::string_view type);

// The first of `titles` whose PDF is in `folder`; nothing when none is.
std::optional<std::filesystem::path> FirstExistingPdf(const std::filesystem::path& folder,
                                                      const std::vector<std::string>& titles, int* which = nullptr);

// Whether two local paths name the same file, case ignored as the meet
// manager's folders are named without regard to it.
bool SamePathIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b);

// A web host fit for an address: letters, digits, "-", "." and a port.
bool IsWebHostName(std::string_view host);
// The address a links menu item opens (tags 2 to 11); empty for an unknown tag.
// `sportFolder` is the sport's folder on the site ("/diving/Generic").
std::string LinkAddress(int tag, SportMode mode, const std::string& webHost, const std::string& sportFolder);
// The "Settings" box: where the results are.
std::string SiteSettingsText(SportMode mode, const std::string& webHost);
