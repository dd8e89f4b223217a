#pragma once
// The name of the general result file REZULT/<name>.Db, as the design dialog's "Файл
// результатів" takes it: one plain file name of the folder REZULT. The dialog refuses the keys
// that would break it, and the result writer appends only to a name that passes the same rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// Bytes a result file name holds at most.
inline constexpr std::size_t kMaxResultFileNameBytes = 29;

/// Whether a stored results-file name is a plain name the design dialog could have produced: at
/// most 29 bytes, none below 40 and none of * / " | \ : ; < = > ? @, and not "." or "..".
bool isPlainResultFileName(std::string_view name);

/// The byte a key (cp1251) typed at the end of the name inserts — the Ukrainian і becomes the
/// Latin i — or nullopt when the name refuses it (a refused byte, or the name is full).
std::optional<std::uint8_t> resultFileNameKey(std::string_view name, std::uint8_t key);

/// The name as its keys would have let it through, byte by byte (a name read from the file or
/// pasted); "." and ".." give an empty name.
std::string heldResultFileName(std::string_view name);

} // namespace znannia
