// TempFolder.h - the program's own private temporary folder, removed with its contents at exit.
#pragma once

#include <string>

// The program's own temporary folder: created private (mode 0700, unique name) under
// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp; removed with its contents at exit. Only the
// folder this object created is ever removed.
class TempFolder {
  public:
    TempFolder() = default;
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Creates "<base>/<application>-XXXXXX"; false when it cannot be made.
    bool Create(const std::string& application);
    void Remove();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
