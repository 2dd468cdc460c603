#pragma once
// Closing one IPv4 TCP connection from its row, without a platform: which rows may be closed,
// the platform's row block that asks for the close, and the command's flow. The platform
// documents a call for this for IPv4 only (SetTcpEntry with the state "delete TCB"); IPv6 rows,
// listeners, UDP endpoints and connections in any other state are never offered.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "connlist/row_record.h"
#include "snapshot/table_decode.h"

namespace netscry {

inline constexpr const char* kCloseConnCaption = "关闭连接(&C)";
inline constexpr const char* kMsgConnGone = "连接已不存在。";
inline constexpr const char* kMsgCloseNeedsAdmin = "关闭连接需要管理员权限。";
inline constexpr const char* kMsgCloseFailed = "无法关闭连接!";

// The connection a row shows, read back from its texts: addresses and ports in host order.
struct TcpConnKey {
  std::uint32_t local_addr = 0;
  std::uint16_t local_port = 0;
  std::uint32_t remote_addr = 0;
  std::uint16_t remote_port = 0;
  std::uint32_t pid = 0;
  friend bool operator==(const TcpConnKey&, const TcpConnKey&) = default;
};

// The row's connection when the row is an IPv4 TCP connection in the state "已建立" whose
// addresses, ports and process ID read back as numbers; nothing for every other row.
std::optional<TcpConnKey> ClosableConnection(const TMyRec& row);
// NCloseConn's state when the menu is prepared for the row.
inline bool CanCloseConnection(const TMyRec& row) { return ClosableConnection(row).has_value(); }

// MIB_TCPROW as the platform lays it out: five 32-bit fields (state, local address, local port,
// remote address, remote port), little-endian, addresses in network byte order, each port in
// network order in its field's first two bytes.
constexpr std::size_t kTcpRowBlockBytes = 5 * 4;
using TcpRowBlock = std::array<std::uint8_t, kTcpRowBlockBytes>;
constexpr std::uint32_t kTcpStateEstablished = 5;
constexpr std::uint32_t kTcpStateDeleteTcb = 12;
// The block that asks the platform to close the table's row.
TcpRowBlock DeleteTcbRequest(const EndpointRow& row);

// What a failed close means to the user. SetTcpEntry answers a caller that is not elevated with
// ERROR_MR_MID_NOT_FOUND (317), as its documentation says, rather than with access denied (5).
enum class CloseFailure { kNeedsAdmin, kOther };
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorMrMidNotFound = 317;
constexpr CloseFailure ClassifyCloseError(std::uint32_t code) {
  return code == kErrorAccessDenied || code == kErrorMrMidNotFound ? CloseFailure::kNeedsAdmin : CloseFailure::kOther;
}

// The platform's IPv4 TCP table and its close call.
class TcpConnectionTable {
 public:
  virtual ~TcpConnectionTable() = default;
  // The IPv4 TCP rows with their owners, or nothing when the table cannot be read.
  virtual std::optional<std::vector<EndpointRow>> Read() = 0;
  // Hands the block to the platform; 0 on success, else the platform's error code.
  virtual std::uint32_t Delete(const TcpRowBlock& request) = 0;
};

// What the command asks of the window.
class CloseConnectionHost {
 public:
  virtual ~CloseConnectionHost() = default;
  // A notice, as the program's others (the message dialog with an OK button).
  virtual void ShowMessage(const std::string& text) = 0;
  // The system's text for an error code, without a trailing line break; empty when it has none.
  virtual std::string SystemMessage(std::uint32_t code) = 0;
  // A click on the refresh button.
  virtual void Refresh() = 0;
};

// NCloseConnClick on the row the menu was prepared for (a copy; nothing: no row). The table is
// read once more and the connection closed only if the same four addresses and ports are still
// there under the same process; otherwise "连接已不存在。" and a refresh. Closed: a refresh.
// Refused: "关闭连接需要管理员权限。" when the caller lacks the rights, else "无法关闭连接!" and
// the system's text on the next line. A table that cannot be read is a failure without a text.
void CloseConnection(std::optional<TMyRec> row, TcpConnectionTable& table, CloseConnectionHost& host);

}  // namespace netscry
