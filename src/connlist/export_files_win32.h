#pragma once
// The replacing write's files (WriteFileReplacing, list_export.h) through the wide file calls.
#include "connlist/list_export.h"

namespace netscry {

// The new file is made with CREATE_NEW and shared with no one while it is written; it takes the
// target's place with MoveFileExW (replacing, through to the disk before the call returns), a
// rename within the folder: the target is either the old file or the new one, never a part of
// either. ReplaceFileW is not used: it fails when the target does not exist yet, and its failures
// can leave the old file renamed aside.
class Win32ExportFileSystem : public ExportFileSystem {
 public:
  Created CreateNew(const std::string& path) override;
  std::uint32_t Replace(const std::string& from, const std::string& to) override;
  std::uint32_t Remove(const std::string& path) override;
};

}  // namespace netscry
