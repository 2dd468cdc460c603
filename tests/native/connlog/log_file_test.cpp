/*
 * Checks ConnLogFile, which writes event batches through an AppendFileSystem, against MemoryFiles,
 * an in-memory file system whose open or write can be made to fail, and checks ConnEventStore's
 * bounded buffer. SetPath names the file. The first non-empty Append opens it, writes the header
 * only when the opened file's reported size is zero, and keeps it open for later batches, flushing
 * after each one. While failures continue, each Append retries the open and returns the error
 * code, but sets report only on the first failure of the run.
 */
#include "connlog/log_file.h"

#include <gtest/gtest.h>

#include <map>

#include "conn_log_fixture.h"
#include "connlog/event_store.h"

namespace netscry {
namespace {

using namespace testing_connlog;

// Files as byte strings; an open, write or flush can be made to fail with a given code.
class MemoryFiles : public AppendFileSystem {
 public:
  // Path to full contents. OpenAppend touches files[path], so a new path exists from then on with
  // size zero.
  std::map<std::string, std::string> files;
  // A nonzero value is the error code that OpenAppend or Write returns instead of succeeding.
  // Flush never fails.
  std::uint32_t fail_open = 0, fail_write = 0;
  int opens = 0, flushes = 0;

  class File : public AppendFile {
   public:
    File(MemoryFiles& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    std::uint32_t Write(std::string_view bytes) override {
      // A failed write adds nothing, so the batch is lost whole. This is why Line(4) is missing
      // from the final file.
      if (fs_.fail_write) return fs_.fail_write;
      fs_.files[path_] += bytes;
      return 0;
    }
    std::uint32_t Flush() override {
      ++fs_.flushes;
      return 0;
    }

   private:
    MemoryFiles& fs_;
    std::string path_;
  };

