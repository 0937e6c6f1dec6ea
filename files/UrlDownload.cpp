// UrlDownload.cpp - the http/https download with libcurl: size limit, progress and cancelling.
#include "files/UrlDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "files/FileTexts.h"

namespace {

struct Transfer {
    std::vector<uint8_t>* data;
    size_t maxBytes;
    bool tooLarge = false;
    const std::function<void(uint64_t, uint64_t)>* progress;
    const std::atomic<bool>* cancel;
};

size_t Receive(char* bytes, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->data->size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->data->insert(t->data->end(), bytes, bytes + n);
    return n;
}

int Progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel && t->cancel->load()) return 1;
    if (t->progress && *t->progress) (*t->progress)(uint64_t(received), uint64_t(total));
    return 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

}  // namespace

bool IsDownloadableUrl(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

DownloadResult DownloadUrl(const std::string& url, const DownloadLimits& limits,
                           const std::function<void(uint64_t, uint64_t)>& progress,
                           const std::atomic<bool>* cancel) {
    DownloadResult result;
    if (!IsDownloadableUrl(url)) {
        result.code = CURLE_UNSUPPORTED_PROTOCOL;
        result.error = FileText("ids_urlrefused");
        return result;
    }
    GlobalInit();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.code = CURLE_FAILED_INIT;
        result.error = curl_easy_strerror(CURLE_FAILED_INIT);
        return result;
    }
    Transfer transfer{&result.data, limits.maxBytes, false, &progress, cancel};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    CURLcode code = curl_easy_perform(c);
    if (code == CURLE_WRITE_ERROR && transfer.tooLarge) code = CURLE_FILESIZE_EXCEEDED;
    result.code = int(code);
    if (code != CURLE_OK) {
        result.data.clear();
        result.error = curl_easy_strerror(code);
    }
    return result;
}
