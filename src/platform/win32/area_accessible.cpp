/*
 * Gives screen readers an accessible object for one window area, shown as a single push button
 * with no children. The area itself answers name, role, state, focus, location, hit testing,
 * selection and the default action, each read live from the window; every other method goes to the
 * system's standard object for the window, or is E_NOTIMPL when there is none. AreaObjectFor
 * builds the object when the window is asked for its client object, hands it to the client and
 * gives up its own reference, so the object lives as long as the client holds it.
 */
#include "platform/win32/area_accessible.h"

#include <oleacc.h>

#include <string>

#include "platform/win32/late_bound.h"

namespace tolmarin::platform::win32 {

namespace {

// The area is the only element: a child id is accepted only as a 32-bit integer equal to
// CHILDID_SELF.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Everything not answered here is the standard object's answer.
class AreaAccessible final : public IAccessible {
 public:
  AreaAccessible(HWND area, IAccessible* standard) : area_(area), standard_(standard) {}
  AreaAccessible(const AreaAccessible&) = delete;
  AreaAccessible& operator=(const AreaAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer answers all
    // three, with a reference added for the caller.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID_IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  // The count starts at 1 for the creator; the release that brings it to zero deletes the object,
  // which is why the destructor is private.
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_ ? standard_->GetTypeInfoCount(count) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_ ? standard_->GetTypeInfo(index, locale, info) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_ ? standard_->GetIDsOfNames(riid, names, count, locale, ids) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument) override {
    return standard_
               ? standard_->Invoke(id, riid, locale, flags, params, result, exception, argument)
               : E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_ ? standard_->get_accParent(parent) : E_NOTIMPL;
  }
  // No children, so the other methods only answer for CHILDID_SELF.
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // S_FALSE with a null object for the area itself, which has no separate child object; any
    // other id is out of range.
    return IsSelf(child) ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!IsWindow(area_)) return E_FAIL;  // RPC_E_DISCONNECTED would be as true
    const int length = GetWindowTextLengthW(area_);
    if (length <= 0) return S_FALSE;
    // Room for the length plus the terminator, then cut to what GetWindowTextW copied, in case the
    // text got shorter in between: a six-character caption gets a buffer of 7 and a BSTR of 6,
    // which the caller frees.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(area_, text.data(), length + 1)));
    *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_ ? standard_->get_accValue(child, value) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_ ? standard_->get_accDescription(child, description) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    VariantInit(role);
    if (!IsSelf(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    VariantInit(state);
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!IsWindow(area_)) return E_FAIL;
    // Always focusable and selectable; the other flags come from the window at the moment of
    // asking, the selected one from the window's answer to kAreaSelectedMessage, sent and waited
    // for.
    LONG flags = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (GetFocus() == area_) flags |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(area_)) flags |= STATE_SYSTEM_INVISIBLE;
    if (SendMessageW(area_, kAreaSelectedMessage, 0, 0) != 0) flags |= STATE_SYSTEM_SELECTED;
    state->vt = VT_I4;
    state->lVal = flags;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_ ? standard_->get_accHelp(child, help) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_ ? standard_->get_accHelpTopic(file, child, topic) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_ ? standard_->get_accKeyboardShortcut(child, shortcut) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    VariantInit(focus);
    // S_FALSE with an empty VARIANT tells the client the focus is elsewhere.
    if (GetFocus() != area_) return S_FALSE;
    focus->vt = VT_I4;
    focus->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_ ? standard_->get_accSelection(selection) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_ ? standard_->get_accDefaultAction(child, action) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    // Only taking focus is acted on; other selection flags succeed without effect.
    if ((flags & SELFLAG_TAKEFOCUS) != 0 && IsWindow(area_)) SetFocus(area_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
      return E_POINTER;
    }
    if (!IsSelf(child)) return E_INVALIDARG;
    RECT rect = {};
    // Screen coordinates from the window's rectangle: left 100, top 50, right 180, bottom 80 give
    // 100, 50, width 80, height 30.
    if (!GetWindowRect(area_, &rect)) return E_FAIL;
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_ ? standard_->accNavigate(direction, start, end) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    if (child == nullptr) return E_POINTER;
    VariantInit(child);
    RECT rect = {};
    // Right and bottom edges are outside: with right at 180, x 179 hits and x 180 does not; a
    // point outside, or a rectangle that cannot be read, gives S_FALSE.
    if (!GetWindowRect(area_, &rect) || x < rect.left || x >= rect.right || y < rect.top ||
        y >= rect.bottom) {
      return S_FALSE;
    }
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
  }
  // Acted on later, from the message loop: the action may ask a question,
  // which must not wait inside the client's call.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    return PostMessageW(area_, kAreaActivateMessage, 0, 0) ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_ ? standard_->put_accName(child, name) : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_ ? standard_->put_accValue(child, value) : E_NOTIMPL;
  }

 private:
  // The reference to the standard object, taken over from CreateStdAccessibleObject, is released
  // with this object.
  ~AreaAccessible() {
    if (standard_ != nullptr) standard_->Release();
  }

  HWND area_;
  IAccessible* standard_;
  // One reference for the creator, which AreaObjectFor gives up once the client holds its own.
  long references_ = 1;
};

}  // namespace

// oleacc.dll is no DLL the system always takes from its own folder: it is
// bound here, from there, when a screen reader first asks.
LRESULT AreaObjectFor(HWND area, WPARAM flags, LPARAM objectId) {
  // Only the client object is answered, compared as 32-bit values since OBJID_CLIENT is negative
  // and the parameter may be wider; 0 tells the caller no object was made.
  if (static_cast<LONG>(objectId) != static_cast<LONG>(OBJID_CLIENT)) return 0;
  using CreateStandard = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using ResultFromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  // Bound once, on the first request, and kept for later ones; if either export is missing,
  // nothing is offered.
  static const auto createStandard =
      LateBound<CreateStandard>(L"oleacc.dll", "CreateStdAccessibleObject");
  static const auto resultFromObject =
      LateBound<ResultFromObject>(L"oleacc.dll", "LresultFromObject");
  if (createStandard == nullptr || resultFromObject == nullptr) return 0;
  IAccessible* standard = nullptr;
  // Without a standard object the area still answers its own methods; the forwarded ones give
  // E_NOTIMPL.
  if (FAILED(createStandard(area, OBJID_CLIENT, IID_IAccessible,
                            reinterpret_cast<void**>(&standard)))) {
    standard = nullptr;
  }
  auto* object = new AreaAccessible(area, standard);
  const LRESULT result = resultFromObject(IID_IAccessible, flags, object);
  // LresultFromObject keeps its own reference for the result, so the creation reference is
  // dropped; if it took none, the object is destroyed here.
  object->Release();
  return result;
}

}  // namespace tolmarin::platform::win32
