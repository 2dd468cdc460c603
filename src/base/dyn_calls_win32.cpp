/*
 * Binds platform functions lazily. DynModule caches each library's handle in its own atomic, and
 * Bind records a function's address, null or not, in the caller's Slot.
 */
#include "base/dyn_calls_win32.h"

namespace netscry {
namespace {

const wchar_t* LibraryName(DynLibrary library) {
  switch (library) {
    case DynLibrary::Kernel32: return L"kernel32.dll";
    case DynLibrary::Psapi: return L"psapi.dll";
    case DynLibrary::Iphlpapi: return L"iphlpapi.dll";
    case DynLibrary::Uxtheme: return L"uxtheme.dll";
    case DynLibrary::Dwmapi: return L"dwmapi.dll";
    case DynLibrary::Advapi32: return L"advapi32.dll";
  }
  return L"";
}

// One cache entry per enumerator; this holds only while Advapi32 stays the last one.
constexpr int kLibraries = int(DynLibrary::Advapi32) + 1;

}  // namespace

HMODULE DynModule(DynLibrary library) {
  // Any thread may bind (the snapshot runs beside the windows); two threads that load at once
  // only raise the library's load count, and it stays loaded anyway.
  static std::atomic<HMODULE> modules[kLibraries];
  std::atomic<HMODULE>& cached = modules[int(library)];
  if (HMODULE m = cached.load(std::memory_order_acquire)) return m;
  const wchar_t* name = LibraryName(library);
  // A library already in the process is taken without loading it; only when it is absent is it
  // loaded.
  HMODULE m = GetModuleHandleW(name);
  if (!m) m = LoadLibraryW(name);
  if (m) cached.store(m, std::memory_order_release);
  return m;
}

namespace dyn_detail {

void* Bind(DynLibrary library, const char* name, Slot& slot) {
  // bound is stored with release after function, so a thread that sees bound true also sees the
  // stored function, which may be null.
  if (slot.bound.load(std::memory_order_acquire)) return slot.function.load(std::memory_order_relaxed);
  HMODULE module = DynModule(library);
  if (!module) return nullptr;
  void* function = reinterpret_cast<void*>(GetProcAddress(module, name));
  slot.function.store(function, std::memory_order_relaxed);
  slot.bound.store(true, std::memory_order_release);
  return function;
}

}  // namespace dyn_detail

bool DynUxthemePresent() {
  return DynOpenThemeData() && DynCloseThemeData() && DynDrawThemeBackground() && DynIsThemeActive() &&
         DynIsAppThemed();
}

HTHEME DynOpenActiveTheme(HWND hwnd, LPCWSTR class_list) {
  // The short-circuit order matters: each theme function is called only after DynUxthemePresent
  // has found all of them.
  if (!hwnd || !DynUxthemePresent() || !DynIsThemeActive()() || !DynIsAppThemed()()) return nullptr;
  return DynOpenThemeData()(hwnd, class_list);
}

}  // namespace netscry
