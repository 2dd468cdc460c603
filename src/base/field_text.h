#pragma once
// The text of one field of a snapshot entry or a list row. Tens of thousands of entries and rows
// hold ten or twelve texts each, and taking a snapshot, filling the list and merging are bound by
// the memory those touch. Nearly every text is a few characters (addresses, ports, IDs, state
// names) and lives in place: up to 15 characters. The longer ones are a program's path,
// description and company, the same for every endpoint of a process; they live in one heap
// block that copies share, so copying an entry's or a row's texts never allocates for them.
// Half the size of std::string, read like a string (data, size, c_str, comparisons,
// std::string_view), always terminated by a zero and never changed in place.
// Copies count their shared block without locking, since snapshots and rows are made and copied
// on the user-interface thread only: a text that goes to another thread goes as str().
//
// Text is UTF-8. The list sorts by each text's bytes in the system's ANSI code page (the order
// earlier versions gave, which compared ANSI text), so a text carries that sort key, made once
// when the text is made and shared with the text's block: ASCII text (and any text while no
// encoder is set) is its own key and changes nothing; other text keeps its key on the heap.
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace netscry {

// Writes the system code page's bytes of a UTF-8 text to out; returns false when the code page
// lacks a character of it (out then holds its default character there).
using CodePageEncoder = bool (*)(std::string_view utf8, std::string& out);

// The encoder new texts get their sort keys from: on Windows the system code page's
// (WideCharToMultiByte with CP_ACP); in the native build, which has no code page, none (null:
// every text is its own key). Set it before making texts whose order depends on it (tests set a
// code page 936 encoder); texts made earlier keep their keys.
CodePageEncoder SortKeyEncoder();
CodePageEncoder SetSortKeyEncoder(CodePageEncoder encoder);  // returns the one before
CodePageEncoder PlatformSortKeyEncoder();                     // the program's default

class FieldText {
 public:
  static constexpr std::size_t kInPlace = 15;

  FieldText() noexcept { SetEmpty(); }
  FieldText(std::string_view text) { Init(text); }  // NOLINT: a field takes any text
  FieldText(const char* text) : FieldText(std::string_view(text)) {}
  FieldText(const std::string& text) : FieldText(std::string_view(text)) {}
  FieldText(const FieldText& other) {
    if (other.OnHeap() && other.Block()->refs == kMaxRefs) {
      Init(other.view());  // the count is full: this copy gets a block of its own
      return;
    }
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    if (OnHeap()) ++Block()->refs;
  }
  FieldText(FieldText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.SetEmpty();
  }
  ~FieldText() { Release(); }

  FieldText& operator=(const FieldText& other) {
    FieldText copy(other);
    Swap(copy);
    return *this;
  }
  FieldText& operator=(FieldText&& other) noexcept {
    FieldText taken(std::move(other));
    Swap(taken);
    return *this;
  }
  FieldText& operator=(std::string_view text) {
    FieldText made(text);
    Swap(made);
    return *this;
  }
  FieldText& operator=(const char* text) { return *this = std::string_view(text); }
  FieldText& operator=(const std::string& text) { return *this = std::string_view(text); }

  const char* data() const noexcept { return OnHeap() ? HeapText(Block()) : bytes_; }
  const char* c_str() const noexcept { return data(); }
  std::size_t size() const noexcept { return OnHeap() ? HeapSize() : kInPlace - std::size_t(bytes_[kInPlace]); }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads as a string
  std::string str() const { return std::string(view()); }

  // The bytes the text sorts by (see above), and whether the code page lacked a character of it:
  // such texts compare equal to others only when they are the same text.
  std::string_view SortKey() const noexcept {
    if (!OnHeap() || Block()->key == KeyKind::kText) return view();
    return {HeapText(Block()) + HeapSize() + 1, Block()->key_size};
  }
  bool SortKeyLossy() const noexcept { return OnHeap() && Block()->key == KeyKind::kLossy; }

  // Empties the text and lets go of a heap block.
  void clear() noexcept {
    Release();
    SetEmpty();
  }
  void Swap(FieldText& other) noexcept {
    char t[sizeof bytes_];
    std::memcpy(t, bytes_, sizeof t);
    std::memcpy(bytes_, other.bytes_, sizeof t);
    std::memcpy(other.bytes_, t, sizeof t);
  }
  // Whether two texts share one heap block (for tests).
  bool SharesBlockWith(const FieldText& other) const noexcept {
    return OnHeap() && other.OnHeap() && Block() == other.Block();
  }

  friend bool operator==(const FieldText& a, const FieldText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const FieldText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const FieldText& a, const std::string& b) noexcept { return a.view() == std::string_view(b); }
  friend bool operator==(const FieldText& a, const char* b) noexcept { return a.view() == std::string_view(b); }

 private:
  // The characters and a zero follow the block in the same allocation, and then, unless the
  // text is its own sort key, the key and a zero.
  enum class KeyKind : std::uint8_t { kText, kOwn, kLossy };
  struct HeapBlock {
    std::uint32_t refs;      // the texts that share the block
    std::uint32_t key_size;  // the bytes of an own key
    KeyKind key;
  };
  static char* HeapText(HeapBlock* block) noexcept { return reinterpret_cast<char*>(block) + sizeof(HeapBlock); }
  // Byte 15 tells the two forms apart: 15 - size in place (so a text of 15 characters ends with
  // the zero there), kHeapTag on the heap, where bytes 0-7 hold the block and 8-11 the size.
  static constexpr char kHeapTag = char(0x80);
  static constexpr std::uint32_t kMaxRefs = 0xFFFFFFFFu;

  bool OnHeap() const noexcept { return bytes_[kInPlace] == kHeapTag; }
  HeapBlock* Block() const noexcept {
    HeapBlock* b;
    std::memcpy(&b, bytes_, sizeof b);
    return b;
  }
  std::size_t HeapSize() const noexcept {
    std::uint32_t n;
    std::memcpy(&n, bytes_ + 8, sizeof n);
    return n;
  }
  void SetEmpty() noexcept {
    std::memset(bytes_, 0, sizeof bytes_);
    bytes_[kInPlace] = char(kInPlace);
  }
  void Release() noexcept {
    if (OnHeap() && --Block()->refs == 0) Free(Block());
  }
  // Writes the text into bytes_, whose old contents are not looked at (nor released).
  void Init(std::string_view text);
  static void Free(HeapBlock* block) noexcept;

  alignas(8) char bytes_[16];
};

std::ostream& operator<<(std::ostream& out, const FieldText& text);

}  // namespace netscry
