// Saving the list: the bytes of both formats for a small list, and the write that replaces a
// file over a fake file system whose every step can fail.
#include "connlist/list_export.h"

#include <gtest/gtest.h>

#include "conn_list_fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace netscry {
namespace {

TMyRec ListRow(const char* pid, const char* name, const char* protocol, const char* lip, const char* lport,
               const char* rip, const char* rport, const char* state, const char* path, const char* desc,
               const char* company) {
  TMyRec r;
  r.ProcessID = pid;
  r.ProcessName = name;
  r.Protocol = protocol;
  r.LocalIP = lip;
  r.LocalPort = lport;
  r.RemoteIP = rip;
  r.RemotePort = rport;
  r.StateText = state;
  r.FilePath = path;
  r.FileDesc = desc;
  r.Company = company;
  r.Remark = "add";  // never written
  return r;
}

const TMyRec kTcp = ListRow("1", "a,b.exe", "TCP", "10.0.0.1", "80", "10.0.0.2", "5000", "已建立", "C:\\程序\\a,b.exe",
                            "say \"hi\"", "tab\there");
const TMyRec kUdp6 = ListRow("2", "dns.exe", "UDPv6", "fe80::1%12", "53", "", "", "", "", "line\r\nbreak", "");
const TMyRec kQuoted = ListRow("3", "\"q\"", "TCPv6", "::1", "1", "2001:db8::1", "2", "监听", "", "", "公司");

TEST(ExportText, BothFormatsOfASmallList) {
  const TMyRec* rows[] = {&kTcp, &kUdp6, &kQuoted};
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(ExportText(rows, ExportFormat::kCsv),
            bom +
                "进程ID,进程,协议,本地IP,本地端口,目标IP,目标端口,状态,文件路径,文件说明,公司\r\n"
                "1,\"a,b.exe\",TCP,10.0.0.1,80,10.0.0.2,5000,已建立,\"C:\\程序\\a,b.exe\",\"say \"\"hi\"\"\",tab\there\r\n"
                "2,dns.exe,UDPv6,fe80::1%12,53,,,,,\"line\r\nbreak\",\r\n"
                "3,\"\"\"q\"\"\",TCPv6,::1,1,2001:db8::1,2,监听,,,公司\r\n");
  EXPECT_EQ(ExportText(rows, ExportFormat::kTsv),
            bom +
                "进程ID\t进程\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t文件路径\t文件说明\t公司\r\n"
                "1\ta,b.exe\tTCP\t10.0.0.1\t80\t10.0.0.2\t5000\t已建立\tC:\\程序\\a,b.exe\tsay \"hi\"\ttab here\r\n"
                "2\tdns.exe\tUDPv6\tfe80::1%12\t53\t\t\t\t\tline  break\t\r\n"
                "3\t\"q\"\tTCPv6\t::1\t1\t2001:db8::1\t2\t监听\t\t\t公司\r\n");
}

TEST(ExportText, RowsInTheOrderGivenAndAnEmptyList) {
  const TMyRec* reversed[] = {&kQuoted, &kTcp};
  const std::string csv = ExportText(reversed, ExportFormat::kCsv);
  EXPECT_LT(csv.find("\r\n3,"), csv.find("\r\n1,"));
  const std::string empty = ExportText({}, ExportFormat::kTsv);
  EXPECT_EQ(empty, "\xEF\xBB\xBF进程ID\t进程\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t文件路径\t文件说明\t公司\r\n");
}

// What a save writes is the list as the user sees it: its rows (not the snapshot's entries, of
// which the list leaves loopback ones out here) in the order of its sort.
TEST(ShownRows, TheListsRowsInTheOrderShown) {
  TStringTreeList list;
  test::SetUpConnList(list);
  const test::Proc a{"10", "b.exe", "C:\\b.exe", "", ""};
  const test::Proc b{"20", "a.exe", "C:\\a.exe", "", ""};
  FileRecArray tcp = {test::Tcp(a, "10.0.0.1", "80", "10.0.0.2", "1", 5),
                      test::Tcp(b, "127.0.0.1", "81", "127.0.0.1", "2", 5),  // loopback: not shown
                      test::Tcp(b, "10.0.0.1", "82", "10.0.0.3", "3", 5)};
  FileRecArray udp = {test::Udp(a, "0.0.0.0", "53")};
  FillList(list, tcp, udp, test::Options(false));
  list.SortList(kColLocalPort, sdDescending);
  std::vector<std::string> ports;
  for (const TMyRec* row : ShownRows(list)) ports.push_back(row->LocalPort.str());
  EXPECT_EQ(ports, (std::vector<std::string>{"82", "80", "53"}));
  list.SortList(kColProcess, sdAscending);
  const std::string tsv = ExportText(ShownRows(list), ExportFormat::kTsv);
  EXPECT_LT(tsv.find("\ta.exe\t"), tsv.find("\tb.exe\t"));
  EXPECT_EQ(tsv.find("127.0.0.1"), std::string::npos);
  // Rows a filter hides stay in the list but are not the list's shown rows.
  list.FilterRows([&list](PTreeNode n) { return list.ReadRowRecordAs<TMyRec>(n)->LocalPort.str() != "80"; });
  ports.clear();
  for (const TMyRec* row : ShownRows(list)) ports.push_back(row->LocalPort.str());
  EXPECT_EQ(ports, (std::vector<std::string>{"82", "53"}));
  list.Clear();
  EXPECT_TRUE(ShownRows(list).empty());
}

// Files in memory. A step named in fail_at fails with its error, after writing half the bytes
// when it is the write (as a full disk does).
class FakeFileSystem : public ExportFileSystem {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, std::uint32_t> fail_at;
  std::vector<std::string> open;  // files created and not yet closed

