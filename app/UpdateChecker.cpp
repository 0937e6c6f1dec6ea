// UpdateChecker.cpp - manifest, version order, verified download, registry cache and the setup's start.
#include "app/UpdateChecker.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pugixml.hpp>
#include <thread>

#include "digest/Md5.h"
#include "files/DownloadBounds.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/RegKey.h"

// Looks for a newer setup, downloads and verifies it, and starts it on request. qvupdate_init sets
// the state the other calls need; qvupdate_update checks the cache on the calling thread and then
// runs UpdateUrl on a worker, which reads the manifest and either marks the cached setup ready or
// downloads one. A finished download is recorded in the registry and is reported ready by a later
// qvupdate_update. qvupdate_execute verifies the cached file again before starting it. The shared
// UpdaterState has one lock for the log and one for the transfer and the running count.
extern char** environ;

namespace {

constexpr uint32_t kCacheLifetime = 201600;  // 56 hours
constexpr size_t kMaxVersionLength = 31;
constexpr curl_off_t kMaxManifestBytes = 1 << 20;
constexpr curl_off_t kMaxSignatureBytes = 1 << 16;
constexpr curl_off_t kMaxSetupBytes = curl_off_t(4) << 30;
// The manifest and the signature are small: fetching either takes no longer than this in all.
constexpr long kSmallFileSeconds = 30;
// How long the program's exit waits for a check that it told to stop before it leaves it behind.
constexpr auto kExitWait = std::chrono::milliseconds(500);
constexpr size_t kFilePiece = 32768;

struct UpdaterState {
    std::string application;
    std::string currentVersion;
    std::string existingVersion;
    std::string publicKey;
    ReadyUpdate ready{};
    std::atomic<bool> readyFlag{false};
    FILE* log = nullptr;
    std::mutex logLock;
    std::thread worker;
    // Checks are numbered as they start; the exit stops every one started so far: each transfer and
    // file pass of a stopped check ends at once.
    uint64_t checks = 0;
    // Atomic because the worker reads it in its loops without taking a lock.
    std::atomic<uint64_t> stoppedChecks{0};
    // The transfer under way, woken when the exit stops it; the checks running, whose end the exit awaits.
    std::mutex transferLock;
    // Set just while Perform runs and guarded by transferLock, as is the running count below.
    CURLM* transfer = nullptr;
    int running = 0;
    std::condition_variable checked;
};

// The number of the check this thread runs; 0 on every other thread, which nothing stops.
thread_local uint64_t workerCheck = 0;

// Never destroyed: a check that the exit left behind may still touch it while the program ends.
UpdaterState& Updater() {
    static UpdaterState* const state = new UpdaterState;
    return *state;
}

// Numbers make a stop final for old checks without touching new ones: with checks 1 to 3 started,
// a stop stores 3, so check 3 ends while a later check 4 goes on. Code on other threads has number
// 0 and is not cancelled, which lets qvupdate_execute verify files after a stop.
bool Cancelled() {
    return workerCheck != 0 && workerCheck <= Updater().stoppedChecks.load();
}

// The message is formatted before the lock is taken and cut at 4095 characters. Without an open
// log the call has no effect.
void UpdateLog(int number, const char* format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    UpdaterState& state = Updater();
    std::lock_guard<std::mutex> hold(state.logLock);
    if (!state.log) return;
    std::fprintf(state.log, "(%d): %s\n", number, line);
    std::fflush(state.log);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

std::string DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    return data && *data ? data : HomeFolder() + "/.local/share";
}

// The application's name is the last part, which DeleteCacheKey relies on; qvupdate_init must have
// set it.
std::string RegistryPath() {
    return "Software\\Calvexa\\qvupdate\\" + Updater().application;
}

// A name that stays inside the cache folder.
bool IsBareFileName(const std::string& name) {
    // Names come from the manifest and the registry. Refusing a leading dot rules out ".", ".."
    // and hidden files, refusing both slashes rules out other folders, and a zero character would
    // cut the path short where it is passed on as a C string.
    return !name.empty() && name.size() < 200 && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Creates the application's cache folder when needed. The path is set just on success, so a caller
// that starts with an empty path can tell from it whether the name was accepted.
bool CacheFilePath(std::string& path, const std::string& name) {
    if (!IsBareFileName(name)) return false;
    const std::filesystem::path folder =
        std::filesystem::path(DataFolder()) / "qvupdate" / Updater().application;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error of the creation is ignored, since what counts is whether the folder exists now.
    if (!std::filesystem::is_directory(folder)) return false;
    path = (folder / name).string();
    return true;
}

// False can mean a wrong digest, an unreadable file or a stopped check; a caller that acts
// differently on a stop has to ask Cancelled as well.
bool CheckFileMd5(const std::string& path, const Md5Digest& expected) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    MD5Context context;
    MD5Init(&context);
    std::vector<char> piece(kFilePiece);
    // The last piece is usually short: read then reports failure although gcount is above 0. A
    // file of 70000 bytes is fed as 32768, 32768 and 4464 bytes.
    while (!Cancelled() && (file.read(piece.data(), std::streamsize(piece.size())) || file.gcount() > 0))
        Md5Feed(context, piece.data(), size_t(file.gcount()));
    if (file.bad() || Cancelled()) return false;
    Md5Digest digest;
    MD5Final(digest.data(), &context);
    return digest == expected;
}

// The detached signature <path>.sig over the file's SHA-256, checked against the built-in key.
bool CheckFileSignature(const std::string& path) {
    const std::string& pem = Updater().publicKey;
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    // An empty or malformed key ends here, so no file passes without a usable key.
    if (!key) return false;
    std::ifstream signatureFile(path + ".sig", std::ios::binary);
    // The signature is read as raw bytes. A missing file gives an empty string, which the check
    // below refuses.
    const std::string signature((std::istreambuf_iterator<char>(signatureFile)),
                                std::istreambuf_iterator<char>());
    std::ifstream file(path, std::ios::binary);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Each step runs only while the earlier ones succeeded, and failures run on to the end of the
    // method, where the context and the key are freed in one place.
    bool good = !signature.empty() && file && context &&
                EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1;
    std::vector<char> piece(kFilePiece);
    while (good && !Cancelled() &&
           (file.read(piece.data(), std::streamsize(piece.size())) || file.gcount() > 0))
        good = EVP_DigestVerifyUpdate(context, piece.data(), size_t(file.gcount())) == 1;
    good = good && !file.bad() && !Cancelled() &&
           EVP_DigestVerifyFinal(context, reinterpret_cast<const unsigned char*>(signature.data()),
                                 signature.size()) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return good;
}

// The leading number of a version part: white space, one sign, decimal digits.
uint32_t VersionPartNumber(const std::string& part) {
    return uint32_t(std::strtoll(part.c_str(), nullptr, 10));
}

// Matches the whole text: "?" stands for exactly one character and "*" for any number, including
// none.
bool MatchPatternAt(const char* pattern, const char* text) {
    for (; *pattern; ++pattern, ++text) {
        if (*pattern == '*') {
            // The star is tried with nothing, one character, two and so on, the rest of the
            // pattern being matched after each. For "2.1.*" and "2.1.7" the star first takes
            // nothing, which leaves "7" over and fails, then takes "7" and succeeds; "2.1" does
            // not match, since its second dot is missing.
            for (const char* rest = text;; ++rest) {
                if (MatchPatternAt(pattern + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        if (!*text || (*pattern != '?' && *pattern != *text)) return false;
    }
    return !*text;
}

// A body without a length, or one that runs past its length or the limit, stops at once.
bool TakeBody(CURL* curl, DownloadGuard& guard, size_t bytes) {
    // The length stays -1 when the server names none, which is refused like 0. For a continued
    // download both the length and the received count cover just the rest: with 1000 of 5000 bytes
    // on disk they run to 4000.
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length > 0 && guard.received + curl_off_t(bytes) <= length && DownloadGuardTakes(guard, bytes);
}

struct TextTarget {
    CURL* curl;
    DownloadGuard guard;
    std::string* text;
};

// Returning fewer bytes than were handed over makes libcurl end the transfer with a write error;
// this is how a refused body stops it.
size_t WriteToString(char* data, size_t size, size_t count, void* target) {
    auto* into = static_cast<TextTarget*>(target);
    if (!TakeBody(into->curl, into->guard, size * count)) return 0;
    into->text->append(data, size * count);
    return size * count;
}

// Settings shared by every request: https only, certificates checked, bounded sizes and times.
void PrepareRequest(CURL* curl, const std::string& url, DownloadGuard& guard) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "qvupdate");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are held to https as well; otherwise a server could lead the request to another
    // protocol after the first address was checked.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The variable replaces the default set of certificate authorities; the certificate and host
    // name checks above stay on.
    if (const char* bundle = std::getenv("CURL_CA_BUNDLE")) curl_easy_setopt(curl, CURLOPT_CAINFO, bundle);
    BoundDownload(curl, guard);
}

// Runs one transfer; the program's exit ends it at once, waking it from its wait.
CURLcode Perform(CURL* curl) {
    UpdaterState& state = Updater();
    CURLM* multi = curl_multi_init();
    if (!multi) return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, curl);
    {
        // Publishing the handle under the lock closes the gap with qvupdate_fini: either it sees
        // the handle and wakes it, or it has already stored the stop, which the loop condition
        // then finds before any transfer starts.
        std::lock_guard<std::mutex> hold(state.transferLock);
        state.transfer = multi;
    }
    // This result remains when the loop ends through a stop, so the caller sees a failed transfer.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (!Cancelled()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            // With no transfer running any more, the final result lies in the message queue.
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            break;
        }
        // Waits for network activity, a wakeup or at most one second, then looks at the stop
        // again.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    {
        // The handle is withdrawn under the lock before it is destroyed, so qvupdate_fini cannot
        // wake one that is gone.
        std::lock_guard<std::mutex> hold(state.transferLock);
        state.transfer = nullptr;
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

// Status 200 (206 for a continued download), a Content-Length above 0 and exactly that much data.
bool TransferComplete(CURL* curl, CURLcode result, curl_off_t received, bool resumed) {
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return result == CURLE_OK && (status == 200 || (resumed && status == 206)) && length > 0 &&
           received == length;
}

bool HttpsStart(const std::string& url) {
    return url.rfind("https://", 0) == 0;
}

// Reads a small file into `text`, which must be empty on entry because its size is compared with
// the announced length. On failure it may hold part of a body or an error page, so it is to be
// used only after true.
bool GetHttpFile(const std::string& url, std::string& text, curl_off_t maxBytes, bool log = true) {
    CURL* curl = HttpsStart(url) ? curl_easy_init() : nullptr;
    bool good = false;
    if (curl) {
        TextTarget target{curl, {}, &text};
        target.guard.maxBytes = maxBytes;
        PrepareRequest(curl, url, target.guard);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, kSmallFileSeconds);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToString);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
        const CURLcode result = Perform(curl);
        good = TransferComplete(curl, result, curl_off_t(text.size()), false);
        curl_easy_cleanup(curl);
    }
    if (log) {
        if (good)
            UpdateLog(75, "get_http_file: ok, url = %s", url.c_str());
        else
            UpdateLog(78, "get_http_file: failed, url = %s", url.c_str());
    }
    return good;
}

