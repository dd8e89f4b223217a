#pragma once
// The include checker: reads every source file of a tree and checks each `#include "..."` against
// a table of the folders each folder may use, and the tree's include graph for cycles, also those
// that a declaration ahead (`struct MainModel;`) hides from the compiler.
#include <filesystem>
#include <string>
#include <vector>

namespace znannia::layers {

/// What a folder's files may include besides the folders its row names.
enum class Reach {
    PlainCpp, // no Qt headers: the domain and what it stands on
    Qt,       // Qt headers allowed
    Anything, // tests and benchmarks: any file of the tree, any header
};

/// One row of the layer table: a folder of the tree (with '/' between its parts) and the folders
/// its files may include besides their own. A file belongs to the longest folder of the table that
/// holds it, so "platform/gui" is a row of its own beside "platform".
struct Layer {
    std::string folder;
    std::vector<std::string> uses;
    Reach reach = Reach::PlainCpp;
};

/// A broken rule: the file (relative to the tree's root), the line (1-based; 0 for the whole file)
/// and what is wrong.
struct Violation {
    std::string file;
    int line = 0;
    std::string what;

    /// "file:line: what", as a compiler names a place.
    std::string text() const;
    friend bool operator==(const Violation&, const Violation&) = default;
};

/// Checks every source file (.h, .cpp and the like) under `root`. Folders whose name starts with
/// a dot, build trees (a folder holding CMakeCache.txt) and the folders in `skip` are not read. A
/// quoted include is looked up beside the including file, then from the root, as the compiler
/// does with the root on the include path. Found, in file and line order:
/// - a source file in a folder that no row of the table holds;
/// - an include of a file in a folder the row does not name;
/// - a quoted include that names no file of the tree (except from rows that reach anything);
/// - a Qt header in a plain C++ row;
/// - an include that closes a cycle of includes;
/// - a declaration ahead of a type whose header includes, directly or not, the declaring header.
std::vector<Violation> checkLayers(const std::filesystem::path& root, const std::vector<Layer>& table,
                                   const std::vector<std::filesystem::path>& skip = {});

} // namespace znannia::layers
