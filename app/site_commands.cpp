/*
 * Runs the site menu: the general message, the time zone, the headings page, default and blank
 * results pages, final results in each sport, the blank site, the web links and the settings note.
 * RegisterSiteCommands adds each action to the command registry, tied to its SiteMenu control for
 * caption and visibility. WireSiteCommands reloads the menu from Resolution.ini after settings are
 * read and reshows it on each change. Commands open Resolution.ini anew through Resolution().
 * Uploads go through a.Upload, and the upload-only commands check the link first with Connected.
 * The SiteMenu fields StoredShowLiveAB and PdfFile carry state from one call to the next.
 */
#include "app/site_commands.h"

#include <QCoreApplication>

#include <functional>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "app/site_files.h"
#include "app/tavolux.h"
#include "app/welcome.h"
#include "core/activity_log.h"
#include "data/hxg_file.h"
#include "platform/cp1252.h"
#include "platform/file_age.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "web/site_maintenance.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotConnected =
    "Web posting is not connected: nothing was uploaded.\rEnable Web Results Posting first.";

// A new IniFile on the working folder's Resolution.ini for each call, so each command works on the
// file as it stands on disk.
IniFile Resolution(Tavolux& a) { return IniFile(a.WorkingFolder() / "Resolution.ini"); }

// Every extended log line starts with the time stamp and a space.
void Extended(Tavolux& a, const std::string& text) { a.SpyForm.AddExtended(TimeStamp() + " " + text); }

// A local file a command sends; the operator hears when it is missing.
bool LocalFileThere(Tavolux& a, const fs::path& file) {
  if (fileExists(file)) return true;
  a.Message("Could not find file\r" + file.string());
  return false;
}

// The commands that only upload need the link; the builders write their
// files either way.
bool Connected(Tavolux& a) {
  // When the link is not accepting, the operator gets kNotConnected and the caller returns before
  // any upload.
  if (a.Upload->Accepting()) return true;
  a.Message(kNotConnected);
  return false;
}

// The schedule option to Resolution.ini, where the schedule builder reads it.
void StoreShowLiveAB(Tavolux& a) {
  SiteMenu& site = a.Form.Site;
  std::string error;
  // StoredShowLiveAB changes only after a successful write, so after a failed write the changed
  // handler still sees a difference and tries again on the next change.
  if (!Resolution(a).writeString("Settings", "ShowLiveAB", site.ShowLiveAB.checked ? "1" : "0", &error)) {
    a.Message("Could not store the schedule option.\r" + error);
    return;
  }
  site.StoredShowLiveAB = site.ShowLiveAB.checked;
}

void PostEventPdf(Tavolux& a) {
  // Trampoline results go into live folders, which only the Flash site has, so nothing is done
  // without that option.
  if (!a.Form.UseFlash.checked) {
    a.Message("Trampoline results are posted to the live folders of the Flash site: turn on Options, Use Flash Applet.");
    return;
  }
  // A zero row means no event was chosen.
  const int row = a.Events.ChooseTrampolineEvent();
  if (!row) return;
  const StringGrid& grid = a.Events.EventSelectTramp.TreeGrid2;
  // Candidate document titles come from the chosen row's sex, board, group and phase; the first
  // one whose PDF exists in the export folder is sent.
  const std::vector<std::string> titles = TrampolineDocumentTitles(
      "Detailed ", grid.cell(EvSex, row), grid.cell(EvBoard, row), grid.cell(EvGroup, row), grid.cell(EvPhase, row));
  const fs::path exports = a.Events.ExportFolder();
  const std::optional<fs::path> pdf = FirstExistingPdf(exports, titles);
  // A missing PDF is reported in the upload status, not in a box, and is checked before the link,
  // so the missing file is what the operator sees.
  if (!pdf) {
    a.SpyForm.AddUploadStatus("Could not find PDF Results file");
    return;
  }
  if (!Connected(a)) return;
  Extended(a, "33  Uploading file results.pdf from FinalResults1Click");
  // The PDF goes up as results.pdf in the event's live folder; the callback reports only a
  // successful send.
  a.Upload->Publish({PublishRequest::Put, pdf->string(), "results.pdf", false,
                     "live/" + TrampolineFolderCode(grid.cell(EvCode, row)), [&log = a.SpyForm](bool sent, const std::string&) {
                       if (sent) log.AddUploadStatus("Uploaded PDF Results");
                     }});
}

