// LayerSetBlobTest.cpp - layer-set blobs of every version: round trips, damaged blobs, paste and files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "BlobFixtures.h"
#include "LayerTestSupport.h"
#include "measure/layers/LayerClipboard.h"
#include "measure/layers/LayerSetBlob.h"
#include "measure/objects/MeasureSettings.h"
#include "tests/TestFiles.h"

namespace {

// The processor time the calling thread has taken.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    // This clock belongs to the calling thread, so both ends of a measured span must be read on
    // the same thread.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class LayerBlobTest : public LayerFixture {
  protected:
    std::vector<uint8_t> Save(LayerSet& from, bool withLayers) {
        // SaveToBlob gets no buffer size, so GetBlobSize must be asked with the same flag and with
        // the set unchanged in between.
        std::vector<uint8_t> blob(from.GetBlobSize(withLayers));
        EXPECT_TRUE(from.SaveToBlob(blob.data(), withLayers));
        return blob;
    }

    // Two layers, the first hidden, with three boxes and one labelled group on the second.
    void Fill() {
        set.calibration.magnification = u"10x";
        set.SetResolution(1e6);
        CLayer* first = set.AddLayer(nullptr);
        AddBox(*first, {1, 2, 3, 4});
        std::u16string name = u"cells";
        CLayer* second = set.AddLayer(&name);
        Mobj* a = AddBox(*second, {10, 10, 20, 20});
        AddBox(*second, {30, 30, 40, 40});
        Mobj* c = AddBox(*second, {50, 50, 60, 60});
        ObjectGroup group;
        group.complete = 1;
        // The members are the third and first box, stored as indices 2 and 0. The gap and the
        // reversed order show whether a reader keeps the list as it was written.
        group.members = {c, a};
        group.label = u"pair";
        group.labelOffset = {5, -2};
        group.labelItems = {"name"};
        second->AddGroup(group);
        // The set ends with layer 1 current and layer 0 hidden, values that the round-trip tests
        // look for afterwards.
        set.SetCurrentLayer(0);
        first->visible = 0;
        set.SetCurrentLayer(1);
    }
};

// Lets a save fail while an object is being written, after its size has been asked for.
class FailingBox : public TestBox {
  public:
    using TestBox::TestBox;
    bool Write(uint8_t*&, int, int) const override { return false; }
};

}  // namespace

TEST_F(LayerBlobTest, HeaderOnlyBlobIs59BytesWithDigestFromTheSizeFieldOn) {
    set.SetResolution(2e6);
    set.calibration.unitIndex = 4;
    set.AddLayer(nullptr);
    std::vector<uint8_t> blob = Save(set, false);
    // Header 36, three 4-byte numbers 12, resolution 8, then the name's length byte and its lone
    // two-byte terminator: 36 + 12 + 8 + 3 = 59.
    ASSERT_EQ(blob.size(), 59u);
    const uint8_t v22[16] = {0x3E, 0x00, 0x08, 0x60, 0x21, 0xDA, 0xAF, 0x4E,
                             0x9D, 0xCC, 0x39, 0xB7, 0x99, 0x9D, 0xF0, 0xF1};
    EXPECT_EQ(std::memcmp(blob.data(), v22, 16), 0);
    int32_t layers = 0, current = 0;
    uint32_t size = 0;
    std::memcpy(&size, &blob[32], 4);
    std::memcpy(&layers, &blob[36], 4);
    std::memcpy(&current, &blob[40], 4);
    EXPECT_EQ(size, 59u);
    // The set does have a layer, but a save without layers records a count of 0 and a current
    // index of -1.
    EXPECT_EQ(layers, 0);
    EXPECT_EQ(current, -1);
    uint8_t digest[16];
    unsigned int length = 16;
    // The digest covers the 27 bytes from 32 to 58, so neither the magic nor the digest field
    // itself goes into it.
    EVP_Digest(blob.data() + 32, 59 - 32, digest, &length, EVP_md5(), nullptr);
    EXPECT_EQ(std::memcmp(digest, &blob[16], 16), 0);

    LayerSet other;
    other.Init(frame, nullptr);
    // This layer must be gone after loading, which shows that a load replaces the contents even
    // when the blob brings no layers.
    other.AddLayer(nullptr);
    ASSERT_TRUE(other.LoadFromBlob(blob.data(), blob.size()));
    EXPECT_TRUE(other.Layers().empty());
    EXPECT_EQ(other.CurrentIndex(), -1);
    EXPECT_EQ(other.calibration.unitIndex, 4);
    EXPECT_DOUBLE_EQ(other.calibration.resolution, 2e6);
    other.Destroy();
}

