/*
 * Checks that the includes of a source tree keep to a table of folder layers and form no cycles.
 * Sources are listed, read line by line with regular expressions, and their quoted includes
 * resolved to files of the tree, which become the edges of a graph. Forbidden and unresolved
 * includes are reported while that graph grows; cycles, open or hidden behind a forward
 * declaration, are sought afterwards because they need all of it. Nothing is preprocessed, so an
 * include in a disabled #if branch counts too.
 */
#include "IncludeLayers.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <system_error>
#include <tuple>

namespace znannia::layers {

namespace fs = std::filesystem;

namespace {

bool isSource(const fs::path& file) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".hh", ".inl", ".cpp", ".cc", ".cxx", ".c"};
    return kExtensions.count(file.extension().string()) > 0;
}

// These suffixes are also in isSource's list; a new kind of header has to be added to both.
bool isHeader(const std::string& file) {
    for (const char* ext : {".h", ".hpp", ".hh", ".inl"})
        if (file.ends_with(ext)) return true;
    return false;
}

struct Include {
    int line = 0;
    // Quoted names are looked up in the tree; angle-bracket ones are only checked for Qt.
    bool quoted = false;
    std::string name;
};

struct Declaration {
    int line = 0;
    std::string type;
};

struct SourceFile {
    std::vector<Include> includes;
    std::vector<Declaration> aheadDeclarations; // `struct T;` at namespace level
    std::vector<std::string> definitions;       // `struct T {` / `class T : ...` at namespace level
};

SourceFile readSource(const fs::path& path) {
    // Group 1 is the opening delimiter, which tells the two forms apart, and group 2 the name.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    // Anchored to the first column, so an indented declaration inside a class or function is not
    // taken for one at namespace level.
    static const std::regex kAhead(R"(^(?:struct|class)\s+(\w+)\s*;)");
    static const std::regex kDefinition(R"(^(?:struct|class)\s+(\w+)\b)");
    SourceFile source;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::smatch m;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // The order of the tests matters: kDefinition also matches "struct Model;", so kAhead has
        // to be tried first. "struct Part {};" fails kAhead, as its name is not followed by a
        // semicolon, and becomes a definition.
        if (std::regex_search(text, m, kInclude))
            source.includes.push_back({line, m[1] == "\"", m[2]});
        else if (std::regex_search(text, m, kAhead))
            source.aheadDeclarations.push_back({line, m[1]});
        else if (std::regex_search(text, m, kDefinition))
            source.definitions.push_back(m[1]);
    }
    return source;
}

/// The source files of the tree, relative to the root with '/' separators, in name order.
std::vector<std::string> listSources(const fs::path& root, const std::vector<fs::path>& skip) {
    std::vector<fs::path> skipped;
    for (const fs::path& s : skip)
        skipped.push_back(fs::weakly_canonical(s));
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_directory()) {
            const bool hidden = path.filename().string().starts_with(".");
            // CMake leaves this file at the top of a build folder, whose generated sources are not
            // the tree's own.
            const bool buildTree = fs::exists(path / "CMakeCache.txt");
            const bool listed =
                std::find(skipped.begin(), skipped.end(), fs::weakly_canonical(path)) != skipped.end();
            // This has to happen before the iterator moves on; the continue below then steps past
            // the folder instead of into it.
            if (hidden || buildTree || listed) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && isSource(path))
            files.push_back(path.lexically_relative(root).generic_string());
    }
    // Directory iteration has no fixed order; sorting gives the same reports on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// "platform/gui/Image.h" gives "platform/gui"; a file at the root gives an empty string.
std::string folderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

/// The row of the table that holds a file: the longest folder that is the file's folder or one of
/// its parents.
const Layer* layerOf(const std::string& file, const std::vector<Layer>& table) {
    const Layer* best = nullptr;
    const std::string folder = folderOf(file);
    for (const Layer& layer : table) {
        // The added slash keeps a folder "platform2" out of the row "platform". With rows
        // "platform" and "platform/gui", the file platform/gui/Image.h fits both and the longer
        // one wins.
        const bool holds = folder == layer.folder || folder.starts_with(layer.folder + "/");
        if (holds && (!best || layer.folder.size() > best->folder.size())) best = &layer;
    }
    return best;
}

// Rows are compared by address, so both must come from the same table. The names in uses must
// match exactly: allowing "platform" does not allow a separate row "platform/gui".
bool mayUse(const Layer& from, const Layer& to) {
    return from.reach == Reach::Anything || &from == &to ||
           std::find(from.uses.begin(), from.uses.end(), to.folder) != from.uses.end();
}

bool isQtHeader(const std::string& name) {
    // A Q followed by a capital or by "t" covers both QString and QtTest/QTest. The cast is needed
    // because isupper is undefined for negative values.
    return name.size() > 1 && name[0] == 'Q' &&
           (std::isupper(static_cast<unsigned char>(name[1])) || name.starts_with("Qt"));
}

/// The tree's file a quoted include names: beside the including file first, then from the root.
std::optional<std::string> resolve(const std::string& file, const std::string& name,
                                   const std::set<std::string>& tree) {
    // From config/Settings.cpp, "platform/Files.h" is tried as config/platform/Files.h and then as
    // platform/Files.h. Normalising folds any "..", so the result can match the listed names.
    for (const fs::path& candidate : {fs::path(folderOf(file)) / name, fs::path(name)}) {
        const std::string normal = candidate.lexically_normal().generic_string();
        if (tree.count(normal)) return normal;
    }
    return std::nullopt;
}

using Graph = std::map<std::string, std::vector<std::pair<std::string, int>>>; // file -> (included, line)

