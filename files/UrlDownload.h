// Fetching an image from a URL into memory. Only http and https are allowed; redirects are not
// followed; certificates are checked; the size is limited and a stalled transfer ends (DownloadBounds.h).
// An HTTP error status still delivers its body (the image decoder judges it); the user may cancel.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The largest image file opened from a URL: a larger announced length is refused before reading, a
// body without one as soon as it passes this.
constexpr size_t kUrlDownloadMaxBytes = size_t(256) << 20;

struct DownloadLimits {
    size_t maxBytes = kUrlDownloadMaxBytes;
};

struct DownloadResult {
    int code = 0;  // libcurl's result: 0 success, 42 cancelled by the user
    std::vector<uint8_t> data;
    std::string error;  // text of a failure
};

constexpr int kDownloadCancelled = 42;

// Whether the URL's scheme is http or https (any case).
bool IsDownloadableUrl(const std::string& url);

// `progress` gets (received, total) and may be empty; setting `cancel` ends the transfer with code 42.
DownloadResult DownloadUrl(const std::string& url, const DownloadLimits& limits,
                           const std::function<void(uint64_t, uint64_t)>& progress = {},
                           const std::atomic<bool>* cancel = nullptr);
