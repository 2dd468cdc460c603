#pragma once
// Closing a connection on the main window: the platform's IPv4 TCP table and SetTcpEntry (bound
// at run time), the system's error texts, and the body of NCloseConnClick.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/close_connection.h"

namespace netscry {

class TFormNetscry;

class Win32TcpConnectionTable : public TcpConnectionTable {
 public:
  std::optional<std::vector<EndpointRow>> Read() override;
  // ERROR_PROC_NOT_FOUND where the platform lacks SetTcpEntry.
  std::uint32_t Delete(const TcpRowBlock& request) override;
};

// NCloseConnClick: closes the connection of the row the row menu was prepared for (FMenuRow,
// taken); nothing when no menu is pending. An error it raises goes to the application's error
// handler.
void RunCloseConnection(TFormNetscry& form, TcpConnectionTable& table);

}  // namespace netscry