/// Every include that closes a cycle, found by a depth-first walk: the include from the last file
/// of the cycle back to its first, with the files of the cycle in order.
void findCycles(const Graph& graph, std::vector<Violation>& out) {
    // Open files are those on the current path, so meeting one again closes a cycle; Done files
    // need no second walk.
    enum class Mark { New, Open, Done };
    std::map<std::string, Mark> mark;
    std::vector<std::string> path;
    // Keyed by the set of members, so several includes closing a cycle through the same files give
    // one report.
    std::set<std::set<std::string>> reported;
    auto walk = [&](auto& self, const std::string& file) -> void {
        mark[file] = Mark::Open;
        path.push_back(file);
        if (const auto it = graph.find(file); it != graph.end()) {
            for (const auto& [next, line] : it->second) {
                const Mark m = mark.count(next) ? mark[next] : Mark::New;
                if (m == Mark::New) {
                    self(self, next);
                } else if (m == Mark::Open) {
                    // With Left.h and Right.h including each other, the walk goes from Left.h to
                    // Right.h and finds Left.h open. The report stands at Right.h's include and
                    // reads shell/Left.h -> shell/Right.h -> shell/Left.h.
                    const auto start = std::find(path.begin(), path.end(), next);
                    const std::set<std::string> members(start, path.end());
                    if (!reported.insert(members).second) continue;
                    std::string chain;
                    for (auto p = start; p != path.end(); ++p)
                        chain += *p + " -> ";
                    out.push_back({file, line, "include cycle " + chain + next});
                }
            }
        }
        path.pop_back();
        mark[file] = Mark::Done;
    };
    for (const auto& [file, edges] : graph)
        if (!mark.count(file)) walk(walk, file);
}

/// The chain of includes from `from` to `to` (both included), or empty when `to` is not reached.
std::vector<std::string> includeChain(const Graph& graph, const std::string& from, const std::string& to) {
    // Serves both as the set of visited files and as the way back; the empty name before the first
    // file ends the chain.
    std::map<std::string, std::string> cameFrom{{from, ""}};
    std::vector<std::string> queue{from};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // A copy, because push_back below may move the queue's elements. Taking files in queue
        // order makes the chain found a shortest one.
        const std::string file = queue[i];
        if (file == to) {
            std::vector<std::string> chain;
            for (std::string f = to; !f.empty(); f = cameFrom[f])
                chain.insert(chain.begin(), f);
            return chain;
        }
        if (const auto it = graph.find(file); it != graph.end())
            for (const auto& [next, line] : it->second)
                if (cameFrom.emplace(next, file).second) queue.push_back(next);
    }
    return {};
}

} // namespace

std::string Violation::text() const {
    return file + ":" + std::to_string(line) + ": " + what;
}

std::vector<Violation> checkLayers(const fs::path& root, const std::vector<Layer>& table,
                                   const std::vector<fs::path>& skip) {
    const std::vector<std::string> files = listSources(root, skip);
    const std::set<std::string> tree(files.begin(), files.end());
    std::vector<Violation> out;
    Graph graph;
    std::map<std::string, SourceFile> sources;
    // The names carry no namespace, and one type may be defined in several headers.
    std::map<std::string, std::vector<std::string>> definedIn; // type -> headers

    for (const std::string& file : files) {
        const SourceFile& source = sources[file] = readSource(root / file);
        if (isHeader(file))
            for (const std::string& type : source.definitions)
                definedIn[type].push_back(file);
        const Layer* layer = layerOf(file, table);
        if (!layer) {
            out.push_back({file, 0, "folder " + folderOf(file) + " is in no row of the layer table"});
            continue;
        }
        for (const Include& inc : source.includes) {
            const std::string quoted = "#include \"" + inc.name + "\"";
            if (!inc.quoted) {
                if (layer->reach == Reach::PlainCpp && isQtHeader(inc.name))
                    out.push_back({file, inc.line,
                                   "#include <" + inc.name + ">: " + layer->folder +
                                       " is plain C++ and may not use Qt"});
                continue;
            }
            const std::optional<std::string> target = resolve(file, inc.name, tree);
            if (!target) {
                // Rows that may use anything, such as one for tests, can quote library headers
                // that are not in the tree.
                if (layer->reach != Reach::Anything)
                    out.push_back({file, inc.line, quoted + " names no file of the tree"});
                continue;
            }
            // Added before the permission check, so a forbidden include still takes part in the
            // search for cycles.
            graph[file].push_back({*target, inc.line});
            const Layer* used = layerOf(*target, table);
            if (!used) continue; // reported as a file of its own
            if (!mayUse(*layer, *used))
                out.push_back(
                    {file, inc.line, quoted + ": " + layer->folder + " may not use " + used->folder});
        }
    }

    findCycles(graph, out);
    for (const auto& [file, source] : sources) {
        if (!isHeader(file)) continue;
        for (const Declaration& ahead : source.aheadDeclarations) {
            const auto defined = definedIn.find(ahead.type);
            if (defined == definedIn.end()) continue;
            for (const std::string& header : defined->second) {
                if (header == file) continue;
                const std::vector<std::string> chain = includeChain(graph, header, file);
                if (chain.empty()) continue;
                std::string through;
                for (const std::string& f : chain)
                    through += (through.empty() ? "" : " -> ") + f;
                out.push_back({file, ahead.line,
                               "declares " + ahead.type + " ahead, but its header includes this one (" +
                                   through + "): a cycle the declaration hides"});
            }
        }
    }

    // Stable, so findings on the same line keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](const Violation& a, const Violation& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return out;
}

} // namespace znannia::layers
