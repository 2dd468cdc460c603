// Rows hidden by a filter: they stay rows of the list, but focus, selection, keys, type-to-find,
// hit testing, scrolling and painting see only the shown ones.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "list_fixture.h"

namespace netscry::test {
namespace {

// Ten rows in a fixed order (no sort column), ids 0..9, ten rows to a page.
class FilterTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    list.Header().SetSortColumn(-1);
    const char* names[] = {"alpha", "beta", "bravo", "charlie", "abc", "delta", "echo", "bob", "foxtrot", "golf"};
    for (int i = 0; i < 10; ++i) Add(names[i], i, std::to_string(100 + i));
  }
  // Shows the rows whose id is not in hidden.
  void Hide(std::set<int> hidden) {
    list.FilterRows([this, hidden](PTreeNode n) { return !hidden.count(R(n).id); });
  }
  int Id(PTreeNode n) { return n ? R(n).id : -1; }
  std::vector<int> ShownIds() {
    std::vector<int> ids;
    for (PTreeNode n = list.FirstShownNode(); n; n = list.NextShownNode(n)) ids.push_back(Id(n));
    return ids;
  }
  void FocusAndSelect(int id) {
    list.FocusNode(ById(id));
    list.SelectNode(ById(id), true);
  }
};

TEST_F(FilterTest, HiddenRowsStayRowsButAreLeftOutOfWhatIsShown) {
  Hide({1, 2, 5});
  EXPECT_EQ(list.RowCount(), 10);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(list.ShownRowCount(), 7);
  EXPECT_EQ(ShownIds(), (std::vector<int>{0, 3, 4, 6, 7, 8, 9}));
  EXPECT_EQ(list.ContentHeight(), 7 * 22);
  EXPECT_EQ(list.ShownIndex(ById(3)), 1);
  EXPECT_EQ(list.ShownIndex(ById(2)), -1);
  EXPECT_EQ(Id(list.NodeAtY(22 + 5)), 3) << "the second line on screen is the second shown row";
  EXPECT_EQ(list.RowRect(ById(3)).top, 22);
  EXPECT_TRUE(list.RowRect(ById(2)).IsEmpty());
  EXPECT_EQ(Id(list.PrevShownNode(ById(5))), 4);
  EXPECT_EQ(Id(list.NextShownNode(ById(5))), 6);
  // A click on the second line acts on the row drawn there.
  list.MouseDown(TMouseButton::mbLeft, {10, 22 + 5}, {}, false);
  EXPECT_EQ(Id(list.FocusedRow()), 3);
  EXPECT_EQ(Id(list.SelectedRow()), 3);
  // The rows come back with an empty filter.
  list.FilterRows(nullptr);
  EXPECT_EQ(list.ShownRowCount(), 10);
  EXPECT_EQ(list.ShownIndex(ById(3)), 3);
}

// The focused row, hidden, hands the focus (and the selection it had) to the nearest shown row:
// fewer rows away wins, the row below on a tie; with no row shown nothing is focused.
TEST_F(FilterTest, FocusMovesToTheNearestShownRow) {
  struct Case {
    std::set<int> hidden;
    int focused_after;
  };
  const Case cases[] = {
      {{5}, 6},              // tie: below
      {{5, 6}, 4},           // above is one away, below two
      {{4, 5}, 6},
      {{5, 6, 7, 8, 9}, 4},  // nothing below
      {{0, 1, 2, 3, 4, 5}, 6},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1},
  };
  for (const Case& c : cases) {
    list.FilterRows(nullptr);
    FocusAndSelect(5);
    Hide(c.hidden);
    EXPECT_EQ(Id(list.FocusedRow()), c.focused_after) << "hidden " << c.hidden.size();
    EXPECT_EQ(Id(list.SelectedRow()), c.focused_after) << "the selection goes along";
  }
}

TEST_F(FilterTest, HiddenRowsAreNeverFocusedOrSelected) {
  // A selected row that is not the focused one is let go.
  list.FocusNode(ById(3));
  list.SelectNode(ById(7), true);
  Hide({7});
  EXPECT_EQ(Id(list.FocusedRow()), 3);
  EXPECT_EQ(list.SelectedRow(), nullptr);
  // Asking for a hidden row gives the nearest shown one (as a refresh asks for its top row).
  Hide({0, 1});
  list.FocusNode(list.FirstNode());
  list.SelectNode(list.FirstNode(), true);
  EXPECT_EQ(Id(list.FocusedRow()), 2);
  EXPECT_EQ(Id(list.SelectedRow()), 2);
}

