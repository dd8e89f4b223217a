#pragma once
// Appending records to a shared result file so that no result is lost or damaged: the bytes of
// one call go out as one append under an exclusive advisory lock on the whole file (two programs
// may write the same file on a network share), are flushed to disk before success is reported,
// and an append is whole or nothing:
// - a write that fails part-way (a full disk, a file-size limit) is cut off again, leaving the
//   file exactly as it was;
// - an append cut off by the end of its process (killed, crashed, the power gone) is finished by
//   the next append: before it writes, under the lock, it moves the cut-off bytes to a side file
//   "<name>.partial" and cuts the file back to its last whole record. An append notes what it is
//   about to do in ".<name>.append" beside the file, flushed before the first byte, and removes
//   the note when done, so an unfinished one is recognised exactly.
// Results are written only to regular files: a symbolic link, a folder, a named pipe or a device
// in the file's place is refused.
#include "platform/DataFile.h"

#include <filesystem>
#include <string_view>

namespace znannia {

/// Appends `bytes` at the end of the file, creating it when absent. On failure the file holds its
/// previous bytes and the outcome says why.
FileOutcome appendFileDurably(const std::filesystem::path& path, std::string_view bytes);

/// The note of an append under way: ".<name>.append" in the file's folder.
std::filesystem::path pendingAppendNotePath(const std::filesystem::path& path);

/// Where the bytes of an append cut off by the end of its process are kept: "<name>.partial".
std::filesystem::path setAsideFilePath(const std::filesystem::path& path);

} // namespace znannia
