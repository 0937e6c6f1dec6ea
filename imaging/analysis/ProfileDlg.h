// ProfileDlg.h - the line-profile window: one modeless window per process that follows the active view
// and plots the colours along its selected line, with zoom, statistics, pictures and text export.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/ops/ProfileSampling.h"
#include "platform/office/OfficeApplications.h"
#include "platform/picfile/DibLayout.h"

#include <cstdio>
#include <ctime>

class CGraphImpl;
class wxToolBar;

// What the window asks of the program: a view's samples (the full scale, 0 without samples, -1 without
// a line), opening a picture as a new image window, the desktop's program that shows the workbook of the
// Excel export (asked for at each export), and putting a picture on the clipboard.
struct ProfileDlgHost {
    std::function<int32_t(void* view, std::vector<ProfileSample>& samples, uint64_t& tag)> samples;
    std::function<void(DibBuffer)> openImage;
    std::function<OfficeHost()> office;
    std::function<void(const uint8_t* dib)> copyPicture;
};

// The luminance of an exported sample: trunc((0.587 G + 0.299 R) + 0.114 B), at most the full scale.
int ProfileLuminance(const ProfileSample& sample, int maximum);
// The text export: the chosen columns (red, green, blue, luminance) of a colour profile separated by a
// tab, or the luminance alone, one line per sample ended by CR LF.
std::string ProfileExportText(const std::vector<ProfileSample>& samples, int maximum, bool coloured,
                              const bool columns[4]);

// The cells of the workbook export: red, green, blue and luminance of a colour profile, the luminance
// alone of a grey one, one row per sample.
std::vector<std::vector<int64_t>> ProfileExportRows(const std::vector<ProfileSample>& samples, int maximum,
                                                    bool coloured);
// One line of the profile log: local time with milliseconds, the frame's tag when not 0, and the
// luminance of every sample, ended by CR LF.
std::string ProfileLogRecord(const std::tm& local, int milliseconds, uint64_t tag,
                             const std::vector<ProfileSample>& samples, int maximum);

class CProfileDlg : public wxDialog {
  public:
    static constexpr int kGraphId = 1418;

    CProfileDlg(wxWindow* owner, ProfileDlgHost host, bool statistics);
    ~CProfileDlg() override;

    void FollowView(void* view, bool live);
    void RefreshFromView();
    bool Tracks(const void* view) const { return tracked_ == view; }
    void ForgetView(const void* view);
    CGraphImpl* Graph() const { return graph_; }
    wxToolBar* ToolBar() const { return toolbar_; }
    // Writes the text export of the chart's samples with the chosen columns; false when nothing was written.
    bool ExportText(const std::string& path, const bool columns[4]) const;
    bool Logging() const { return log_ != nullptr; }

  private:
    void UpdateToolbarState();
    void OnExport();
    void OnExportExcel();
    void OnSaveAs();
    void OnToggleLog();
    void LogProfile();
    void CloseLog();
    void OnClose();

    ProfileDlgHost host_;
    CGraphImpl* graph_ = nullptr;
    wxToolBar* toolbar_ = nullptr;
    void* tracked_ = nullptr;
    void* logged_ = nullptr;
    std::FILE* log_ = nullptr;
    bool live_ = false;
    bool tipPending_ = true;
};

// The one window, null before the first Profile command.
CProfileDlg* ProfileDialog();
// Shows the window, making it first when needed; `statistics` is read from the stored choice by the caller.
CProfileDlg* ShowProfileDialog(wxWindow* owner, const ProfileDlgHost& host, bool statistics);
// The window, when shown, follows a newly activated view.
void ProfileDlgFollowView(void* view, bool live);
// The window, when shown and following this view, reads its samples again.
void ProfileDlgRefreshIfTracking(void* view);
// A view going away is no longer followed.
void ProfileDlgViewGone(void* view);

// The channel choice of a colour profile's text export: Red, Green, Blue and Brightness.
class CChannelDlg : public wxDialog {
  public:
    static constexpr int kRedId = 1059;
    static constexpr int kBlueId = 1172;
    static constexpr int kGreenId = 1066;
    static constexpr int kBrightnessId = 1064;

    explicit CChannelDlg(wxWindow* parent);
    // Red, green, blue, brightness.
    bool columns[4] = {true, true, true, true};
};
