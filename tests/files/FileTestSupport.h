// FileTestSupport.h - the file tests' in-memory profile, scripted answers, layers, window and scratch folder.
#pragma once

#include <unistd.h>
#include <wx/app.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/FileContext.h"
#include "files/ImageDocument.h"
#include "files/ImageSaver.h"
#include "files/SaveAsModel.h"
#include "files/SettingsStore.h"

// Profile values kept in memory.
class MemorySettings : public SettingsStore {
  public:
    // Looks the value up by section and name together. A missing entry gives the caller's default
    // and is not stored, so reading does not change what a test later finds in the map.
    int GetInt(const std::string& s, const std::string& n, int def) const override {
        auto it = ints.find({s, n});
        return it == ints.end() ? def : it->second;
    }
    void WriteInt(const std::string& s, const std::string& n, int v) override { ints[{s, n}] = v; }
    std::string GetString(const std::string& s, const std::string& n, const std::string& def) const override {
        auto it = strings.find({s, n});
        return it == strings.end() ? def : it->second;
    }
    void WriteString(const std::string& s, const std::string& n, const std::string& v) override {
        strings[{s, n}] = v;
    }
    // There is no matching read method; a test looks at the binaries map to see what was stored.
    void WriteBinary(const std::string& s, const std::string& n, const std::vector<uint8_t>& v) override {
        binaries[{s, n}] = v;
    }
    // The maps are public so that a test can fill in values beforehand and inspect them
    // afterwards. Integers, strings and binaries are kept apart: a number written under a name is
    // not found by GetString.
    std::map<std::pair<std::string, std::string>, int> ints;
    std::map<std::pair<std::string, std::string>, std::vector<uint8_t>> binaries;
    std::map<std::pair<std::string, std::string>, std::string> strings;
};

// Stands in for the person at the screen: records what was shown and gives scripted answers.
class ScriptedUi : public FileUi {
  public:
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    // The same answer is given to each question until the test changes it. The text is recorded
    // first, so the test can also check that nothing was asked.
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return yes;
    }
    int AskLayerFormatReminder(uint32_t layerSize, bool& dontRemind) override {
        reminders.push_back(layerSize);
        // The flag is written on each call, so the caller's earlier value does not survive.
        dontRemind = reminderDontRemind;
        return reminderAnswer;
    }
    void SetBusy(bool) override {}
    // A test may fetch through the real progress dialog; otherwise the plain transfer runs.
    DownloadResult FetchUrl(const std::string& url) override {
        // Without a scripted function the call goes on to the base class, which does the transfer.
        return fetch ? fetch(url) : FileUi::FetchUrl(url);
    }

    std::function<DownloadResult(const std::string&)> fetch;
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
    std::vector<uint32_t> reminders;
    // The preset answers let an operation go on: yes to questions, continue at the layer reminder,
    // and no request to silence it. A test changes them only to see another path.
    bool yes = true;
    int reminderAnswer = kReminderContinue;
    bool reminderDontRemind = false;
};

// The measurement layers as an opaque blob, as the layer set would hand them over.
class BlobLayers : public LayerStore {
  public:
    // An empty blob stands for a picture without layers, so a test gets layers simply by filling
    // it.
    bool HasLayers() const override { return !blob.empty(); }
    double Resolution() const override { return resolution; }
    void SetResolution(double ppm) override { resolution = ppm; }
    std::vector<uint8_t> SaveBlob() const override { return blob; }
    size_t BlobSize() const override { return blob.size(); }
    bool LoadBlob(const uint8_t* data, size_t size) override {
        // What was loaded is kept apart from blob, so a test can compare the bytes read from a
        // file with those that were to be saved. Loading replaces earlier bytes and reports
        // success whatever they hold.
        loaded.assign(data, data + size);
        return true;
    }
    // The three bytes are the same for any argument, which makes them easy to find in a written
    // file.
    std::vector<uint8_t> CalibrationBlob(double) const override { return {'c', 'a', 'l'}; }