TEST_F(LayerBlobTest, FullBlobRoundTripsLayersObjectsAndGroups) {
    Fill();
    std::vector<uint8_t> blob = Save(set, true);
    size_t objects = 4 * (kMobjBaseRecordSize);
    // The fixed part takes 20 bytes, the label "pair" 8, two member indices 8, and the item "name"
    // a length byte plus 4, making 41.
    size_t group = 20 + 4 * 2 + 2 * 4 + (1 + 4);
    // "10x" adds three 2-byte units to the 59. A layer takes 4 + 4 + 64 * 2 = 136 bytes plus 4 for
    // its group count, so apart from the object records the blob has 59 + 6 + 280 + 41 = 386
    // bytes.
    EXPECT_EQ(blob.size(), 59 + 2 * 3 + 2 * (136 + 4) + objects + group);
    LayerSet other;
    other.Init(frame, nullptr);
    // Filling the first set raised events of its own; they are cleared so that the comparison sees
    // those of the load alone.
    events.clear();
    ASSERT_TRUE(other.LoadFromBlob(blob.data(), blob.size()));
    EXPECT_EQ(events, std::vector<int>{kEventSetLoaded});  // the per-object events stay silent
    EXPECT_EQ(ShownLayerSet(), &other);
    ASSERT_EQ(other.Layers().size(), 2u);
    EXPECT_EQ(other.CurrentIndex(), 1);
    EXPECT_EQ(other.calibration.magnification, u"10x");
    EXPECT_DOUBLE_EQ(other.calibration.resolution, 1e6);
    const CLayer& hidden = *other.Layers()[0];
    const CLayer& second = *other.Layers()[1];
    EXPECT_EQ(hidden.visible, 0u);
    EXPECT_EQ(second.name, u"cells");
    ASSERT_EQ(second.objects.size(), 3u);
    EXPECT_EQ(second.objects[2]->bounds, (IRect{50, 50, 60, 60}));
    ASSERT_EQ(second.groups.size(), 1u);
    const ObjectGroup& g = second.groups[0];
    // The pointers must be those of the loaded objects, in the stored order of third, then first.
    EXPECT_EQ(g.members, (std::vector<Mobj*>{second.objects[2].get(), second.objects[0].get()}));
    EXPECT_EQ(g.label, u"pair");
    EXPECT_EQ(g.labelOffset, (IPoint{5, -2}));
    EXPECT_EQ(g.labelItems, std::vector<std::string>{"name"});
    EXPECT_EQ(g.complete, 1);
    EXPECT_EQ(second.objects[0]->layer, &second);
    other.Destroy();
}

