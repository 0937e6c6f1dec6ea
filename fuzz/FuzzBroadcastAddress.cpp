// Fuzz target: the broadcast address parser; every address it takes is written and parsed back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/videofile/VideoStreamSender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto address = ParseBroadcastAddress(std::string(reinterpret_cast<const char*>(data), size));
    if (!address) return 0;
    if (address->host.empty() || address->port < 1 || address->port > 65535) std::abort();
    const auto again = ParseBroadcastAddress(BroadcastAddressText(*address));
    if (!again || again->scheme != address->scheme || again->host != address->host ||
        again->port != address->port)
        std::abort();
    return 0;
}
