/*
 * Finds files and folders by name without regard to letter case and filters folder listings by
 * wildcards. Names are decoded to code points and folded to lower case, and both the path lookup
 * and the wildcard matcher compare these folded forms. pathExists and listEntries first send their
 * path through resolvePath, so they work on the spelling found on disk. Nothing is kept between
 * calls; each lookup asks the file system again.
 */
#include "FileLookup.h"

#include "Cp1251.h"

#include <system_error>

namespace znannia {
namespace {

// Each range moves by its own fixed distance, so Є (0x404) becomes 0x454; other characters come
// back unchanged.
char32_t foldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20; // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50; // Ѐ..Џ, among them Є, І, Ї, Ў
    if (c == 0x490) return 0x491;                  // Ґ
    return c;
}

std::u32string folded(std::string_view s) {
    std::u32string cps = utf8ToCodePoints(s);
    for (char32_t& c : cps)
        c = foldCase(c);
    return cps;
}

// A star first stands for nothing and takes one more character after each mismatch. With "*b" and
// "abcb" the first b matches but leaves "cb" over, so the search goes back to the star until the
// last b ends both.
bool globMatch(const std::u32string& name, std::size_t n, const std::u32string& pat, std::size_t p) {
    // Iterative matcher with single-star backtracking: linear enough for file names.
    std::size_t starP = std::u32string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == U'?' || pat[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pat.size() && pat[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u32string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == U'*')
        ++p;
    return p == pat.size();
}

bool isKind(const fs::directory_entry& e, EntryKind kind) {
    std::error_code ec;
    switch (kind) {
    case EntryKind::Files:
        return e.is_regular_file(ec);
    case EntryKind::Folders:
        return e.is_directory(ec);
    case EntryKind::Any:
        return true;
    }
    return true;
}

} // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return folded(a) == folded(b);
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    const std::u32string n = folded(name);
    std::u32string p = folded(pattern);
    if (!p.empty() && p.back() == U'.') {
        // "*." and the like: only names without an extension.
        if (n.find(U'.') != std::u32string::npos) return false;
        p.pop_back();
        return globMatch(n, 0, p, 0);
    }
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, U".*") == 0) {
        // "name.*" matches the bare name too.
        const std::u32string stem = p.substr(0, p.size() - 2);
        if (globMatch(n, 0, stem, 0)) return true;
    }
    return globMatch(n, 0, p, 0);
}

fs::path resolvePath(const fs::path& asked) {
    fs::path result = asked.root_path();
    bool onDisk = true;
    std::error_code ec;
    for (const fs::path& part : asked.relative_path()) {
        const std::string name = part.string();
        if (!onDisk || name == "." || name == "..") {
            result /= part;
            continue;
        }
        const fs::path exact = result.empty() ? part : result / part;
        // The exact spelling wins over a case variant beside it. The link itself is examined, so a
        // dangling link counts as present.
        if (fs::exists(fs::symlink_status(exact, ec))) {
            result = exact;
            continue;
        }
        bool found = false;
        const fs::path folder = result.empty() ? fs::path(".") : result;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string candidate = it->path().filename().string();
            if (sameNameIgnoringCase(candidate, name)) {
                result = result.empty() ? fs::path(candidate) : result / candidate;
                found = true;
                break;
            }
        }
        // Nothing below a missing part can exist, so the later parts are appended without looking.
        // With only "data" on disk, "Data/New/a.txt" becomes "data/New/a.txt".
        if (!found) {
            onDisk = false;
            result = result.empty() ? part : result / part;
        }
    }
    return result;
}

bool pathExists(const fs::path& asked) {
    std::error_code ec;
    // This check follows links, so a dangling link that resolvePath accepts gives false.
    return fs::exists(resolvePath(asked), ec);
}

std::vector<std::string> listEntries(const fs::path& folder, std::string_view pattern, EntryKind kind) {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path dir = resolvePath(folder);
    // An error part-way ends the loop, and the names found so far are returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (matchesPattern(name, pattern) && isKind(*it, kind)) names.push_back(name);
    }
    return names;
}

} // namespace znannia
