/*
 * Tests FieldText, a 16-byte text holder that keeps short texts inside the object and longer ones
 * in a heap block shared by copies, and that also holds a sort key made through a swappable
 * code-page encoder. The lengths in kLengths straddle the in-place limit, so each test runs on
 * both kinds of storage. The tests cover exact comparison with embedded zeros, block sharing and
 * lifetime across copy, move, clear and self-assignment, and how the key is built and shared. The
 * encoder is process-wide, so the sort-key test restores the previous one before making further
 * texts.
 */
#include "base/field_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace netscry {
namespace {

// Lengths around the boundary between texts kept in place and texts on the heap.
const std::size_t kLengths[] = {0, 1, 14, 15, 16, 17, 200};

// Cycles through the lowercase alphabet, so each text has no zero bytes and its length is known;
// for example, n = 28 gives "abc…zab".
std::string TextOfLength(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += char('a' + i % 26);
  return s;
}

// A text counts as in place when its data pointer falls within the object's own bytes; a heap
// block lies outside them.
bool InPlace(const FieldText& t) {
  const char* object = reinterpret_cast<const char*>(&t);
  return t.data() >= object && t.data() < object + sizeof t;
}

TEST(FieldText, HoldsEveryLengthTerminated) {
  for (std::size_t n : kLengths) {
    const std::string s = TextOfLength(n);
    const FieldText t(s);
    EXPECT_EQ(t.size(), n);
    EXPECT_EQ(t.empty(), n == 0);
    EXPECT_EQ(t.view(), s);
    EXPECT_EQ(std::strlen(t.c_str()), n) << n;
    // The limit is inclusive: a text exactly kInPlace long still stays inside the object.
    EXPECT_EQ(InPlace(t), n <= FieldText::kInPlace) << n;
    EXPECT_EQ(t.str(), s);
  }
  EXPECT_EQ(sizeof(FieldText), 16u);
}

TEST(FieldText, KeepsZeroBytesAndComparesExactly) {
  const std::string with_zero("a\0b", 3);
  const FieldText t(with_zero);
  EXPECT_EQ(t.size(), 3u);
  EXPECT_TRUE(t == with_zero);
  EXPECT_FALSE(t == "a");
  EXPECT_TRUE(FieldText("TCP") == "TCP");
  EXPECT_TRUE("TCP" == FieldText("TCP"));
  EXPECT_TRUE(FieldText("TCP") != std::string_view("TCp"));
  EXPECT_TRUE(FieldText(TextOfLength(40)) == FieldText(TextOfLength(40)));
  EXPECT_FALSE(FieldText(TextOfLength(40)) == FieldText(TextOfLength(41)));
  std::ostringstream out;
  out << FieldText("udp");
  EXPECT_EQ(out.str(), "udp");
}

TEST(FieldText, CopiesShareTheBlockAndOutliveEachOther) {
  const std::string long_text = TextOfLength(64);
  auto original = std::make_unique<FieldText>(long_text);
  FieldText copy(*original);
  FieldText assigned;
  assigned = *original;
  EXPECT_TRUE(copy.SharesBlockWith(*original));
  EXPECT_TRUE(assigned.SharesBlockWith(*original));
  original.reset();  // the block stays for the other two
  EXPECT_EQ(copy.view(), long_text);
  copy = "short";  // and for the last one
  EXPECT_EQ(assigned.view(), long_text);
  EXPECT_EQ(copy.view(), "short");
  // In-place texts never share.
  const FieldText small("ab");
  const FieldText small_copy(small);
  EXPECT_FALSE(small_copy.SharesBlockWith(small));
  EXPECT_EQ(small_copy.view(), "ab");
}

TEST(FieldText, AssigningFromItselfOrAPartOfItself) {
  for (std::size_t n : kLengths) {
    const std::string s = TextOfLength(n);
    FieldText t(s);
    t = t;
    EXPECT_EQ(t.view(), s) << n;
    // The view points into t's own storage, so keeping the text shows that the assignment reads it
    // before letting the old storage go.
    t = t.view();
    EXPECT_EQ(t.view(), s) << n;
    if (n == 0) continue;
    // The tail overlaps the destination; for n = 1 it is empty and leaves an empty text.
    t = t.view().substr(1);
    EXPECT_EQ(t.view(), s.substr(1)) << n;
    FieldText moved_into(s);
    moved_into = std::move(moved_into);
    EXPECT_EQ(moved_into.view(), s) << n;
  }
}

TEST(FieldText, MovingAndClearingLetGo) {
  for (std::size_t n : kLengths) {
    const std::string s = TextOfLength(n);
    FieldText from(s);
    FieldText to(std::move(from));
    EXPECT_EQ(to.view(), s);
    EXPECT_TRUE(from.empty());  // NOLINT: moved-from state is defined as empty
    FieldText other("x");
    other = std::move(to);
    EXPECT_EQ(other.view(), s);
    EXPECT_TRUE(to.empty());  // NOLINT
    const FieldText keep(other);
    // Clearing drops only this object's share, so keep still reads the block.
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_FALSE(other.SharesBlockWith(keep));
    EXPECT_EQ(keep.view(), s);
  }
}

}  // namespace
}  // namespace netscry

namespace netscry {
namespace {

// A stand-in code page: a character it lacks is "ก"; the others are written as "#".
bool HashEncoder(std::string_view utf8, std::string& out) {
  // The key's length depends only on the byte count, so the expected key is easy to compute; for
  // example, "监听" is 6 UTF-8 bytes, which gives 6 % 7 + 1 = 7 '#'. Any text holding "ก" reports a
  // lossy key.
  out.assign(utf8.size() % 7 + 1, '#');
  return utf8.find("ก") == std::string_view::npos;
}

TEST(FieldTextSortKey, MadeOnceWithTheTextAndSharedByCopies) {
  // The encoder is global state; the previous one is saved here and restored after the scope.
  const CodePageEncoder before = SetSortKeyEncoder(&HashEncoder);
  {
    const FieldText ascii("qq.exe"), chinese("监听"), thai("ก.exe"), long_text("C:\\程序\\目录\\很长的名字.exe");
    EXPECT_TRUE(InPlace(ascii));  // its own key: nothing to carry
    // An ASCII text is its own key: the pointers match even though HashEncoder would give it a
    // different key, so ASCII never reaches the encoder.
    EXPECT_EQ(ascii.SortKey().data(), ascii.data());
    EXPECT_FALSE(ascii.SortKeyLossy());
    for (const FieldText* t : {&chinese, &thai, &long_text}) {
      std::string want;
      const bool lossless = HashEncoder(t->view(), want);
      // Once a key differs from the text, even a 6-byte text goes to the heap, because the block
      // carries the key; with no encoder installed, the same text stays in place.
      EXPECT_FALSE(InPlace(*t)) << *t;
      EXPECT_EQ(t->SortKey(), want) << *t;
      EXPECT_EQ(t->SortKeyLossy(), !lossless) << *t;
      const FieldText copy(*t);
      EXPECT_TRUE(copy.SharesBlockWith(*t));
      // The key lives in the shared block, so a copy sees the very same key bytes.
      EXPECT_EQ(copy.SortKey().data(), t->SortKey().data());
      EXPECT_EQ(copy.view(), t->view());
      EXPECT_EQ(std::strlen(copy.c_str()), copy.size());
    }
  }
  SetSortKeyEncoder(before);
  // Without an encoder (the native build's own state) every text is its own key.
  const FieldText chinese("监听");
  EXPECT_TRUE(InPlace(chinese));
  EXPECT_EQ(chinese.SortKey(), "监听");
}

}  // namespace
}  // namespace netscry