struct DownloadTarget {
    CURL* curl;
    FILE* file;
    bool resumed;
    DownloadGuard guard;
    bool checked = false;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
    auto* download = static_cast<DownloadTarget*>(target);
    // The status is looked at once, when the first data arrives and before anything is written.
    if (!download->checked) {
        download->checked = true;
        long status = 0;
        curl_easy_getinfo(download->curl, CURLINFO_RESPONSE_CODE, &status);
        // Only the setup itself goes into the file, never an error page.
        if (status != 200 && status != 206) return 0;
        // The server sends the whole file instead of its rest: start the file over.
        if (download->resumed && status == 200) {
            // The file was opened for appending, so writes go to its new end at 0 after the
            // truncation. Nothing has been counted yet; the limit goes back to the full size
            // because the old part is gone.
            if (ftruncate(fileno(download->file), 0) != 0) return 0;
            std::fseek(download->file, 0, SEEK_SET);
            download->resumed = false;
            download->guard.maxBytes = kMaxSetupBytes;
        }
    }
    if (!TakeBody(download->curl, download->guard, size * count)) return 0;
    // A short write, as on a full disk, returns less than was handed over and so ends the
    // transfer.
    return std::fwrite(data, size, count, download->file) * size;
}

// Downloads into `path`, continuing the file's data; `resumed` tells whether the server continued it.
bool HttpDownloadFile(const std::string& url, const std::string& path, bool& resumed) {
    CURL* curl = HttpsStart(url) ? curl_easy_init() : nullptr;
    FILE* file = curl ? std::fopen(path.c_str(), "ab") : nullptr;
    bool good = false;
    resumed = false;
    if (file) {
        std::fseek(file, 0, SEEK_END);
        const long existing = std::ftell(file);
        // Assumes a continuation whenever the file has data; WriteToFile corrects this when the
        // server sends the whole file. If the request fails earlier, the flag stays true, which
        // makes FetchSetup try again from the start.
        DownloadTarget target{curl, file, existing > 0, {}};
        // The whole setup keeps to its limit, the part already here included.
        target.guard.maxBytes = kMaxSetupBytes - std::max(curl_off_t(existing), curl_off_t(0));
        PrepareRequest(curl, url, target.guard);
        if (existing > 0) curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(existing));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
        const CURLcode result = Perform(curl);
        resumed = target.resumed;
        good = TransferComplete(curl, result, target.guard.received, target.resumed);
        // The file is closed whatever the outcome, and closing counts toward success because
        // buffered data may fail to reach the disk only then.
        good = std::fclose(file) == 0 && good;
    }
    if (curl) curl_easy_cleanup(curl);
    if (good) {
        UpdateLog(151, "http_download_file: ok, file = %s, url = %s", path.c_str(), url.c_str());
    } else {
        UpdateLog(155, "http_download_file: failed, file = %s, url = %s", path.c_str(), url.c_str());
        // A download the exit stopped stays, to be continued at the next start.
        if (!Cancelled()) std::remove(path.c_str());
    }
    return good;
}

