// One object of every kind, variant and subtype, with a compound group, through blob, file and paste.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>
#include <random>

#include "LayerTestSupport.h"
#include "measure/layers/LayerClipboard.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Angle.h"
#include "measure/objects/shapes/Circle.h"
#include "measure/objects/shapes/Line2.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Poly.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/objects/shapes/Scalebar.h"
#include "measure/objects/shapes/Text.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "tests/TestFiles.h"

// Checks that a layer with forty objects and one compound group comes back unchanged by three
// routes: a blob in memory, a measurement file and a clipboard paste. FillEveryKind builds the
// objects from click positions, and ExpectSameAs compares copy and source by class and by written
// record bytes. The group refers to fixed places in the building order, so objects 0 and 5 must
// stay the point and the line. SetUp installs its own user type list before anything is built, and
// TearDown puts the former one back. A second test feeds cut and bit-flipped data to the same
// readers.
class AllKindsRoundTrip : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // Records become objects again through these creators, so they are registered before
        // either test loads or pastes anything.
        RegisterPointCreator();
        RegisterAngleCreator();
        RegisterRectCreator();
        RegisterPolyCreator();
        RegisterTextCreator();
        RegisterLine2Creator();
        RegisterCircleCreator();
        RegisterScalebarCreator();
        // Moving out of the global pointer leaves it null until the next line gives it a fresh
        // list. That list holds one type, so front() in FillEveryKind is this type whatever was
        // loaded earlier.
        savedTypes_ = std::move(UserMeasureTypeList);
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
        UserMeasureType type;
        type.guid = "6c1f0000-0000-4000-8000-000000000003";
        type.name = u"Line, Point";
        type.parts = {5, 2};
        UserMeasureTypeList->push_back(type);
    }
    void TearDown() override {
        // The base fixture finishes first, so the test's type list is still in place during its
        // teardown.
        LayerFixture::TearDown();
        UserMeasureTypeList = std::move(savedTypes_);
    }

    // Builds each object the way its tool does: constructed at the first point, then clicked on.
    void Add(CLayer& layer, std::unique_ptr<Mobj> o, const std::vector<IPoint>& clicks) {
        // The object joins the layer only after its last click, so its layer pointer is set by
        // hand for the time it is being built.
        o->layer = &layer;
        // Click 0 was already given to the constructor, so the loop starts at 1. Every remaining
        // click is delivered whether or not the object still needs one.
        for (size_t i = 1; i < clicks.size(); ++i) {
            o->TrackPoint(clicks[i], 0);
            o->AddPoint(clicks[i], 0);
        }
        o->FinishEdit(false);
        layer.AddObject(std::move(o));
    }

    void FillEveryKind() {
        CLayer& layer = *set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
        const std::vector<IPoint> four = {{100, 100}, {200, 120}, {130, 200}, {220, 230}};
        const std::vector<IPoint> eight = {{10, 10}, {100, 10}, {10, 20}, {100, 30},
                                           {10, 60}, {100, 50}, {10, 70}, {100, 80}};
        layer.AddObject(std::make_unique<Point>(IPoint{5, 6}));
        Add(layer, std::make_unique<Angle>(false, IPoint{10, 10}), {{10, 10}, {50, 10}, {30, 60}});
        Add(layer, std::make_unique<Angle>(true, four[0]), four);
        // The point is object 0 and the two angles are 1 and 2, so this loop fills 3 to 8 and
        // kRectLine lands at 5. The group below and ExpectSameAs rely on that index; a kind
        // inserted earlier would shift it.
        for (uint32_t v : {kRectRectangle, kRectEllipse, kRectLine, kRectVLine, kRectHLine, kRectArrow})
            Add(layer, std::make_unique<Rect>(v, IPoint{20, 30}), {{20, 30}, {80, 90}});
        for (uint32_t v : {kRectLine3P, kRectVLine3P, kRectHLine3P})
            Add(layer, std::make_unique<Rect>(v, IPoint{20, 30}), {{20, 30}, {80, 90}, {50, 140}});
        for (uint32_t kind : {kPolyRect3P, kPolyEllipse, kPolyPolygon, kPolyCurve, kPolyMultiLine,
                              kPolyHollowness, kPolyFreePolygon, kPolyNcr})
            Add(layer, std::make_unique<Poly>(kind, IPoint{300, 300}, 0u),
                {{300, 300}, {360, 310}, {380, 370}, {320, 390}, {290, 350}});
        auto text = std::make_unique<Text>(IPoint{400, 40});
        text->TrackPoint({520, 90}, 0);
        // The micro sign lies outside ASCII and the check mark outside Latin-1 too, so text
        // narrowed to bytes on the way would differ in the record comparison.
        text->text = u"Zellkern \u00b5m \u2713";
        layer.AddObject(std::move(text));
        // kLine2Parallel4 is clicked with eight points, the other variants with four. The same
        // choice is made for the constructor's point and for the list, since Add skips the first
        // entry.
        for (uint32_t v = kLine2Parallel2; v <= kLine2VerticalAny; ++v)
            Add(layer, std::make_unique<Line2>(v, (v == kLine2Parallel4 ? eight : four)[0]),
                v == kLine2Parallel4 ? eight : four);
        // Each subtype gets the same six positions, so adding a subtype inside this range needs no
        // new click list but does change the total of 40.
        for (uint32_t s = kCircleCenterRim; s <= kCircleAnnulus3P; ++s)
            Add(layer, std::make_unique<Circle>(s, IPoint{500, 500}),
                {{500, 500}, {530, 500}, {500, 540}, {470, 505}, {600, 600}, {620, 600}});
        layer.AddObject(std::make_unique<Scalebar>(IPoint{700, 700}));
        // A compound group of the first rectangle line and the point.
        ObjectGroup compound;
        compound.compoundType = UserMeasureTypeList->front().guid;
        compound.complete = 1;
        compound.memberLabelsShown = 0;
        // The line comes before the point, the reverse of their order in the layer, so a reader
        // that sorted the members would be noticed.
        compound.members = {layer.objects[5].get(), layer.objects[0].get()};
        compound.labelItems = {"name"};
        layer.AddGroup(compound);
    }

    static std::vector<uint8_t> RecordOf(const Mobj& o) {
        // The buffer has exactly the size the object states. Write takes the cursor by reference,
        // so a separate variable is passed instead of the vector's own pointer.
        std::vector<uint8_t> data(o.GetRecordSize());
        uint8_t* cursor = data.data();
        EXPECT_TRUE(o.Write(cursor, 0, 0));
        return data;
    }

    // Every object equal record for record, and the compound group with its members and type.
    void ExpectSameAs(const CLayer& a, const CLayer& b, size_t offset = 0) {
        // With offset 1 the copy must hold one object more than the source, and source object i is
        // compared with copy object i + 1. A failed ASSERT leaves this helper but not the calling
        // test.
        ASSERT_EQ(b.objects.size(), a.objects.size() + offset);
        for (size_t i = 0; i < a.objects.size(); ++i) {
            const auto& expected = *a.objects[i];
            const auto& actual = *b.objects[i + offset];
            EXPECT_EQ(typeid(actual), typeid(expected)) << i;
            // Comparing whole records covers whatever a class stores without naming its fields; a
            // field that Write leaves out is not covered.
            EXPECT_EQ(RecordOf(actual), RecordOf(expected)) << i;
        }
        ASSERT_FALSE(b.groups.empty());
        const ObjectGroup& g = b.groups.back();
        EXPECT_EQ(g.compoundType, a.groups[0].compoundType);
        EXPECT_EQ(g.memberLabelsShown, 0);
        ASSERT_EQ(g.members.size(), 2u);
        // Members must point at the copy's own objects. For a paste with offset 1 these are
        // objects 6 and 1, so indices taken over unshifted would fail here.
        EXPECT_EQ(g.members[0], b.objects[offset + 5].get());
        EXPECT_EQ(g.members[1], b.objects[offset + 0].get());
    }

    std::unique_ptr<std::list<UserMeasureType>> savedTypes_;
};