TEST_F(LayerBlobTest, EveryStoredVersionLoads) {
    for (int version = 1; version <= 22; ++version) {
        SCOPED_TRACE(version);
        BlobBuilder b(version);
        b.Head(2, 1, 3, 5e5, u"40x").Layer(0, 0, "empty");
        // Group counts exist from version 9 on. Writing one for an older version would shift the
        // fields that follow.
        if (version >= 9) b.Put<int32_t>(0);
        b.Layer(2, 1, "main").Box(1, 2, 30, 40, u"first").Box(5, 6, 7, 8);
        if (version >= 9) b.Put<int32_t>(1).Group({1, 0}, u"g");
        std::vector<uint8_t> blob = b.Finish();
        // The marker 77 shows whether the resolution was touched: versions 1 to 4 store none, so
        // the value already in the set has to survive the load.
        set.calibration.resolution = 77;
        ASSERT_TRUE(set.LoadFromBlob(blob.data(), blob.size())) << messages.size();
        ASSERT_EQ(set.Layers().size(), 2u);
        EXPECT_EQ(set.CurrentIndex(), 1);
        EXPECT_EQ(set.calibration.unitIndex, 3);
        EXPECT_DOUBLE_EQ(set.calibration.resolution, version >= 5 ? 5e5 : 77);
        EXPECT_EQ(set.calibration.magnification, version == 22 ? u"40x" : u"");
        EXPECT_EQ(set.Layers()[0]->name, u"empty");
        EXPECT_EQ(set.Layers()[0]->visible, 0u);
        const CLayer& main = *set.Layers()[1];
        EXPECT_EQ(main.name, u"main");
        ASSERT_EQ(main.objects.size(), 2u);
        EXPECT_EQ(main.objects[0]->bounds, (IRect{1, 2, 30, 40}));
        EXPECT_EQ(main.objects[1]->bounds, (IRect{5, 6, 7, 8}));
        EXPECT_EQ(main.objects[0]->name, version >= 4 ? u"first" : u"");
        ASSERT_EQ(main.groups.size(), version >= 9 ? 1u : 0u);
        // Group details grew by version: the label came with 10, its offset with 20 and its colour
        // with 21. Before that the reader supplies an empty label, a zero offset and the colour
        // from the settings.
        if (version >= 9) {
            EXPECT_EQ(main.groups[0].members.front(), main.objects[1].get());
            EXPECT_EQ(main.groups[0].label, version >= 10 ? u"g" : u"");
            EXPECT_EQ(main.groups[0].labelOffset, (version >= 20 ? IPoint{4, -3} : IPoint{}));
            EXPECT_EQ(main.groups[0].labelColour,
                      version >= 21 ? 0x123456u : GetMeasureSettings().labelColour);
        }
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(LayerBlobTest, OldFormDetails) {
    // A version-2 name of 64 characters keeps 63; extra bytes after the layers are ignored.
    std::vector<uint8_t> blob =
        BlobBuilder(2).Head(1, 0, 0, 0, u"").Layer(0, 1, std::string(64, 'N')).Finish(10);
    ASSERT_TRUE(set.LoadFromBlob(blob.data(), blob.size()));
    EXPECT_EQ(set.Layers()[0]->name, std::u16string(63, u'N'));
    // An empty magnification name takes one unit: the next field starts three bytes after the length.
    blob = BlobBuilder(22).Head(1, 0, 0, 1, u"").Layer(0, 1, "x").Put<int32_t>(0).Finish();
    ASSERT_TRUE(set.LoadFromBlob(blob.data(), blob.size()));
    // The layer name follows the magnification name, so it reads correctly only if the reader
    // consumed the right number of bytes.
    EXPECT_EQ(set.Layers()[0]->name, u"x");
    EXPECT_TRUE(set.calibration.magnification.empty());
}

TEST_F(LayerBlobTest, GroupWithUnknownMemberIsDroppedWithoutDerailingTheNextRecords) {
    std::vector<uint8_t> blob = BlobBuilder(22)
                                    .Head(2, 0, 0, 0, u"")
                                    .Layer(2, 1, "a")
                                    .Box(0, 0, 5, 5)
                                    .Box(1, 1, 6, 6)
                                    .Put<int32_t>(2)
                                    .Group({0, 9}, u"bad")
                                    .Group({1, 0}, u"good")
                                    .Layer(1, 1, "b")
                                    .Box(2, 2, 3, 3)
                                    .Put<int32_t>(0)
                                    .Finish();
    // The layer has objects 0 and 1, so member 9 does not exist. The load still succeeds and
    // reports the loss with one message.
    ASSERT_TRUE(set.LoadFromBlob(blob.data(), blob.size()));
    EXPECT_EQ(messages, std::vector<std::string>{"ids_errorfile"});
    ASSERT_EQ(set.Layers().size(), 2u);
    ASSERT_EQ(set.Layers()[0]->groups.size(), 1u);
    // Finding "good" here shows that the bad group was read to its end before it was dropped.
    // Object 0 also stood in the bad group and remains free for this one.
    EXPECT_EQ(set.Layers()[0]->groups[0].label, u"good");
    EXPECT_EQ(set.Layers()[1]->name, u"b");
    ASSERT_EQ(set.Layers()[1]->objects.size(), 1u);
}

// Reading takes each object and group once: 200,000 boxes and 100,000 one-member groups load within a
// hang guard that reading them in quadratic time (each object searched for, each group checked against
// every group before it) is far beyond. The guard counts the processor time of the reading thread, which
// a loaded machine does not stretch as it stretches the clock. A member taken twice still drops its
// group, and only that group.
TEST_F(LayerBlobTest, ManyObjectsAndGroupsLoadInLinearTime) {
    constexpr int32_t kBoxes = 200000;
    constexpr int32_t kGroups = kBoxes / 2;
    constexpr auto kHangGuard = std::chrono::seconds(30);
    // One box record, written once and repeated.
    const std::vector<uint8_t> single = BlobBuilder(22).Box(1, 2, 3, 4).Finish();
    // The builder wrote no head fields, so what follows the blob header is exactly one box record.
    const std::string box(single.begin() + kBlobHeaderSize, single.end());
    BlobBuilder b(22);
    b.Head(1, 0, 0, 0, u"").Layer(kBoxes, 1, "many");
    for (int32_t i = 0; i < kBoxes; ++i)
        b.Raw(box);
    // Three more groups than the loop writes are announced; they are the special cases added after
    // it.
    b.Put<int32_t>(kGroups + 3);
    // The loop takes the even objects 0, 2, 4 and so on up to 199998, leaving the odd ones free.
    for (int32_t i = 0; i < kGroups; ++i)
        b.Group({2 * i}, u"");
    // "taken" names object 0, which the first group already holds, and "twice" names object 1 two
    // times, so both are dropped. "free" may still use object 1, because a dropped group gives up
    // its claims.
    b.Group({0}, u"taken").Group({1, 1}, u"twice").Group({1, 3}, u"free");
    const std::vector<uint8_t> blob = b.Finish();
    // Building the blob is kept outside the measured span; it counts the load alone.
    const auto start = ThreadTime();
    ASSERT_TRUE(set.LoadFromBlob(blob.data(), blob.size()));
    EXPECT_LT(ThreadTime() - start, kHangGuard);
    const CLayer& layer = *set.Layers()[0];
    ASSERT_EQ(layer.objects.size(), size_t(kBoxes));
    // Of the 100,003 groups written, the two bad ones are missing: 100,001 remain.
    ASSERT_EQ(layer.groups.size(), size_t(kGroups + 1));
    EXPECT_EQ(layer.groups.back().label, u"free");
    EXPECT_EQ(layer.groups.back().members[1], layer.objects[3].get());
}

TEST_F(LayerBlobTest, RejectedBlobsAndTheirState) {
    Fill();
    std::vector<uint8_t> good = Save(set, true);
    // A wrong magic or digest leaves the set as it was.
    std::vector<uint8_t> bad = good;
    // Byte 3 lies in the magic, and byte 100 further down in the part covered by the digest, which
    // is why the two messages differ.
    bad[3] ^= 1;
    EXPECT_FALSE(set.LoadFromBlob(bad.data(), bad.size()));
    bad = good;
    bad[100] ^= 1;
    EXPECT_FALSE(set.LoadFromBlob(bad.data(), bad.size()));
    EXPECT_EQ(messages, (std::vector<std::string>{"ids_errorfile", "ids_errordata"}));
    EXPECT_EQ(set.Layers().size(), 2u);
    // A current index below -1 empties the set but keeps the calibration.
    set.calibration.unitIndex = 7;
    // Finish seals the blob correctly, so it passes the digest check and fails on its contents. By
    // then the old layers are gone, but the unit 3 it carries must not replace the 7.
    std::vector<uint8_t> low = BlobBuilder(22).Head(0, -2, 3, 9, u"").Finish();
    EXPECT_FALSE(set.LoadFromBlob(low.data(), low.size()));
    EXPECT_TRUE(set.Layers().empty());
    EXPECT_EQ(set.calibration.unitIndex, 7);
    EXPECT_EQ(ShownLayerSet(), nullptr);
    // Counts that promise more than the blob holds fail instead of reading past it.
    for (int32_t count : {-1, 1000000, INT32_MAX}) {
        // The same three counts are tried as layer count, object count and member count of a
        // group, each in a correctly sealed blob, so the count itself has to be checked.
        std::vector<uint8_t> huge = BlobBuilder(22).Head(count, 0, 0, 0, u"").Finish();
        EXPECT_FALSE(set.LoadFromBlob(huge.data(), huge.size()));
        huge = BlobBuilder(22).Head(1, 0, 0, 0, u"").Layer(count, 1, "x").Finish();
        EXPECT_FALSE(set.LoadFromBlob(huge.data(), huge.size()));
        huge = BlobBuilder(22).Head(1, 0, 0, 0, u"").Layer(0, 1, "x").Put<int32_t>(1).Put(count).Finish();
        EXPECT_FALSE(set.LoadFromBlob(huge.data(), huge.size()));
    }
    // Zero layers with current index -1 is how an empty set is stored, so the 40-character name is
    // the one reason for the refusal.
    std::vector<uint8_t> longName = BlobBuilder(22).Head(0, -1, 0, 0, std::u16string(40, u'm')).Finish();
    EXPECT_FALSE(set.LoadFromBlob(longName.data(), longName.size()));
}

TEST_F(LayerBlobTest, TruncatedAndCorruptedBlobsFailCleanly) {
    Fill();
    std::vector<uint8_t> good = Save(set, true);
    for (size_t length = 1; length < good.size(); ++length) {
        std::vector<uint8_t> prefix(good.begin(), good.begin() + long(length));
        messages.clear();
        EXPECT_FALSE(set.LoadFromBlob(prefix.data(), prefix.size())) << length;
        ASSERT_EQ(messages.size(), 1u);
        // With fewer than 16 bytes the magic is incomplete and the file is not recognised; from 16
        // on the magic matches and the data is at fault.
        EXPECT_EQ(messages[0], length < 16 ? "ids_errorfile" : "ids_errordata");
    }
    // A prefix whose size field and digest were made to match still cannot read past its end.
    for (size_t length = 36; length < good.size(); ++length) {
        std::vector<uint8_t> prefix(good.begin(), good.begin() + long(length));
        uint32_t size = uint32_t(length);
        std::memcpy(&prefix[32], &size, 4);
        // Seal reads the size field to know how much to digest, so the new size has to be stored
        // first.
        BlobBuilder::Seal(prefix);
        messages.clear();
        EXPECT_FALSE(set.LoadFromBlob(prefix.data(), prefix.size())) << length;
        EXPECT_FALSE(messages.empty());
        // Unlike a digest failure, a failure after the digest was accepted leaves the set empty.
        EXPECT_TRUE(set.Layers().empty());
    }
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> flipped = good;
        // One to four bytes are changed. XOR with a value from 1 to 255 cannot leave the byte it
        // hits as it was, and starting at 36 spares the magic, digest and size.
        int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i)
            flipped[36 + random() % (flipped.size() - 36)] ^= uint8_t(1 + random() % 255);
        // Odd rounds are sealed again so that the damage gets past the digest to the field
        // readers. Their result is left open, since a changed coordinate, for example, is still a
        // valid blob.
        if (round % 2) {
            BlobBuilder::Seal(flipped);
            set.LoadFromBlob(flipped.data(), flipped.size());
        } else {
            messages.clear();
            EXPECT_FALSE(set.LoadFromBlob(flipped.data(), flipped.size()));
            EXPECT_EQ(messages, std::vector<std::string>{"ids_errordata"});
        }
    }
}