void DeleteCacheKey() {
    const std::string path = RegistryPath();
    const size_t cut = path.rfind('\\');
    if (auto parent = registry::RegKey::Open(registry::Hive::CurrentUser, path.substr(0, cut)))
        parent->DeleteSubKey(path.substr(cut + 1));
}

// The path is filled in first, so after a failed check the caller still knows which file to
// remove. The digest ties the file to the registry entry; the signature ties it to the built-in
// key.
bool VerifiedCacheFile(const std::string& setup, const std::string& md5, std::string& path) {
    Md5Digest digest;
    return CacheFilePath(path, setup) && Md5FromText(md5, digest) && CheckFileMd5(path, digest) &&
           CheckFileSignature(path);
}

// The setup at `path` with the expected digest: a whole one left by an earlier run is used as it is; a
// part of one is continued, and when the continued file is not the setup (other bytes under its name),
// it is discarded and downloaded once more from its start.
bool FetchSetup(const std::string& url, const std::string& path, const Md5Digest& digest) {
    std::error_code error;
    const auto existing = std::filesystem::file_size(path, error);
    if (!error && existing > 0) {
        if (CheckFileMd5(path, digest)) return true;
        // A file that has reached the limit leaves no room for a continuation, so it is fetched
        // from the start.
        if (curl_off_t(existing) >= kMaxSetupBytes) std::filesystem::remove(path, error);
    }
    bool resumed = false;
    if (!HttpDownloadFile(url, path, resumed)) {
        // A failed continuation goes on to the second attempt below, for instance when the server
        // rejects the requested range. A failed download from the start is final, as is a stop.
        if (!resumed || Cancelled()) return false;
    } else if (CheckFileMd5(path, digest)) {
        return true;
    } else if (!resumed || Cancelled()) {
        return false;
    }
    UpdateLog(302, "download_file: discarded partial setup, %s", path.c_str());
    std::filesystem::remove(path, error);
    return HttpDownloadFile(url, path, resumed) && CheckFileMd5(path, digest);
}

