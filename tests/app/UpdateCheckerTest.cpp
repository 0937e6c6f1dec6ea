// UpdateCheckerTest.cpp - the update checker against a test HTTPS server on 127.0.0.1 with a
// certificate and a signing key made for the test: download, verification, cache and refusals, and
// servers that stall, trickle or never end, which end the check within its bounds and never hold the exit.
#include <gtest/gtest.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "app/UpdateChecker.h"
#include "digest/Md5.h"
#include "files/DownloadBounds.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/RegKey.h"
#include "tests/support/HostileServer.h"
#include "tests/support/PeakMemory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Longer than any bounded check takes: a check still running then is not bounded.
constexpr int kCheckEndMilliseconds = 60000;
// What a check may add to the process's memory besides what it keeps: libcurl's and TLS's buffers.
constexpr uint64_t kCheckOverheadBytes = uint64_t(48) << 20;

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteWholeFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

bool RunCommand(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class UpdateCheckerTest : public ::testing::Test {
  protected:
    static constexpr const char* kCurrent = "4.12.30004.20251116";

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "update-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        served_ = root_ / "www";
        fs::create_directories(served_);
        fs::create_directories(root_ / "home/Documents/Vireon");
        WriteWholeFile(root_ / "home/Documents/Vireon/qvupdate.log", "");
        for (auto& [name, saved] : savedEnvironment_) {
            if (const char* value = std::getenv(name)) saved = value;
        }
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        registry::SetUserConfigRoot((root_ / "config").string());
        const fs::path cert = root_ / "cert.pem";
        const fs::path key = root_ / "cert.key";
        ASSERT_TRUE(
            RunCommand({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                        "-nodes", "-keyout", key.string(), "-out", cert.string(), "-days", "1", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}));
        setenv("CURL_CA_BUNDLE", cert.c_str(), 1);
        server_ = std::make_unique<HostileServer>(served_.string(), cert.string(), key.string());
        ASSERT_TRUE(server_->started());
        port_ = server_->port();
        base_ = server_->Url("/");
        MakeSigningKey();
    }

    void TearDown() override {
        qvupdate_fini();
        server_.reset();
        unsetenv("CURL_CA_BUNDLE");
        // Later tests of the process would otherwise make the removed folders again and leave them behind.
        for (const auto& [name, saved] : savedEnvironment_) {
            if (saved)
                setenv(name, saved->c_str(), 1);
            else
                unsetenv(name);
        }
        registry::SetUserConfigRoot("");
        EVP_PKEY_free(signingKey_);
        fs::remove_all(root_);
    }

    void MakeSigningKey() {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_CTX_set_ec_paramgen_curve_nid(context, NID_X9_62_prime256v1);
        EVP_PKEY_keygen(context, &signingKey_);
        EVP_PKEY_CTX_free(context);
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, signingKey_);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        publicPem_.assign(data, size_t(size));
        BIO_free(bio);
    }

    std::string Sign(const std::string& bytes) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        size_t size = 0;
        EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, signingKey_);
        EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size());
        std::string signature(size, '\0');
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EVP_MD_CTX_free(context);
        signature.resize(size);
        return signature;
    }

    std::string SetupBody() const { return "#!/bin/sh\ntouch '" + (root_ / "ran").string() + "'\n"; }

    // A setup script that leaves a marker when run; returns its MD5 text.
    std::string PublishSetup(const std::string& name, bool goodSignature = true) {
        const std::string body = SetupBody();
        WriteWholeFile(served_ / name, body);
        WriteWholeFile(served_ / (name + ".sig"), Sign(goodSignature ? body : body + "x"));
        return Md5Text(Md5Of(body));
    }

    void PublishManifest(const std::string& xml) { WriteWholeFile(served_ / "manifest.xml", xml); }

    // One start of the program: init, check, and the background thread run to its end.
    void RunStart(const std::string& url) {
        qvupdate_init("Vireon", kCurrent, publicPem_);
        qvupdate_update(url);
        EXPECT_TRUE(qvupdate_wait(kCheckEndMilliseconds));
        qvupdate_fini();
    }

    std::string Log() const { return ReadWholeFile(root_ / "home/Documents/Vireon/qvupdate.log"); }
    std::optional<std::string> CachedVersion() const {
        auto key = registry::RegKey::Open(registry::Hive::CurrentUser, "Software\\Calvexa\\qvupdate\\Vireon");
        return key ? key->QueryStringUtf8("version") : std::nullopt;
    }
    fs::path CacheFolder() const { return root_ / "data/qvupdate/Vireon"; }
    void DeleteCachedEntry() const {
        if (auto parent = registry::RegKey::Open(registry::Hive::CurrentUser, "Software\\Calvexa\\qvupdate"))
            parent->DeleteSubKey("Vireon");
    }

    fs::path root_, served_;
    // HOME and XDG_DATA_HOME as the process had them before the test moved them into its folder.
    std::pair<const char*, std::optional<std::string>> savedEnvironment_[2] = {{"HOME", {}},
                                                                               {"XDG_DATA_HOME", {}}};
    std::unique_ptr<HostileServer> server_;
    int port_ = 0;
    std::string base_;
    EVP_PKEY* signingKey_ = nullptr;
    std::string publicPem_;
};