TEST_F(LayerBlobTest, MeasurementFileIsReplacedOnlyBySuccessfulSaves) {
    TestFolder folder("layers-msm");
    std::string path = (folder.path() / "a.msm").string();
    Fill();
    ASSERT_TRUE(set.WriteMsm(path));
    std::string saved = ReadAll(path);
    // The measurement file is the full blob and nothing more, so its size equals GetBlobSize.
    EXPECT_EQ(saved.size(), set.GetBlobSize(true));

    // From here on the set cannot be saved, because this object's Write returns false.
    set.AddObject(std::make_unique<FailingBox>(3, IRect{0, 0, 1, 1}));
    EXPECT_FALSE(set.WriteMsm(path));
    EXPECT_FALSE(set.WriteMsm((folder.path() / "missing" / "b.msm").string()));
    EXPECT_EQ(messages, (std::vector<std::string>{"ids_msmsavefailed", "ids_msmsavefailed"}));
    EXPECT_EQ(ReadAll(path), saved);
    // One entry means that the failed saves left no partial file behind and did not create the
    // folder "missing".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    LayerSet other;
    other.Init(frame, nullptr);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(file);
    EXPECT_TRUE(other.LoadBlobFromFile(file));
    std::fclose(file);
    ASSERT_EQ(other.Layers().size(), 2u);
    EXPECT_EQ(other.Layers()[0]->visible, 0u);
    EXPECT_EQ(other.CurrentIndex(), 1);

    WriteAll(path, saved.substr(0, saved.size() - 1));
    file = std::fopen(path.c_str(), "rb");
    messages.clear();
    // The checks around the open file are EXPECTs, so fclose is reached even if one of them fails.
    EXPECT_FALSE(other.LoadBlobFromFile(file));
    std::fclose(file);
    EXPECT_EQ(messages, std::vector<std::string>{"ids_errordata"});
    EXPECT_FALSE(other.LoadBlobFromFile(nullptr));
    other.Destroy();
}