// The registry entry is written last, after the digest and the signature have been verified, so an
// interrupted or refused download leaves no entry that CheckExist could take up.
void DownloadFile(const std::string& setup, const std::string& version, const std::string& md5,
                  const std::string& base) {
    Md5Digest digest;
    std::string path;
    if (!Md5FromText(md5, digest) || !CacheFilePath(path, setup)) return;
    std::string signature;
    // The small signature comes first: without it the large setup is not fetched at all.
    if (!GetHttpFile(base + setup + ".sig", signature, kMaxSignatureBytes)) return;
    if (!FetchSetup(base + setup, path, digest)) {
        std::remove(path.c_str());
        UpdateLog(307, "download_file: bad md5");
        return;
    }
    {
        // The inner block closes the file before CheckFileSignature reads it back from disk.
        std::ofstream file(path + ".sig", std::ios::binary | std::ios::trunc);
        file.write(signature.data(), std::streamsize(signature.size()));
    }
    if (!CheckFileSignature(path)) {
        std::remove(path.c_str());
        std::remove((path + ".sig").c_str());
        UpdateLog(308, "download_file: bad signature");
        return;
    }
    auto key = registry::RegKey::Create(registry::Hive::CurrentUser, RegistryPath());
    if (!key) {
        UpdateLog(316, "download_file: failed to create registry");
        return;
    }
    key->SetStringUtf8("version", version);
    key->SetStringUtf8("md5", md5);
    key->SetStringUtf8("setup", setup);
    // Starts the cache lifetime that CheckExist measures.
    key->SetDword("time", uint32_t(std::time(nullptr)));
    UpdateLog(324, "download_file: finished");
}

