#include "kernelnet/kernel_net_session.h"

#include <gtest/gtest.h>

namespace netscry {
namespace {

TEST(KernelNetSession, NameAndItsOwner) {
  EXPECT_EQ(KernelNetSessionName(4242), "Netscry-KernelNet-4242");
  EXPECT_EQ(KernelNetSessionOwner(KernelNetSessionName(0)), 0u);
  EXPECT_EQ(KernelNetSessionOwner(KernelNetSessionName(4294967295u)), 4294967295u);
  // Only our own names, whole: a session of another program is never taken for ours.
  for (const char* other : {"Netscry-KernelNet-", "Netscry-KernelNet-4294967296", "Netscry-KernelNet-12a",
                            "Netscry-KernelNet-012", "Netscry-KernelNet--1", "Netscry-KernelNet- 1", "NT Kernel Logger",
                            "netscry-kernelnet-12", "Netscry-KernelNet-99999999999"}) {
    EXPECT_FALSE(KernelNetSessionOwner(other).has_value()) << other;
  }
}

TEST(KernelNetSession, TablesOnlyNoteSaysWhy) {
  const struct {
    KernelNetStage stage;
    std::uint32_t error;
    const char* note;
  } cases[] = {
      {KernelNetStage::Calls, 0, "仅读取连接表（系统不提供内核网络事件）"},
      {KernelNetStage::Start, 5, "仅读取连接表（需要管理员权限）"},
      {KernelNetStage::Enable, 5, "仅读取连接表（需要管理员权限）"},
      {KernelNetStage::Start, 1450, "仅读取连接表（系统的跟踪会话已满）"},
      {KernelNetStage::Enable, 50, "仅读取连接表（系统不提供内核网络事件）"},
      // Started and enabled, then refused: not a question of rights (what Wine answers).
      {KernelNetStage::Open, 5, "仅读取连接表（无法接收内核网络事件）"},
      {KernelNetStage::Thread, 8, "仅读取连接表（内核网络事件不可用，错误 8）"},
  };
  for (const auto& c : cases) EXPECT_EQ(TablesOnlyNote(c.stage, c.error), c.note) << int(c.stage) << " " << c.error;
}

}  // namespace
}  // namespace netscry