  class File : public ExportFile {
   public:
    File(FakeFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    std::uint32_t Write(std::string_view bytes) override {
      if (const std::uint32_t e = fs_.Fails("write")) {
        fs_.files[path_] += bytes.substr(0, bytes.size() / 2);
        return e;
      }
      fs_.files[path_] += bytes;
      return 0;
    }
    std::uint32_t Flush() override { return fs_.Fails("flush"); }
    std::uint32_t Close() override {
      std::erase(fs_.open, path_);
      return fs_.Fails("close");
    }

   private:
    FakeFileSystem& fs_;
    std::string path_;
  };

  std::uint32_t Fails(const std::string& step) const {
    const auto it = fail_at.find(step);
    return it == fail_at.end() ? 0 : it->second;
  }

  Created CreateNew(const std::string& path) override {
    if (files.count(path)) return {nullptr, 80, true};
    if (const std::uint32_t e = Fails("create")) return {nullptr, e, false};
    files[path] = "";
    open.push_back(path);
    return {std::make_unique<File>(*this, path), 0, false};
  }
  std::uint32_t Replace(const std::string& from, const std::string& to) override {
    if (const std::uint32_t e = Fails("replace")) return e;
    EXPECT_TRUE(std::find(open.begin(), open.end(), from) == open.end()) << "moved while open";
    files[to] = files[from];
    files.erase(from);
    return 0;
  }
  std::uint32_t Remove(const std::string& path) override {
    EXPECT_TRUE(std::find(open.begin(), open.end(), path) == open.end()) << "removed while open";
    files.erase(path);
    return 0;
  }
};

const std::string kTarget = "C:\\lists\\conn.csv";

TEST(WriteFileReplacing, ReplacesTheTargetOnlyWhenEveryStepSucceeds) {
  struct Case {
    const char* step;
    std::uint32_t error;  // what the platform says; 0: nothing fails
  };
  const Case cases[] = {{"", 0},
                        {"create", 5},     // a read-only folder
                        {"write", 112},    // the disk is full
                        {"flush", 1117},   // an I/O error
                        {"close", 112},
                        {"replace", 32}};  // the target is held open by another program
  for (const Case& c : cases) {
    FakeFileSystem fs;
    fs.files[kTarget] = "old list";
    if (c.error) fs.fail_at[c.step] = c.error;
    EXPECT_EQ(WriteFileReplacing(fs, kTarget, "new list"), c.error) << c.step;
    const std::map<std::string, std::string> expected{{kTarget, c.error ? "old list" : "new list"}};
    EXPECT_EQ(fs.files, expected) << c.step << ": the target changed or a partial file was left";
    EXPECT_TRUE(fs.open.empty()) << c.step;
  }
}

TEST(WriteFileReplacing, NewTargetAndTemporaryNamesTakenByOtherFiles) {
  FakeFileSystem fs;
  fs.files[TemporaryNameFor(kTarget, 1)] = "someone else's";
  fs.files[TemporaryNameFor(kTarget, 2)] = "another";
  EXPECT_EQ(WriteFileReplacing(fs, kTarget, "new list"), 0u);
  const std::map<std::string, std::string> expected{{TemporaryNameFor(kTarget, 1), "someone else's"},
                                                    {TemporaryNameFor(kTarget, 2), "another"},
                                                    {kTarget, "new list"}};
  EXPECT_EQ(fs.files, expected);
  // The temporary file lies beside the target, so moving it is a rename in one folder.
  EXPECT_EQ(TemporaryNameFor(kTarget, 3).rfind(kTarget, 0), 0u);
}

TEST(WriteFileReplacing, GivesUpWhenEveryTemporaryNameIsTaken) {
  FakeFileSystem fs;
  for (int i = 1; i <= 100; ++i) fs.files[TemporaryNameFor(kTarget, i)] = "x";
  const auto before = fs.files;
  EXPECT_EQ(WriteFileReplacing(fs, kTarget, "new list"), 80u);
  EXPECT_EQ(fs.files, before);
}

}  // namespace
}  // namespace netscry
