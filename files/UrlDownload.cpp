// UrlDownload.cpp - the http/https download with libcurl: size and time bounds, progress and cancelling.
#include "files/UrlDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <new>

#include "files/DownloadBounds.h"
#include "files/FileTexts.h"

namespace {

// State of one download, reached by both callbacks through their user pointer. Apart from the
// guard it only borrows: the pointers refer to DownloadUrl's locals and arguments, which outlive
// curl_easy_perform.
struct Transfer {
    CURL* curl;
    std::vector<uint8_t>* data;
    DownloadGuard guard;
    const std::function<void(uint64_t, uint64_t)>* progress;
    const std::atomic<bool>* cancel;
};

// The whole room at the first bytes: the announced length, else the size limit, which stays address
// space until bytes arrive. The buffer is never copied, so memory follows the bytes received.
bool MakeRoom(Transfer& t) {
    // A capacity other than zero means the room was reserved by an earlier block.
    if (t.data->capacity() != 0) return true;
    curl_off_t announced = -1;
    curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const curl_off_t limit = t.guard.maxBytes;
    try {
        // An unknown length is reported as -1 and falls back to the limit, as does an announced
        // length of zero or one beyond the limit.
        t.data->reserve(size_t(announced > 0 && announced < limit ? announced : limit));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Returning fewer bytes than were delivered makes libcurl end the transfer with a write error. The
// guard is asked before anything is stored, so refused bytes never reach the buffer.
size_t Receive(char* bytes, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!DownloadGuardTakes(t->guard, n) || !MakeRoom(*t)) return 0;
    t->data->insert(t->data->end(), bytes, bytes + n);
    return n;
}

int Progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort with code 42, the value of kDownloadCancelled.
    if (t->cancel && t->cancel->load()) return 1;
    // libcurl passes the total first, the caller's function takes it second. The total is 0 while
    // the length is unknown.
    if (t->progress && *t->progress) (*t->progress)(uint64_t(received), uint64_t(total));
    return 0;
}

void GlobalInit() {
    // Downloads may start on several threads; call_once lets one initialise libcurl while the
    // others wait for it to finish.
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
    CURL* c = curl.get();
    Transfer transfer{c, &result.data, {}, &progress, cancel};
    // The limit has to be in place before BoundDownload gets the guard and before MakeRoom reads
    // it.
    transfer.guard.maxBytes = curl_off_t(limits.maxBytes);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    BoundDownload(c, transfer.guard);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // libcurl leaves progress calls off by default; without this line Progress would not run and
    // the cancel flag would go unnoticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = DownloadGuardResult(transfer.guard, curl_easy_perform(c));
    result.code = int(code);
    if (code != CURLE_OK) {
        // Drops a partly received body, so a failed result carries no data.
        result.data = {};
        result.error = curl_easy_strerror(code);
    }
    return result;
}
