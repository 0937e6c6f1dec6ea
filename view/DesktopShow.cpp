// DesktopShow.cpp - the desktop's opener started and watched until it ends, and the message when it
// showed nothing.
#include "view/DesktopShow.h"

#include <strings.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <cstdlib>

#include "platform/lingo/Lingo.h"
#include "view/SpawnProgram.h"

namespace {

// The text that says which kind of file found no program, by the file's extension.
struct KindText {
    const char* extension;
    const char* key;
};
constexpr KindText kKindTexts[] = {
    {".docx", "ids_noword"}, {".xlsx", "ids_noexcel"}, {".html", "ids_nohtml"}};

// True when `program` names an executable file, or one found on PATH.
bool ProgramFound(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        // An empty entry is the current folder.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Shown once the command that wrote the file has ended, over the program's window.
void TellNotShown(const std::string& path, const std::string& reason) {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([text = NotShownMessage(path, reason)] {
        wxMessageBox(wxString::FromUTF8(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING,
                     wxTheApp->GetTopWindow());
    });
}

// The opener of one file, told by the toolkit when it ends. An opener that shows the file itself may
// run as long as the file is open; one that finds no program ends at once with a failure.
class OpenerWatch : public wxProcess {
  public:
    OpenerWatch(std::string opener, std::string path) : opener_(std::move(opener)), path_(std::move(path)) {}
    void OnTerminate(int, int status) override {
        if (status != 0)
            TellNotShown(path_, wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_openerfailed")),
                                                 wxString::FromUTF8(opener_), status)
                                    .utf8_string());
        delete this;
    }

  private:
    std::string opener_;
    std::string path_;
};

}  // namespace

std::string NotShownMessage(const std::string& path, const std::string& reason) {
    std::string text;
    for (const KindText& kind : kKindTexts) {
        const size_t length = std::char_traits<char>::length(kind.extension);
        if (path.size() >= length && strcasecmp(path.c_str() + path.size() - length, kind.extension) == 0)
            text = lingo_string_utf8(kind.key) + "\n";
    }
    return text + reason + "\n" + lingo_string_utf8("ids_writtento") + "\n" + path;
}

bool ShowOnDesktop(const std::vector<std::string>& argv) {
    if (argv.empty()) return true;
    const std::string& path = argv.back();
    if (!ProgramFound(argv[0])) {
        TellNotShown(path, ProgramNotFoundLine(argv[0]));
        return true;
    }
    std::vector<const char*> args;
    for (const std::string& arg : argv)
        args.push_back(arg.c_str());
    args.push_back(nullptr);
    auto* watch = new OpenerWatch(argv[0], path);
    if (wxExecute(args.data(), wxEXEC_ASYNC, watch) == 0) {
        delete watch;
        TellNotShown(path, ProgramNotFoundLine(argv[0]));
    }
    return true;
}

OfficeHost DesktopOfficeHost() {
    return {FolderOpenerProgram(), ShowOnDesktop};
}
