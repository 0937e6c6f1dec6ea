// FileJobs.cpp - the workers of stitching and HDR on files and of stitching images in memory, their
// completion and their commands.
#include "browse/FileJobs.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "files/FileTexts.h"
#include "platform/picfile/PicFile.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// Returns an image that the caller owns and must release with PicFile_Free, or null, which the
// workers skip. The info block serves only the call and is dropped on return.
uint8_t* OpenJobFile(const std::string& path) {
    std::array<uint8_t, 1724> info{};
    return PicFile_Open(path, info.data());
}

// The image must not be null. Requiring a positive height also turns away top-down bitmaps, whose
// height is negative: 640 x -480 fails even at 24 bits.
bool IsJobImage24(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    return h.biBitCount == 24 && h.biWidth > 0 && h.biHeight > 0;
}

// Progress callback for pwx_stitch. Despite its name, the pointer is the job's context, which the
// workers pass along with this function.
void PostJobProgress(void* window, int percent) {
    static_cast<ProcessContextBase*>(window)->PostProgress(percent);
}

// Shows a modal box, so it belongs on the main thread; the workers record errors in the context
// instead of calling it.
void ShowJobError(const char* key) {
    wxMessageBox(wxString::FromUTF8(FileText(key)), wxTheApp->GetAppDisplayName(), wxOK | wxICON_ERROR,
                 wxTheApp->GetTopWindow());
}

// The stitcher's reason for a failure or for images left out.
std::string StitchStatusText(int status) {
    switch (status) {
        case kPwxStitchTooFewMatches:
            return "The images share too few features that match with confidence.";
        case kPwxStitchNoPlacement:
            return "The matching features give no placement of one image against another.";
        case kPwxStitchNoCameraFit:
            return "The placements of the images do not fit together.";
        default:
            // An empty text means that no particular reason is known, and StitchOutcomeText then
            // adds no second line.
            return {};
    }
}

// The images of a job's names that the panorama does not hold.
std::vector<std::string> LeftOutNames(const StitchContextBase& context) {
    // The report lists joined images by their index in the stitcher's input, so names must have
    // the same order and length as that input. With names a, b, c and joined 0 and 2, the result
    // is b.
    std::vector<std::string> left;
    for (size_t i = 0; i < context.names.size(); ++i)
        if (std::find(context.report.joined.begin(), context.report.joined.end(), int(i)) ==
            context.report.joined.end())
            left.push_back(context.names[i]);
    return left;
}

// After a stitch: the result opens and the user learns of images left out, or the failure is shown with
// its reason, unless the user cancelled.
template <typename Context>
void FinishStitchJob(Context* context, const OpenJobResult& open) {
    // Noted before the result is moved out, because the pointer is empty afterwards and the
    // message still depends on it.
    const bool joined = context->result && open;
    if (joined) open(std::move(context->result));
    // A cancelled job says nothing, but a result that was already complete has still been opened
    // above.
    const std::string outcome = context->cancel ? std::string() : StitchOutcomeText(*context, joined);
    if (!outcome.empty())
        wxMessageBox(wxString::FromUTF8(outcome), wxTheApp->GetAppDisplayName(),
                     wxOK | (joined ? wxICON_INFORMATION : wxICON_ERROR), wxTheApp->GetTopWindow());
    // Comes last because the message is built from the context, which may be gone once this
    // reference is dropped.
    context->Release();
}

// Hands the worker's reference to the main window's queue.
template <typename Context, typename Done>
void PostJobDone(Context* context, OpenJobResult open, Done done) {
    // The completion shows dialogs and opens windows, so it is queued for the main thread. Without
    // an application object there is no queue, and the reference is dropped here so that the
    // context does not leak.
    if (wxTheApp)
        wxTheApp->CallAfter([context, open = std::move(open), done] { done(context, open); });
    else
        context->Release();
}

// Starts the body on the worker and shows the progress dialog until it closes. The body holds the
// context as a bare pointer, so the counted references alone keep it alive. A null failKey means
// that a failed start shows no message.
void RunFileJob(wxWindow* parent, ProcessContextBase* context, std::function<void()> body,
                const char* failKey) {
    context->AddRef();  // the command's
    // Taken before the start, since the worker could otherwise finish and give up a reference that
    // was not yet counted.
    context->AddRef();  // the worker's
    if (!context->StartSuspended(std::move(body))) {
        // The body will not run, so nobody else would drop the worker's reference.
        context->Release();
        if (failKey) ShowJobError(failKey);
    } else {
        CProgressDlg dialog(parent, context);
        dialog.ShowModal();
    }
    // The completion may already have run while the dialog was open. This reference kept the
    // context valid for the dialog until now.
    context->Release();
}

}  // namespace

