// The one record of run-time state, shared by every routine of the program.
// It starts zeroed and lives for the whole run.
//
// Its fields come in groups, each declared beside the routines that work on
// it, so that a routine below the main window can take just its group:
// language (lang/), package and target folders with the file lists and the
// copy counters (install/), the season selection (seasons/). Installed is
// the main window's own.
#pragma once

#include "copy/install_fields.h"
#include "lang/message_table.h"
#include "seasons/seasons.h"

namespace tolmarin::app {

struct ProgramState : lang::LanguageFields,    // CurrentLanguage, Texts, LanguageAsked
                      copy::PackageFields,     // SourceFolder, FileLists, TotalFiles, CopiedFiles
                      copy::TargetFields,      // SimFolder, InstallFolder, SceneryListPath,
                                               // SceneryEntry, SceneryList
                      seasons::SeasonFields {  // SelectedSeason, SelectedSeasonName, SeasonNames
  // The installation record was found at the last refresh: the season page
  // is shown.
  bool Installed = false;
};

}  // namespace tolmarin::app