  Opened OpenAppend(const std::string& path) override {
    ++opens;
    if (fail_open) return {nullptr, fail_open, 0};
    // The third value is the file's current size, which ConnLogFile uses to pick the header. For
    // example, "old.csv" (6 bytes) gets none, while "empty.csv" and "new.csv" (0 bytes) get one.
    return {std::make_unique<File>(*this, path), 0, files[path].size()};
  }
};

std::vector<ConnEvent> Batch(std::uint16_t port) {
  ConnEvent e;
  e.time = kT0;
  e.kind = ConnEventKind::Opened;
  e.endpoint = Udp(0, port, 1);
  e.table = TableKind::Udp;
  e.process = std::make_shared<const ProcessIdentity>(ProcessIdentity{"p.exe", "C:\\p.exe"});
  return {e};
}

// The expected start of a new file: kUtf8Bom, then the same text that LogHeaderLine(kCsv) gives,
// ending in CRLF.
const std::string kHeader = std::string(kUtf8Bom) + "时间,事件,协议,本地IP,本地端口,目标IP,目标端口,状态,进程ID,进程,文件路径,持续毫秒,来源\r\n";
std::string Line(std::uint16_t port) {
  // The CSV line expected from Batch(port). It is a UDP open, so the remote, state and duration
  // fields are empty.
  return "2026-03-04 05:06:07.089,打开,UDP,0.0.0.0," + std::to_string(port) + ",,,,1,p.exe,C:\\p.exe,,连接表\r\n";
}

TEST(ConnLogFile, NewOrEmptyFilesGetTheHeaderAndExistingOnesAreAppendedTo) {
  MemoryFiles fs;
  fs.files["old.csv"] = "kept\r\n";
  fs.files["empty.csv"] = "";
  // Each path gets its own ConnLogFile, so each one opens once, and a closed log cannot carry its
  // state over to the next.
  for (const char* path : {"new.csv", "old.csv", "empty.csv"}) {
    ConnLogFile log(fs, UtcTimeOf);
    log.SetPath(path);
    EXPECT_EQ(log.Append(Batch(1)).error, 0u);
    EXPECT_EQ(log.Append(Batch(2)).error, 0u);
  }
  EXPECT_EQ(fs.files["new.csv"], kHeader + Line(1) + Line(2));
  EXPECT_EQ(fs.files["empty.csv"], kHeader + Line(1) + Line(2));
  EXPECT_EQ(fs.files["old.csv"], "kept\r\n" + Line(1) + Line(2));
  EXPECT_EQ(fs.opens, 3);  // once per file, kept open between batches
  EXPECT_EQ(fs.flushes, 6);  // after each batch
}

TEST(ConnLogFile, FailureReportedOnceRetriedAtEachBatch) {
  MemoryFiles fs;
  ConnLogFile log(fs, UtcTimeOf);
  EXPECT_EQ(log.Append(Batch(1)).error, 0u);  // no path: no file
  EXPECT_EQ(fs.opens, 0);
  log.SetPath("log.csv");
  EXPECT_EQ(log.Append({}).error, 0u);  // nothing to write: not even opened
  EXPECT_EQ(fs.opens, 0);

  // From here on, every OpenAppend fails with code 5.
  fs.fail_open = 5;
  auto r1 = log.Append(Batch(1));
  auto r2 = log.Append(Batch(2));
  EXPECT_EQ(r1.error, 5u);
  EXPECT_TRUE(r1.report);
  EXPECT_EQ(r2.error, 5u);
  EXPECT_FALSE(r2.report);
  EXPECT_EQ(fs.opens, 2);

  fs.fail_open = 0;
  EXPECT_EQ(log.Append(Batch(3)).error, 0u);
  // A write that fails later: reported again once, the file opened afresh and not given a
  // second header.
  fs.fail_write = 112;
  auto r4 = log.Append(Batch(4));
  EXPECT_EQ(r4.error, 112u);
  EXPECT_TRUE(r4.report);
  fs.fail_write = 0;
  EXPECT_EQ(log.Append(Batch(5)).error, 0u);
  EXPECT_EQ(fs.files["log.csv"], kHeader + Line(3) + Line(5));
}

TEST(ConnEventStore, KeepsTheNewestUpToTheLimitAndCountsTheDropped) {
  // Each appended event takes the next sequence number. FirstSequence is the oldest kept one.
  // Dropped counts the events pushed out by the limit.
  ConnEventStore store(3);
  auto port_at = [&](std::size_t i) { return store[i].endpoint.local_port; };
  store.Append(Batch(1));
  store.Append(Batch(2));
  EXPECT_EQ(store.Size(), 2u);
  EXPECT_EQ(store.Dropped(), 0u);
  std::vector<ConnEvent> big;
  for (std::uint16_t p = 10; p < 15; ++p) big.push_back(Batch(p)[0]);
  // Sequences run 0 to 6. Keeping 4, 5 and 6 gives FirstSequence 4, NextSequence 7 and 4 dropped.
  store.Append(big);  // 7 in all: the newest 3 stay
  ASSERT_EQ(store.Size(), 3u);
  EXPECT_EQ(store.Dropped(), 4u);
  EXPECT_EQ(port_at(0), 12);
  EXPECT_EQ(port_at(2), 14);
  EXPECT_EQ(store.FirstSequence(), 4u);
  EXPECT_EQ(store.NextSequence(), 7u);
  store.SetLimit(1);
  EXPECT_EQ(store.Size(), 1u);
  EXPECT_EQ(store.Dropped(), 6u);
  EXPECT_EQ(port_at(0), 14);
  // Clear resets Dropped but not the numbering, so FirstSequence becomes NextSequence (7) and the
  // next event is numbered 7.
  store.Clear();
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(store.Dropped(), 0u);
  EXPECT_EQ(store.FirstSequence(), 7u);
  store.Append(Batch(20));
  EXPECT_EQ(store.FirstSequence(), 7u);
  EXPECT_EQ(port_at(0), 20);
}

}  // namespace
}  // namespace netscry
