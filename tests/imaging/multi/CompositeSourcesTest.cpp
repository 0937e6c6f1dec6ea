// CompositeSourcesTest.cpp - the "Source Images" edits: moving selected images up and down, removing them,
// the edits refused with one image or no selection, and the fresh start of every channel afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/multi/composite/CompositeSources.h"

namespace {

// Runs the source list edits on channels named by single letters and compares the resulting order
// as a string. The addresses of these four bytes serve as the images' identities, so letter and
// image stay paired while channels move. A CompositeSourceEdit works on its own list, which the
// tests read back through channels(), while the caller's selection is updated by a move.
const uint8_t kSourceImagePixels[4] = {};

// Takes only the letters a to d: each one picks its byte by its distance from 'a', and there are
// four bytes. Equal letters share an image.
std::vector<CompositeChannel> SourceChannels(const std::string& names) {
    std::vector<CompositeChannel> channels;
    for (size_t i = 0; i < names.size(); ++i) {
        CompositeChannel c;
        c.name = std::string(1, names[i]);
        c.image = &kSourceImagePixels[size_t(names[i] - 'a')];
        channels.push_back(c);
    }
    return channels;
}

std::string SourceNames(const CompositeSourceEdit& edit) {
    std::string names;
    for (const CompositeChannel& c : edit.channels())
        names += c.name;
    return names;
}

TEST(CompositeSourcesTest, SelectedImagesMoveTogetherAndStaySelected) {
    struct MoveCase {
        bool up;
        std::vector<size_t> selected;
        bool moved;
        std::string order;
        std::vector<size_t> after;
    };
    // Up with {3, 1} shows the rule: b changes with a, then d with c, giving "badc", and the
    // selection comes back ascending as {0, 2}. If one selected image already stands at the end it
    // would move towards, as 0 does in {0, 2}, none of them moves. An empty selection and the
    // index 4, past the last image, are refused too.
    const MoveCase cases[] = {
        {true, {1, 2}, true, "bcad", {0, 1}},  {true, {3, 1}, true, "badc", {0, 2}},
        {true, {0, 2}, false, "abcd", {0, 2}}, {false, {0, 1}, true, "cabd", {1, 2}},
        {false, {2, 0}, true, "badc", {1, 3}}, {false, {1, 3}, false, "abcd", {1, 3}},
        {true, {}, false, "abcd", {}},         {false, {4}, false, "abcd", {4}},
    };
    for (const MoveCase& c : cases) {
        CompositeSourceEdit edit(SourceChannels("abcd"));
        // A copy, since a move rewrites the selection it is given to follow the images.
        std::vector<size_t> selected = c.selected;
        EXPECT_EQ(c.up ? edit.MoveUp(selected) : edit.MoveDown(selected), c.moved) << c.order;
        EXPECT_EQ(SourceNames(edit), c.order);
        // After a refused move the selection is not compared.
        if (c.moved) {
            EXPECT_EQ(selected, c.after) << c.order;
        }
    }
}

TEST(CompositeSourcesTest, RemovingNeedsTwoImagesAndTheResultIsComparedByImage) {
    const std::vector<CompositeChannel> original = SourceChannels("abc");
    CompositeSourceEdit edit(original);
    EXPECT_TRUE(SameCompositeSources(original, edit.channels()));
    // Index 2 is given twice but counts once, and both indices refer to the list as it was before
    // the removal: a and c go, b stays.
    EXPECT_TRUE(edit.Remove({2, 0, 2}));
    EXPECT_EQ(SourceNames(edit), "b");
    EXPECT_FALSE(SameCompositeSources(original, edit.channels()));
    // One image left: nothing moves or goes.
    std::vector<size_t> only = {0};
    EXPECT_FALSE(edit.Remove(only));
    EXPECT_FALSE(edit.MoveDown(only));
    EXPECT_EQ(SourceNames(edit), "b");
    // The same images in another order are other sources; names do not count, images do.
    CompositeSourceEdit swapped(original);
    std::vector<size_t> second = {1};
    ASSERT_TRUE(swapped.MoveUp(second));
    EXPECT_FALSE(SameCompositeSources(original, swapped.channels()));
    // Only the name differs here while the image pointers stay equal, so the lists must count as
    // the same sources.
    std::vector<CompositeChannel> renamed = original;
    renamed[0].name = "z";
    EXPECT_TRUE(SameCompositeSources(original, renamed));
}

TEST(CompositeSourcesTest, ChannelsStartAfreshAfterTheImagesChanged) {
    std::vector<CompositeChannel> channels = SourceChannels("ab");
    // Each field the loop below looks at is set on one of the two channels first, so a reset that
    // left one out would show.
    channels[0].levels.brightness = 80;
    channels[0].inList = true;
    channels[0].colour = 0x0300FF;
    channels[0].offsetX = 5;
    channels[0].offsetY = -3;
    channels[1].background = true;
    channels[1].enabled = false;
    ResetCompositeSourceChannels(channels);
    for (const CompositeChannel& c : channels) {
        EXPECT_TRUE(c.levels.Neutral());
        EXPECT_FALSE(c.inList);
        EXPECT_EQ(c.colour, 0xFFFFFFu);
        EXPECT_EQ(c.offsetX, 0);
        EXPECT_EQ(c.offsetY, 0);
        EXPECT_FALSE(c.background);
        EXPECT_TRUE(c.enabled);
    }
    // The name belongs to the image rather than to its settings, so the reset leaves it.
    EXPECT_EQ(channels[0].name, "a");
}

}  // namespace