struct ManifestEntry {
    std::string version, md5, setup;
    // An MD5 digest in hexadecimal has 32 characters; an entry lacking any of the three values is
    // passed over.
    bool Counts() const { return !version.empty() && md5.size() == 32 && !setup.empty(); }
};

ManifestEntry ReadManifestEntry(const pugi::xml_node& node) {
    return {node.attribute("ver").value(), node.attribute("md5").value(), node.attribute("setup").value()};
}

void UpdateUrl(const std::string& url) {
    UpdaterState& state = Updater();
    UpdateLog(390, "update_url: url = %s, curversion = %s", url.c_str(), state.currentVersion.c_str());
    const size_t slash = url.rfind('/');
    if (slash == std::string::npos) return;
    const std::string base = url.substr(0, slash + 1);
    std::string text;
    if (!GetHttpFile(url, text, kMaxManifestBytes)) {
        UpdateLog(404, "update_url: error");
        return;
    }
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype)) {
        UpdateLog(425, "update_url: failed to load xml");
        return;
    }
    const pugi::xml_node root = document.child("version");
    // Reading before the test of the root is harmless, since pugixml gives empty attributes for a
    // missing node.
    const ManifestEntry whole = ReadManifestEntry(root);
    if (!root) {
        UpdateLog(518, "update_url: error, wholesetup = %s, newver = %s", whole.setup.c_str(),
                  whole.version.c_str());
        return;
    }
    if (!whole.Counts() || whole.version.size() > kMaxVersionLength) {
        UpdateLog(468, "update_url: error, newver = %s, wholesetup = %s", whole.version.c_str(),
                  whole.setup.c_str());
        return;
    }
    // An equal version stops here as well as an older one.
    if (!version_less(state.currentVersion, whole.version)) {
        UpdateLog(473, "update_url: need not, curversion = %s, newVer = %s", state.currentVersion.c_str(),
                  whole.version.c_str());
        return;
    }
    ManifestEntry patch;
    // A child's version is a pattern for the running version, not the version it installs: "2.1.*"
    // fits a running 2.1.7. When several children match, the last one wins.
    for (const pugi::xml_node& child : root.children()) {
        const ManifestEntry entry = ReadManifestEntry(child);
        if (entry.Counts() && match_version_pattern(entry.version, state.currentVersion)) patch = entry;
    }
    if (!state.existingVersion.empty()) {
        // existingVersion was found and verified before this worker started. If the manifest
        // offers nothing newer, that setup is announced and nothing is downloaded; otherwise its
        // entry is deleted so that the newer one takes its place.
        if (!version_less(state.existingVersion, whole.version)) {
            state.readyFlag = true;
            UpdateLog(527, "update_url: need not, existversion = %s, newver = %s",
                      state.existingVersion.c_str(), whole.version.c_str());
            return;
        }
        DeleteCacheKey();
    }
    if (!patch.setup.empty()) {
        UpdateLog(549, "update_url: update setup, setup = %s, newver = %s", patch.setup.c_str(),
                  whole.version.c_str());
        // The whole setup's version is recorded for a patch too, since the entry's own version is
        // just a pattern.
        DownloadFile(patch.setup, whole.version, patch.md5, base);
    } else {
        UpdateLog(544, "update_url: whole setup, setup = %s, newver = %s", whole.setup.c_str(),
                  whole.version.c_str());
        DownloadFile(whole.setup, whole.version, whole.md5, base);
    }
}

