// The instance lock and folder, and a second start's files reaching a real main frame.
#include "app/SingleInstance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <thread>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeViewList.h"

namespace {

// How long a second process, or a thread standing in for one, may take on a loaded machine.
constexpr int kOtherProcessMilliseconds = 60000;

// A raw client that sends `bytes` and collects whatever comes back until the receiver closes or
// `answers` answers have come.
std::vector<uint8_t> ExchangeRaw(const std::string& folder, const std::vector<uint8_t>& bytes,
                                 size_t answers) {
    std::vector<uint8_t> received;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/instance.socket";
    std::strcpy(address.sun_path, path.c_str());
    // MSG_NOSIGNAL turns a send to a receiver that has already closed into an error instead of a
    // SIGPIPE that would end the test program. After a failed connect or a short send the result
    // stays empty.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size())) {
        uint8_t chunk[64];
        ssize_t n;
        // An answer is four bytes long, so with one answer expected the loop ends once four bytes
        // are in. A read of 0, the receiver's close, or -1 ends it sooner.
        while (received.size() < answers * 4 && (n = ::read(fd, chunk, sizeof chunk)) > 0)
            received.insert(received.end(), chunk, chunk + n);
    }
    ::close(fd);
    return received;
}

// A client that connects and then sends nothing; -1 when the listener's queue takes no more.
int ConnectIdle(const std::string& folder) {
    // Non-blocking, so that a full listen queue makes connect fail at once instead of holding up
    // the test thread.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/instance.socket";
    std::strcpy(address.sun_path, path.c_str());
    // The open descriptor passes to the caller, who has to close it.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// Whether the listener has closed this client's connection.
bool ClosedByListener(int fd) {
    // The zero timeout makes this a look without waiting. Both data and an end of stream make the
    // descriptor readable, and only a read of 0 bytes means the other side has closed. End of
    // stream stays readable, so asking again later gives the same answer.
    pollfd p{fd, POLLIN, 0};
    uint8_t byte;
    return ::poll(&p, 1, 0) == 1 && ::read(fd, &byte, 1) == 0;
}

// Plays the running program: a real main frame, and a listener on the scratch folder's "run"
// directory that opens the paths it receives in that frame. The tests play the second start from
// another thread or a real process and then look at the open views, the messages and the number of
// raises.
class SingleInstanceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {.size = {1200, 800}, .atCorner = false, .raise = false});
        ASSERT_NE(main_, nullptr);
        ::mkdir(folder_.File("run").c_str(), 0700);
        // Both callbacks reach into the fixture, so the frame has to exist before the listener
        // starts and the "run" folder before it can listen there.
        listener_ = InstanceListener::Start(
            folder_.File("run"), [this](const std::string& path) { main_->imageFrames().OpenPath(path); },
            [this] { ++raised_; });
        ASSERT_TRUE(listener_);
    }

    void TearDown() override {
        // The listener goes first because its callback uses main_. Destroy only queues the
        // deletion of a top-level window, so events are served once more before framehub_fini.
        listener_.reset();
        main_->Destroy();
        GuiSettle();
        framehub_fini();
    }

    // Runs `client` on its own thread, as a second process would, while this thread serves events.
    template <typename Client>
    static void RunBesideEventLoop(Client client) {
        // Set by the client's thread and polled by this one, hence atomic.
        std::atomic<bool> done{false};
        std::thread thread([&] {
            client();
            done = true;
        });
        GuiWaitFor([&] { return done.load(); }, kOtherProcessMilliseconds);
        // Joining only after the wait keeps events served while the client runs. The join also
        // makes whatever the client wrote visible here, and no thread outlives the locals it
        // captured.
        thread.join();
        GuiSettle();
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    FrameDialogAnswers answers_;
    FrameScratchFolder folder_;
    std::unique_ptr<InstanceListener> listener_;
    // Counts how often the listener asked for the window to be raised.
    int raised_ = 0;
};

TEST_F(SingleInstanceTest, SecondStartHandsItsImagesOverInOrderAndRaisesTheWindow) {
    const std::string a = folder_.File("a.png"), b = folder_.File("b.tif"), notes = folder_.File("notes.txt");
    ASSERT_TRUE(cv::imwrite(a, cv::Mat(10, 20, CV_8UC1, cv::Scalar(7))));
    ASSERT_TRUE(cv::imwrite(b, cv::Mat(10, 20, CV_8UC3, cv::Scalar(1, 2, 3))));
    std::ofstream(notes) << "not an image";

    bool sent = false;
    RunBesideEventLoop([&] {
        // The list is laid out like argv: "vireon" stands in the place of the program name and is
        // not opened. The text file and the empty string are passed over without a message, which
        // leaves a and b in their order.
        sent = SendPathsToRunningInstance(folder_.File("run"), {"vireon", a, notes, "", b});
    });
    EXPECT_TRUE(sent);
    ASSERT_EQ(ScopeViewList().size(), 2u);
    EXPECT_EQ(ScopeViewList()[0]->SourcePath(), a);
    EXPECT_EQ(ScopeViewList()[1]->SourcePath(), b);
    // One raise for the whole hand-over, not one for each file.
    EXPECT_EQ(raised_, 1);
    EXPECT_TRUE(answers_.messages.empty());

    // Nobody listening: the sender says so and the second start simply ends.
    EXPECT_FALSE(SendPathsToRunningInstance(folder_.File("nobody"), {"vireon", a}));
}

