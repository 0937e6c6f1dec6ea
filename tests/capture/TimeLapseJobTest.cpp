// The time-lapse wizard's stored choices come back within their ranges, and AVI names get ".avi".
#include <gtest/gtest.h>

#include "capture/TimeLapseJob.h"
#include "tests/files/FileTestSupport.h"

namespace {

// Stored choices are read from an in-memory settings object into a TimeLapseJob, first with
// nothing stored and then with values outside their ranges, and one step is written back. A
// separate table checks how typed AVI names are completed.
TEST(TimeLapseChoices, StoredValuesAreBroughtIntoTheirRanges) {
    MemorySettings settings;
    TimeLapseJob job;
    job.path = "/old";
    job.counterEnabled = true;
    // With nothing stored the job takes the defaults below, and the path and counter flag set
    // above are cleared, not kept.
    ReadTimeLapseChoices(settings, job);
    EXPECT_FALSE(job.avi);
    EXPECT_TRUE(job.limitCount);
    EXPECT_EQ(job.intervalSeconds, 6);
    EXPECT_EQ(job.totalImages, 100);
    EXPECT_EQ(job.quality, 100);
    EXPECT_EQ(job.frameRate, 5);
    EXPECT_TRUE(job.path.empty());
    EXPECT_FALSE(job.counterEnabled);

    // Values clamp to the nearest bound: 0 becomes 1, 123456 becomes 99999, 24 becomes 25 and 31
    // becomes 30. Any nonzero Avi counts as true, and is written back as 1.
    settings.ints[{"Auto", "Slot"}] = 0;
    settings.ints[{"Auto", "Times"}] = 123456;
    settings.ints[{"Auto", "Quality"}] = 24;
    settings.ints[{"Auto", "FrameRate"}] = 31;
    settings.ints[{"Auto", "Avi"}] = 7;
    ReadTimeLapseChoices(settings, job);
    EXPECT_EQ(job.intervalSeconds, 1);
    EXPECT_EQ(job.totalImages, 99999);
    EXPECT_EQ(job.quality, 25);
    EXPECT_EQ(job.frameRate, 30);
    EXPECT_TRUE(job.avi);

    job.intervalSeconds = 3;
    WriteTimeLapseStep1(settings, job);
    EXPECT_EQ(settings.GetInt("Auto", "Slot", 0), 3);
    EXPECT_EQ(settings.GetInt("Auto", "Avi", 0), 1);
}

TEST(TimeLapseChoices, AviNamesGetTheirExtension) {
    // The extension matches in either case, a trailing dot is not doubled, and a different
    // extension is kept with ".avi" after it.
    const std::pair<const char*, const char*> cases[] = {
        {"/v/movie", "/v/movie.avi"}, {"/v/movie.", "/v/movie.avi"}, {"/v/MOVIE.AVI", "/v/MOVIE.AVI"},
        {"/v/a.mp4", "/v/a.mp4.avi"}, {"/v/x.avi", "/v/x.avi"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(AviTimeLapseFileName(typed), expected) << typed;
}

}  // namespace