// 1 with the version and path of a verified cached setup newer than the running program, else -1.
int CheckExist(std::string& version, std::string& path) {
    UpdaterState& state = Updater();
    auto key = registry::RegKey::Open(registry::Hive::CurrentUser, RegistryPath());
    std::string setup, md5;
    version.clear();
    if (key) {
        const auto cachedVersion = key->QueryStringUtf8("version");
        const auto cachedMd5 = key->QueryStringUtf8("md5");
        const auto cachedSetup = key->QueryStringUtf8("setup");
        const auto time = key->QueryDword("time");
        // The age is computed in 64 bits, so that a time stamp ahead of the clock gives a negative
        // number instead of a huge one.
        const int64_t age = int64_t(std::time(nullptr)) - int64_t(time.value_or(0));
        if (cachedVersion && cachedMd5 && cachedMd5->size() == 32 && cachedSetup && time &&
            age < kCacheLifetime && cachedVersion->size() <= kMaxVersionLength) {
            UpdateLog(581, "check_exist: open registry ok, version = %s, md5 = %s, setup = %s",
                      cachedVersion->c_str(), cachedMd5->c_str(), cachedSetup->c_str());
            if (VerifiedCacheFile(*cachedSetup, *cachedMd5, path)) {
                version = *cachedVersion;
                setup = *cachedSetup;
                md5 = *cachedMd5;
            } else {
                UpdateLog(593, "check_exist: check md5 failed, %s", path.c_str());
                if (!path.empty()) std::remove(path.c_str());
            }
        }
    }
    // An empty version means that no usable entry was found above.
    if (version.empty()) {
        if (key) DeleteCacheKey();
        UpdateLog(606, "check_exist: clear all");
        return -1;
    }
    if (!version_less(state.currentVersion, version)) return -1;
    if (!VerifiedCacheFile(setup, md5, path)) return -1;
    UpdateLog(619, "check_exist: ok, %s", path.c_str());
    return 1;
}

// The capacity counts char16_t units including the closing zero and must be at least 1. Longer
// text is cut: a capacity of 4 keeps three units.
void CopyText16(char16_t* target, size_t capacity, const std::string& text) {
    const std::u16string wide = Utf8ToUtf16(text);
    const size_t count = std::min(wide.size(), capacity - 1);
    std::copy_n(wide.begin(), count, target);
    target[count] = 0;
}

}  // namespace

// Compares part by part as numbers, so 1.9 is less than 1.10, which a text comparison would get
// wrong. Parts with equal numbers count as equal: 1.02 and 1.2 are neither less nor greater.
bool version_less(const std::string& a, const std::string& b) {
    std::string left = a;
    std::string right = b;
    while (!left.empty() && !right.empty()) {
        const size_t leftDot = left.find('.');
        const size_t rightDot = right.find('.');
        const uint32_t leftNumber = VersionPartNumber(left.substr(0, leftDot));
        const uint32_t rightNumber = VersionPartNumber(right.substr(0, rightDot));
        left = leftDot == std::string::npos ? std::string() : left.substr(leftDot + 1);
        right = rightDot == std::string::npos ? std::string() : right.substr(rightDot + 1);
        if (leftNumber != rightNumber) return leftNumber < rightNumber;
    }
    // At least one side is used up here, so the result is true just when the right one has parts
    // left: 2.0 is less than 2.0.1 and also less than 2.0.0, while equal versions give false.
    return left < right;
}

bool match_version_pattern(const std::string& pattern, const std::string& version) {
    return MatchPatternAt(pattern.c_str(), version.c_str());
}

// Must come before the other calls. It first stops a check still running from an earlier
// initialisation, then forgets the earlier result.
void qvupdate_init(const std::string& application, const std::string& version,
                   const std::string& publicKeyPem) {
    UpdaterState& state = Updater();
    qvupdate_fini();
    state.ready = ReadyUpdate{};
    state.readyFlag = false;
    state.existingVersion.clear();
    state.application = application;
    state.currentVersion = version;
    state.publicKey = publicKeyPem;
    const std::string log = HomeFolder() + "/Documents/" + application + "/qvupdate.log";
    {
        std::lock_guard<std::mutex> hold(state.logLock);
        if (state.log) std::fclose(state.log);
        // Logging is switched on by the file's existence: it is not created here, and an existing
        // one is emptied at each initialisation.
        state.log = std::filesystem::exists(log) ? std::fopen(log.c_str(), "w") : nullptr;
    }
    UpdateLog(692, "qvupdate_init: %s, %s", application.c_str(), version.c_str());
}