TEST_F(LayerBlobTest, PasteSkipsBadRecordsAndKeepsEachGroupsOwnMembers) {
    CLayer* layer = set.AddLayer(nullptr);
    Mobj* a = AddBox(*layer, {0, 0, 5, 5});
    Mobj* b = AddBox(*layer, {1, 1, 6, 6});
    Mobj* c = AddBox(*layer, {2, 2, 7, 7});
    Mobj* d = AddBox(*layer, {3, 3, 8, 8});
    ObjectGroup first, second;
    first.members = {a, b};
    second.members = {c, d};
    layer->AddGroup(first);
    layer->AddGroup(second);
    std::vector<uint8_t> block = BuildClipboardBlock({a, b, c, d});
    // The records start at byte 43 and 4 more bytes are fixed, which gives 47. Each group adds its
    // 20 fixed bytes and two 4-byte member indices, 28 in all.
    ASSERT_EQ(block.size(), 47 + 4 * kMobjBaseRecordSize + 2 * (20 + 8));
    // The third record names a class no object is made of; it is skipped by its stated size.
    size_t third = 43 + 2 * kMobjBaseRecordSize;
    block[third + 4] = 2;

    std::u16string name = u"target";
    CLayer* target = set.AddLayer(&name);
    // Building the layers raised events too; after this the list holds those of the paste alone.
    events.clear();
    target->PasteBlock(block.data(), block.size());
    ASSERT_EQ(target->objects.size(), 3u);
    // The fourth box has index 3 in the block but 2 in the target, so group members must be
    // matched by record and not by final position.
    EXPECT_EQ(target->objects[2]->bounds, (IRect{3, 3, 8, 8}));
    // The second group lost its member c with the skipped record and is dropped whole instead of
    // surviving with d alone.
    ASSERT_EQ(target->groups.size(), 1u);
    EXPECT_EQ(target->groups[0].members,
              (std::vector<Mobj*>{target->objects[0].get(), target->objects[1].get()}));
    EXPECT_EQ(set.Selection()->selected.size(), 3u);
    // One event for the added objects and one for the selection, however many objects the paste
    // brings.
    EXPECT_EQ(events, (std::vector<int>{kEventObjectsAdded, kEventSelectionChanged}));

    // Truncations of the block paste what is whole and never read past it.
    for (size_t length = 0; length < block.size(); ++length)
        target->PasteBlock(block.data(), length);
}
