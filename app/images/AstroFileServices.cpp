// Start-up wiring of the FITS, SER and metadata services into the file context.
#include "app/images/AstroFileServices.h"

#include "app/LibraryApi.h"
#include "files/FileDemosaic.h"
#include "files/MetadataList.h"
#include "files/fits/FitsFile.h"
#include "files/fits/FitsSave.h"

// Fills the file context's FITS hooks and loads the shared metadata list from the profile.
// Defaults are set first and the stored values and custom keys are laid over them, all under the
// list's own lock; the timestamp flag is then copied into the context.
void InstallAstroFileServices(FileContext& context, const AppState& state, Profile& profile) {
    if (g_zenvoycam.deBayerV2) SetFileDemosaicRoutine(g_zenvoycam.deBayerV2);
    SetFitsCreatorText(state.config.app + " V" + state.config.version);

    MetadataList& list = ProgramMetadataList();
    {
        std::lock_guard<std::mutex> hold(list.Lock());
        // A list that already has items is kept, so a second call does not load the profile over
        // it.
        if (list.Items().empty()) {
            list.InitDefaults(state.astronomy());
            if (auto stored = profile.ReadBinary("Metadata", "save")) list.LoadValues(*stored);
            if (auto stored = profile.ReadBinary("Metadata", "save2")) list.LoadCustomKeys(*stored);
        }
        context.timestampEnabled = list.IsEnabled("timestamp");
    }
    context.fitsReader = [](const std::string& path) { return ReadFitsImage(path); };
    context.fitsWriter = [](const std::string& path, const uint8_t* image, const ImageFileInfo& info,
                            const CaptureMetadata& metadata, double exposureSeconds,
                            bool) { return SaveFitsFromInfo(path, image, info, metadata, exposureSeconds); };
}
