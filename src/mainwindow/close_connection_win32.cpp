/*
 * Closes a TCP connection on Windows. Win32TcpConnectionTable reads the IPv4 TCP table and deletes
 * a row by copying a fixed-size request block into a MIB_TCPROW for SetTcpEntry. NoticeHost sends
 * CloseConnection's messages to the application and refreshes through the Refresh button.
 * RunCloseConnection takes the form's pending menu row, so a prepared menu closes at most one
 * connection.
 */
#include "mainwindow/close_connection_win32.h"

#include <iphlpapi.h>

#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "base/system_message_win32.h"
#include "base/dyn_calls_win32.h"
#include "base/wide_text_win32.h"
#include "forms/application_win32.h"
#include "mainwindow/main_form_win32.h"
#include "snapshot/endpoint_tables_win32.h"

namespace netscry {
namespace {

// Delete copies the whole block into a MIB_TCPROW, so the two sizes must match exactly.
static_assert(sizeof(MIB_TCPROW) == kTcpRowBlockBytes);

class NoticeHost : public CloseConnectionHost {
 public:
  explicit NoticeHost(TFormNetscry& form) : form_(form) {}
  void ShowMessage(const std::string& text) override { forms::Application::Instance().ShowMessage(text); }
  std::string SystemMessage(std::uint32_t code) override { return SystemMessageText(code); }
  void Refresh() override {
    // Refreshes through the same path as a user's click; nothing happens when no button exists.
    if (form_.BTNRefresh) form_.BTNRefresh->Click();
  }

 private:
  TFormNetscry& form_;
};

}  // namespace

std::optional<std::vector<EndpointRow>> Win32TcpConnectionTable::Read() {
  Win32EndpointTables tables;
  return tables.ReadTable(TableKind::Tcp);
}

std::uint32_t Win32TcpConnectionTable::Delete(const TcpRowBlock& request) {
  const auto set = DynSetTcpEntry();
  if (!set) return ERROR_PROC_NOT_FOUND;
  MIB_TCPROW row{};
  std::memcpy(&row, request.data(), request.size());
  return set(&row);
}

void RunCloseConnection(TFormNetscry& form, TcpConnectionTable& table) {
  // Inside a menu's command, whose guard would catch an error only after cutting short the
  // caller's handling: ended here, the caller still finishes.
  try {
    // Taking the row clears it first, so a repeated click or a failure leaves no stale row behind.
    std::optional<TFormNetscry::MenuRow> menu_row = std::exchange(form.FMenuRow, std::nullopt);
    if (!menu_row) return;
    NoticeHost host(form);
    CloseConnection(std::move(menu_row->row), table, host);
  } catch (const std::exception& e) {
    forms::Application::Instance().HandleException(e.what());
  }
}

}  // namespace netscry
