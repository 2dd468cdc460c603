/*
 * Returns the bytes of a raw-data resource of the program's own module, found by name, or an empty
 * span when it is missing, unloadable or empty.
 */
#include "forms/resources_win32.h"

#include "base/wide_text_win32.h"

namespace netscry::forms {

std::span<const std::uint8_t> ResourceBytes(const char* name) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC res = FindResourceW(module, Widen(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!res) return {};
  HGLOBAL data = LoadResource(module, res);
  const DWORD size = SizeofResource(module, res);
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes || size == 0) return {};
  return {static_cast<const std::uint8_t*>(bytes), size};
}

}  // namespace netscry::forms
