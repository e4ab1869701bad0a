// The competitor commands of the operator window: the import of the meet
// manager's competitor export and the competitor list for the results site.
#include <QCoreApplication>

#include <stdexcept>

#include "app/event_desk.h"
#include "core/activity_log.h"
#include "data/competitor_import.h"
#include "data/competitors_store.h"
#include "platform/text_file.h"
#include "web/competitors_web_list.h"
#include "web/upload_channel.h"

namespace fs = std::filesystem;

void EventDesk::ImportCompetitorListClick() {
  std::string path = ImportFile;
  // A file given on the command line is the operator's choice, once.
  if (ImportFile.empty()) {
    if (!ui_.ChooseFile("Select HXG RKT File", "HXG RKT File (*.hxg)|*.hxg", path)) return;
  }
  ImportFile.clear();
  // Read whole before anything changes: a refused file leaves the list and
  // the settings as they were.
  auto rows = ReadCompetitorExport(HxgFile::Load(fs::path(path)), State.ResMode);
  if (!rows) {
    Message("invalid import file");
    return;
  }
  Competitors.ReloadReferenceList(workingFolder_ / "Diver.txt");
  ReplaceCompetitorList(Competitors, std::move(*rows));
  // Saved at once with its count, so the file never holds a count that its
  // rows do not match, whatever happens before the shutdown.
  std::string error;
  if (!SaveCompetitors(Competitors, Settings(), &error))
    Message("Could not save the competitor list.\r" + error);
  Changed();
  if (!Form.UseFlash.checked) {
    Message("Done");
    return;
  }
  Message("Done.\rYou must restart Tavolux");
  if (hooks_.requestClose()) QCoreApplication::quit();
}

void EventDesk::CompetitorsList1Click() {
  const bool flash = Form.UseFlash.checked;
  const std::string name = flash ? "competitor.xml" : "competitors.html";
  const UploadSettings& web = hooks_.upload().Settings();
  CompetitorsWebInputs in(Competitors.DiverList, Competitors.KnownCompetitors, State.ResMode);
  in.order = Competitors.DOrder.index;
  in.nationMode = Form.UseCountryMode.checked;
  in.biographyHost = web.BiographyHost;
  in.styleHost = web.StyleHost;
  in.fontHost = web.FontHost;
  SpyForm.AddExtended(TimeStamp() + " 20  Building file " + name);
  const std::string text = flash ? BuildCompetitorXml(in) : BuildCompetitorsHtml(in, PageStamp());
  std::string error;
  if (!textfile::writeAtomic(workingFolder_ / name, text, &error))
    throw std::runtime_error("Could not write " + name + ": " + error);
  SpyForm.AddExtended(TimeStamp() + " 21  Finished building file " + name);
  // Without a link the file stays built here.
  if (!hooks_.upload().Accepting()) return;
  SpyForm.AddExtended(TimeStamp() + " 22  Uploading file " + name + " from CompetitorsList1Click");
  hooks_.upload().UploadFile((workingFolder_ / name).string(), name, false, "xml");
}
