// SaveAsModelTest.cpp - tests of the Save As types, extension choice, replacing and RAW options.
#include <gtest/gtest.h>

#include <cstring>

#include "FileTestSupport.h"
#include "platform/picfile/Codec.h"
#include "platform/picfile/PicFile.h"

namespace {

// Gathers the texts in list order, so the comparisons fix the order of the types as well as their
// presence.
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
    EXPECT_EQ(Texts(model), (std::vector<std::string>{
                                "BMP image (*.bmp;*.dib)", "JPEG image (*.jpg;*.jpeg;*.jpe)",
                                "PNG image (*.png)", "TIFF image (*.tif;*.tiff)", "FITS (*.fit;*.fits;*.fts)",
                                "TFT (*.tft)", "All Supported Files", "All Files (*.*)"}));
    // Entry 6 joins the patterns of the six types before it, in the same order.
    EXPECT_EQ(model.Types()[6].patterns,
              "*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.png;*.tif;*.tiff;*.fit;*.fits;*.fts;*.tft");
    // Counted per channel, so 24 bits give 8, and the 48-bit picture below gives 16.
    EXPECT_EQ(model.SampleDepth(), 8);

    // The pattern code marks the 16 bits as sensor data. Such a frame gets its own list of types,
    // without an entry for all supported files.
    DibBuffer raw = AllocateDib(4, 4, 16, MakeFourCC("RGGB"));
    SaveAsModel rawModel(rig.ctx, raw.get(), info);
    EXPECT_EQ(Texts(rawModel), (std::vector<std::string>{"DNG raw image (*.dng)", "FITS (*.fit;*.fits;*.fts)",
                                                         "RAW (*.raw)", "All Files (*.*)"}));
    EXPECT_EQ(rawModel.SampleDepth(), 16);

    // The rig's argument switches astronomy mode on, which changes the list for the same kind of
    // picture.
    DocumentRig astro(true);
    DibBuffer deep = AllocateDib(4, 4, 48);
    SaveAsModel astroModel(astro.ctx, deep.get(), info);
    EXPECT_EQ(astroModel.SampleDepth(), 16);
    std::vector<std::string> texts = Texts(astroModel);
    // Counted from the end, where FITS, all supported files and all files stand in this order, so
    // the types before them need not be spelled out.
    EXPECT_EQ(texts[texts.size() - 3], "FITS (*.fit;*.fits;*.fts)");
    EXPECT_EQ(astroModel.Types()[texts.size() - 2].patterns, "*.png;*.tif;*.tiff;*.fit;*.fits;*.fts");
    // The extension is passed without a dot and matches in any letter case.
    EXPECT_TRUE(astroModel.SelectTypeForExtension("FITS"));
    EXPECT_EQ(astroModel.GetSelectedFormatId(), ImageFileInfo::kFormatFits);

    // A sensor mosaic in astronomy mode can only become FITS.
    SaveAsModel astroRaw(astro.ctx, raw.get(), info);
    EXPECT_EQ(Texts(astroRaw), (std::vector<std::string>{"FITS (*.fit;*.fits;*.fts)", "All Files (*.*)"}));
    // With neither a name nor an extension to go by, a type is still selected.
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
    // The filter index counts from 1: BMP is 1, JPEG 2 and PNG 3.
    EXPECT_EQ(model.FilterIndex(), 3);
    ASSERT_TRUE(model.SelectTypeForExtension("jpg"));
    // Replaces the extension with the first one of the selected type. GetNameForSelectedType is
    // milder: it drops the folder, keeps any extension that the type lists, such as jpeg, and adds
    // one where there is none.
    EXPECT_EQ(model.OnTypeChange("a.png"), "a.jpg");
    EXPECT_EQ(model.GetNameForSelectedType("/x/b.jpeg"), "b.jpeg");
    EXPECT_EQ(model.GetNameForSelectedType("noext"), "noext.jpg");
    // Fills the file info with the format, its options and a flag, and stores the extension as the
    // proposal for the next save.
    model.Accept("/x/a.jpg", info);
    EXPECT_EQ(info.FormatId(), kPicFmtJpeg);
    EXPECT_EQ(info.Options().Value(), iopt_get_default(kPicFmtJpeg).Value());
    EXPECT_EQ(info.Get<int32_t>(ImageFileInfo::kReservedFlag), 1);
    EXPECT_EQ(rig.settings.GetString("titleext", "save", ""), "jpg");
    // An unknown extension changes nothing, so the JPEG entry at index 2 stays selected.
    EXPECT_FALSE(model.SelectTypeForExtension("xyz"));
    EXPECT_EQ(model.FilterIndex(), 2);

