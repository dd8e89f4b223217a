// libFuzzer target: the teacher's console reads whatever arrives on its port. Every input must come
// back as a complete message, a wait for more, or a refusal with its reason, and a complete message
// never claims more bytes than it was given.
#include "console/ResultMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Several messages may share a connection: read on as the console does.
    while (!bytes.empty()) {
        const znannia::console::MessageRead read = znannia::console::readResultMessage(bytes);
        if (read.status != znannia::console::MessageRead::Status::Complete) break;
        if (read.consumed == 0 || read.consumed > bytes.size()) std::abort();
        if (read.message.taskPercents.size() != read.message.answers.size()) std::abort();
        (void)znannia::console::runKey(read.message);
        bytes.remove_prefix(read.consumed);
    }
    return 0;
}
