/*
 * Converts the settings file's text into the five view options and the filter text, and writes
 * them back. ProfileTextToInt parses each option value, and ReadOptions looks each key up through
 * SettingKey, falling back to the NetscryOptions defaults. WriteOption and WriteFilter each write
 * one key, flush, and throw only after the flush. FilterFromSetting is applied both when the
 * filter is read and before it is written, and WriteFilter reads its value back to catch
 * characters the file could not hold.
 */
#include "mainwindow/settings.h"

#include <cstdint>
#include <limits>

#include "base/utf_text.h"

namespace netscry {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int ProfileTextToInt(std::string_view text, int default_value) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // Hexadecimal: up to 32 bits, taken as a signed 32-bit number (0xFFFFFFFF is -1).
    std::uint64_t v = 0;
    for (char c : text.substr(2)) {
      const int d = DigitValue(c);
      if (d < 0) return default_value;
      v = v * 16 + std::uint64_t(d);
      // Checked after each digit, so v stays below 16 × 2^32 and cannot wrap; "0x100000000" fails
      // at its ninth digit.
      if (v > 0xFFFFFFFFull) return default_value;
    }
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // A lone sign gives the default, as does "0x" alone, which reaches the decimal path and fails on
  // the 'x'.
  if (i >= text.size()) return default_value;
  std::int64_t v = 0;
  // The limit is one larger for negatives: "-2147483648" reaches v = 2147483648, equal to the
  // limit, and becomes INT32_MIN, while "2147483648" exceeds 2147483647 and gives the default.
  const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                      : std::int64_t(std::numeric_limits<std::int32_t>::max());
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return default_value;
    v = v * 10 + (c - '0');
    if (v > limit) return default_value;
  }
  return static_cast<int>(negative ? -v : v);
}

const char* SettingKey(int kind) {
  switch (kind) {
    case kSetShowLocal: return "ShowLocal";
    case kSetAutoRefresh: return "AutoRefresh";
    case kSetAlwaysTop: return "AlwaysTop";
    case kSetShowInfo: return "ShowInfo";
    case kSetShowIPv6: return "ShowIPv6";
    default: return nullptr;
  }
}

NetscryOptions ReadOptions(ProfileFile& file) {
  NetscryOptions o;
  auto read = [&](int kind, bool& field) {
    // The field's current value, its NetscryOptions default, is the fallback, so an absent
    // ShowIPv6 key stays true.
    field = ProfileTextToInt(file.ReadString(kSettingsSection, SettingKey(kind)), field ? 1 : 0) != 0;
  };
  read(kSetShowLocal, o.ShowLocal);
  read(kSetAutoRefresh, o.AutoRefresh);
  read(kSetAlwaysTop, o.AlwaysTop);
  read(kSetShowInfo, o.ShowInfo);
  read(kSetShowIPv6, o.ShowIPv6);
  return o;
}

void WriteOption(ProfileFile& file, int kind, const NetscryOptions& options) {
  bool value = false;
  switch (kind) {
    case kSetShowLocal: value = options.ShowLocal; break;
    case kSetAutoRefresh: value = options.AutoRefresh; break;
    case kSetAlwaysTop: value = options.AlwaysTop; break;
    case kSetShowInfo: value = options.ShowInfo; break;
    case kSetShowIPv6: value = options.ShowIPv6; break;
    default:
      file.Flush();
      return;
  }
  const bool written = file.WriteString(kSettingsSection, SettingKey(kind), value ? "1" : "0");
  file.Flush();
  if (!written) throw SettingsWriteError(file.Path());
}

std::string FilterFromSetting(std::string_view value) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < value.size();) {
    const Utf8Char c = DecodeUtf8At(value, i);
    i += c.length;
    if (c.code == kReplacementChar || (c.code < 0x20 && c.code != '\t') || c.code == 0x7F) return {};
    // A character from 0x10000 up counts as two UTF-16 units, a surrogate pair, matching how the
    // box counts length.
    units += c.code >= 0x10000 ? 2 : 1;
    if (units > kFilterMaxLength) return {};
  }
  return std::string(value);
}

std::string ReadFilter(ProfileFile& file, const char* section) {
  return FilterFromSetting(file.ReadString(section, kFilterKey));
}

void WriteFilter(ProfileFile& file, std::string_view text, const char* section) {
  const std::string kept = FilterFromSetting(text);
  if (!IsAscii(kept)) file.PrepareForUnicode();  // if it cannot, the read-back below tells
  const bool written = file.WriteString(section, kFilterKey, '"' + kept + '"');
  file.Flush();
  if (!written) throw SettingsWriteError(file.Path());
  // An empty text needs no check; a non-empty one that reads back changed is replaced by an empty
  // quoted value.
  if (!kept.empty() && file.ReadString(section, kFilterKey) != kept) {
    if (!file.WriteString(section, kFilterKey, "\"\"")) {
      file.Flush();
      throw SettingsWriteError(file.Path());
    }
    file.Flush();
  }
}

}  // namespace netscry
