/*
 * Reads and writes Resolution.ini through the settings table, and puts one output tab's window
 * back to fixed defaults. WriteSettings opens the file as it stands, so that BuildSettings can
 * carry its kept values over, then saves the whole writer to the same path. RestoreDefaults
 * changes only the fields of the active tab, then calls LayoutRefresh so the windows take the new
 * places and styles.
 */
#include "app/settings_store.h"

#include "app/settings_table.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "platform/ini_file.h"

void ReadSettings(Tavolux& app, const IniFile& ini) { ReadSettingsTable(app, ini); }

IniWriter BuildSettings(const Tavolux& app, const IniFile& current) { return WriteSettingsTable(app, current); }

bool WriteSettings(const Tavolux& app, std::string* error) {
  std::filesystem::path file = app.WorkingFolder() / "Resolution.ini";
  // Read before the rewrite: keys the table keeps, and groups written during the run, come from
  // this present text.
  IniFile current(file);
  return BuildSettings(app, current).save(file, error);
}

void RestoreDefaults(Tavolux& app) {
  TMainForm& m = app.Form;
  WindowPositions& p = m.Positions;
  DisplayStyles& st = m.Styles;
  auto spectatorPlace = [&] {
    p.SLeft.value = 801;
    p.STop.value = 0;
    p.SWidth.value = 800;
    p.SHeight.value = 600;
  };
  // Any other tab index falls to the default case and changes nothing, though the layout is still
  // refreshed.
  switch (m.OutputControl.index) {
    case SpectatorTab:
      spectatorPlace();
      st.spectatorFont = Font{"Arial", 18, true, false, false, false, rgb(255, 0, 0)};
      st.spectatorColor = kLightYellow;
      break;
    case CommentatorTab:
      p.CLeft.value = p.CTop.value = 0;
      st.commentatorFont = Font{"Arial", 16, false, false, false, false, clBlack};
      st.commentatorColor = clWhite;
      break;
    case FinalsTab: p.CFLeft.value = p.CFTop.value = 0; break;
    case NumberBoardTab:
      // The number board tab resets the spectator window, as it always has.
      spectatorPlace();
      st.spectatorFont = Font{"Arial", 48, true, false, false, false, rgb(255, 0, 0)};
      st.numberBoardColor = kLightYellow;
      break;
    default: break;
  }
  app.LayoutRefresh();
}

void RestoreDefaultsClick(Tavolux& app) {
  if (!app.Ui().AskYesNo("Put the window of this tab back to its default place, size, font and colours?\r"
                         "The settings you made for it are lost."))
    return;
  RestoreDefaults(app);
}
