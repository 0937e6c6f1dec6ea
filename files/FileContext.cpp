#include "files/FileContext.h"

DownloadResult FileUi::FetchUrl(const std::string& url) {
    return DownloadUrl(url, DownloadLimits{});
}