void PostResultsDocument(Tavolux& a) {
  if (!a.Events.ChooseEventTitle(TEditForm::SynchroPage, "Post Start Order / Results")) return;
  const std::string name = a.Events.EditForm.SynchroDocumentName(a.Events.EditForm.SynchroFileType.index);
  // The chosen path is kept in PdfFile before the existence check, so the next pick starts from it
  // even when the file is missing.
  std::string path = a.Form.Site.PdfFile;
  if (!a.Ui().ChooseFile("Select the PDF file to upload", "PDF File (*.pdf)|*.pdf", path)) return;
  a.Form.Site.PdfFile = path;
  if (!LocalFileThere(a, path)) return;
  // The Results folder keeps the first copy of a document; the schedule links it.
  const fs::path copy = a.WorkingFolder() / "Results" / name;
  std::string error;
  // A copy is made only when the source is not the copy itself (compared without case) and no copy
  // exists, so an existing copy is never replaced; a failed copy is reported, but the upload still
  // goes on.
  if (!SamePathIgnoringCase(path, copy) && !fileExists(copy) && !textfile::copyFile(path, copy, &error))
    a.Message("Could not copy the document to the Results folder.\r" + error);
  a.Upload->UploadFile(path, name, false, "/");
  // The timetable is uploaded again after every post, whatever happened to the copy.
  a.Events.UploadTimeTable();
}

void PostFinalResultsPage(Tavolux& a) {
  if (!a.Events.ChooseEventTitle(TEditForm::FileNamePage)) return;
  // The link is checked before the build, so ResultsPending is set only when the link was up at
  // the start.
  const bool connected = a.Upload->Accepting();
  a.Sport().MarkFinal();
  Extended(a, "BuildWebResults from FinalResults1click");
  a.Web.BuildWebResults(1);
  if (connected) a.Poll.ResultsPending = true;
}

}  // namespace

void WireSiteCommands(Tavolux& app) {
  // After each settings read, the site menu is loaded again from Resolution.ini.
  QObject::connect(&app, &Tavolux::settingsRead, &app, [&app] { app.Form.Site.Load(Resolution(app)); });
  // Captions and shown items follow the sport and the Flash option.
  QObject::connect(&app, &Tavolux::changed, &app, [&app] {
    SiteMenu& site = app.Form.Site;
    site.Show(app.State.ResMode, app.Form.UseFlash.checked);
    // A change to the check item made elsewhere is written here; ShowLiveABClick has already
    // stored its own, so it matches and is not written twice.
    if (site.ShowLiveAB.checked != site.StoredShowLiveAB) StoreShowLiveAB(app);
  });
  // The first Show makes the menu match the sport and the Flash option before any changed signal
  // comes.
  app.Form.Site.Show(app.State.ResMode, app.Form.UseFlash.checked);
}

// A null `typed` asks the operator; a value given with --set or a command is used as it is, with
// no box.
void MessageBoard1Click(Tavolux& a, const std::string* typed) {
  IniFile ini = Resolution(a);
  const std::string message = ini.readString("General", "Message", "");
  std::string answer = message;
  if (typed) answer = *typed;
  // A cancelled box keeps the message; admin.xml is sent again all the same.
  else if (!a.Ui().AskText("General Message", "Message", answer)) answer = message;
  std::string error;
  // A failed write is reported, but admin.xml is still sent.
  if (!ini.writeString("General", "Message", answer, &error)) a.Message("Could not store the message.\r" + error);
  a.Web.LiveData->UploadAdminFile();
}

void SetTimeZone1Click(Tavolux& a, const std::string* typed) {
  IniFile ini = Resolution(a);
  // The box starts from the stored zone, or "-4" when the key is absent.
  std::string answer = ini.readString("Settings", "TimeZone", "-4");
  if (typed) answer = *typed;
  else if (!a.Ui().AskText("Set the Time Zone", "Enter your local time zone (Montreal = -5)", answer)) return;
  const std::optional<int> hours = ParseTimeZone(answer);
  if (!hours) {
    a.Message("Invalid Entry. Please enter a number");
    return;
  }
  std::string error;
  // The parsed integer is written back as text, not the text as typed.
  if (!ini.writeString("Settings", "TimeZone", std::to_string(*hours), &error)) {
    a.Message("Could not store the time zone.\r" + error);
    return;
  }
  // The caption changes only after the write has succeeded.
  a.Form.Site.SetTimeZone1.caption = TimeZoneCaption(*hours);
}