TEST_F(UpdateCheckerTest, NewerSetupIsVerifiedCachedAndOfferedAtTheNextStart) {
    const std::string md5 = PublishSetup("setup413.sh");
    PublishManifest("<version ver=\"4.13\" md5=\"" + md5 + "\" setup=\"setup413.sh\"/>");
    RunStart(base_ + "manifest.xml");
    EXPECT_NE(Log().find("(324): download_file: finished"), std::string::npos) << Log();
    EXPECT_EQ(CachedVersion(), "4.13");
    EXPECT_TRUE(fs::exists(CacheFolder() / "setup413.sh"));
    EXPECT_EQ(qvupdate_get_ready().version[0], 0);

    RunStart(base_ + "manifest.xml");
    EXPECT_NE(Log().find("(527): update_url: need not, existversion = 4.13"), std::string::npos) << Log();
    EXPECT_EQ(std::u16string(qvupdate_get_ready().version), u"4.13");
    EXPECT_TRUE(qvupdate_execute());
    for (int i = 0; i < 200 && !fs::exists(root_ / "ran"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(root_ / "ran"));
    EXPECT_FALSE(CachedVersion());
}

TEST_F(UpdateCheckerTest, NotNewerDoesNothingAndTheLaterMatchingPatchWins) {
    const std::string md5 = PublishSetup("whole.sh");
    PublishManifest("<version ver=\"4.12\" md5=\"" + md5 + "\" setup=\"whole.sh\"/>");
    RunStart(base_ + "manifest.xml");
    EXPECT_NE(Log().find("(473): update_url: need not, curversion = 4.12.30004.20251116, newVer = 4.12"),
              std::string::npos)
        << Log();
    EXPECT_FALSE(CachedVersion());

    const std::string first = PublishSetup("patchA.sh");
    const std::string second = PublishSetup("patchB.sh");
    PublishManifest("<version ver=\"4.13\" md5=\"" + md5 + "\" setup=\"whole.sh\"><p ver=\"4.12.*\" md5=\"" +
                    first + "\" setup=\"patchA.sh\"/><p ver=\"4.1?.*\" md5=\"" + second +
                    "\" setup=\"patchB.sh\"/>" + "<p ver=\"4.12\" md5=\"" + first +
                    "\" setup=\"patchA.sh\"/></version>");
    RunStart(base_ + "manifest.xml");
    EXPECT_NE(Log().find("(549): update_url: update setup, setup = patchB.sh"), std::string::npos) << Log();
    EXPECT_TRUE(fs::exists(CacheFolder() / "patchB.sh"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "patchA.sh"));

    EXPECT_TRUE(version_less("4.12", "4.12.1"));
    EXPECT_FALSE(version_less("4.12.0", "4.12"));
    EXPECT_FALSE(version_less(kCurrent, kCurrent));
    EXPECT_FALSE(match_version_pattern("4.12", kCurrent));
}

TEST_F(UpdateCheckerTest, BadSignatureEscapingNameAndPlainHttpCacheAndRunNothing) {
    const std::string md5 = PublishSetup("forged.sh", false);
    PublishManifest("<version ver=\"4.13\" md5=\"" + md5 + "\" setup=\"forged.sh\"/>");
    RunStart(base_ + "manifest.xml");
    EXPECT_FALSE(CachedVersion());
    EXPECT_FALSE(fs::exists(CacheFolder() / "forged.sh"));

    const std::string escaping = PublishSetup("x");
    PublishManifest("<version ver=\"4.13\" md5=\"" + escaping + "\" setup=\"../x\"/>");
    RunStart(base_ + "manifest.xml");
    EXPECT_FALSE(CachedVersion());
    EXPECT_FALSE(fs::exists(CacheFolder().parent_path() / "x"));

    const std::string good = PublishSetup("setup413.sh");
    PublishManifest("<version ver=\"4.13\" md5=\"" + good + "\" setup=\"setup413.sh\"/>");
    RunStart("http://127.0.0.1:" + std::to_string(port_) + "/manifest.xml");
    EXPECT_FALSE(CachedVersion());
    EXPECT_FALSE(fs::exists(CacheFolder() / "setup413.sh"));
    EXPECT_FALSE(qvupdate_execute());
    EXPECT_FALSE(fs::exists(root_ / "ran"));
}

// Each server that misbehaves ends the check within the bound that applies, without a cached setup and
// without holding more than the transfer's buffers.
TEST_F(UpdateCheckerTest, HostileServersEndTheCheckWithinItsBounds) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    const std::string md5 = PublishSetup("setup.sh");
    WriteWholeFile(served_ / "manifest.xml",
                   "<version ver=\"4.13\" md5=\"" + md5 + "\" setup=\"setup.sh\"/>");
    int manifests = 0;
    const auto manifestFor = [&](const std::string& setup) {
        const std::string name = "manifest" + std::to_string(++manifests) + ".xml";
        WriteWholeFile(served_ / name, "<version ver=\"4.13\" md5=\"" + md5 + "\" setup=\"" + setup + "\"/>");
        WriteWholeFile(served_ / (setup + ".sig"), Sign(SetupBody()));
        return base_ + name;
    };
    struct Case {
        std::string url;
        const char* logged;
        long boundSeconds;
    };
    const Case cases[] = {
        // Takes the connection and never answers, not even the TLS handshake.
        {"https://127.0.0.1:" + std::to_string(silent.port()) + "/manifest.xml", "(404)",
         kDownloadConnectSeconds},
        // The manifest's headers and then nothing; the manifest 2 bytes a second.
        {base_ + "stall-manifest.xml", "(404)", kDownloadStallSeconds},
        {base_ + "trickle-manifest.xml", "(404)", kDownloadStallSeconds},
        // A manifest without a length, or chunked, without end.
        {base_ + "endless-manifest.xml", "(404)", 0},
        {base_ + "chunked-manifest.xml", "(404)", 0},
        // The setup 2 bytes a second, without a length, or announced far past the setup's limit.
        {manifestFor("trickle-setup.sh"), "(155)", kDownloadStallSeconds},
        {manifestFor("endless-setup.sh"), "(155)", 0},
        {manifestFor("flood-9000000000.sh"), "(155)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const uint64_t before = ResidentMemoryBytes();
        ResetPeakMemory();
        const Clock::time_point start = Clock::now();
        RunStart(c.url);
        // Ends at its bound (a few seconds late at most), or at once where no time bound is needed.
        EXPECT_LT(SecondsSince(start), c.boundSeconds + kDownloadConnectSeconds / 2);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        EXPECT_EQ(Log().find("(324)"), std::string::npos) << Log();
        EXPECT_FALSE(CachedVersion());
        EXPECT_LT(PeakMemoryBytes(), before + kCheckOverheadBytes);
    }
}

// A setup that an earlier run left behind is used when whole, continued when it is the setup's start,
// and discarded and downloaded again when it holds other bytes, shorter or longer than the setup.
TEST_F(UpdateCheckerTest, ASetupLeftByAnEarlierRunIsContinuedOrReplaced) {
    const std::string md5 = PublishSetup("setup.sh");
    PublishManifest("<version ver=\"4.13\" md5=\"" + md5 + "\" setup=\"setup.sh\"/>");
    const std::string body = SetupBody();
    struct Case {
        const char* what;
        std::string left;
        bool discarded;
    };
    const Case cases[] = {
        {"the setup's first half", body.substr(0, body.size() / 2), false},
        {"the whole setup", body, false},
        {"other bytes, shorter", std::string(body.size() / 2, 'z'), true},
        {"other bytes, longer", std::string(body.size() * 2, 'z'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteCachedEntry();
        fs::create_directories(CacheFolder());
        WriteWholeFile(CacheFolder() / "setup.sh", c.left);
        RunStart(base_ + "manifest.xml");
        EXPECT_NE(Log().find("(324): download_file: finished"), std::string::npos) << Log();
        EXPECT_EQ(Log().find("(302)") != std::string::npos, c.discarded) << Log();
        EXPECT_EQ(CachedVersion(), "4.13");
        EXPECT_EQ(ReadWholeFile(CacheFolder() / "setup.sh"), body);
    }
}

// The exit stops a check that waits on a silent server at once, and the process then ends normally.
TEST_F(UpdateCheckerTest, TheExitDoesNotWaitForAStalledCheck) {
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    const std::string url = "https://127.0.0.1:" + std::to_string(silent.port()) + "/manifest.xml";
    qvupdate_init("Vireon", kCurrent, publicPem_);
    qvupdate_update(url);
    EXPECT_FALSE(qvupdate_wait(200)) << "the check waits on the silent server";
    Clock::time_point start = Clock::now();
    qvupdate_fini();
    EXPECT_LT(SecondsSince(start), 1.0);

    // A process that exits with a check waiting: its exit path runs to its normal end.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qvupdate_init("Vireon", kCurrent, publicPem_);
        qvupdate_update(url);
        qvupdate_wait(200);
        qvupdate_fini();
        std::exit(0);
    }
    start = Clock::now();
    int status = -1;
    while (waitpid(child, &status, WNOHANG) == 0 && SecondsSince(start) < kDownloadConnectSeconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!WIFEXITED(status)) kill(child, SIGKILL);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_LT(SecondsSince(start), kDownloadConnectSeconds / 2);
}

}  // namespace
