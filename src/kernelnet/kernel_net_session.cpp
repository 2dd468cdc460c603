#include "kernelnet/kernel_net_session.h"

#include <charconv>

namespace netscry {
namespace {

// The platform's codes the phrases tell apart.
constexpr std::uint32_t kAccessDenied = 5;           // ERROR_ACCESS_DENIED
constexpr std::uint32_t kNoSystemResources = 1450;   // ERROR_NO_SYSTEM_RESOURCES: the session limit
constexpr std::uint32_t kNotSupported = 50;          // ERROR_NOT_SUPPORTED

}  // namespace

std::string KernelNetSessionName(std::uint32_t pid) { return std::string(kKernelNetSessionPrefix) + std::to_string(pid); }

std::optional<std::uint32_t> KernelNetSessionOwner(std::string_view name) {
  if (name.substr(0, kKernelNetSessionPrefix.size()) != kKernelNetSessionPrefix) return std::nullopt;
  name.remove_prefix(kKernelNetSessionPrefix.size());
  if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0')) return std::nullopt;
  std::uint32_t pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return pid;
}

std::string TablesOnlyNote(KernelNetStage stage, std::uint32_t error) {
  const char* why = nullptr;
  if (stage == KernelNetStage::Calls || error == kNotSupported) {
    why = "系统不提供内核网络事件";
  } else if (stage == KernelNetStage::Open) {
    // The session started, so rights were not lacking: its events cannot be read here.
    why = "无法接收内核网络事件";
  } else if (error == kAccessDenied) {
    why = "需要管理员权限";
  } else if (error == kNoSystemResources) {
    why = "系统的跟踪会话已满";
  }
  if (why) return std::string("仅读取连接表（") + why + "）";
  return "仅读取连接表（内核网络事件不可用，错误 " + std::to_string(error) + "）";
}

}  // namespace netscry