TEST_F(AllKindsRoundTrip, BlobFileAndPasteKeepEveryField) {
    FillEveryKind();
    const CLayer& original = *set.Layers()[0];
    // Point, angles, rectangles, polygons, text and scale bar make 1 + 2 + 9 + 8 + 1 + 1 = 22; the
    // two-line variants and circle subtypes supply the other 18.
    ASSERT_EQ(original.objects.size(), 40u);

    std::vector<uint8_t> blob(set.GetBlobSize(true));
    ASSERT_TRUE(set.SaveToBlob(blob.data(), true));
    LayerSet fromBlob;
    fromBlob.Init(frame, nullptr);
    ASSERT_TRUE(fromBlob.LoadFromBlob(blob.data(), blob.size()));
    ExpectSameAs(original, *fromBlob.Layers()[0]);
    fromBlob.Destroy();

    TestFolder folder("all-kinds-msm");
    const std::string path = (folder.path() / "kinds.msm").string();
    ASSERT_TRUE(set.WriteMsm(path));
    LayerSet fromFile;
    fromFile.Init(frame, nullptr);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(file);
    // EXPECT rather than ASSERT, so that a failed load still reaches fclose.
    EXPECT_TRUE(fromFile.LoadBlobFromFile(file));
    std::fclose(file);
    ExpectSameAs(original, *fromFile.Layers()[0]);
    fromFile.Destroy();

    std::vector<Mobj*> all;
    for (const auto& o : original.objects)
        all.push_back(o.get());
    std::vector<uint8_t> block = BuildClipboardBlock(all);
    LayerSet target;
    target.Init(frame, nullptr);
    target.SetImageRect({0, 0, 1000, 800});
    CLayer& into = *target.AddLayer(nullptr);
    // One object already in the target makes pasted indices differ from those in the block, which
    // puts the shifting of group members to the test.
    into.AddObject(std::make_unique<Point>(IPoint{1, 1}));
    into.PasteBlock(block.data(), block.size());
    ExpectSameAs(original, into, 1);
    target.Destroy();
}

