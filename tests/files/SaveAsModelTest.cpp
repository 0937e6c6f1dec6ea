#include <gtest/gtest.h>

#include <cstring>

#include "FileTestSupport.h"
#include "platform/picfile/Codec.h"
#include "platform/picfile/PicFile.h"

namespace {

std::vector<std::string> Texts(const SaveAsModel& model) {
    std::vector<std::string> texts;
    for (const SaveTypeEntry& t : model.Types())
        texts.push_back(t.text);
    return texts;
}

TEST(SaveAsModelTest, TypesFollowTheImageAndTheMode) {
    DocumentRig rig;
    DibBuffer colour = AllocateDib(4, 4, 24);
    ImageFileInfo info;
    SaveAsModel model(rig.ctx, colour.get(), info);
    EXPECT_EQ(Texts(model),
              (std::vector<std::string>{"Windows Bitmap (*.bmp;*.dib)", "JPEG (*.jpg;*.jpeg;*.jpe)",
                                        "Portable Network Graphics (*.png)",
                                        "Tagged Image File Format (*.tif;*.tiff)", "TFT (*.tft)",
                                        "All Supported Files", "All Files (*.*)"}));
    EXPECT_EQ(model.Types()[5].patterns, "*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.png;*.tif;*.tiff;*.tft");
    EXPECT_EQ(model.SampleDepth(), 8);

    DibBuffer raw = AllocateDib(4, 4, 16, MakeFourCC("RGGB"));
    SaveAsModel rawModel(rig.ctx, raw.get(), info);
    EXPECT_EQ(Texts(rawModel),
              (std::vector<std::string>{"Digital Negative (*.dng)", "RAW (*.raw)", "All Files (*.*)"}));
    EXPECT_EQ(rawModel.SampleDepth(), 16);

    DocumentRig astro(true);
    DibBuffer deep = AllocateDib(4, 4, 48);
    SaveAsModel astroModel(astro.ctx, deep.get(), info);
    EXPECT_EQ(astroModel.SampleDepth(), 16);
    std::vector<std::string> texts = Texts(astroModel);
    EXPECT_EQ(texts[texts.size() - 3], "FITS (*.fit;*.fits)");
    EXPECT_EQ(astroModel.Types()[texts.size() - 2].patterns, "*.png;*.tif;*.tiff;*.fit;*.fits");
    EXPECT_TRUE(astroModel.SelectTypeForExtension("FITS"));
    EXPECT_EQ(astroModel.GetSelectedFormatId(), ImageFileInfo::kFormatFits);

    // A sensor mosaic in astronomy mode can only become FITS.
    SaveAsModel astroRaw(astro.ctx, raw.get(), info);
    EXPECT_EQ(Texts(astroRaw), (std::vector<std::string>{"FITS (*.fit;*.fits)", "All Files (*.*)"}));
    astroRaw.SelectInitialType("", "");
    EXPECT_EQ(astroRaw.GetSelectedFormatId(), ImageFileInfo::kFormatFits);
}

TEST(SaveAsModelTest, TypeSelectionNamesAndOptions) {
    DocumentRig rig;
    DibBuffer colour = AllocateDib(4, 4, 24);
    ImageFileInfo info;
    SaveAsModel model(rig.ctx, colour.get(), info);
    model.SelectInitialType("a.PNG", {});
    EXPECT_EQ(model.GetSelectedFormatId(), kPicFmtPng);
    EXPECT_EQ(model.FilterIndex(), 3);
    ASSERT_TRUE(model.SelectTypeForExtension("jpg"));
    EXPECT_EQ(model.OnTypeChange("a.png"), "a.jpg");
    EXPECT_EQ(model.GetNameForSelectedType("/x/b.jpeg"), "b.jpeg");
    EXPECT_EQ(model.GetNameForSelectedType("noext"), "noext.jpg");
    model.Accept("/x/a.jpg", info);
    EXPECT_EQ(info.FormatId(), kPicFmtJpeg);
    EXPECT_EQ(info.Options().Value(), iopt_get_default(kPicFmtJpeg).Value());
    EXPECT_EQ(info.Get<int32_t>(ImageFileInfo::kReservedFlag), 1);
    EXPECT_EQ(rig.settings.GetString("titleext", "save", ""), "jpg");
    EXPECT_FALSE(model.SelectTypeForExtension("xyz"));
    EXPECT_EQ(model.FilterIndex(), 2);

    model.Accept("/x/a.tft", info);
    EXPECT_EQ(rig.settings.GetString("titleext", "save", ""), "jpg");  // the container is not remembered
    model.Accept("/x/a.dng", info);
    EXPECT_EQ(rig.settings.GetString("titleext", "rawsave", ""), "dng");

    // The all-supported entry writes what the typed name asks for.
    model.SetFilterIndex(6);
    model.Accept("/x/c.png", info);
    EXPECT_EQ(info.FormatId(), kPicFmtPng);

    rig.settings.WriteString("titleext", "save", "tif more");
    SaveAsModel remembered(rig.ctx, colour.get(), info);
    remembered.SelectInitialType("noext", {});
    EXPECT_EQ(remembered.GetSelectedFormatId(), kPicFmtTiff);
}

TEST(SaveAsModelTest, LayerSizeDecidesTheProposedExtension) {
    DocumentRig rig;
    DibBuffer colour = AllocateDib(4, 4, 24);
    std::vector<uint8_t> blob(70000);
    ImageFileInfo info;
    info.SetLayerData(blob.data(), uint32_t(blob.size()));
    rig.settings.WriteString("titleext", "save", "jpg");
    SaveAsModel model(rig.ctx, colour.get(), info);
    std::string path = "/data/photo.jpg";
    EXPECT_EQ(model.PrepareProposedName(path), "photo.tif");  // JPEG cannot carry this much
    std::string kept = "/data/photo.tif";
    SaveAsModel keeping(rig.ctx, colour.get(), info);
    EXPECT_EQ(keeping.PrepareProposedName(kept), "photo.tif");

    ImageFileInfo plain;
    SaveAsModel noLayers(rig.ctx, colour.get(), plain);
    std::string dng = "/data/frame.dng";
    EXPECT_EQ(noLayers.PrepareProposedName(dng), "frame");
}

TEST(SaveAsModelTest, ReplacingAnExistingFileIsAskedUnlessTheOptionsSayNot) {
    ScratchFolder folder;
    DocumentRig rig;
    DibBuffer colour = AllocateDib(4, 4, 24);
    ImageFileInfo info;
    SaveAsModel model(rig.ctx, colour.get(), info);
    std::string path = folder.File("there.png");
    EXPECT_TRUE(model.ConfirmReplace(path));
    EXPECT_TRUE(rig.ui.questions.empty());
    WriteBytes(path, {1});
    rig.ui.yes = false;
    EXPECT_FALSE(model.ConfirmReplace(path));
    ASSERT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_NE(rig.ui.questions[0].find(path), std::string::npos);
    picrec::OptionBlock noQuestion;
    noQuestion.bytes[4] = 1;
    model.SetOptions(noQuestion);
    EXPECT_TRUE(model.ConfirmReplace(path));
}

TEST(SaveAsModelTest, RawFramesAreWrittenWithTheCurrentRawOptions) {
    DocumentRig rig;
    RawHeaderOptions current;
    current.byteOrder = 1;
    current.layout[0].bytes = 4;
    rig.ctx.rawDefaults = &current;
    DibBuffer raw = AllocateDib(4, 4, 12, MakeFourCC("RGGB"));
    ImageFileInfo info;
    SaveAsModel model(rig.ctx, raw.get(), info);
    ASSERT_TRUE(model.SelectTypeForExtension("raw"));
    model.OnTypeChange("frame");
    EXPECT_TRUE(model.OptionButtonEnabled());
    EXPECT_EQ(model.RawOptions().byteOrder, 1);
    EXPECT_EQ(model.RawOptions().stretch, 1);
    EXPECT_EQ(model.RawOptions().layout[0].bytes, 4);
    ImageFileInfo saved;
    model.Accept("/tmp/frame.raw", saved);
    int32_t byteOrder = 0;
    std::memcpy(&byteOrder, saved.data() + ImageFileInfo::kRawOptions + 4, 4);
    EXPECT_EQ(byteOrder, 1);
}

}  // namespace