// A file the running program refuses: the second start has its answer and ends while the running
// program's message still waits for the user.
TEST_F(SingleInstanceTest, ASecondStartEndsWhileTheRunningProgramStillShowsItsMessage) {
    // An image's extension with no content leads to a message box, whereas the text file in the
    // test above brought up none.
    const std::string empty = folder_.File("empty.png");
    std::ofstream(empty).close();
    std::atomic<bool> done{false};
    struct WaitingAnswers : DialogAnswers {
        using DialogAnswers::DialogAnswers;
        // Runs while the message box is up and leaves it unanswered until the sender has finished.
        // If the sender's answer depended on the box being closed, the two would wait for each
        // other, the wait would run out and the flag would stay false.
        int Enter(wxDialog* dialog) override {
            if (dynamic_cast<wxMessageDialog*>(dialog))
                senderEndedWhileShown =
                    GuiWaitFor([this] { return done->load(); }, kOtherProcessMilliseconds);
            return DialogAnswers::Enter(dialog);
        }
        std::atomic<bool>* done = nullptr;
        bool senderEndedWhileShown = false;
    } person(answers_, {});
    // Has to be set before the sender starts, since Enter follows this pointer.
    person.done = &done;
    std::thread sender([&] {
        SendPathsToRunningInstance(folder_.File("run"), {"vireon", empty});
        done = true;
    });
    // The sender can be done before this side has raised the window, so both are waited for.
    GuiWaitFor([&] { return done.load() && raised_ == 1; }, kOtherProcessMilliseconds);
    sender.join();
    GuiSettle();
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_TRUE(person.senderEndedWhileShown);
    EXPECT_EQ(raised_, 1);
}

TEST_F(SingleInstanceTest, TheRealProgramStartedAgainHandsOverAndEndsWithoutAWindow) {
    const std::string a = folder_.File("a.png"), b = folder_.File("b.tif");
    ASSERT_TRUE(cv::imwrite(a, cv::Mat(10, 20, CV_8UC1, cv::Scalar(7))));
    ASSERT_TRUE(cv::imwrite(b, cv::Mat(10, 20, CV_8UC3, cv::Scalar(1, 2, 3))));
    // This process is the running instance of a private runtime folder.
    listener_.reset();
    ::mkdir(folder_.File("xdg").c_str(), 0700);
    ::mkdir(folder_.File("xdg/vireon").c_str(), 0700);
    // Held until the test ends: because the lock is taken, the program started below finds a
    // running instance and hands its files over.
    const auto lock = InstanceLock::TryAcquire(folder_.File("xdg/vireon"));
    ASSERT_TRUE(lock);
    // Listens in the lock's own folder, the one the started program works out from its
    // XDG_RUNTIME_DIR.
    listener_ = InstanceListener::Start(
        lock->folder(), [this](const std::string& path) { main_->imageFrames().OpenPath(path); },
        [this] { ++raised_; });
    ASSERT_TRUE(listener_);

    std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + folder_.File("xdg")};
    // The inherited entry is left out so that the child sees the variable once; 16 is the length
    // of "XDG_RUNTIME_DIR=".
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) environment.push_back(*e);
    // These pointers lead into the strings of `environment`, so they are gathered only after it
    // has stopped growing; a later push_back could move the strings and leave the pointers
    // dangling.
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = BuildPath("bin/vireon");
    std::vector<char*> argv{program.data(), const_cast<char*>(a.c_str()), const_cast<char*>(b.c_str()),
                            nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    // WNOHANG gives 0 while the child still runs, so events are served between the polls. A
    // blocking waitpid would stall the thread the main frame runs on while the child waits for its
    // answer.
    GuiWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, kOtherProcessMilliseconds);
    GuiSettle();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(ScopeViewList().size(), 2u);
    EXPECT_EQ(ScopeViewList()[0]->SourcePath(), a);
    EXPECT_EQ(ScopeViewList()[1]->SourcePath(), b);
    EXPECT_EQ(raised_, 1);
}

