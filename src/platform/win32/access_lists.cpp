/*
 * Builds the security descriptors the program gives what it makes private, from fixed SDDL text,
 * and reads an existing descriptor to tell whether anyone but Administrators and SYSTEM may change
 * or read the object. SecurityDescriptor owns the converted descriptor and lends it out through
 * Get or Attributes; FileRights and KeyRights give ReadDescriptor the masks that count as change
 * or read for each kind.
 */
#include "platform/win32/access_lists.h"

#include <sddl.h>

namespace tolmarin::platform::win32 {

namespace {

// Owner Administrators; the list protected from what is above.
// 0x1200a9: read, read attributes and extended attributes, list, run, and
// read the list itself.
constexpr wchar_t kPrivateFile[] = L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";
constexpr wchar_t kPrivateKey[] = L"O:BAD:P(A;CI;KA;;;BA)(A;CI;KA;;;SY)";

// Only the built-in Administrators group and the local SYSTEM account count; a null SID, as from a
// missing owner, is nobody trusted.
bool IsTrusted(PSID sid) {
  if (sid == nullptr) return false;
  return IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid);
}

}  // namespace

// The conversion call allocates the descriptor with LocalAlloc, so it goes back with LocalFree.
SecurityDescriptor::~SecurityDescriptor() {
  if (descriptor_ != nullptr) LocalFree(descriptor_);
}

// The text becomes a new self-relative descriptor in descriptor_, its size not asked for; a
// failure returns the system's error code unchanged.
Status SecurityDescriptor::FromText(const wchar_t* sddl) {
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor_,
                                                            nullptr)) {
    return static_cast<Status>(GetLastError());
  }
  return status::kOk;
}

Status SecurityDescriptor::MakePrivateFile() { return FromText(kPrivateFile); }
Status SecurityDescriptor::MakePrivateKey() { return FromText(kPrivateKey); }

// Filled on each call and pointing at descriptor_, so it is good only while this object lives; a
// handle opened with it is not inherited by child processes.
SECURITY_ATTRIBUTES* SecurityDescriptor::Attributes() {
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = descriptor_;
  attributes_.bInheritHandle = FALSE;
  return &attributes_;
}

// An allow entry counts as change or read when its mask shares a bit with that set; the generic
// and maximum-allowed bits are in both. The private file's 0x1200a9 for Users shares
// FILE_READ_DATA with the read set and no bit with the change set, so Users may read but not
// change.
RightsOfKind FileRights() {
  const std::uint32_t generic = GENERIC_ALL | MAXIMUM_ALLOWED;
  return {generic | GENERIC_WRITE | FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
              FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER,
          generic | GENERIC_READ | FILE_READ_DATA};
}

RightsOfKind KeyRights() {
  const std::uint32_t generic = GENERIC_ALL | MAXIMUM_ALLOWED;
  return {generic | GENERIC_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE |
              WRITE_DAC | WRITE_OWNER,
          generic | GENERIC_READ | KEY_QUERY_VALUE};
}

void ReadDescriptor(PSECURITY_DESCRIPTOR descriptor, const RightsOfKind& rights,
                    Protection& protection) {
  // Start from the worst answer, so a call that fails below returns with others still allowed to
  // change and read.
  protection.ownedByAdministrators = false;
  protection.othersMayChange = true;
  protection.othersMayRead = true;
  PSID owner = nullptr;
  BOOL ownerDefaulted = FALSE;
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted)) return;
  protection.ownedByAdministrators = IsTrusted(owner);
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL list = nullptr;
  // No list at all lets everyone do anything.
  if (!GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted) || !present ||
      list == nullptr) {
    return;
  }
  bool othersChange = false;
  bool othersRead = false;
  for (DWORD index = 0; index < list->AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(list, index, &entry)) return;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;  // denials only take away
    if ((header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;  // for what is made inside
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    auto* sid = const_cast<DWORD*>(&allowed->SidStart);
    if (IsTrusted(sid)) continue;
    othersChange = othersChange || (allowed->Mask & rights.change) != 0;
    othersRead = othersRead || (allowed->Mask & rights.read) != 0;
  }
  // An owner may always change the list, and with it everything.
  protection.othersMayChange = othersChange || !protection.ownedByAdministrators;
  protection.othersMayRead = othersRead || !protection.ownedByAdministrators;
}

}  // namespace tolmarin::platform::win32
