// FileChooserScreenTest.cpp - File > Open and File > Save As on the small screens users have: on X servers
// of their own with 1280 x 800 and 1366 x 768 screens, the chooser lies inside the screen with its name
// field and its buttons on it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/display.h>
#include <wx/filedlg.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "ChromeFrameFixture.h"
#include "GtkProbe.h"

extern char** environ;

namespace {

// The screen size the chooser case runs on, as "<width>x<height>"; set by the case that starts its server.
constexpr char kScreenVariable[] = "VIREON_TEST_CHOOSER_SCREEN";

// A process started with extra environment variables and its output in a file; stopped with the object.
class ChildProcess {
  public:
    ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& extraEnv,
                 const std::string& output) {
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        std::vector<char*> args, envp;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    bool started() const { return pid_ > 0; }
    // The exit status once it ended within `wait`, else -1 (it is then stopped).
    int Wait(std::chrono::seconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            constexpr auto kPoll = std::chrono::milliseconds(50);
            std::this_thread::sleep_for(kPoll);
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
};

// An X server of its own with one screen of the given size; its display name is empty when it did not start.
class OwnScreen {
  public:
    OwnScreen(int width, int height, const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, log);
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        constexpr int kStartMilliseconds = 20000;
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (server_->started() && poll(&ready, 1, kStartMilliseconds) == 1 &&
            read(fds[0], number, sizeof number - 1) > 0)
            display = ":" + std::string(number, strcspn(number, "\n"));
        close(fds[0]);
    }
    std::string display;

  private:
    std::unique_ptr<ChildProcess> server_;
};

class FileChooserScreenTest : public ChromeFrameTest {};

struct ChooserGeometry {
    wxRect dialog, accept, cancel, name;
};

// The chooser's parts once it is on the screen; the chooser is then cancelled.
ChooserGeometry MeasureChooser(wxDialog* dialog) {
    auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
    if (!chooser) return {};
    // Placed and sized by the time its buttons are laid out where the window is.
    GuiWaitFor([chooser] {
        const wxRect frame = FileChooserScreenRect(*chooser);
        return !frame.IsEmpty() && frame.Contains(FileChooserButtonRect(*chooser, true));
    });
    GuiSettle();
    return {FileChooserScreenRect(*chooser), FileChooserButtonRect(*chooser, true),
            FileChooserButtonRect(*chooser, false), FileChooserNameRect(*chooser)};
}

}  // namespace

// Runs the case below on each screen of its own and reports what it found.
TEST(FileChooserOnSmallScreens, OpenAndSaveAsFitEachScreen) {
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string scratch = std::string(TEST_BINARY_DIR) + "/chooser-screen";
    std::filesystem::create_directories(scratch);
    for (const wxSize size : {wxSize(1280, 800), wxSize(1366, 768)}) {
        const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
        OwnScreen screen(size.x, size.y, scratch + "/xvfb-" + name + ".log");
        ASSERT_FALSE(screen.display.empty()) << "Xvfb did not start for " << name;
        const std::string output = scratch + "/case-" + name + ".log";
        ChildProcess run({self, "--gtest_filter=FileChooserScreenTest.OpenAndSaveAsLieWithinTheScreen"},
                         {"DISPLAY=" + screen.display, std::string(kScreenVariable) + "=" + name}, output);
        ASSERT_TRUE(run.started());
        constexpr auto kCaseSeconds = std::chrono::seconds(240);
        const int status = run.Wait(kCaseSeconds);
        std::ostringstream text;
        text << std::ifstream(output).rdbuf();
        EXPECT_EQ(status, 0) << name << ":\n" << text.str();
        EXPECT_NE(text.str().find("[  PASSED  ] 1 test"), std::string::npos) << name << ":\n" << text.str();
    }
}

TEST_F(FileChooserScreenTest, OpenAndSaveAsLieWithinTheScreen) {
    const char* size = ::getenv(kScreenVariable);
    if (!size) GTEST_SKIP() << "runs on a screen of its own, started by FileChooserOnSmallScreens";
    StartMainFrame();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(std::to_string(screen.width) + "x" + std::to_string(screen.height), size);
    // The main window fills the screen, as a user there has it.
    main_->SetSize(screen);
    ASSERT_NE(OpenPicture(64, 48, "chooser.png"), nullptr);

    const struct {
        const char* command;
        bool saving;
    } cases[] = {{"Open...", false}, {"Save As...", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChooserGeometry shown;
        bool measured = false;
        DialogAnswers answers(ChromeFrameTest::answers_, [&](wxDialog* dialog) {
            if (!dynamic_cast<wxFileDialog*>(dialog)) return int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* d) {
                shown = MeasureChooser(d);
                measured = true;
            });
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", c.command}));
        ASSERT_TRUE(GuiWaitFor([&] { return measured; }, kGuiLongWaitMilliseconds));
        EXPECT_FALSE(shown.dialog.IsEmpty());
        EXPECT_TRUE(screen.Contains(shown.dialog)) << shown.dialog.x << "," << shown.dialog.y << " "
                                                   << shown.dialog.width << " x " << shown.dialog.height;
        for (const wxRect& part : {shown.accept, shown.cancel}) {
            EXPECT_FALSE(part.IsEmpty());
            EXPECT_TRUE(screen.Contains(part) && shown.dialog.Contains(part))
                << part.x << "," << part.y << " " << part.width << " x " << part.height;
        }
        if (c.saving) {
            EXPECT_FALSE(shown.name.IsEmpty());
            EXPECT_TRUE(screen.Contains(shown.name) && shown.dialog.Contains(shown.name));
        }
    }
}