TEST_F(SingleInstanceTest, ForeignOrOversizedMessagesURLsRelativePathsAndTextOpenNothing) {
    const std::string a = folder_.File("a.png");
    ASSERT_TRUE(cv::imwrite(a, cv::Mat(10, 20, CV_8UC1, cv::Scalar(7))));
    std::ofstream(folder_.File("notes.txt")) << "not an image";
    const std::string run = folder_.File("run");

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t answers;  // the receiver answers a well-formed message, refused or not
    };
    // The length sits at bytes 4 to 7 and counts the bytes of the text that starts at byte 8, two
    // for each UTF-16 unit. The text is padded to the full announced length, so that the size
    // alone is at fault and no bytes are lacking.
    auto overlong = EncodeHandOverMessage(Utf8ToUtf16(a));
    const uint32_t tooLong = (kHandOverMaxUnits + 1) * 2;
    std::memcpy(overlong.data() + 4, &tooLong, 4);
    overlong.resize(8 + tooLong, 0);
    auto unterminated = EncodeHandOverMessage(Utf8ToUtf16(a));
    // The text ends in a two-byte zero unit; changing its first byte leaves the message without a
    // terminator.
    unterminated[unterminated.size() - 2] = 'x';
    const Case cases[] = {
        {"another tag", EncodeHandOverMessage(Utf8ToUtf16(a), 0x45564153), 0},
        {"overlong length", overlong, 0},
        {"no terminating zero", unterminated, 0},
        {"file URL", EncodeHandOverMessage(Utf8ToUtf16("file://" + a)), 1},
        {"web URL", EncodeHandOverMessage(u"http://example.invalid/a.png"), 1},
        {"relative path", EncodeHandOverMessage(u"a.png"), 1},
        {"text file", EncodeHandOverMessage(Utf8ToUtf16(folder_.File("notes.txt"))), 1},
        {"empty path", EncodeHandOverMessage(u""), 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> received;
        RunBesideEventLoop([&] { received = ExchangeRaw(run, c.bytes, c.answers); });
        // An answer shows only that the message was well formed. Whether it opened something is
        // asked of the view list.
        EXPECT_EQ(received.size(), c.answers * 4) << c.name;
        EXPECT_TRUE(ScopeViewList().empty()) << c.name;
    }
    EXPECT_TRUE(answers_.messages.empty());

    // After all that the listener still serves a well-formed hand-over.
    RunBesideEventLoop([&] { SendPathsToRunningInstance(run, {"vireon", a}); });
    EXPECT_EQ(ScopeViewList().size(), 1u);
}

TEST_F(SingleInstanceTest, IdleSendersAreServedAFewAtATimeAndCutOffAtTheirDeadline) {
    const std::string a = folder_.File("a.png");
    ASSERT_TRUE(cv::imwrite(a, cv::Mat(10, 20, CV_8UC1, cv::Scalar(7))));
    const std::string run = folder_.File("run");
    // Two connections at a time, and times short enough for six idle senders to take their turns
    // well within the wait.
    const HandOverLimits limits{2, std::chrono::milliseconds(200), std::chrono::milliseconds(100)};
    // The fixture's listener serves the same folder without these limits, so it has to end before
    // another one starts there.
    listener_.reset();
    listener_ = InstanceListener::Start(
        run, [this](const std::string& path) { main_->imageFrames().OpenPath(path); }, [this] { ++raised_; },
        limits);
    ASSERT_TRUE(listener_);

    std::vector<int> idle;
    for (int i = 0; i < 6; ++i)
        idle.push_back(ConnectIdle(run));
    // All six must have connected, let in or still queued, or the checks for closed connections
    // would run on invalid descriptors.
    ASSERT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
    // Every idle sender is let in in turn and loses its connection; never more than two at once.
    size_t most = 0;
    auto allClosed = [&] {
        return std::all_of(idle.begin(), idle.end(), [](int fd) { return ClosedByListener(fd); });
    };
    GuiWaitFor(
        [&] {
            // Sampled at each poll, before the check that can end the wait.
            most = std::max(most, listener_->ConnectionCount());
            return allClosed();
        },
        kOtherProcessMilliseconds);
    EXPECT_TRUE(allClosed());
    // Equality says two things: the limit was reached, so senders were served side by side, and no
    // sample went above it.
    EXPECT_EQ(most, limits.connections);
    for (const int fd : idle)
        ::close(fd);

    // A real second start still gets through.
    RunBesideEventLoop([&] { EXPECT_TRUE(SendPathsToRunningInstance(run, {"vireon", a})); });
    ASSERT_EQ(ScopeViewList().size(), 1u);
    EXPECT_EQ(ScopeViewList()[0]->SourcePath(), a);
    // The idle senders sent no message and so raised nothing; the one raise belongs to the real
    // start.
    EXPECT_EQ(raised_, 1);
}

TEST(InstanceLock, OneHolderAtATimeInAPrivateFolder) {
    FrameScratchFolder scratch;
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv may invalidate the string getenv returned. Afterwards `before` only
    // tells whether the variable was set at all.
    const std::string saved = before ? before : "";
    ::setenv("XDG_RUNTIME_DIR", scratch.File("").c_str(), 1);
    ::mkdir(scratch.File("vireon").c_str(), 0755);
    EXPECT_FALSE(InstanceFolder()) << "a folder others can read or enter";
    ::chmod(scratch.File("vireon").c_str(), 0700);
    const auto folder = InstanceFolder();
    // Put back before the assertion below, which would leave the test on failure and let the
    // changed variable reach later tests.
    if (before)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(folder);

    auto first = InstanceLock::TryAcquire(*folder);
    ASSERT_TRUE(first);
    // The lock excludes a second holder even within one process. Once `first` is reset the folder
    // can be taken again.
    EXPECT_FALSE(InstanceLock::TryAcquire(*folder));
    first.reset();
    EXPECT_TRUE(InstanceLock::TryAcquire(*folder));
}

}  // namespace