void ShowLiveABClick(Tavolux& a) {
  CheckBox& item = a.Form.Site.ShowLiveAB;
  item.checked = !item.checked;
  StoreShowLiveAB(a);
  // The explanation is shown only when the option is turned on.
  if (item.checked)
    a.Message("Live-A events are set as Live in the QVN RKT timetable\rOtherwise they are Live-B\r"
              "Remember to upload the timetable again\r\r"
              "Live-B events must be listed after the Live-A events in the timetable\rfor simultaneous events");
}

void HeadingsPage3Click(Tavolux& a) {
  IniFile ini = Resolution(a);
  // The form starts from the stored headings; it is saved only when the dialog returns true.
  a.Events.HeaderForm.Load(ini);
  if (!a.Ui().ShowHeaderForm(a.Events.HeaderForm)) return;
  std::string error;
  if (!a.Events.HeaderForm.Save(ini, &error)) a.Message("Could not store the headings.\r" + error);
}

void HeadingsPage2Click(Tavolux& a) {
  const std::string name = "ResultsHeader.html";
  // The page shows the headings as stored, edited in this run or not.
  a.Events.HeaderForm.Load(Resolution(a));
  Extended(a, "10  Building file " + name);
  std::string error;
  // A failed write throws instead of showing a message, so nothing is uploaded.
  if (!textfile::writeAtomic(a.WorkingFolder() / name, BuildResultsHeaderHtml(a.Events.HeaderForm, PageStamp()), &error))
    throw std::runtime_error("Could not write " + name + ": " + error);
  Extended(a, "11  Finished building file " + name);
  // Without a link the page is still built locally, and the upload is skipped without a message.
  if (!a.Upload->Accepting()) return;
  Extended(a, "12  Uploading file " + name + " from HeadingsPage2Click");
  a.Upload->UploadFile((a.WorkingFolder() / name).string(), name, false, "");
}

void BlankFinalResults1Click(Tavolux& a) {
  std::string remote;
  // The blank page takes the place of the chosen event's remote page; EventPdf sports have no such
  // page.
  switch (a.Sport().FinalPosting()) {
    case FinalResultsPosting::ResultsPage:
      if (!a.Events.ChooseEventTitle(TEditForm::FileNamePage)) return;
      remote = DivingPageFileName(a.Events.EditForm.FileNameChoice(), a.Form.MastersMode.checked);
      break;
    case FinalResultsPosting::Document:
      if (!a.Events.ChooseEventTitle(TEditForm::SynchroPage)) return;
      remote = a.Events.EditForm.SynchroDocumentName(1);
      break;
    case FinalResultsPosting::EventPdf:
      a.Message("Default Final Results is not used in " + a.Sport().Name() +
                ": an event's results are the data of its live folder and its results.pdf (Post Final Results).");
      return;
  }
  const fs::path info = a.WorkingFolder() / "info.html";
  // Short-circuit: the link is checked only once info.html exists.
  if (!LocalFileThere(a, info) || !Connected(a)) return;
  Extended(a, "13  Uploading file info.html from BlankFinalResultsClick");
  a.Upload->UploadFile(info.string(), remote, false, "");
}

void DefaultLiveResults1Click(Tavolux& a) {
  const fs::path info = a.WorkingFolder() / "info.html";
  if (!LocalFileThere(a, info) || !Connected(a)) return;
  Extended(a, "14  Uploading file info.html from DefaultLiveResults1Click");
  a.Upload->UploadFile(info.string(), a.Web.MainLiveFileName(), false, "");
  // The same info.html also goes up as QVNTV.html.
  a.Upload->UploadFile(info.string(), "QVNTV.html", false, "");
  if (!a.Form.UseFlash.checked) return;
  Extended(a, "15  Uploading file lastfourblank.xml from DefaultLiveResults1Click");
  // lastfourblank.xml is not checked locally before it is sent.
  a.Upload->UploadFile((a.WorkingFolder() / "lastfourblank.xml").string(), a.Upload->CompanionLiveFile, false, "");
}

