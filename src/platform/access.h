// Who may change what the program makes: the access list a new file,
// folder or registry key gets, and what the system says of an existing one.
#pragma once

namespace tolmarin::platform {

// The access list a new file or folder gets.
enum class Access {
  kInherited,  // its folder's, as for anything made there
  kPrivate     // its own, not inherited: Administrators and SYSTEM may do
               // anything, Users may read it and run it, nobody else anything
};

// Who may change (and read) a file, folder or key, as its owner and access
// list say.
struct Protection {
  // The system keeps access lists there. False on volumes without them
  // (FAT) and under Wine, which keeps none between processes of one user:
  // the rest then says nothing.
  bool kept = false;
  bool ownedByAdministrators = false;  // its owner is Administrators or SYSTEM
  bool othersMayChange = true;         // someone but Administrators and SYSTEM may write,
                                       // delete, rename it or change its list
  bool othersMayRead = true;           // someone but Administrators and SYSTEM may read it
};

}  // namespace tolmarin::platform