    model.Accept("/x/a.tft", info);
    EXPECT_EQ(rig.settings.GetString("titleext", "save", ""), "jpg");  // the container is not remembered
    model.Accept("/x/a.dng", info);
    // Sensor formats are remembered under a key of their own, so the choice for ordinary pictures
    // is not disturbed.
    EXPECT_EQ(rig.settings.GetString("titleext", "rawsave", ""), "dng");

    // Just the first word of the stored text is used as the extension; the rest is ignored.
    rig.settings.WriteString("titleext", "save", "tif more");
    SaveAsModel remembered(rig.ctx, colour.get(), info);
    remembered.SelectInitialType("noext", {});
    EXPECT_EQ(remembered.GetSelectedFormatId(), kPicFmtTiff);
}

// What the user typed decides: an extension that a type lists chooses that type, in any letter case and
// whichever type was selected; a name without one gets the selected type's extension added.
TEST(SaveAsModelTest, TheTypedExtensionChoosesTheFormat) {
    DocumentRig rig;
    DibBuffer colour = AllocateDib(4, 4, 24);
    ImageFileInfo info;
    SaveAsModel model(rig.ctx, colour.get(), info);
    struct Case {
        const char* selected;  // the type's extension; "" for all supported files, "*" for all files
        const char* typed;
        const char* path;
        int format;
    };
    // No type lists .2026, so M31.2026 counts as a name without an extension and gets .bmp. Under
    // all files there is no extension to add, and the bare name ends with format 0.
    const Case cases[] = {
        {"bmp", "/x/a.png", "/x/a.png", kPicFmtPng},
        {"bmp", "/x/sub/a.JPEG", "/x/sub/a.JPEG", kPicFmtJpeg},
        {"png", "/x/a.fit", "/x/a.fit", ImageFileInfo::kFormatFits},
        {"png", "/x/a.fts", "/x/a.fts", ImageFileInfo::kFormatFits},
        {"png", "/x/a.tft", "/x/a.tft", kPicFmtTft},
        {"fit", "/x/a", "/x/a.fit", ImageFileInfo::kFormatFits},
        {"tif", "/x/a", "/x/a.tif", kPicFmtTiff},
        {"bmp", "/x/M31.2026", "/x/M31.2026.bmp", kPicFmtBmp},
        {"", "/x/c.png", "/x/c.png", kPicFmtPng},
        {"*", "/x/c", "/x/c", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // All files is the last entry and all supported files the one before it. As the index
        // counts from 1, the number of types is itself the index of the last.
        if (std::strcmp(c.selected, "*") == 0)
            model.SetFilterIndex(int(model.Types().size()));
        else if (*c.selected)
            ASSERT_TRUE(model.SelectTypeForExtension(c.selected));
        else
            model.SetFilterIndex(int(model.Types().size()) - 1);
        // Settles the chosen type first, as a dialog would before the user confirms a name.
        model.OnTypeChange({});
        // Has to come before Accept, because the typed extension may still switch the type whose
        // options Accept writes.
        EXPECT_EQ(model.TakeTypedPath(c.typed), c.path);
        model.Accept(c.path, info);
        EXPECT_EQ(info.FormatId(), c.format);
    }

    // Options chosen for the selected type stay when the typed extension is that type's own.
    ASSERT_TRUE(model.SelectTypeForExtension("jpg"));
    picrec::OptionBlock chosen;
    // A value to recognise the block by. It survives .jpe, which belongs to JPEG too, but .png
    // switches the type, and the options then start again from the PNG defaults.
    chosen.bytes[0] = 42;
    model.SetOptions(chosen);
    model.TakeTypedPath("/x/d.jpe");
    model.Accept("/x/d.jpe", info);
    EXPECT_EQ(info.Options().bytes[0], 42);
    model.TakeTypedPath("/x/d.png");
    model.Accept("/x/d.png", info);
    EXPECT_EQ(info.Options().Value(), iopt_get_default(kPicFmtPng).Value());
}

TEST(SaveAsModelTest, LayerSizeDecidesTheProposedExtension) {
    DocumentRig rig;
    DibBuffer colour = AllocateDib(4, 4, 24);
    // A JPEG marker segment gives its length in 16 bits, at most 65535, so 70000 bytes do not fit
    // into one.
    std::vector<uint8_t> blob(70000);
    ImageFileInfo info;
    info.SetLayerData(blob.data(), uint32_t(blob.size()));
    // Even the remembered jpg must not win against the size of the layers.
    rig.settings.WriteString("titleext", "save", "jpg");
    SaveAsModel model(rig.ctx, colour.get(), info);
    std::string path = "/data/photo.jpg";
    EXPECT_EQ(model.PrepareProposedName(path), "photo.tif");  // JPEG cannot carry this much
    std::string kept = "/data/photo.tif";
    SaveAsModel keeping(rig.ctx, colour.get(), info);
    // TIFF can hold the layers, so the name stays; just the folder is dropped.
    EXPECT_EQ(keeping.PrepareProposedName(kept), "photo.tif");

    ImageFileInfo plain;
    SaveAsModel noLayers(rig.ctx, colour.get(), plain);
    std::string dng = "/data/frame.dng";
    // A 24-bit picture has no DNG type on its list, so the extension is removed and the name is
    // proposed without one.
    EXPECT_EQ(noLayers.PrepareProposedName(dng), "frame");
}

TEST(SaveAsModelTest, ReplacingAnExistingFileIsAskedUnlessTheOptionsSayNot) {
    ScratchFolder folder;
    DocumentRig rig;
    DibBuffer colour = AllocateDib(4, 4, 24);
    ImageFileInfo info;
    SaveAsModel model(rig.ctx, colour.get(), info);
    std::string path = folder.File("there.png");
    // Nothing is there to replace yet, so the answer is yes and the user is not asked.
    EXPECT_TRUE(model.ConfirmReplace(path));
    EXPECT_TRUE(rig.ui.questions.empty());
    WriteBytes(path, {1});
    // The scripted user answers no from here on, and ConfirmReplace must pass that on.
    rig.ui.yes = false;
    EXPECT_FALSE(model.ConfirmReplace(path));
    ASSERT_EQ(rig.ui.questions.size(), 1u);
    EXPECT_NE(rig.ui.questions[0].find(path), std::string::npos);
    picrec::OptionBlock noQuestion;
    // A nonzero byte 4 of the option block suppresses the question. The scripted answer is still
    // no, so a true result shows that it was not consulted.
    noQuestion.bytes[4] = 1;
    model.SetOptions(noQuestion);
    EXPECT_TRUE(model.ConfirmReplace(path));
}

TEST(SaveAsModelTest, RawFramesAreWrittenWithTheCurrentRawOptions) {
    DocumentRig rig;
    RawHeaderOptions current;
    current.byteOrder = 1;
    current.layout[0].bytes = 4;
    // Set before the model is built. The context keeps a pointer, so the options must live as long
    // as the model uses them.
    rig.ctx.rawDefaults = &current;
    DibBuffer raw = AllocateDib(4, 4, 12, MakeFourCC("RGGB"));
    ImageFileInfo info;
    SaveAsModel model(rig.ctx, raw.get(), info);
    ASSERT_TRUE(model.SelectTypeForExtension("raw"));
    // Completes the change of type, after which the options button is enabled and the raw options
    // hold the current values.
    model.OnTypeChange("frame");
    EXPECT_TRUE(model.OptionButtonEnabled());
    EXPECT_EQ(model.RawOptions().byteOrder, 1);
    // Not set above, so this is the default stretch carried along with the changed fields.
    EXPECT_EQ(model.RawOptions().stretch, 1);
    EXPECT_EQ(model.RawOptions().layout[0].bytes, 4);
    ImageFileInfo saved;
    model.Accept("/tmp/frame.raw", saved);
    int32_t byteOrder = 0;
    // The byte order lies as a 32-bit number four bytes into the raw options of the file info. It
    // is copied out bytewise, so the address needs no alignment.
    std::memcpy(&byteOrder, saved.data() + ImageFileInfo::kRawOptions + 4, 4);
    EXPECT_EQ(byteOrder, 1);
}

}  // namespace
