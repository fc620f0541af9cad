// The access lists the program gives what it makes private, and what an
// existing object's owner and list say of who else may change or read it.
#pragma once

#include <cstdint>

#include "platform/access.h"
#include "platform/status.h"
#include "platform/win32/windows_api.h"

namespace tolmarin::platform::win32 {

// A self-relative security descriptor, freed with it.
class SecurityDescriptor {
 public:
  SecurityDescriptor() = default;
  SecurityDescriptor(const SecurityDescriptor&) = delete;
  SecurityDescriptor& operator=(const SecurityDescriptor&) = delete;
  ~SecurityDescriptor();

  // Owned by Administrators; Administrators and SYSTEM may do anything,
  // nothing inherited from above. For a file or folder Users may also read
  // and run it (and what a folder holds inherits that); a registry key
  // gives Users nothing.
  Status MakePrivateFile();
  Status MakePrivateKey();

  PSECURITY_DESCRIPTOR Get() const { return descriptor_; }
  SECURITY_ATTRIBUTES* Attributes();

 private:
  Status FromText(const wchar_t* sddl);
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// The rights that let someone change or read an object of one kind.
struct RightsOfKind {
  std::uint32_t change;
  std::uint32_t read;
};
RightsOfKind FileRights();
RightsOfKind KeyRights();

// What `descriptor` (owner and list) says: who but Administrators and SYSTEM
// may change or read the object. `kept` is set by the caller.
void ReadDescriptor(PSECURITY_DESCRIPTOR descriptor, const RightsOfKind& rights,
                    Protection& protection);

}  // namespace tolmarin::platform::win32
