// DownloadBounds.cpp - connect, stall and size bounds of a libcurl transfer, and its refused encodings.
#include "files/DownloadBounds.h"

#include <strings.h>

#include <string>

namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// True when every comma-separated coding of `value` is one of `allowed` (any case).
bool OnlyCodings(const std::string& value, std::initializer_list<const char*> allowed) {
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        const std::string coding = Trimmed(value.substr(start, comma - start));
        bool known = coding.empty();
        for (const char* name : allowed)
            known = known || strcasecmp(coding.c_str(), name) == 0;
        if (!known) return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

size_t CheckHeader(char* data, size_t size, size_t count, void* user) {
    if (!DownloadHeaderRefused(std::string(data, size * count))) return size * count;
    static_cast<DownloadGuard*>(user)->refusedEncoding = true;
    return 0;
}

}  // namespace

// The downloads keep the bytes as sent: a compressed body could expand without bound, so any
// content coding is refused, and of the transfer codings only chunked, which libcurl undoes.
bool DownloadHeaderRefused(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = Trimmed(line.substr(0, colon));
    const std::string value = line.substr(colon + 1);
    if (strcasecmp(name.c_str(), "Content-Encoding") == 0) return !OnlyCodings(value, {"identity"});
    if (strcasecmp(name.c_str(), "Transfer-Encoding") == 0)
        return !OnlyCodings(value, {"chunked", "identity"});
    return false;
}

void BoundDownload(CURL* curl, DownloadGuard& guard) {
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kDownloadConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kDownloadStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kDownloadStallSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, guard.maxBytes);
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CheckHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &guard);
}

bool DownloadGuardTakes(DownloadGuard& guard, size_t bytes) {
    if (curl_off_t(bytes) > guard.maxBytes - guard.received) {
        guard.tooLarge = true;
        return false;
    }
    guard.received += curl_off_t(bytes);
    return true;
}

CURLcode DownloadGuardResult(const DownloadGuard& guard, CURLcode result) {
    if (result == CURLE_OK) return result;
    if (guard.refusedEncoding) return CURLE_BAD_CONTENT_ENCODING;
    if (guard.tooLarge) return CURLE_FILESIZE_EXCEEDED;
    return result;
}
