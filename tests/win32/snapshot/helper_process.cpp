/*
 * Starts test programs with pipes for their standard streams and reads what they write.
 * HelperProcess pipes the helper's standard input and output, waits for the helper's first output
 * line and parses six port numbers from it. It keeps the write end of the input pipe so that Stop
 * can close it and then wait for the exit. RunAndCapture runs a program to its end, reading all of
 * its standard output, then its standard error, and only then waiting for the exit. WinePath turns
 * build paths into the form the launched programs need.
 */
#include "helper_process.h"

#include <cstdio>

namespace netscry::testing {

// Prefixes "Z:" and turns every slash into a backslash, so "/tmp/b/x.exe" becomes
// "Z:\tmp\b\x.exe"; a relative path would come out drive-relative.
std::string WinePath(const char* linux_path) {
  std::string path = std::string("Z:") + linux_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

namespace {

// The pipe is made inheritable and then the parent's end is made non-inheritable. Otherwise the
// child would hold a copy of the parent's end, and a reader would never see end-of-file.
bool MakePipe(HANDLE* read, HANDLE* write, bool child_reads) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  if (!CreatePipe(read, write, &sa, 0)) return false;
  // Only the child's end is inherited.
  SetHandleInformation(child_reads ? *write : *read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

// Reads one byte at a time so nothing past the newline is consumed. It stops at 256 characters, a
// failed read or end-of-file. The newline is dropped; a CR before it stays.
std::string ReadLine(HANDLE pipe) {
  std::string line;
  char c = 0;
  DWORD got = 0;
  while (line.size() < 256 && ReadFile(pipe, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
  return line;
}

// Starts exe with the given standard input and output, and standard error (null: the output).
bool Launch(const std::string& exe_path, HANDLE input, HANDLE output, PROCESS_INFORMATION* pi,
            const std::string& arguments = "", HANDLE error = nullptr) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = input;
  si.hStdOutput = output;
  si.hStdError = error ? error : output;
  // The quoted executable becomes the first argument so that a path with spaces stays whole;
  // CreateProcessA takes the command as a writable buffer.
  std::string command = "\"" + exe_path + "\"";
  if (!arguments.empty()) command += " " + arguments;
  // Handle inheritance must be TRUE, or the child gets none of the pipe ends named in si.
  return CreateProcessA(exe_path.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, pi) != FALSE;
}

}  // namespace

// On any failure error_ is set and started_ stays false; the destructor's Stop still closes
// whatever was opened.
HelperProcess::HelperProcess(const std::string& exe_path) {
  HANDLE in_read = nullptr, out_read = nullptr, out_write = nullptr;
  if (!MakePipe(&in_read, &input_write_, true) || !MakePipe(&out_read, &out_write, false)) {
    error_ = "pipes";
    return;
  }
  PROCESS_INFORMATION pi{};
  const bool ok = Launch(exe_path, in_read, out_write, &pi);
  // The parent's copies of the child's ends are closed at once: if the helper dies before writing
  // its line, ReadLine then sees end-of-file instead of blocking.
  CloseHandle(in_read);
  CloseHandle(out_write);
  if (!ok) {
    error_ = "CreateProcess " + std::to_string(GetLastError());
    CloseHandle(out_read);
    return;
  }
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = pi.dwProcessId;
  const std::string line = ReadLine(out_read);
  CloseHandle(out_read);
  // All six numbers must parse; otherwise the received text goes into error_, and ports already
  // parsed stay in ports_.
  if (std::sscanf(line.c_str(), "PORTS %u %u %u %u %u %u", &ports_.listen, &ports_.client, &ports_.udp, &ports_.listen6,
                  &ports_.client6, &ports_.udp6) == 6) {
    started_ = true;
  } else {
    error_ = "helper said: " + line;
  }
}

// Closing the input first gives the helper end-of-file. Both handles are nulled, so a second call,
// such as the destructor's after an explicit Stop, returns true without waiting. It returns false
// only when the 20-second wait fails and the process is killed.
bool HelperProcess::Stop() {
  if (input_write_) {
    CloseHandle(input_write_);
    input_write_ = nullptr;
  }
  if (!process_) return true;
  const bool exited = WaitForSingleObject(process_, 20000) == WAIT_OBJECT_0;
  if (!exited) TerminateProcess(process_, 1);
  CloseHandle(process_);
  process_ = nullptr;
  return exited;
}

HelperProcess::~HelperProcess() { Stop(); }

// The child shares this process's standard input. When error_output is null, err_write stays null
// and Launch sends standard error into the output pipe.
std::string RunAndCapture(const std::string& exe_path, DWORD timeout_ms, DWORD* exit_code, const std::string& arguments,
                          std::string* error_output) {
  HANDLE out_read = nullptr, out_write = nullptr, err_read = nullptr, err_write = nullptr;
  if (!MakePipe(&out_read, &out_write, false)) return {};
  if (error_output && !MakePipe(&err_read, &err_write, false)) {
    CloseHandle(out_read);
    CloseHandle(out_write);
    return {};
  }
  PROCESS_INFORMATION pi{};
  const bool ok = Launch(exe_path, GetStdHandle(STD_INPUT_HANDLE), out_write, &pi, arguments, err_write);
  // The write ends must be closed here, or the reads below would never see end-of-file when the
  // child exits.
  CloseHandle(out_write);
  if (err_write) CloseHandle(err_write);
  std::string output;
  if (ok) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(out_read, buffer, sizeof buffer, &got, nullptr) && got > 0) output.append(buffer, got);
    // Standard error after the output: what the tools write there is a few lines.
    while (err_read && ReadFile(err_read, buffer, sizeof buffer, &got, nullptr) && got > 0) error_output->append(buffer, got);
    // The timeout only bounds the wait after both pipes have closed; the reads have none. A killed
    // child reports exit code 1.
    if (WaitForSingleObject(pi.hProcess, timeout_ms) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    if (exit_code) GetExitCodeProcess(pi.hProcess, exit_code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  CloseHandle(out_read);
  if (err_read) CloseHandle(err_read);
  return output;
}

}  // namespace netscry::testing