// A failed job gives the general text plus, on a second line, the reason if there is one. A joined
// one gives text only if some names are missing from the report.
std::string StitchOutcomeText(const StitchContextBase& context, bool joined) {
    const std::string reason = StitchStatusText(context.report.status);
    if (!joined) return FileText("ids_stitchfail") + (reason.empty() ? "" : "\n" + reason);
    const std::vector<std::string> left = LeftOutNames(context);
    if (left.empty()) return {};
    std::string text = "The panorama leaves out images that could not be joined to the others:";
    for (const std::string& name : left)
        text += "\n" + name;
    // Images left out of a joined panorama matched too weakly with the rest.
    text += "\n" + StitchStatusText(kPwxStitchTooFewMatches) +
            " A larger Match Strength or a smaller Match Confidence may join them.";
    return text;
}

FileJobImages::~FileJobImages() {
    // Frees just the images handed to Add. Images that a worker rejects never get here and must be
    // freed on the spot.
    for (uint8_t* image : images_)
        PicFile_Free(image);
}

void StitchFilesWorker(StitchFileContext* context, OpenJobResult open) {
    for (const std::string& name : context->files) {
        uint8_t* image = OpenJobFile(name);
        // Files that cannot be opened, and below those that are not 24-bit, are skipped without a
        // message, and the job goes on with the rest.
        if (!image) continue;
        if (IsJobImage24(image)) {
            context->opened.Add(image);
            // Added together with the image so that both lists share one index. If b of the files
            // a, b, c is skipped, names holds a and c, and index 1 in the report means c.
            context->names.push_back(std::filesystem::path(name).filename().string());
        } else {
            PicFile_Free(image);
        }
    }
    const auto& images = context->opened.images();
    // With fewer than two usable images the result stays null, which the completion shows as a
    // failure.
    if (images.size() >= 2) {
        const StitchOptions& o = context->options;
        // The stitcher gets the address of the cancel flag and can watch it while it runs. The
        // report is filled in the context, where the completion reads it.
        context->result.reset(pwx_stitch(o.wrapType, o.mode, o.seamFinder, o.exposureCompensation,
                                         o.bundleAdjust, o.matchConf, o.confThresh, o.blendStrength,
                                         o.matchStrength, images.data(), int(images.size()), o.direction,
                                         &PostJobProgress, context, &context->cancel, &context->report));
    }
    context->PostProgress(ProcessContextBase::kProgressDone);
    // Gives away the worker's reference, so the context must not be touched after this call.
    PostJobDone(context, std::move(open), &OnStitchFilesDone);
}

// Stricter than the stitch worker: an opened image of the wrong depth or size ends the whole job
// instead of being left out. The error is stored for the completion to show.
void HdrFilesWorker(HdrFileContext* context, OpenJobResult open) {
    const size_t n = context->files.size();
    bool complete = true;
    for (size_t i = 0; i < n; ++i) {
        // Checked before each file, so a cancel takes effect once the file being opened is done.
        if (context->cancel) {
            complete = false;
            break;
        }
        uint8_t* image = OpenJobFile(context->files[i]);
        // A file that cannot be opened is not an error here; the exposures that did open are still
        // merged if at least two remain.
        if (!image) continue;
        const auto& images = context->opened.images();
        if (!IsJobImage24(image)) {
            PicFile_Free(image);
            context->error = HdrFileContext::kNot24Bit;
        } else if (!images.empty() && (DibHeader(image)->biWidth != DibHeader(images[0])->biWidth ||
                                       DibHeader(image)->biHeight != DibHeader(images[0])->biHeight)) {
            // The rejected image was not added to the opened ones, so the context would not free
            // it.
            PicFile_Free(image);
            context->error = HdrFileContext::kSizeMismatch;
        }
        if (context->error != HdrFileContext::kNone) {
            complete = false;
            break;
        }
        // Counts the files before this one: with four files the steps are 0, 25, 50 and 75. The
        // end is signalled separately by kProgressDone.
        context->PostProgress(int(i * 100 / n));
        context->opened.Add(image);
    }
    const auto& images = context->opened.images();
    // Partial sets are not merged: after a cancel or an error the result stays null even if two
    // images are open.
    if (complete && images.size() >= 2) context->result.reset(pwx_hdr(images.data(), int(images.size())));
    context->PostProgress(ProcessContextBase::kProgressDone);
    PostJobDone(context, std::move(open), &OnHdrFilesDone);
}

