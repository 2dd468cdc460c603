// A program whose folder and file are named in Thai, characters outside every code page the
// interface meets (936 and 1252): a copy of the socket helper (with its Chinese version resource)
// run from %TEMP%\ทดสอบ-<pid>\โปรแกรม.exe. Its rows must name the real file, with its
// description and company; the copy block, reveal and properties must carry that path whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../row_commands/row_commands_fixture.h"
#include "../snapshot/helper_process.h"
#include "common/clipboard_text.h"
#include "procinfo/process_actions.h"
#include "snapshot/get_tcp_udp_table.h"
#include "wide_text.h"

namespace netscry {
namespace {

using testing::Utf8Of;

using testing::WideOf;

// The file's name, out of assertions: their texts are also kept as narrow text, which code page 936 cannot hold.
const std::wstring_view kThaiName = L"โปรแกรม.exe";

// The helper copied into a Thai folder under a Thai name and started there with the wide call;
// it owns a loopback listener, a connection and a UDP socket until its input closes.
class ThaiNamedHelper {
 public:
  ThaiNamedHelper() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + L"ทดสอบ-" + std::to_wstring(GetCurrentProcessId());
    exe_ = dir_ + L"\\" + std::wstring(kThaiName);
    CreateDirectoryW(dir_.c_str(), nullptr);
    if (!CopyFileW(WideOf(testing::WinePath(NETSCRY_SOCKET_HELPER)).c_str(), exe_.c_str(), FALSE)) {
      error_ = "copy " + std::to_string(GetLastError());
      return;
    }
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in_read = nullptr, out_read = nullptr, out_write = nullptr;
    if (!CreatePipe(&in_read, &input_, &sa, 0) || !CreatePipe(&out_read, &out_write, &sa, 0)) {
      error_ = "pipes";
      return;
    }
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in_read;
    si.hStdOutput = si.hStdError = out_write;
    std::wstring command = L"\"" + exe_ + L"\"";
    PROCESS_INFORMATION pi{};
    const bool started = CreateProcessW(exe_.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(in_read);
    CloseHandle(out_write);
    if (!started) {
      error_ = "CreateProcessW " + std::to_string(GetLastError());
      CloseHandle(out_read);
      return;
    }
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (line.size() < 256 && ReadFile(out_read, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
    CloseHandle(out_read);
    started_ = std::sscanf(line.c_str(), "PORTS %u %u %u", &listen_, &client_, &udp_) == 3;
    if (!started_) error_ = "helper said: " + line;
  }
  ~ThaiNamedHelper() {
    if (input_) CloseHandle(input_);
    if (process_) {
      if (WaitForSingleObject(process_, 20000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
      CloseHandle(process_);
    }
    DeleteFileW(exe_.c_str());
    RemoveDirectoryW(dir_.c_str());
  }
  ThaiNamedHelper(const ThaiNamedHelper&) = delete;
  ThaiNamedHelper& operator=(const ThaiNamedHelper&) = delete;

  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }
  std::string Pid() const { return std::to_string(pid_); }
  const std::wstring& Exe() const { return exe_; }
  std::string ExeUtf8() const { return Utf8Of(exe_); }
  unsigned ListenPort() const { return listen_; }

 private:
  std::wstring dir_, exe_;
  HANDLE input_ = nullptr, process_ = nullptr;
  DWORD pid_ = 0;
  unsigned listen_ = 0, client_ = 0, udp_ = 0;
  bool started_ = false;
  std::string error_;
};

// The strings of the helper's Chinese version resource.
const std::wstring_view kDesc = L"网络端点测试助手";
const std::wstring_view kCompany = L"网擎测试工作室";

// Whether two UTF-8 paths name the same file (file names compare without regard to case).
bool SamePath(const std::string& a, const std::string& b) {
  const std::wstring wa = WideOf(a), wb = WideOf(b);
  return !wa.empty() && CompareStringOrdinal(wa.data(), int(wa.size()), wb.data(), int(wb.size()), TRUE) == CSTR_EQUAL;
}

TEST(ThaiNamedProgram, SnapshotRowsNameTheRealFileWithItsVersionTexts) {
  ThaiNamedHelper helper;
  ASSERT_TRUE(helper.Started()) << helper.Error();
  GetTcpUdpTable();
  int rows = 0;
  for (const FileRecArray* recs : {&TcpRecs, &UdpRecs}) {
    for (const File_Rec& r : *recs) {
      if (r.ProcessID != helper.Pid()) continue;
      ++rows;
      EXPECT_TRUE(SamePath(r.FilePath.str(), helper.ExeUtf8())) << r.FilePath.str() << " is not " << helper.ExeUtf8();
      EXPECT_TRUE(SamePath(r.ProcessName.str(), Utf8Of(kThaiName))) << r.ProcessName.str();
      EXPECT_EQ(r.FileDesc.str(), Utf8Of(kDesc));
      EXPECT_EQ(r.Company.str(), Utf8Of(kCompany));
    }
  }
  EXPECT_GE(rows, 3) << "the helper's listener, connection and UDP socket";
}

class ThaiNamedProgramInTheWindow : public rowtests::RowCommandsTest {
 protected:
  void SetUp() override {
    RowCommandsTest::SetUp();
    ASSERT_TRUE(helper_.Started()) << helper_.Error();
    Make(snapshot_, &processes_);
    ASSERT_TRUE(testing::WaitForRefresh(*form_));
    const std::vector<PTreeNode> rows = RowsOf(helper_.Pid());
    ASSERT_FALSE(rows.empty()) << "no row of the helper";
    row_ = List().ReadRowRecordAs<TMyRec>(rows.front());
    List().FocusNode(rows.front());
  }
  void Choose(forms::MenuItem* item) {
    SendMessageW(form_->Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
    testing::Pump();
  }

  ThaiNamedHelper helper_;
  rowtests::CountingSystemSnapshot snapshot_;
  rowtests::RecordingProcesses processes_;
  const TMyRec* row_ = nullptr;
};

// The copy block names the file whole as Unicode text; the ANSI text is what the system's code
// page makes of the same block.
TEST_F(ThaiNamedProgramInTheWindow, CopyBlockCarriesTheThaiPath) {
  EXPECT_TRUE(SamePath(row_->FilePath.str(), helper_.ExeUtf8())) << row_->FilePath.str();
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  Choose(form_->NCopy);
  const std::string block = testing::ClipboardUnicodeUtf8();
  for (const std::string& line : {Utf8Of(L"程序名称:") + row_->ProcessName.str() + "\r\n",
                                  Utf8Of(L"程序说明:") + Utf8Of(kDesc) + "\r\n", Utf8Of(L"路径:") + helper_.ExeUtf8() + "\r\n",
                                  "PID:" + helper_.Pid() + "\r\n"}) {
    EXPECT_NE(block.find(line), std::string::npos) << "no line " << line << " in\n" << block;
  }
  EXPECT_NE(block.find(Utf8Of(kThaiName)), std::string::npos);
  EXPECT_EQ(testing::ClipboardBlock<char>(CF_TEXT), testing::AnsiOf(WideOf(block)));
}

// Reveal and properties are asked for the real file; the file manager's parameters name it whole.
TEST_F(ThaiNamedProgramInTheWindow, RevealAndPropertiesNameTheRealFile) {
  Choose(form_->NLocate);
  Choose(form_->NProperty);
  ASSERT_EQ(processes_.revealed.size(), 1u);
  ASSERT_EQ(processes_.properties.size(), 1u);
  EXPECT_TRUE(SamePath(processes_.revealed[0], helper_.ExeUtf8())) << processes_.revealed[0];
  EXPECT_TRUE(SamePath(processes_.properties[0], helper_.ExeUtf8())) << processes_.properties[0];
  EXPECT_EQ(WideOf(RevealParameters(processes_.revealed[0])), L"/select, \"" + WideOf(processes_.revealed[0]) + L"\"");
  // The file they name is there.
  EXPECT_NE(GetFileAttributesW(WideOf(processes_.revealed[0]).c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace netscry