    std::vector<uint8_t> blob;
    std::vector<uint8_t> loaded;
    double resolution = 0;
};

// The image window around a document: records what the document asked of it; its Save As
// dialog chooses the scripted path and confirms through the dialog's own logic.
class RecordingHost : public DocumentHost {
  public:
    // Only a reference is kept, so the context has to outlive the host.
    explicit RecordingHost(const FileContext& ctx) : ctx_(ctx) {}
    // The pointer is lent: the buffer stays with the host, and TakeImage replaces it, after which
    // an older pointer must not be used.
    uint8_t* Image() const override { return image.get(); }
    void TakeImage(DibBuffer taken) override { image = std::move(taken); }
    void SetTitle(const std::string& t) override { title = t; }
    std::pair<int, int> FitZoom(int, int) override { return {1, 2}; }
    void ImageChanged(int, int) override { ++layouts; }
    void StartUndoHistory(const std::string&, const uint8_t*, int titleId) override {
        undoTitles.push_back(titleId);
    }
    void AddToRecentFiles(const std::string& p) override { recent.push_back(p); }
    void CloseFrame() override { ++closed; }
    // Runs without a window. The proposed path is recorded first, then the next scripted choice is
    // used up; an empty list acts as a cancelled dialog. The model gets its calls in the order of
    // a real dialog: proposed name, initial type, type change, confirmation, acceptance. The
    // chosen path is handed back only after ConfirmReplace agrees. The image parameter hides the
    // member of the same name.
    bool RunSaveAsDialog(const uint8_t* image, std::string& path, ImageFileInfo& info) override {
        proposed.push_back(path);
        if (saveAsChoices.empty()) return false;
        std::string chosen = saveAsChoices.front();
        saveAsChoices.erase(saveAsChoices.begin());
        SaveAsModel model(ctx_, image, info);
        model.PrepareProposedName(path);
        model.SelectInitialType(chosen, {});
        model.OnTypeChange(chosen);
        if (!model.ConfirmReplace(chosen)) return false;
        model.Accept(chosen, info);
        path = chosen;
        return true;
    }

    DibBuffer image;
    std::string title;
    int layouts = 0, closed = 0;
    std::vector<int> undoTitles;
    std::vector<std::string> recent, proposed, saveAsChoices;

  private:
    const FileContext& ctx_;
};

// A temporary folder that lives as long as the object. Each object gets a fresh one, so tests
// cannot meet each other's files, and the destructor removes it with its contents.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "files-test-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters, so it needs a writable buffer
        // with a closing zero and not the string itself.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A file that cannot be opened gives an empty vector, the same as an empty file, so a test that
// cares about the difference has to check for existence too.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces an existing file. The stream closes when the function returns, so the bytes are there
// for whatever reads the path next.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A document with its context, host and layers, microscope mode unless asked otherwise.
struct DocumentRig {
    // Members are built in the order of their declarations below, not of this list: the context
    // needs settings and ui, the host needs the context, and the document needs context, host and
    // layers. Moving a declaration would hand out a member before it is constructed.
    explicit DocumentRig(bool astronomy = false)
        : ctx{astronomy, settings, ui, false, {}, {}}, host(ctx), doc(ctx, host, layers) {}
    MemorySettings settings;
    ScriptedUi ui;
    FileContext ctx;
    BlobLayers layers;
    RecordingHost host;
    ImageDocument doc;
};

// Starts wx once for the tests that show real dialogs; true when a display is there.
inline bool StartWxForFileDialogs() {
    // These are static so that they outlive the call, since wx is given their addresses.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // The start is tried once, at the first call; later calls get the same answer, a failure
    // included. An application object that already exists counts as started.
    static const bool started = [] {
        if (wxTheApp) return true;
        // The instance is set before wxEntryStart so that wx starts with this object and does not
        // look for one to create.
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}
