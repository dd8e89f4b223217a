// Feeds arbitrary bytes to the School.dbs reader. A file it takes must write back to the same
// bytes and read back to the same lists; a file it refuses says why.
#include "config/ClassLists.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace znannia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ClassListsDecode decoded = decodeClassLists(bytes);
    if (!decoded.ok) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const std::string written = encodeClassLists(decoded.lists);
    const ClassListsDecode back = decodeClassLists(written);
    if (!back.ok || !(back.lists == decoded.lists)) std::abort();
    if (encodeClassLists(back.lists) != written) std::abort();
    return 0;
}
