// A process that makes short-lived loopback connections: a listener on 127.0.0.1, then COUNT
// times a connection to it that exchanges a byte each way (Wine gives a socket to its process
// only once it is used), lives LIFE milliseconds and is closed, GAP milliseconds apart. It
// prints "PID <its process ID>" and "LISTEN <port>" first, "CONN <client port>" as each
// connection opens and "DONE" at the
// end, then closes the listener and exits.
//   short_connections COUNT LIFE_MS GAP_MS [DELAY_MS]
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

unsigned short LocalPort(SOCKET s) {
  sockaddr_in addr{};
  int len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

int Fail(const char* what) {
  std::printf("FAIL %s %d\n", what, WSAGetLastError());
  std::fflush(stdout);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Fail("usage");
  const long count = std::strtol(argv[1], nullptr, 10);
  const long life = std::strtol(argv[2], nullptr, 10);
  const long gap = std::strtol(argv[3], nullptr, 10);
  const long delay = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 0;
  if (count < 1 || count > 100 || life < 0 || life > 60000 || gap < 0 || gap > 60000 || delay < 0 || delay > 60000)
    return Fail("arguments");
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return Fail("startup");
  Sleep(DWORD(delay));
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return Fail("bind");
  if (listen(listener, SOMAXCONN) != 0) return Fail("listen");
  u_long pending = 0;
  ioctlsocket(listener, FIONREAD, &pending);
  addr.sin_port = htons(LocalPort(listener));
  std::printf("PID %lu\nLISTEN %u\n", static_cast<unsigned long>(GetCurrentProcessId()), unsigned(LocalPort(listener)));
  std::fflush(stdout);
  for (long i = 0; i < count; ++i) {
    SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return Fail("connect");
    SOCKET a = accept(listener, nullptr, nullptr);
    if (a == INVALID_SOCKET) return Fail("accept");
    char byte = 'x';
    if (send(c, &byte, 1, 0) != 1 || recv(a, &byte, 1, 0) != 1) return Fail("exchange");
    if (send(a, &byte, 1, 0) != 1 || recv(c, &byte, 1, 0) != 1) return Fail("exchange back");
    std::printf("CONN %u\n", unsigned(LocalPort(c)));
    std::fflush(stdout);
    Sleep(DWORD(life));
    closesocket(c);
    closesocket(a);
    Sleep(DWORD(gap));
  }
  std::printf("DONE\n");
  std::fflush(stdout);
  closesocket(listener);
  WSACleanup();
  return 0;
}
