// A program that imports the run-time-bound calls directly, and a call newer than the minimum
// Windows (GetSystemTimePreciseAsFileTime, Windows 8): the import check must refuse it for each.
#include <windows.h>
#include <uxtheme.h>

int main() {
  wchar_t path[MAX_PATH];
  DWORD size = MAX_PATH;
  PVOID redirection = nullptr;
  QueryFullProcessImageNameW(GetCurrentProcess(), 0, path, &size);
  if (Wow64DisableWow64FsRedirection(&redirection)) Wow64RevertWow64FsRedirection(redirection);
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return IsThemeActive() && now.dwLowDateTime != 1 ? 0 : 1;
}