void qvupdate_update(const std::string& manifestUrl) {
    UpdaterState& state = Updater();
    UpdateLog(657, "qvupdate_update: %s", manifestUrl.c_str());
    // Without an application name, or with an address that begins with "0", neither the cache
    // lookup nor a check takes place.
    if (state.application.empty() || (!manifestUrl.empty() && manifestUrl[0] == '0')) return;
    if (!manifestUrl.empty() && !HttpsStart(manifestUrl)) {
        UpdateLog(658, "qvupdate_update: refused, only https addresses are fetched");
        return;
    }
    std::string version;
    std::string path;
    if (CheckExist(version, path) == 1) {
        // These values are just prepared here. qvupdate_get_ready hands them out after UpdateUrl
        // has compared the cached version with the manifest and set readyFlag.
        state.existingVersion = version;
        CopyText16(state.ready.version, std::size(state.ready.version), version);
        CopyText16(state.ready.path, std::size(state.ready.path), path);
    }
    // Assigning to a thread object that is still joinable would end the program, so an earlier
    // check is awaited first; this can block the caller for as long as that check takes.
    if (state.worker.joinable()) state.worker.join();
    {
        std::lock_guard<std::mutex> hold(state.transferLock);
        // Counted before the thread starts, so a qvupdate_wait called straight afterwards already
        // sees the check.
        ++state.running;
    }
    // The number is drawn on the calling thread and the address is copied, so the worker needs
    // nothing from this call's stack.
    state.worker = std::thread([manifestUrl, number = ++state.checks] {
        workerCheck = number;
        UpdateUrl(manifestUrl);
        UpdaterState& updater = Updater();
        std::lock_guard<std::mutex> hold(updater.transferLock);
        --updater.running;
        updater.checked.notify_all();
    });
}

// True when no check is running, at once if none was started; false when the time runs out first.
bool qvupdate_wait(int milliseconds) {
    UpdaterState& state = Updater();
    std::unique_lock<std::mutex> hold(state.transferLock);
    return state.checked.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                  [&] { return state.running == 0; });
}

// Gives an empty ReadyUpdate until a check has confirmed the cached setup against the manifest.
ReadyUpdate qvupdate_get_ready() {
    UpdaterState& state = Updater();
    return state.readyFlag ? state.ready : ReadyUpdate{};
}

bool qvupdate_execute() {
    std::string version;
    std::string path;
    if (CheckExist(version, path) != 1) return false;
    UpdateLog(641, "qvupdate_execute: begin to execute, %s", path.c_str());
    // The downloaded file has no execute permission; without this the start would fail.
    chmod(path.c_str(), 0700);
    std::vector<char*> argv = {path.data(), nullptr};
    pid_t child = 0;
    // On failure the cache entry stays, so the start can be tried again.
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The setup runs on its own; its exit status is collected so that it leaves no zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    UpdateLog(646, "qvupdate_execute: execute ok, %s", path.c_str());
    // The entry is dropped once the setup runs, so that the same setup is not offered again.
    DeleteCacheKey();
    return true;
}

// Stops the checks started so far and waits briefly for the worker. A second call returns at once,
// because the thread is no longer joinable after either ending below.
void qvupdate_fini() {
    UpdaterState& state = Updater();
    if (!state.worker.joinable()) return;
    bool ended = false;
    {
        std::unique_lock<std::mutex> hold(state.transferLock);
        // Stored under transferLock and before the wakeup, so that the woken loop in Perform finds
        // itself cancelled instead of going back to its wait.
        state.stoppedChecks = state.checks;
        if (state.transfer) curl_multi_wakeup(state.transfer);
        ended = state.checked.wait_for(hold, kExitWait, [&] { return state.running == 0; });
    }
    // A check that does not stop in time (a name lookup libcurl cannot break off) is left to end with
    // the process; what it touches is never destroyed.
    if (ended)
        state.worker.join();
    else
        state.worker.detach();
}
