// The folder the install is to go below, as the user chooses it. The work
// does not know how the choice is offered.
#pragma once

#include <string>

namespace tolmarin::work {

class FolderChoice {
 public:
  virtual ~FolderChoice() = default;
  // The folder chosen, without a trailing backslash ("C:" for the root of
  // drive C); empty when the choice was cancelled.
  virtual std::string ChooseFolder() = 0;
};

}  // namespace tolmarin::work
