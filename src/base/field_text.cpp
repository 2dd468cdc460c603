/*
 * Builds a FieldText's bytes. Short text that is its own sort key stays in place; otherwise one
 * reference-counted heap block holds the text, a zero and, when the key differs, the key and a
 * zero.
 */
#include "base/field_text.h"

#include "base/utf_text.h"

#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace netscry {

namespace {

CodePageEncoder& Encoder() {
  static CodePageEncoder encoder = PlatformSortKeyEncoder();
  return encoder;
}

}  // namespace

CodePageEncoder SortKeyEncoder() { return Encoder(); }

CodePageEncoder SetSortKeyEncoder(CodePageEncoder encoder) {
  const CodePageEncoder before = Encoder();
  Encoder() = encoder;
  return before;
}

void FieldText::Init(std::string_view text) {
  KeyKind kind = KeyKind::kText;
  std::string key;
  // ASCII text is not encoded, nor is any text while no encoder is set; both stay kText.
  if (const CodePageEncoder encoder = Encoder(); encoder && !IsAscii(text)) {
    const bool lossless = encoder(text, key);
    // A lossy encoding is kLossy even when its key matches the text; a lossless key equal to the
    // text is dropped as kText.
    kind = !lossless ? KeyKind::kLossy : key != text ? KeyKind::kOwn : KeyKind::kText;
  }
  if (kind == KeyKind::kText && text.size() <= kInPlace) {
    char in_place[sizeof bytes_] = {};
    if (!text.empty()) std::memcpy(in_place, text.data(), text.size());
    // Byte 15 holds 15 minus the size, so a 6-byte text stores 9; the bytes after the text are
    // already zero from the initialiser.
    in_place[kInPlace] = char(kInPlace - text.size());
    std::memcpy(bytes_, in_place, sizeof bytes_);
    return;
  }
  if (kind == KeyKind::kText) key.clear();
  const std::size_t key_bytes = kind == KeyKind::kText ? 0 : key.size() + 1;
  // Sizes are kept in 32 bits, so a text or key too long for them is refused before anything is
  // allocated.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max() || key.size() >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("Text too long.");
  void* raw = ::operator new(sizeof(HeapBlock) + text.size() + 1 + key_bytes);
  auto* block = ::new (raw) HeapBlock{1, std::uint32_t(key.size()), kind};
  char* chars = HeapText(block);
  if (!text.empty()) std::memcpy(chars, text.data(), text.size());
  chars[text.size()] = '\0';
  if (key_bytes) {
    if (!key.empty()) std::memcpy(chars + text.size() + 1, key.data(), key.size());
    chars[text.size() + 1 + key.size()] = '\0';
  }
  const std::uint32_t size = std::uint32_t(text.size());
  std::memset(bytes_, 0, sizeof bytes_);
  std::memcpy(bytes_, &block, sizeof block);
  std::memcpy(bytes_ + 8, &size, sizeof size);
  bytes_[kInPlace] = kHeapTag;
}

void FieldText::Free(HeapBlock* block) noexcept {
  block->~HeapBlock();
  ::operator delete(static_cast<void*>(block));
}

std::ostream& operator<<(std::ostream& out, const FieldText& text) { return out << text.view(); }

}  // namespace netscry
