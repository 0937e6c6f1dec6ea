// BrowseTestSupport.h - helpers of the folder browser tests.
#pragma once
// Helpers of the browser tests: a scratch folder with pictures and a cache folder inside it.

#include <stdlib.h>
#include <strings.h>

#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>

// Gives a test its own temporary folder, with pictures and cache kept in separate subfolders, and
// deletes it all on destruction. Picture and Bytes create a file and return its full path, while
// Image only builds the path. The format check beside it supplies the list with a fixed set of
// extensions.
class BrowseScratch {
  public:
    BrowseScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "browse-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer.
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(path_ + "/images");
        std::filesystem::create_directories(path_ + "/cache");
    }
    ~BrowseScratch() { std::filesystem::remove_all(path_); }
    std::string Images() const { return path_ + "/images/"; }
    std::string Cache() const { return path_ + "/cache/"; }
    std::string Image(const std::string& name) const { return Images() + name; }

    std::string Picture(const std::string& name, int width, int height, int type = CV_8UC3) const {
        cv::Mat picture(height, width, type);
        cv::randu(picture, 0, type == CV_16UC1 ? 60000 : 255);
        cv::imwrite(Image(name), picture);
        return Image(name);
    }
    std::string Bytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(Image(name), std::ios::binary) << bytes;
        return Image(name);
    }

  private:
    std::string path_;
};

inline bool BrowseTestFormat(const std::string& ext) {
    // Extensions come without the dot and match in either case.
    for (const char* known : {"png", "jpg", "jpeg", "tif", "tiff", "bmp"})
        if (strcasecmp(ext.c_str(), known) == 0) return true;
    return false;
}
