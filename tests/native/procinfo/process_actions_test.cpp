// Ending the process a row or the details dialog shows, and nothing else: the checks on an opened
// process (still running, same executable by its path's text or else by the file's identity,
// created before the row's snapshot), the details dialog's end button over them, and the file
// manager's parameters.
#include "procinfo/process_actions.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace netscry {
namespace {

// A process as the fake platform holds it.
struct FakeProcessState {
  std::string image;
  std::optional<std::uint64_t> created;
  bool exited = false;
  bool terminate_fails = false;
};

class FakeProcess : public ProcessToEnd {
 public:
  FakeProcess(std::uint32_t pid, FakeProcessState state, std::vector<std::uint32_t>& ended)
      : pid_(pid), state_(std::move(state)), ended_(ended) {}
  std::string ImagePath() override { return state_.image; }
  std::optional<std::uint64_t> CreationTime() override { return state_.created; }
  bool HasExited() override { return state_.exited; }
  bool Terminate() override {
    if (state_.terminate_fails) return false;
    ended_.push_back(pid_);
    return true;
  }

 private:
  std::uint32_t pid_;
  FakeProcessState state_;
  std::vector<std::uint32_t>& ended_;
};

// ASCII letters compared without case, as a platform that ignores case does for these paths.
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// The identity of each file the fake platform can open; two names of one file share it. A path
// not listed cannot be opened.
const std::map<std::string, int> kFileIdentities = {
    {"C:\\Tools\\a.exe", 1},
    {"C:\\Link\\a.exe", 1},            // a symbolic link to it
    {"C:\\PROGRA~1\\Tools\\a.exe", 1},  // its short name
    {"S:\\a.exe", 1},                    // a substituted drive
    {"D:\\Copy\\a.exe", 2},              // a copy: another file
    {"C:\\Windows\\System32\\x.exe", 3},
};

bool SameIdentity(const std::string& a, const std::string& b) {
  const auto ia = kFileIdentities.find(a), ib = kFileIdentities.find(b);
  return ia != kFileIdentities.end() && ib != kFileIdentities.end() && ia->second == ib->second;
}

class FakeActions : public ProcessActions {
 public:
  std::map<std::uint32_t, FakeProcessState> processes;
  bool refuse = false;
  std::vector<std::uint32_t> ended;
  OpenedProcess OpenToEnd(std::uint32_t pid) override {
    if (refuse) return {OpenToEndResult::kRefused, nullptr};
    auto it = processes.find(pid);
    if (it == processes.end()) return {OpenToEndResult::kGone, nullptr};
    return {OpenToEndResult::kOpened, std::make_unique<FakeProcess>(pid, it->second, ended)};
  }
  bool SamePath(const std::string& a, const std::string& b) override { return SameIgnoringAsciiCase(a, b); }
  bool SameFile(const std::string& a, const std::string& b) override { return SameIdentity(a, b); }
  void RevealFile(const std::string&) override {}
  void ShowFileProperties(const std::string&) override {}
};

TEST(ShownProcess, OnlyTheProcessTheRowShows) {
  constexpr std::uint64_t kSnapshot = 1000;
  struct Case {
    const char* name;
    FakeProcessState process;
    const char* shown_path;
    std::optional<std::uint64_t> shown_at;
    bool shown;
  };
  const Case cases[] = {
      {"same path, created before the snapshot", {"C:\\Tools\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot, true},
      {"created at the snapshot's time", {"C:\\Tools\\a.exe", 1000}, "C:\\Tools\\a.exe", kSnapshot, true},
      {"path in another case", {"c:\\tools\\A.EXE", 900}, "C:\\Tools\\a.exe", kSnapshot, true},
      {"another program under the ID", {"C:\\Windows\\System32\\x.exe", 900}, "C:\\a.exe", kSnapshot, false},
      {"same program started again after the snapshot", {"C:\\Tools\\a.exe", 1001}, "C:\\Tools\\a.exe", kSnapshot,
       false},
      {"no creation time from the platform", {"C:\\Tools\\a.exe", std::nullopt}, "C:\\Tools\\a.exe", kSnapshot, true},
      {"snapshot time unknown", {"C:\\Tools\\a.exe", 5000}, "C:\\Tools\\a.exe", std::nullopt, true},
      {"path cannot be read", {"", 900}, "C:\\Tools\\a.exe", kSnapshot, false},
      {"row without a path", {"C:\\Tools\\a.exe", 900}, "", kSnapshot, false},
      {"a longer path with the row's as its start", {"C:\\Tools\\a.exe.bak", 900}, "C:\\Tools\\a.exe", kSnapshot,
       false},
      {"already exited", {"C:\\Tools\\a.exe", 900, true}, "C:\\Tools\\a.exe", kSnapshot, false},
      // Two texts for one file: the row's from the module list, the process's own from the
      // image-name query.
      {"row through a symbolic link", {"C:\\Tools\\a.exe", 900}, "C:\\Link\\a.exe", kSnapshot, true},
      {"process started through the link", {"C:\\Link\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot, true},
      {"short name", {"C:\\Tools\\a.exe", 900}, "C:\\PROGRA~1\\Tools\\a.exe", kSnapshot, true},
      {"substituted drive", {"S:\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot, true},
      {"one file, started again after the snapshot", {"C:\\Link\\a.exe", 1001}, "C:\\Tools\\a.exe", kSnapshot,
       false},
      {"a copy of the file elsewhere", {"D:\\Copy\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot, false},
      {"identity of the row's file unreadable", {"C:\\Tools\\a.exe", 900}, "C:\\Gone\\a.exe", kSnapshot, false},
      {"identity of the process's file unreadable", {"C:\\Gone\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot,
       false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> ended;
    FakeProcess process(100, c.process, ended);
    int identity_questions = 0;
    const auto same_file = [&](const std::string& a, const std::string& b) {
      ++identity_questions;
      return SameIdentity(a, b);
    };
    const std::optional<std::string> path =
        ShownProcessPath(process, c.shown_path, c.shown_at, &SameIgnoringAsciiCase, same_file);
    EXPECT_EQ(path.has_value(), c.shown) << c.name;
    // Equal texts are the fast path: no file is opened for them.
    if (SameIgnoringAsciiCase(c.process.image, c.shown_path)) {
      EXPECT_EQ(identity_questions, 0) << c.name;
    }
    // The path handed on is the process's own, not the row's.
    if (path) {
      EXPECT_EQ(*path, c.process.image) << c.name;
    }
    EXPECT_TRUE(ended.empty()) << c.name;
  }
}

TEST(DetailsEndProcess, EndsTheLabelsProcessOnlyWhenItIsTheOneShown) {
  FakeActions actions;
  actions.processes[4321] = {"C:\\Tools\\a.exe", 10};
  actions.processes[77] = {"C:\\Windows\\System32\\x.exe", 10};
  actions.processes[78] = {"C:\\Tools\\b.exe", 10, false, true};
  EXPECT_TRUE(EndProcessOfPidCaption("PID:4321", "C:\\Tools\\a.exe", 100, actions));
  EXPECT_EQ(actions.ended, std::vector<std::uint32_t>{4321u});

  // Nothing that reads as a process ID reaches the platform.
  EXPECT_FALSE(EndProcessOfPidCaption("PID:", "C:\\Tools\\a.exe", 100, actions));
  EXPECT_FALSE(EndProcessOfPidCaption("PID:x1", "C:\\Tools\\a.exe", 100, actions));
  // The ID now names another program, no process, or one that will not end.
  EXPECT_FALSE(EndProcessOfPidCaption("PID:77", "C:\\Tools\\a.exe", 100, actions));
  EXPECT_FALSE(EndProcessOfPidCaption("PID:5", "C:\\Tools\\a.exe", 100, actions));
  EXPECT_FALSE(EndProcessOfPidCaption("PID:78", "C:\\Tools\\b.exe", 100, actions));
  actions.refuse = true;
  EXPECT_FALSE(EndProcessOfPidCaption("PID:4321", "C:\\Tools\\a.exe", 100, actions));
  EXPECT_EQ(actions.ended, std::vector<std::uint32_t>{4321u});
}

// The button checks as the row command does: the time of the row's snapshot, and the file behind
// two different texts.
TEST(DetailsEndProcess, TheRowsSnapshotTimeAndTheFilesIdentityDecide) {
  constexpr std::uint64_t kSnapshot = 1000;
  struct Case {
    const char* name;
    FakeProcessState now;  // what process ID 50 names when the button is clicked
    const char* shown_path;
    std::optional<std::uint64_t> shown_at;
    bool ended;
  };
  const Case cases[] = {
      {"the row's own process", {"C:\\Tools\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot, true},
      {"the same program started again after the row was read", {"C:\\Tools\\a.exe", 1001}, "C:\\Tools\\a.exe",
       kSnapshot, false},
      {"the time of the row unknown", {"C:\\Tools\\a.exe", 1001}, "C:\\Tools\\a.exe", std::nullopt, true},
      {"the row's file through a symbolic link", {"C:\\Tools\\a.exe", 900}, "C:\\Link\\a.exe", kSnapshot, true},
      {"a copy of the row's file", {"D:\\Copy\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot, false},
      {"the identity unreadable", {"C:\\Gone\\a.exe", 900}, "C:\\Tools\\a.exe", kSnapshot, false},
  };
  for (const Case& c : cases) {
    FakeActions actions;
    actions.processes[50] = c.now;
    EXPECT_EQ(EndProcessOfPidCaption("PID:50", c.shown_path, c.shown_at, actions), c.ended) << c.name;
    EXPECT_EQ(actions.ended.size(), c.ended ? 1u : 0u) << c.name;
  }
}

TEST(RevealFile, TheSelectedPathIsQuoted) {
  EXPECT_STREQ(kRevealProgram, "explorer.exe ");
  struct Case {
    const char* path;
    const char* parameters;
  };
  const Case cases[] = {
      {"C:\\a.exe", "/select, \"C:\\a.exe\""},
      // A comma would end the path for the file manager, a blank split it.
      {"C:\\Tools\\a,b\\x.exe", "/select, \"C:\\Tools\\a,b\\x.exe\""},
      {"C:\\Program Files\\My App\\x.exe", "/select, \"C:\\Program Files\\My App\\x.exe\""},
      {"C:\\a, b\\c d,e.exe", "/select, \"C:\\a, b\\c d,e.exe\""},
      // Other text passes byte for byte (a Thai folder, 浏览器).
      {"C:\\ไทย\\浏览器.exe", "/select, \"C:\\ไทย\\浏览器.exe\""},
  };
  for (const Case& c : cases) EXPECT_EQ(RevealParameters(c.path), c.parameters) << c.path;
}

}  // namespace
}  // namespace netscry
