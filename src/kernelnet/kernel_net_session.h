#pragma once
// What the trace session of the kernel network events decides without the platform: its name
// (a fixed prefix and the owning process's ID, so a session left by a crashed run can be told
// and stopped), and the short phrase the log's status line shows when the session cannot run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netscry {

inline constexpr std::string_view kKernelNetSessionPrefix = "Netscry-KernelNet-";

// "Netscry-KernelNet-<pid>".
std::string KernelNetSessionName(std::uint32_t pid);
// The process ID a session of ours is named for; nullopt for any other name.
std::optional<std::uint32_t> KernelNetSessionOwner(std::string_view name);

// Where starting the session failed.
enum class KernelNetStage : std::uint8_t {
  Calls,   // the platform lacks one of the trace calls
  Start,   // the session could not be started
  Enable,  // the provider could not be enabled in it
  Open,    // the session's events could not be opened for reading
  Thread,  // the reading thread could not be made
};

// "仅读取连接表（why）": the log reads the tables only, and why, from the stage and the platform's
// error code.
std::string TablesOnlyNote(KernelNetStage stage, std::uint32_t error);

}  // namespace netscry