TEST_F(FilterTest, KeysMoveAmongTheShownRows) {
  Hide({1, 2, 8, 9});
  FocusAndSelect(0);
  list.KeyDown(TListKey::Down, {});
  EXPECT_EQ(Id(list.FocusedRow()), 3);
  list.KeyDown(TListKey::Up, {});
  EXPECT_EQ(Id(list.FocusedRow()), 0);
  list.KeyDown(TListKey::End, {});
  EXPECT_EQ(Id(list.FocusedRow()), 7);
  EXPECT_EQ(Id(list.SelectedRow()), 7);
  list.KeyDown(TListKey::Down, {});
  EXPECT_EQ(Id(list.FocusedRow()), 7) << "the last shown row is the end";
  list.KeyDown(TListKey::Home, {});
  EXPECT_EQ(Id(list.FocusedRow()), 0);
  list.KeyDown(TListKey::PageDown, {});
  EXPECT_EQ(Id(list.FocusedRow()), 7);
}

TEST_F(FilterTest, TypeToFindSearchesTheShownRowsOnly) {
  // "b": beta (1), bravo (2) and bob (7) begin with it; the first two are hidden.
  Hide({1, 2});
  FocusAndSelect(0);
  list.KeyChar("b", 0);
  EXPECT_EQ(Id(list.FocusedRow()), 7);
  list.SearchTimerFired();
  // Round from the end to the start, past the hidden rows.
  list.KeyChar("a", 1000);
  EXPECT_EQ(Id(list.FocusedRow()), 0);
  list.SearchTimerFired();
  list.KeyChar("a", 2000);  // the same key again: the next shown row with it
  EXPECT_EQ(Id(list.FocusedRow()), 4);
  // A row only the hidden rows match beeps and keeps the focus.
  list.SearchTimerFired();
  const int beeps = host.beeps;
  list.KeyChar("v", 3000);  // bravo is hidden... and no shown row begins with "v"
  EXPECT_EQ(Id(list.FocusedRow()), 4);
  EXPECT_EQ(host.beeps, beeps + 1);
}

// Only the shown rows are painted: the cells asked for their texts belong to them alone, and
// below the last of them is background.
class RecordingStrips : public RowStripSink {
 public:
  Bitmap32 strip{746, 22};
  BitmapCanvas canvas{strip};
  Canvas& BeginStrip(const Rect&) override { return canvas; }
  void EndStrip() override {}
};

TEST_F(FilterTest, OnlyTheShownRowsArePaintedAndScrolled) {
  for (int i = 10; i < 30; ++i) Add("row", i);
  std::set<int> hidden;
  for (int i = 0; i < 30; ++i)
    if (i % 3 != 0) hidden.insert(i);
  Hide(hidden);  // 0, 3, ..., 27: ten rows, exactly one page
  std::set<int> painted;
  list.OnGetText = [&](TStringTreeList& s, PTreeNode n, TColumnIndex, TTreeTextType, std::string& text) {
    painted.insert(s.ReadRowRecordAs<Rec>(n)->id);
    text = "x";
  };
  RecordingStrips strips;
  Bitmap32 page(746, 220);
  BitmapCanvas below(page);
  list.PaintRows(strips, below, {0, 0, 746, 220});
  EXPECT_EQ(painted, (std::set<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
  // The scroll range is that of the shown rows: one page, nothing to scroll.
  list.SetOffsets(0, 1000);
  EXPECT_EQ(list.OffsetY(), 0);
  // Shown again, the rows scroll; the focused row, hidden from there, pulls the view to the
  // row that takes its focus.
  list.FilterRows(nullptr);
  list.FocusNode(ById(29));
  EXPECT_GT(list.OffsetY(), 0);
  Hide({29});
  EXPECT_EQ(Id(list.FocusedRow()), 28);
  Hide(hidden);
  EXPECT_EQ(Id(list.FocusedRow()), 27);
  EXPECT_EQ(list.OffsetY(), 0);
}

// Sorting moves hidden rows with their flags: the shown rows are the same rows in the new order.
TEST_F(FilterTest, SortingKeepsWhichRowsAreHidden) {
  Hide({0, 2, 4, 6, 8});
  list.Header().SetSortColumn(1);
  list.SortList(1, sdDescending);
  EXPECT_EQ(ShownIds(), (std::vector<int>{9, 5, 3, 7, 1}));  // golf delta charlie bob beta
  EXPECT_EQ(list.RowCount(), 10);
}

}  // namespace
}  // namespace netscry::test
