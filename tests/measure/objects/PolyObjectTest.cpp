// Point-list objects: values against OpenCV, segments and their export, point entry and records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "ShapeRecords.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/SegmentExport.h"
#include "measure/objects/shapes/Poly.h"

namespace {

constexpr double kPolyTestPi = 3.141592653589793;

}  // namespace

TEST(PolyObject, SquareValuesSegmentsAndExport) {
    RecordingLayer layer;
    GetMeasureSettings().decimals = 2;
    GetMeasureSettings().angleUnit = 1;
    auto square = MakePoly(layer, kPolyPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    double v = 0;
    ASSERT_TRUE(square->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 10000);
    ASSERT_TRUE(square->GetLength(v));
    // The closing edge from the last vertex to the first is included, and it is one of the four
    // segments counted below.
    EXPECT_DOUBLE_EQ(v, 400);
    EXPECT_EQ(square->GetSegmentLengthCount(), 4u);
    // True gives the side lengths and false the angles at the vertices, in degrees as set above.
    EXPECT_EQ(FormatSegmentValues(*square, true), "100.00,100.00,100.00,100.00");
    EXPECT_EQ(FormatSegmentValues(*square, false), "90.00,90.00,90.00,90.00");

    // Two points: no area, two segments, hit as the segment.
    auto two = MakePoly(layer, kPolyPolygon, {{0, 0}, {100, 0}});
    EXPECT_FALSE(two->GetArea(v));
    // The way out and the closing way back count as separate segments.
    EXPECT_EQ(two->GetSegmentLengthCount(), 2u);
    EXPECT_TRUE(two->HitTest({50, 1}));
    EXPECT_FALSE(two->HitTest({50, 30}));

    // The freehand polygon's length leaves out the closing edge; its area includes it.
    auto free = MakePoly(layer, kPolyFreePolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    ASSERT_TRUE(free->GetLength(v));
    EXPECT_DOUBLE_EQ(v, 300);
    ASSERT_TRUE(free->GetArea(v));
    EXPECT_DOUBLE_EQ(v, 10000);
    EXPECT_TRUE(FormatSegmentValues(*free, true).empty());

    // A three-point rectangle with two points has a width but nothing else.
    auto rect = MakePoly(layer, kPolyRect3P, {{0, 0}, {30, 0}});
    EXPECT_TRUE(rect->GetWidth(v));
    // The third point would give the second side, so height, area and length all have to be
    // refused.
    EXPECT_FALSE(rect->GetHeight(v) || rect->GetArea(v) || rect->GetLength(v));
}

TEST(PolyObject, CsvIsWrittenWholeOrNotAtAll) {
    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("polycsv" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "segments.csv").string();
    ASSERT_TRUE(WriteSegmentCsv(path, "1.00,2.00"));
    std::ifstream in(path);
    // Reads the whole file, so the comparison also shows that no line end is added.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1.00,2.00");
    // The parent folder does not exist, and the writer reports failure.
    EXPECT_FALSE(WriteSegmentCsv((dir / "missing" / "x.csv").string(), "1"));
    std::filesystem::remove_all(dir);
}

TEST(PolyObject, WorkbookHoldsOneTextCellPerValueWithGaps) {
    RecordingLayer layer;
    GetMeasureSettings().decimals = 2;
    GetMeasureSettings().angleUnit = 1;
    auto square = MakePoly(layer, kPolyPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Exports with a host that stands in for starting a program: it keeps the last argument, which
    // is the workbook's path, and reports success. The result is the path, or an empty string if
    // the host was not called.
    const auto shown = [](const std::vector<std::optional<std::string>>& values) {
        std::string path;
        const OfficeHost host{"sh", [&](const std::vector<std::string>& argv) {
                                  path = argv.back();
                                  return true;
                              }};
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a string.
        EXPECT_EQ(ExportSegmentsToExcel(values, host), 0);
        return path;
    };
    const std::string path = shown(SegmentValueTexts(*square, false));
    ASSERT_FALSE(path.empty());
    // The workbook lies in a place other users may reach, so they must have no right to read it.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
    // A value that cannot be computed leaves its row empty; texts stay texts.
    const std::string gaps = shown({std::string("1.50"), std::nullopt, std::string("=1+1")});
    ASSERT_FALSE(gaps.empty());
    // Cell references, their types and values as the sheet's XML holds them.
    auto cells = [](const std::string& file) {
        // A Python script opens the workbook independently of the code that wrote it and prints
        // each cell as reference, type and value.
        const std::string command =
            std::string("python3 ") + TEST_SOURCE_DIR + "/read_segment_workbook.py '" + file + "'";
        std::string out;
        // If the command cannot be started the text stays empty and the comparisons below fail.
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            // fread returns 0 at the end of the output, which ends the loop; a shorter last block
            // is appended by its real length.
            while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    };
    EXPECT_EQ(cells(path), "A1:s:90.00 A2:s:90.00 A3:s:90.00 A4:s:90.00\n");
    // There is no A2, and the third value keeps its own row, A3. Its type is still text, so a
    // spreadsheet does not calculate "=1+1".
    EXPECT_EQ(cells(gaps), "A1:s:1.50 A3:s:=1+1\n");
    // The export leaves its file in place for the program that opens it, so the test removes both.
    std::filesystem::remove(path);
    std::filesystem::remove(gaps);
}

TEST(PolyObject, CurvesLabelEverySegmentWhenAsked) {
    RecordingLayer layer;
    GetMeasureSettings().decimals = 2;
    auto curve = MakePoly(layer, kPolyCurve, {{0, 0}, {30, 40}, {30, 100}});
    EXPECT_TRUE(curve->SegmentLabels().empty());
    // Bit 13 switches segment labels on; without it the curve gives none.
    curve->labelMix |= uint64_t(1) << 13;
    std::vector<Poly::SegmentLabel> labels = curve->SegmentLabels();
    ASSERT_EQ(labels.size(), 2u);
    // The segments are 50 (30 across, 40 down) and 60 long. Only the number is compared, leaving
    // open what follows it in the text.
    EXPECT_EQ(labels[0].text.substr(0, 5), "50.00");
    EXPECT_EQ(labels[1].text.substr(0, 5), "60.00");
    // By default a label sits at the middle of its segment, (0 + 30) / 2 and (0 + 40) / 2.
    EXPECT_EQ(labels[0].at, (IPoint{15, 20}));
    EXPECT_EQ(labels[1].at, (IPoint{30, 70}));
    // Label position 1 anchors each label at the segment's first point.
    curve->labelpos = 1;
    EXPECT_EQ(curve->SegmentLabels()[1].at, (IPoint{30, 40}));
    // Polygons and unfinished curves have none.
    auto polygon = MakePoly(layer, kPolyPolygon, {{0, 0}, {30, 40}, {30, 100}});
    polygon->labelMix |= uint64_t(1) << 13;
    EXPECT_TRUE(polygon->SegmentLabels().empty());
    auto one = MakePoly(layer, kPolyCurve, {{0, 0}});
    one->labelMix |= uint64_t(1) << 13;
    EXPECT_TRUE(one->SegmentLabels().empty());
}

TEST(PolyObject, RandomShapesAgreeWithOpenCv) {
    RecordingLayer layer;
    // A fixed seed repeats the same shapes on each run, so a failing round can be reproduced.
    std::mt19937 rng(121);
    std::uniform_int_distribution<int> coord(-3000, 3000);
    for (int round = 0; round < 200; ++round) {
        // The rounds go through sizes from 3 to 22 points.
        std::vector<IPoint> pts(size_t(3 + round % 20));
        std::vector<cv::Point> cvPoints;
        for (IPoint& p : pts) {
            p = {coord(rng), coord(rng)};
            cvPoints.emplace_back(p.x, p.y);
        }
        auto polygon = MakePoly(layer, kPolyPolygon, pts);
        auto curve = MakePoly(layer, kPolyCurve, pts);
        double area = 0, perimeter = 0, length = 0;
        ASSERT_TRUE(polygon->GetArea(area) && polygon->GetLength(perimeter) && curve->GetLength(length));
        // Random outlines often cross themselves. Both sides then give the size of the signed sum,
        // in which loops of opposite direction cancel, and not the area covered.
        double cvArea = cv::contourArea(cvPoints);
        // The tolerance grows with the area but never drops below 1e-6, so an area near zero can
        // still match.
        EXPECT_NEAR(area, cvArea, 1e-6 * std::max(1.0, cvArea));
        // The polygon is measured closed and the curve open, which is the only difference between
        // the two lengths.
        EXPECT_NEAR(perimeter, cv::arcLength(cvPoints, true), 1e-6 * perimeter);
        EXPECT_NEAR(length, cv::arcLength(cvPoints, false), 1e-6 * length);
    }
}

TEST(PolyObject, FivePointEllipsesAgreeWithOpenCv) {
    RecordingLayer layer;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    int compared = 0;
    for (int round = 0; round < 100; ++round) {
        // b may come out larger than a: with a = 100 it reaches up to 130. Half axes are therefore
        // compared by size further down, not by name.
        double a = 100 + 400 * unit(rng), b = 50 + 0.8 * a * unit(rng), theta = kPolyTestPi * unit(rng);
        double cx = 500 + 200 * unit(rng), cy = 500 + 200 * unit(rng);
        std::vector<IPoint> pts;
        std::vector<cv::Point2f> cvPoints;
        for (int i = 0; i < 5; ++i) {
            // Five points determine an ellipse. They are spread 72 degrees apart in t and shifted
            // by at most 7.2, so no two come close together and the fit stays well defined.
            double t = 2 * kPolyTestPi * (i + 0.1 * unit(rng)) / 5;
            double x = a * std::cos(t), y = b * std::sin(t);
            // Turns the point by theta, moves it to the centre and rounds to whole pixels. The
            // fitted ellipse therefore differs slightly from the one drawn from, and is checked
            // against the points instead of a and b.
            IPoint p{int(std::lround(cx + x * std::cos(theta) - y * std::sin(theta))),
                     int(std::lround(cy + x * std::sin(theta) + y * std::cos(theta)))};
            pts.push_back(p);
            cvPoints.emplace_back(float(p.x), float(p.y));
        }
        auto ellipse = MakePoly(layer, kPolyEllipse, pts);
        ASSERT_TRUE(ellipse->fitValid) << round;
        // Every clicked point lies on the fitted ellipse.
        for (IPoint p : pts) {
            // On an ellipse the distances to the two foci add up to twice the major half axis.
            double focal = std::hypot(p.x - ellipse->fit.focus1.x, p.y - ellipse->fit.focus1.y) +
                           std::hypot(p.x - ellipse->fit.focus2.x, p.y - ellipse->fit.focus2.y);
            EXPECT_NEAR(focal, 2 * ellipse->fit.a, 1e-6 * ellipse->fit.a);
        }
        // The reference fit works in single precision and does not always pass through the five
        // points; it is compared where it does.
        cv::RotatedRect fit = cv::fitEllipse(cvPoints);
        // OpenCV gives the angle in degrees.
        double ca = std::cos(fit.angle * kPolyTestPi / 180), sa = std::sin(fit.angle * kPolyTestPi / 180);
        bool through = true;
        for (IPoint p : pts) {
            double dx = p.x - fit.center.x, dy = p.y - fit.center.y;
            // Brings the point into the ellipse's own axes, each scaled by its half length. On the
            // ellipse u * u + w * w is then 1.
            double u = (dx * ca + dy * sa) / (fit.size.width / 2),
                   w = (-dx * sa + dy * ca) / (fit.size.height / 2);
            through = through && std::abs(u * u + w * w - 1) < 1e-4;
        }
        if (!through) continue;
        ++compared;
        // The size holds full axes, so they are halved, and the width need not be the longer one.
        double major = std::max(fit.size.width, fit.size.height) / 2;
        double minor = std::min(fit.size.width, fit.size.height) / 2;
        EXPECT_NEAR(ellipse->fit.a, major, 1e-3 * major) << round;
        EXPECT_NEAR(ellipse->fit.b, minor, 1e-3 * major) << round;
        EXPECT_NEAR(ellipse->fit.centre.x, fit.center.x, 1e-3 * major) << round;
        EXPECT_NEAR(ellipse->fit.centre.y, fit.center.y, 1e-3 * major) << round;
    }
    // Without a minimum count the test would also pass if every round had been skipped.
    EXPECT_GT(compared, 20);
}

TEST(PolyObject, PointEntryConstraintsAndRemoval) {
    RecordingLayer layer;
    // Shift: the second segment leaves the first vertex vertically, later ones turn square.
    Poly poly(kPolyPolygon, {10, 10}, 0);
    poly.layer = &layer;
    // The last entry of points follows the mouse: TrackPoint moves it, and AddPoint settles it and
    // starts the next one.
    poly.AddPoint({10, 10}, 0);
    poly.AddPoint({10, 10}, 0);
    poly.TrackPoint({60, 10}, 0);
    poly.AddPoint({60, 10}, 0);
    poly.TrackPoint({61, 80}, 0x4);
    // The first side runs level from (10, 10) to (60, 10), so with flag 0x4 the x of 61 is pulled
    // back to 60.
    EXPECT_EQ(poly.points.back(), (IPoint{60, 80}));
    poly.AddPoint({61, 80}, 0x4);
    // Three corners and the floating point.
    ASSERT_EQ(poly.points.size(), 4u);
    // Three points with the floating one: ending now leaves too few.
    EXPECT_TRUE(poly.RemoveLastPoint());
    // Going from four to three points is allowed; at three the call is refused and the list stays
    // as it is.
    EXPECT_FALSE(poly.RemoveLastPoint());
    EXPECT_EQ(poly.points.size(), 3u);
    poly.DeletePointAt(0, false);  // a triangle keeps its vertices
    EXPECT_EQ(poly.points.size(), 3u);

    // Freehand points closer than the spacing are refused unless forced.
    Poly free(kPolyFreeCurve, {0, 0}, 0);
    free.layer = &layer;
    EXPECT_TRUE(free.AddPoint({0, 0}, 0));
    // (2, 2) is only 2.8 from the last point. The flag below forces it in, and (10, 2) is then 8
    // away and needs no force.
    EXPECT_FALSE(free.AddPoint({2, 2}, 0));
    EXPECT_TRUE(free.AddPoint({2, 2}, kMouseMadeUpMove));
    EXPECT_TRUE(free.AddPoint({10, 2}, 0));

    // A multi-line keeps later points on the line through its first two.
    auto multi = MakePoly(layer, kPolyMultiLine, {{0, 0}, {100, 50}, {40, 20}});
    multi->MoveHandle(3, {80, 0}, 0);
    // Handles count from 1, so handle 3 is points[2]. The line is y = x / 2: the drag's x of 80 is
    // kept and y becomes 40. A perpendicular foot would have been (64, 32).
    EXPECT_EQ(multi->points[2], (IPoint{80, 40}));

    // Dragging a corner of the three-point rectangle keeps the right angle at p1.
    auto rect = MakePoly(layer, kPolyRect3P, {{0, 0}, {100, 0}, {100, 50}});
    rect->MoveHandle(1, {0, 20}, 0);
    double v = 0;
    ASSERT_TRUE(rect->GetArea(v));
    // Corners are whole pixels, so the angle can only come close to a right one; 0.02 radians is a
    // little over one degree.
    EXPECT_NEAR(VertexAngle(rect->points[0], rect->points[1], rect->points[2]), kPolyTestPi / 2, 0.02);
}

TEST(PolyObject, RecordsRoundTripEveryKind) {
    RegisterPolyCreator();
    RecordingLayer layer;
    for (uint32_t kind : {kPolyRect3P, kPolyEllipse, kPolyPolygon, kPolyFreeCurve, kPolyCurve, kPolyMultiLine,
                          kPolyHollowness, kPolyFreePolygon, kPolyNcr, kPolyFreeNcr}) {
        auto o = MakePoly(layer, kind, {{10, 20}, {300, 40}, {250, 300}, {40, 280}, {5, 150}},
                          {{100, 100}, {150, 100}, {120, 160}});
        // MakePoly gets inner points for each kind. They are dropped where the kind has no inner
        // list, so that the comparison after loading expects an empty one.
        if (!o->HasInnerList()) o->innerPoints.clear();
        o->polyFlags = kPolyConnectionPoints;
        // A letter outside ASCII shows that names survive the record's encoding.
        o->name = u"Fläche";
        std::vector<uint8_t> data = MobjRecordOf(*o);
        const uint8_t* cursor = data.data();
        auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
        ASSERT_TRUE(back) << kind;
        auto* r = dynamic_cast<Poly*>(back.get());
        ASSERT_TRUE(r) << kind;
        EXPECT_EQ(r->kind, kind);
        EXPECT_EQ(r->points, o->points) << kind;
        EXPECT_EQ(r->innerPoints, o->innerPoints) << kind;
        EXPECT_EQ(r->polyFlags, o->polyFlags);
        EXPECT_EQ(r->name, o->name);
        EXPECT_EQ(r->fitValid, o->fitValid);
        // The reader must use up exactly one record, because a following object would be read from
        // where the cursor stops.
        EXPECT_EQ(cursor, data.data() + data.size());
    }
}

TEST(PolyObject, DamagedRecordsLoadWithoutCrashing) {
    RegisterPolyCreator();
    RecordingLayer layer;
    auto o =
        MakePoly(layer, kPolyNcr, {{10, 20}, {300, 40}, {250, 300}}, {{100, 100}, {150, 100}, {120, 160}});
    std::vector<uint8_t> full = MobjRecordOf(*o);
    // A count beyond the limit, or beyond the bytes left, is refused before any allocation.
    for (uint32_t count : {kPolyMaxRecordPoints + 1, 1000u}) {
        std::vector<uint8_t> data = full;
        // The number of points comes directly after the base record. Only these four bytes change,
        // so the rest of the record still describes three outer and three inner points.
        std::memcpy(data.data() + kMobjBaseRecordSize, &count, 4);
        const uint8_t* cursor = data.data();
        EXPECT_FALSE(CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer));
    }
    // Tries each shorter length from empty to one byte below the full record, so the data ends
    // once inside each field.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        std::vector<uint8_t> data(full.begin(), full.begin() + long(cut));
        uint32_t size = uint32_t(cut);
        // The record starts with its own size. Setting it to the cut length makes the size agree
        // with the data, so the reader has to notice the lack of bytes in the fields themselves.
        // Below four bytes there is no room for the size.
        if (cut >= 4) std::memcpy(data.data(), &size, 4);
        const uint8_t* cursor = data.data();
        EXPECT_FALSE(CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer))
            << cut;
    }
}
