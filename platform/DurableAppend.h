#pragma once
// Appending records to a shared result file so that no result is lost or damaged: the bytes of
// one call go out as one append under an exclusive advisory lock on the whole file (two programs
// may write the same file on a network share), are flushed to disk before success is reported,
// and a write that fails part-way is cut off again, leaving the file exactly as it was.
#include "platform/DataFile.h"

#include <filesystem>
#include <string_view>

namespace znannia {

/// Appends `bytes` at the end of the file, creating it when absent. On failure the file holds its
/// previous bytes and the outcome says why.
FileOutcome appendFileDurably(const std::filesystem::path& path, std::string_view bytes);

} // namespace znannia
