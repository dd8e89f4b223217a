#pragma once
// File and folder names of the program's data are compared without regard to letter case: a
// test prepared on another system may hold "Test.txt" where the program asks for "test.txt".
// Every path the program forms goes through `resolvePath`, which finds the existing entries
// whatever their case and keeps the asked spelling for the parts that do not exist yet (so a new
// file is created under the asked name, and an existing one is reused under its own).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

namespace fs = std::filesystem;

/// True when two names are equal ignoring the case of Latin and Cyrillic letters (UTF-8 names).
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

/// The path on disk that matches `asked` component by component ignoring case; components that
/// exist in no case variant keep their asked spelling, as do all components after them.
fs::path resolvePath(const fs::path& asked);

/// Whether `resolvePath(asked)` exists.
bool pathExists(const fs::path& asked);

enum class EntryKind { Files, Folders, Any };

/// Matches a name against a wildcard pattern the way the data folders expect: "*" and "?"
/// wildcards, letter case ignored; "*.*" matches every name, a pattern ending in "." (as "*.")
/// matches names without an extension, and "name.*" also matches "name" itself.
bool matchesPattern(std::string_view name, std::string_view pattern);

/// Names of the entries of a folder (resolved ignoring case) that match the pattern, in the
/// order the file system enumerates them. A missing or unreadable folder gives an empty list.
std::vector<std::string> listEntries(const fs::path& folder, std::string_view pattern,
                                     EntryKind kind = EntryKind::Any);

} // namespace znannia
