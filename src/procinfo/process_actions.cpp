/*
 * Ends a process only when it is still the one a row showed. EndProcessOfPidCaption reads the ID
 * from the PID caption, opens the process through ProcessActions, checks it with ShownProcessPath,
 * and only then terminates it. RevealParameters builds the file manager's select argument.
 */
#include "procinfo/process_actions.h"

#include "procinfo/procinfo_text.h"

namespace netscry {

std::optional<std::string> ShownProcessPath(ProcessToEnd& process, const std::string& shown_path,
                                            std::optional<std::uint64_t> shown_at, const SamePathFn& same_path,
                                            const SamePathFn& same_file) {
  // An empty shown path or a process that has already exited never matches; both return before any
  // path is read.
  if (shown_path.empty() || process.HasExited()) return std::nullopt;
  std::string image = process.ImagePath();
  if (image.empty()) return std::nullopt;
  // Equal texts are the quick answer; only different ones open the two files.
  if (!same_path(image, shown_path) && !same_file(image, shown_path)) return std::nullopt;
  if (shown_at) {
    const std::optional<std::uint64_t> created = process.CreationTime();
    // A process created after the snapshot holds a reused ID: shown_at 1000 and created 1200 give
    // nothing. When either time is unknown, this check is skipped.
    if (created && *created > *shown_at) return std::nullopt;
  }
  return image;
}

std::string RevealParameters(std::string_view path) {
  // For the path C:\a b\x.exe the result is /select, "C:\a b\x.exe".
  std::string parameters = "/select, \"";
  parameters += path;
  parameters += '"';
  return parameters;
}

bool EndProcessOfPidCaption(std::string_view pid_caption, const std::string& shown_path,
                            std::optional<std::uint64_t> shown_at, ProcessActions& actions) {
  const auto pid = ProcessIDOfPidCaption(pid_caption);
  if (!pid) return false;
  OpenedProcess opened = actions.OpenToEnd(*pid);
  const auto same_path = [&actions](const std::string& a, const std::string& b) { return actions.SamePath(a, b); };
  const auto same_file = [&actions](const std::string& a, const std::string& b) { return actions.SameFile(a, b); };
  // Both the open and the identity check must succeed before Terminate runs. The handle is held
  // throughout, so the ID cannot pass to another process in between.
  if (!opened.process || !ShownProcessPath(*opened.process, shown_path, shown_at, same_path, same_file)) return false;
  return opened.process->Terminate();
}

}  // namespace netscry
