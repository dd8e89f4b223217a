#pragma once
// Reading and writing the program's data files: 8-bit text whose lines end with CR LF (a lone LF
// is accepted when reading), where the byte 26 marks the end of the file. Bytes stay bytes: no
// conversion happens here. Several files carry raw byte values on their lines (format codes,
// answer codes that may even be 13), so the reader can also take exactly n bytes and then the
// line end.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// Sequential reader over the bytes of a data file.
class LineReader {
  public:
    explicit LineReader(std::string bytes);

    /// True when every byte before the end mark has been consumed.
    bool atEnd() const { return m_pos >= m_data.size(); }

    /// The next line without its line end; nullopt at the end of the file.
    std::optional<std::string> readLine();

    /// Exactly n bytes, whatever their values, followed by an optional line end; nullopt when
    /// fewer than n bytes remain.
    std::optional<std::string> readRaw(std::size_t n);

    /// 1-based number of the line that the next read starts on (for messages).
    int lineNumber() const { return m_line; }

  private:
    void skipLineEnd();

    std::string m_data;
    std::size_t m_pos = 0;
    int m_line = 1;
};

/// Builds the bytes of a data file line by line.
class LineWriter {
  public:
    void line(std::string_view bytes);
    const std::string& bytes() const { return m_out; }
    std::string take() { return std::move(m_out); }

  private:
    std::string m_out;
};

/// Reads a decimal integer the way number lines are read: blanks before it are skipped, an
/// optional sign, the digits; anything after the digits is ignored. nullopt when there is no
/// number or it does not fit in 32 bits.
std::optional<int> parseLeadingInt(std::string_view line);

/// Reads a text that holds exactly one decimal integer, blanks around it allowed (an optional
/// sign, then digits); nullopt for anything else or a number that does not fit in 32 bits.
std::optional<int> parseWholeInt(std::string_view text);

/// The outcome of a file operation: ok, or the reason it failed (for the caller's message).
struct FileOutcome {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static FileOutcome failure(std::string why) { return {false, std::move(why)}; }
};

/// Writes every byte to an open file descriptor, going on after partial writes and interrupted
/// calls; 0, or the errno of the failure. A file-size limit is an error (EFBIG) here, never the
/// end of the process: see ignoreFileSizeSignal.
int writeAllBytes(int fd, std::string_view bytes);

/// Turns SIGXFSZ, whose default ends the process when a write passes the file-size limit, into
/// an ordinary write error, unless the process has its own handler. Every data-file write calls
/// it.
void ignoreFileSizeSignal();

/// Why a file was not read.
enum class ReadFailure {
    None,
    CannotOpen, // missing, no permission, a dangling link
    NotAFile,   // a folder, a device, a pipe or a socket: only regular files are data
    TooLarge,   // larger than the format's limit
    ReadError,  // the system failed while reading
};

/// The bytes of a file, or why there are none.
struct FileRead {
    std::optional<std::string> bytes;
    ReadFailure failure = ReadFailure::None;
    std::string error; // UTF-8: the file's name and the reason
    explicit operator bool() const { return bytes.has_value(); }
};

/// Limits of the files read from outside, far above what any real file of the kind holds.
inline constexpr std::size_t kMiB = std::size_t{1} << 20;
inline constexpr std::size_t kDefaultReadLimit = 64 * kMiB;

/// Reads a file from outside the program (a test folder, the appearance folder, a share) so that
/// no file can stall or exhaust the program: it is opened without waiting (a named pipe does not
/// block), only a regular file is read (a link to /dev/zero or to a pipe is refused), and at most
/// `limit` bytes are taken — a larger file, or one that grows past the limit while being read, is
/// refused as TooLarge.
FileRead readDataFile(const std::filesystem::path& path, std::size_t limit);

/// The first `bytes` bytes of a file from outside (all of a shorter one), read under
/// readDataFile's rules otherwise: for a header, where the rest of a long file does not matter.
FileRead readDataFileStart(const std::filesystem::path& path, std::size_t bytes);

/// Reads a file from outside under readDataFile's rules, handing its bytes to `piece` as they are
/// read (64 KiB at a time) instead of keeping them: for a file read in one pass with flat memory.
/// A read that succeeds holds no bytes (an empty string); one that fails may have handed on pieces
/// already.
FileRead readDataFilePieces(const std::filesystem::path& path, std::size_t limit,
                            const std::function<void(std::string_view piece)>& piece);

/// readDataFile's bytes; nullopt (with the reason in `error`) when the file is not read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::string* error = nullptr,
                                         std::size_t limit = kDefaultReadLimit);

/// Whether a file of that name exists as a regular file (links followed). Never blocks.
bool isRegularFile(const std::filesystem::path& path);

/// Replaces a file's content so that a failure at any point leaves the previous file as it was:
/// the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
/// file is then renamed over the target.
FileOutcome replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace znannia
