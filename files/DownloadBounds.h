// DownloadBounds.h - the time and size bounds that every libcurl download of the program keeps.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

// A connection, TLS included, that is not made within this time fails.
constexpr long kDownloadConnectSeconds = 10;
// A transfer slower than this many bytes a second for kDownloadStallSeconds has stalled and fails; a
// server that sends nothing, or a trickle, ends there.
constexpr long kDownloadStallBytesPerSecond = 1024;
constexpr long kDownloadStallSeconds = 10;

// What one bounded transfer counts, and why its checks stopped it.
struct DownloadGuard {
    curl_off_t maxBytes = 0;
    curl_off_t received = 0;
    bool tooLarge = false;
    bool refusedEncoding = false;
};

// Sets the connect and stall bounds, the size limit (refused before reading when the length is
// announced), no signals, no content decoding and a header check that refuses any content or transfer
// encoding but chunked. The guard must outlive the transfer; the write callback calls DownloadGuardTakes.
void BoundDownload(CURL* curl, DownloadGuard& guard);
// Whether a response header line names a content coding (other than identity) or a transfer coding
// other than chunked: such a body would reach the program still coded, and is refused.
bool DownloadHeaderRefused(const std::string& line);
// Counts `bytes` more; false (stop the transfer) when they pass the size limit.
bool DownloadGuardTakes(DownloadGuard& guard, size_t bytes);
// The transfer's result, told as the guard's refusal where the guard ended it.
CURLcode DownloadGuardResult(const DownloadGuard& guard, CURLcode result);
