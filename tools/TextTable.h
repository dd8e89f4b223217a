#pragma once
// A table of UTF-8 texts for the terminal: columns padded to their widest cell (counted in
// characters, not bytes), numbers aligned to the right.
#include <string>
#include <vector>

namespace znannia::tool {

class TextTable {
  public:
    /// `rightAligned`[i] says whether column i is aligned to the right.
    explicit TextTable(std::vector<bool> rightAligned) : m_right(std::move(rightAligned)) {}

    void add(std::vector<std::string> cells) { m_rows.push_back(std::move(cells)); }

    /// The rows, two blanks between columns, trailing blanks dropped, each ending with "\n".
    std::string render() const;

  private:
    std::vector<bool> m_right;
    std::vector<std::vector<std::string>> m_rows;
};

/// The number of characters of a UTF-8 text.
std::size_t characterCount(const std::string& utf8);

/// A count with its noun in the Ukrainian form for it: 1 бал, 2 бали, 5 балів, 21 бал.
std::string countedNoun(int n, const char* one, const char* few, const char* many);

/// A number with `places` decimals and a decimal comma, as Ukrainian texts write it ("0,45").
std::string decimalText(double value, int places);

} // namespace znannia::tool
