// WxFileUi.h - the file operations' questions answered with wx dialogs in the running program.
#pragma once

#include "files/FileContext.h"

class wxWindow;

// The file operations' questions as the program asks them: message boxes, the format reminder,
// the busy cursor and the download progress dialog.
class WxFileUi : public FileUi {
  public:
    explicit WxFileUi(wxWindow* parent) : parent_(parent) {}
    void ShowWarning(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    int AskLayerFormatReminder(uint32_t layerSize, bool& dontRemind) override;
    void SetBusy(bool busy) override;
    DownloadResult FetchUrl(const std::string& url) override;
    bool AskFileName(std::string& name, bool& dontShowAgain) override;

  private:
    wxWindow* parent_;
};
