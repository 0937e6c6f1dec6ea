// FileJobs.h - stitching and HDR of image files, and stitching of images in memory, on a worker
// thread behind the progress dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browse/ProcessContext.h"
#include "imaging/multi/stitch/StitchOptions.h"
#include "platform/pixwork/Pixwork.h"

class wxWindow;

class StitchContextBase : public ProcessContextBase {
  public:
    StitchOptions options;
    // The names of the images given to the stitcher, in its order, and what it made of them.
    std::vector<std::string> names;
    PwxStitchReport report;
};

// What the user is told after a stitch: empty when every image joined; else why it failed, or which
// images the panorama leaves out and why.
std::string StitchOutcomeText(const StitchContextBase& context, bool joined);

// Opened images of a file job, freed with the context.
class FileJobImages {
  public:
    FileJobImages() = default;
    FileJobImages(const FileJobImages&) = delete;
    FileJobImages& operator=(const FileJobImages&) = delete;
    ~FileJobImages();
    void Add(uint8_t* image) { images_.push_back(image); }
    const std::vector<uint8_t*>& images() const { return images_; }

  private:
    std::vector<uint8_t*> images_;
};

class StitchFileContext : public StitchContextBase {
  public:
    std::vector<std::string> files;
    FileJobImages opened;
};

// Stitching of images in memory (open images, thumbnails): private copies, so the worker never
// touches a view's own image.
class StitchImageContext : public StitchContextBase {
  public:
    std::vector<DibBuffer> images;
};

class HdrFileContext : public ProcessContextBase {
  public:
    enum Error { kNone = 0, kNot24Bit = 1, kSizeMismatch = 2 };
    std::vector<std::string> files;
    FileJobImages opened;
    int error = kNone;
};

// Where finished jobs go: the result image to a new untitled image window.
using OpenJobResult = std::function<void(DibBuffer image)>;

void StitchFilesWorker(StitchFileContext* context, OpenJobResult open);
void HdrFilesWorker(HdrFileContext* context, OpenJobResult open);
void StitchImagesWorker(StitchImageContext* context, OpenJobResult open);

// The main window's handling of a finished job: the result opens, or the failure is shown (error
// icon) unless the user cancelled; then the worker's reference is dropped.
void OnStitchFilesDone(StitchFileContext* context, const OpenJobResult& open);
void OnHdrFilesDone(HdrFileContext* context, const OpenJobResult& open);
void OnStitchImagesDone(StitchImageContext* context, const OpenJobResult& open);

// Runs a job on `files` behind the modal progress dialog over `parent`; fewer than two files do
// nothing. The result or failure arrives later through the application's event queue.
void RunStitchFilesJob(wxWindow* parent, const std::vector<std::string>& files, const StitchOptions& options,
                       OpenJobResult open);
void RunHdrFilesJob(wxWindow* parent, const std::vector<std::string>& files, OpenJobResult open);
// Stitches copies of `images` (two or more, else nothing happens) behind the modal progress dialog;
// "ids_stitchfail" when an image cannot be copied or the job cannot start. `names` name the images in
// what the user is told.
void RunStitchImagesJob(wxWindow* parent, const std::vector<const uint8_t*>& images,
                        const std::vector<std::string>& names, const StitchOptions& options,
                        OpenJobResult open);