void GenerateDefaultResultsPageslocal1Click(Tavolux& a) {
  const fs::path blank = a.WorkingFolder() / "Blank.html";
  // An empty optional means Blank.html could not be read.
  const std::optional<std::string> page = textfile::readBytes(blank);
  if (!page) {
    a.Message("Could not find file\r" + blank.string());
    return;
  }
  const fs::path folder = a.WorkingFolder() / "Results Blank";
  std::error_code ec;
  // An error making the folder is not reported here; the first write then fails and reports it.
  fs::create_directories(folder, ec);
  const std::vector<std::string> names = DefaultResultsPageNames(a.Form.MastersMode.checked);
  // The first failed write stops the loop; pages already written stay, and the count is logged
  // only when all were written.
  for (const std::string& name : names) {
    std::string error;
    if (!textfile::writeAtomic(folder / name, *page, &error)) {
      a.Message("Could not write the default results pages.\r" + error);
      return;
    }
  }
  Extended(a, std::to_string(names.size()) + " default results pages written in " + folder.string());
}

void BuildBlankSite1Click(Tavolux& a) {
  // The files every page links to go up first, in every sport; a folder that
  // lacks one takes the installed demo's.
  std::string error;
  const fs::path programs = QCoreApplication::applicationDirPath().toStdString();
  // Missing site files are copied from the demo before the link is checked, so the working folder
  // is completed even offline.
  if (!CopyMissingSiteFiles(DemoSource(programs), a.WorkingFolder(), &error)) {
    a.Message("Could not find the site's files.\r" + error);
    return;
  }
  if (!Connected(a)) return;
  for (const std::string& name : SiteFileNames()) {
    Extended(a, "32  Uploading file " + name + " from BuildBlankSiteClick");
    a.Upload->UploadFile((a.WorkingFolder() / name).string(), name, false, "");
  }
  // Only the Flash site has live folders of its own.
  if (!a.Form.UseFlash.checked) return;
  // Without an assigned timetable no live folders are made.
  const std::optional<HxgFile> table = a.Events.AssignedTimetable();
  if (!table) return;
  const fs::path blank = a.WorkingFolder() / "blank_data.xml";
  if (!LocalFileThere(a, blank)) return;
  // Each live folder code comes from the timetable and the sport mode; each gets the blank
  // data.xml.
  const std::vector<std::string> folders = BlankSiteFolders(*table, a.State.ResMode);
  for (const std::string& code : folders) {
    Extended(a, "32  Uploading file blank_data.xml to data.xml from BuildBlankSiteClick");
    a.Upload->UploadFile(blank.string(), "data.xml", false, "live/" + code);
    // A new folder has none of these; that is no error.
    for (const char* stale : {"results.pdf", "startlist.pdf", "lastfour.xml"})
      a.Upload->DeleteRemoteFile(stale, "live/" + code);
  }
}

void FinalResults1Click(Tavolux& a) {
  switch (a.Sport().FinalPosting()) {
    case FinalResultsPosting::ResultsPage: PostFinalResultsPage(a); break;
    case FinalResultsPosting::Document: PostResultsDocument(a); break;
    case FinalResultsPosting::EventPdf: PostEventPdf(a); break;
  }
}

void Settings1Click(Tavolux& a) {
  const std::string& host = a.Upload->Settings().WebHost;
  // Without a host the address would read "http:///diving/Generic".
  if (host.empty())
    a.Message("Results Location : no web host set\rSet the web host with Upload > Upload Settings.");
  else
    a.Message(SiteSettingsText(a.State.ResMode, host));
}

// Built once on the first call; each entry holds a command name, a caption, the tag passed to
// LinkClick and whether it is hidden.
const std::vector<LinkItem>& LinkItems() {
  static const std::vector<LinkItem> items = {
      {"LiveResultsNewStyle1", "Live Results Website", 11, false},
      {"LiveResultsSynchro", "Live Results (synchro)", 2, false},
      {"ChatRoomMonitor1", "Chat Room Monitor", 3, true},
      {"ChatRoomMessageCenter1", "Chat Room Message Center", 4, true},
      {"CleartheChatRoomMessages1", "Clear the Chat Room Messages", 5, true},
      {"BuildAllMenu", "Rebuild Web Pages", 7, false},
      {"RebuildWebPageswithChatRoom1", "Rebuild Web Pages with Chat Room", 8, true},
      {"RebuildWebPageswithVideo1", "Rebuild Web Pages with Video", 9, true},
      {"RebuildWebPageswithChatandVideo1", "Rebuild Web Pages with Chat and Video", 10, true},
  };
  return items;
}