void StitchImagesWorker(StitchImageContext* context, OpenJobResult open) {
    std::vector<const uint8_t*> images;
    // These pointers are borrowed from the context's copies, which stay valid because the worker
    // holds a reference during the call.
    for (const DibBuffer& image : context->images)
        images.push_back(image.get());
    const StitchOptions& o = context->options;
    context->result.reset(pwx_stitch(o.wrapType, o.mode, o.seamFinder, o.exposureCompensation, o.bundleAdjust,
                                     o.matchConf, o.confThresh, o.blendStrength, o.matchStrength,
                                     images.data(), int(images.size()), o.direction, &PostJobProgress,
                                     context, &context->cancel, &context->report));
    context->PostProgress(ProcessContextBase::kProgressDone);
    PostJobDone(context, std::move(open), &OnStitchImagesDone);
}

// Gives PostJobDone a plain function to queue; the work is shared with the file job through the
// template.
void OnStitchImagesDone(StitchImageContext* context, const OpenJobResult& open) {
    FinishStitchJob(context, open);
}

void OnStitchFilesDone(StitchFileContext* context, const OpenJobResult& open) {
    FinishStitchJob(context, open);
}

void OnHdrFilesDone(HdrFileContext* context, const OpenJobResult& open) {
    // A stored error is reported first, even if the user also cancelled. Without one, a missing
    // result is a failure only if there was no cancel.
    if (context->error == HdrFileContext::kSizeMismatch)
        ShowJobError("ids_imagesizemismatch");
    else if (context->error == HdrFileContext::kNot24Bit)
        ShowJobError("ids_hdrfail");
    else if (context->result && open)
        open(std::move(context->result));
    else if (!context->cancel)
        ShowJobError("ids_hdrfail");
    context->Release();
}

void RunStitchFilesJob(wxWindow* parent, const std::vector<std::string>& files, const StitchOptions& options,
                       OpenJobResult open) {
    if (files.size() < 2) return;
    auto* context = new StitchFileContext;
    context->options = options;
    context->files = files;
    // The context is captured as a pointer and the callback by value, since the body runs on
    // another thread with its own copy.
    RunFileJob(
        parent, context, [context, open] { StitchFilesWorker(context, open); }, "ids_stitchfail");
}

void RunHdrFilesJob(wxWindow* parent, const std::vector<std::string>& files, OpenJobResult open) {
    if (files.size() < 2) return;
    auto* context = new HdrFileContext;
    context->files = files;
    RunFileJob(
        parent, context, [context, open] { HdrFilesWorker(context, open); }, nullptr);
}

void RunStitchImagesJob(wxWindow* parent, const std::vector<const uint8_t*>& images,
                        const std::vector<std::string>& names, const StitchOptions& options,
                        OpenJobResult open) {
    if (images.size() < 2) return;
    auto* context = new StitchImageContext;
    // With this reference held, the Release on a failed copy disposes of the context along with
    // the copies made so far.
    context->AddRef();  // held while copying
    context->options = options;
    context->names = names;
    for (const uint8_t* image : images) {
        // A null image or a size of 0 leaves the copy null, so both take the same failure path as
        // memory that cannot be allocated.
        const size_t size = image ? DibBlockSize(*DibHeader(image)) : 0;
        DibBuffer copy(size ? static_cast<uint8_t*>(std::malloc(size)) : nullptr);
        if (!copy) {
            context->Release();
            ShowJobError("ids_stitchfail");
            return;
        }
        std::memcpy(copy.get(), image, size);
        context->images.push_back(std::move(copy));
    }
    RunFileJob(
        parent, context, [context, open] { StitchImagesWorker(context, open); }, "ids_stitchfail");
    // The job has its own references by now, or has already dropped them if it could not start.
    context->Release();
}
