#pragma once
// The five view options and the settings file that keeps them: section "Set" of Netscry.ini
// beside the executable, one key per option, written as "1" or "0" at the moment it changes; and
// the filter box's text under the key "Filter".
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace netscry {

// The settings file as the program uses it. The Windows glue implements it over the private
// profile functions; tests use an in-memory file.
class ProfileFile {
 public:
  virtual ~ProfileFile() = default;
  virtual const std::string& Path() const = 0;
  // The key's value text; empty when the file, section or key is missing (an empty value and a
  // missing key both give the key's default).
  virtual std::string ReadString(const std::string& section, const std::string& key) = 0;
  // False when the system refuses the write.
  virtual bool WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  // Writes the system's cached copy of the file to disk.
  virtual void Flush() = 0;
  // Readies the file for text beyond ASCII: a file the system keeps in its code page holds only
  // that code page's characters, one it keeps in UTF-16 any. True when the file holds UTF-16 or
  // was made to (a missing file or one of ASCII text alone, whose meaning does not change); false
  // for a file with other text in a code page, which is left as it is.
  virtual bool PrepareForUnicode() = 0;
};

// A refused write: "Unable to write to <path>".
class SettingsWriteError : public std::runtime_error {
 public:
  explicit SettingsWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path) {}
};

// The value text as an integer: hexadecimal when longer than two characters and starting with
// 0x or 0X, otherwise decimal with an optional sign; anything else (blanks included, overflow of
// 32 bits, an empty text) gives default_value. The text is taken exactly as read: the profile
// functions already strip the blanks around an unquoted value, so a blank that arrives here was
// quoted on purpose and makes the value no integer.
int ProfileTextToInt(std::string_view text, int default_value);

// The option keys, by the Tag of their check box (1 to 5).
enum SettingKind : int { kSetShowLocal = 1, kSetAutoRefresh = 2, kSetAlwaysTop = 3, kSetShowInfo = 4, kSetShowIPv6 = 5 };

struct NetscryOptions {
  bool ShowLocal = true;
  bool AutoRefresh = false;
  bool AlwaysTop = true;
  bool ShowInfo = false;
  bool ShowIPv6 = true;  // a file written before this key existed shows IPv6 rows
  friend bool operator==(const NetscryOptions&, const NetscryOptions&) = default;
};

inline constexpr const char* kSettingsSection = "Set";
inline constexpr const char* kSettingsFileName = "Netscry.ini";
// The key of a kind; nullptr outside 1 to 5.
const char* SettingKey(int kind);

// Reads the five keys; a missing key or one that is no integer keeps its default (the boxes'
// form defaults, as NetscryOptions holds them); zero is false, any other integer true.
NetscryOptions ReadOptions(ProfileFile& file);

// Writes the one key of kind from options ("1" or "0"); any other kind writes nothing. The file is
// flushed afterwards, also when the write was refused, which then throws SettingsWriteError.
void WriteOption(ProfileFile& file, int kind, const NetscryOptions& options);

// --- The filter text ----------------------------------------------------------------------------

inline constexpr const char* kFilterKey = "Filter";
// The longest filter text, in UTF-16 units as the filter box counts them.
inline constexpr std::size_t kFilterMaxLength = 256;

// A value as a filter text: the value itself, or empty when it is overlong or unreadable (not
// well-formed text: a character the conversion could not read, or a control character other
// than the tab, which a single-line text never holds).
std::string FilterFromSetting(std::string_view value);

// The filter text kept in the file (FilterFromSetting of the value).
std::string ReadFilter(ProfileFile& file, const char* section = kSettingsSection);

// Writes the filter text in double quotes (the profile functions drop one pair of surrounding
// quotes when they read, so blanks and quotes at either end come back as they were), flushes
// and reads it back. A text beyond ASCII first readies the file for it (PrepareForUnicode). A text that would not come back as itself (one FilterFromSetting refuses,
// or characters a file kept in a code page cannot hold) is written empty instead: the next start
// then has no filter rather than another one. A refused write throws SettingsWriteError after
// the flush.
void WriteFilter(ProfileFile& file, std::string_view text, const char* section = kSettingsSection);

}  // namespace netscry