void LinkClick(Tavolux& a, int tag) {
  const std::string& host = a.Upload->Settings().WebHost;
  // An unusable host stops before any address is built.
  if (!IsWebHostName(host)) {
    a.Message("No usable web host is set: fill in the web host with Upload > Upload Settings.");
    return;
  }
  const std::string url = LinkAddress(tag, a.State.ResMode, host, a.Web.WebLinkTarget);
  // An empty address stops silently; when the address cannot be opened, it is logged and printed
  // to stderr so it can be opened by hand.
  if (url.empty() || a.Ui().OpenAddress(url)) return;
  Extended(a, "Open " + url);
  std::cerr << "Open " << url << '\n';
}

void RegisterSiteCommands(Tavolux& a) {
  CommandRegistry& r = a.Commands;
  SiteMenu& site = a.Form.Site;
  // Each item shows its control's caption and visibility; the items that
  // only upload are usable while the link is ready.
  const auto item = [&](const char* name, const Button& button, std::function<void()> run, bool needsLink = false) {
    Command c;
    c.name = name;
    c.caption = button.caption;
    c.run = std::move(run);
    c.captionNow = [&button] { return button.caption; };
    c.isVisible = [&button] { return button.visible; };
    // Only link-bound items get isEnabled, following UploadMenuEnabled; the others leave it unset.
    if (needsLink) c.isEnabled = [&a] { return a.Upload->UploadMenuEnabled; };
    return c;
  };
  const auto add = [&](auto&&... args) { r.Add(item(args...)); };
  // "NAME=VALUE" answers the input box.
  const auto typed = [&](Command c, void (*click)(Tavolux&, const std::string*), const char* hint) {
    c.kind = CommandKind::Value;
    c.valueHint = hint;
    c.runValue = [&a, click](const std::string& value) {
      click(a, &value);
      return std::string();
    };
    r.Add(std::move(c));
  };
  // The plain run calls the click function without a value, so it opens the input box.
  typed(item("MessageBoard1", site.MessageBoard1, [&a] { MessageBoard1Click(a); }), MessageBoard1Click, "TEXT");
  typed(item("SetTimeZone1", site.SetTimeZone1, [&a] { SetTimeZone1Click(a); }), SetTimeZone1Click, "HOURS");
  Command liveAB;
  liveAB.name = "ShowLiveAB";
  liveAB.caption = site.ShowLiveAB.caption;
  liveAB.kind = CommandKind::Check;
  liveAB.isChecked = [&site] { return site.ShowLiveAB.checked; };
  // The click turns the option over, stores it and explains it.
  liveAB.setChecked = [&a, &site](bool on) {
    if (site.ShowLiveAB.checked != on) ShowLiveABClick(a);
  };
  r.Add(std::move(liveAB));
  add("HeadingsPage3", site.HeadingsPage3, [&a] { HeadingsPage3Click(a); });
  add("GenerateDefaultResultsPageslocal1", site.GenerateDefaultResultsPageslocal1,
      [&a] { GenerateDefaultResultsPageslocal1Click(a); });
  add("HeadingsPage2", site.HeadingsPage2, [&a] { HeadingsPage2Click(a); });
  add("BlankFinalResults1", site.BlankFinalResults1, [&a] { BlankFinalResults1Click(a); }, true);
  add("DefaultLiveResults1", site.DefaultLiveResults1, [&a] { DefaultLiveResults1Click(a); }, true);
  add("FinalResults1", site.FinalResults1, [&a] { FinalResults1Click(a); });
  add("BuildBlankSite1", site.BuildBlankSite1, [&a] { BuildBlankSite1Click(a); }, true);
  for (const LinkItem& item : LinkItems()) {
    // Tag 7 uses the BuildAllMenu button, so its caption and visibility follow that control; the
    // other links keep their fixed captions from LinkItems.
    if (item.tag == 7) {
      add(item.name, site.BuildAllMenu, [&a] { LinkClick(a, 7); });
      continue;
    }
    Command c;
    c.name = item.name;
    c.caption = item.caption;
    c.run = [&a, tag = item.tag] { LinkClick(a, tag); };
    // Hidden links get a visibility function that is always false.
    if (item.hidden) c.isVisible = [] { return false; };
    r.Add(std::move(c));
  }
  // Settings has no menu control behind it: a fixed caption with no visibility or enabled test.
  Command settings;
  settings.name = "Settings1";
  settings.caption = "Settings";
  settings.run = [&a] { Settings1Click(a); };
  r.Add(std::move(settings));
}
