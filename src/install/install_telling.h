// What the install tells the user at once, on its way, before it goes on or
// puts back what it had changed: why the simulator's scenery list cannot
// take this scenery's entry.
#pragma once

#include <string>

#include "scenerylist/scenery_list_file.h"

namespace tolmarin::install {

class InstallTelling {
 public:
  virtual ~InstallTelling() = default;
  // The scenery list cannot be handled, for `refusal`.
  virtual void TellListRefused(const scenerylist::ListRefusal& refusal) = 0;
  // The folder `folder` has no form in the code page the simulator reads
  // its scenery list in.
  virtual void TellFolderNotInCodePage(const std::string& folder) = 0;
};

}  // namespace tolmarin::install
