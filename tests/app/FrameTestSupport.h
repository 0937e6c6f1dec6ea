// FrameTestSupport.h - helpers of the tests that drive image frames.
#pragma once
// Helpers of the tests that drive image frames: the person answering dialogs and a scratch folder.

#include <stdlib.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include <filesystem>
#include <string>
#include <vector>

// The person at the screen: message boxes are read and confirmed, the save dialog is given a
// path and the file type of its extension.
class FrameDialogAnswers : public wxModalDialogHook {
  public:
    FrameDialogAnswers() { Register(); }
    ~FrameDialogAnswers() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return box->GetMessageDialogStyle() & wxYES_NO ? yesNoAnswer : wxID_OK;
        }
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files || savePath.empty()) return wxID_CANCEL;
        const std::string ext = "*" + savePath.substr(savePath.rfind('.'));
        wxArrayString parts = wxStringTokenize(files->GetWildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
        for (size_t i = 1; i < parts.size(); i += 2) {
            if (parts[i].Contains(wxString::FromUTF8(ext))) {
                files->SetFilterIndex(int(i / 2));
                break;
            }
        }
        files->SetPath(wxString::FromUTF8(savePath));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> messages;
    std::string savePath;
    int yesNoAnswer = wxID_YES;
};

class FrameScratchFolder {
  public:
    FrameScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "frames-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~FrameScratchFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};
