// FileContext.cpp - FileUi's answers without a display: download without progress, file name as given.
#include "files/FileContext.h"

DownloadResult FileUi::FetchUrl(const std::string& url) {
    return DownloadUrl(url, DownloadLimits{});
}

bool FileUi::AskFileName(std::string&, bool& dontShowAgain) {
    dontShowAgain = false;
    return true;
}
