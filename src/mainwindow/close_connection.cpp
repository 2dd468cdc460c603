/*
 * Carries out the close-connection command on a displayed row. ClosableConnection reads the row's
 * texts back into a TcpConnKey and accepts only an established IPv4 TCP row whose texts all parse.
 * CloseConnection then reads the IPv4 TCP table again, looks for a row with the same addresses,
 * ports and process, and hands the platform a MIB_TCPROW block built by DeleteTcbRequest. Each
 * outcome goes to the host as a message, a refresh or both.
 */
#include "mainwindow/close_connection.h"

#include <string_view>

#include "connlist/state_names.h"
#include "procinfo/procinfo_text.h"

namespace netscry {
namespace {

// A decimal number of at most `max`, digits only (as the snapshot writes them).
std::optional<std::uint32_t> Decimal(std::string_view text, std::uint32_t max) {
  // The bound is checked on top of ParseProcessID's own parsing; 0xFFFFFFFF admits every value it
  // returns.
  const std::optional<std::uint32_t> value = ParseProcessID(text);
  if (!value || *value > max) return std::nullopt;
  return value;
}

// Four decimal parts of 0 to 255 joined by dots, as DottedAddress writes them; host order.
std::optional<std::uint32_t> Dotted(std::string_view text) {
  std::uint32_t addr = 0;
  for (int part = 0; part < 4; ++part) {
    // The fourth part is whatever text remains, so it must parse as a number on its own.
    const std::size_t dot = part < 3 ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const std::optional<std::uint32_t> byte = Decimal(text.substr(0, dot), 255);
    if (!byte) return std::nullopt;
    addr = addr << 8 | *byte;
    text.remove_prefix(part < 3 ? dot + 1 : dot);
  }
  return addr;
}

void Put32(TcpRowBlock& block, std::size_t at, std::uint32_t value) {
  // Little-endian: the lowest byte goes first.
  for (std::size_t i = 0; i < 4; ++i) block[at + i] = std::uint8_t(value >> (8 * i));
}

void PutNetwork32(TcpRowBlock& block, std::size_t at, std::uint32_t value) {
  // High byte first, so host-order 0xC0A80102 is written as the bytes C0 A8 01 02.
  for (std::size_t i = 0; i < 4; ++i) block[at + i] = std::uint8_t(value >> (8 * (3 - i)));
}

void PutPort(TcpRowBlock& block, std::size_t at, std::uint16_t port) {
  // Port 443 (0x01BB) fills its field with 01 BB 00 00.
  block[at] = std::uint8_t(port >> 8);
  block[at + 1] = std::uint8_t(port);
  block[at + 2] = 0;
  block[at + 3] = 0;
}

}  // namespace

std::optional<TcpConnKey> ClosableConnection(const TMyRec& row) {
  // IPv6 rows say "TCPv6": the platform has no documented call to close them.
  if (row.Protocol != "TCP" || row.StateText != TcpStateName(kTcpStateEstablished)) return std::nullopt;
  const auto local_addr = Dotted(row.LocalIP.view());
  const auto local_port = Decimal(row.LocalPort.view(), 0xFFFF);
  const auto remote_addr = Dotted(row.RemoteIP.view());
  const auto remote_port = Decimal(row.RemotePort.view(), 0xFFFF);
  const auto pid = Decimal(row.ProcessID.view(), 0xFFFFFFFF);
  if (!local_addr || !local_port || !remote_addr || !remote_port || !pid) return std::nullopt;
  return TcpConnKey{*local_addr, std::uint16_t(*local_port), *remote_addr, std::uint16_t(*remote_port), *pid};
}

TcpRowBlock DeleteTcbRequest(const EndpointRow& row) {
  TcpRowBlock block{};
  Put32(block, 0, kTcpStateDeleteTcb);
  PutNetwork32(block, 4, row.local_addr);
  PutPort(block, 8, row.local_port);
  PutNetwork32(block, 12, row.remote_addr);
  PutPort(block, 16, row.remote_port);
  return block;
}

void CloseConnection(std::optional<TMyRec> row, TcpConnectionTable& table, CloseConnectionHost& host) {
  if (!row) return;
  const std::optional<TcpConnKey> key = ClosableConnection(*row);
  row.reset();
  if (!key) return;

  // A fresh read, so the close acts on the table as it is now rather than as the row showed it.
  const std::optional<std::vector<EndpointRow>> rows = table.Read();
  if (!rows) {
    host.ShowMessage(kMsgCloseFailed);
    return;
  }
  const EndpointRow* found = nullptr;
  for (const EndpointRow& r : *rows) {
    if (!r.ipv6 && r.local_addr == key->local_addr && r.local_port == key->local_port &&
        r.remote_addr == key->remote_addr && r.remote_port == key->remote_port && r.pid == key->pid) {
      found = &r;
      break;
    }
  }
  if (!found) {
    // Closed meanwhile, or its four-tuple now belongs to another process: not what the row shows.
    host.ShowMessage(kMsgConnGone);
    host.Refresh();
    return;
  }

  // The request is built from the matched table row.
  const std::uint32_t error = table.Delete(DeleteTcbRequest(*found));
  if (error == 0) {
    host.Refresh();
    return;
  }
  // Codes 5 and 317 both get the administrator message, without the system's text.
  if (ClassifyCloseError(error) == CloseFailure::kNeedsAdmin) {
    host.ShowMessage(kMsgCloseNeedsAdmin);
    return;
  }
  std::string text = kMsgCloseFailed;
  const std::string system = host.SystemMessage(error);
  // The system's text goes on its own line, and only when there is one.
  if (!system.empty()) text += "\r\n" + system;
  host.ShowMessage(text);
}

}  // namespace netscry