TEST_F(AllKindsRoundTrip, DamagedBlobsOfEveryKindLoadWithoutHarm) {
    FillEveryKind();
    std::vector<uint8_t> blob(set.GetBlobSize(true));
    ASSERT_TRUE(set.SaveToBlob(blob.data(), true));
    LayerSet other;
    other.Init(frame, nullptr);
    // Lengths 0, 7, 14 and so on stay below the full size, so each attempt is a true prefix and
    // has to be refused.
    for (size_t n = 0; n < blob.size(); n += 7)
        EXPECT_FALSE(other.LoadFromBlob(blob.data(), n)) << n;
    // Flips below the digest are caught whole; a paste of flipped records skips what it cannot read.
    std::vector<Mobj*> all;
    for (const auto& o : set.Layers()[0]->objects)
        all.push_back(o.get());
    std::vector<uint8_t> block = BuildClipboardBlock(all);
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 rng(5);
    CLayer& into = *other.AddLayer(nullptr);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> flipped = block;
        for (int k = 0; k < 6; ++k) {
            // The position starts after the format identifier, which stays intact so that the
            // damage falls on the data behind it.
            size_t at =
                sizeof kLayerClipboardFormat + rng() % (flipped.size() - sizeof kLayerClipboardFormat);
            flipped[at] ^= uint8_t(1u << (rng() % 8));
        }
        // No result is checked, because a flip may leave a record readable. The round passes if
        // the paste returns, and objects it did accept stay in the layer for the next round.
        into.PasteBlock(flipped.data(), flipped.size());
    }
    other.Destroy();
}
