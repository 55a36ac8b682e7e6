// A measured picture as an observation of the log: counts by hemisphere,
// each group's position, spots and number, the picture's checksum and time;
// writing the same picture again updates its observation.

#include "logbook_fixture.h"
#include "logbook_store.h"
#include "observation_check.h"
#include "picture_observation.h"

#include <gtest/gtest.h>

using namespace logbook;
using namespace logbook_test;

namespace {

image::PicturePoint at(const measure::SunInPicture& sun, double lat, double cmd)
{
    return *image::pictureOf(sun.view, {lat, cmd});
}

TEST(PictureObservationTest, AMeasurementBecomesTheDaysObservation)
{
    measure::SunInPicture sun;
    sun.view.disk = {500.0, 500.0, 400.0};
    sun.view.b0Deg = 3.0;
    sun.view.pDeg = -12.0;
    sun.l0Deg = 10.0;
    measure::MeasurementRecord record;
    record.pictureSha256 = std::string(64, 'b');
    record.time = utc(2024, 5, 12, 8, 1, 27.5);
    measure::Measurement& m = record.measurement;
    m.apply(measure::InsertGroup{{4, {at(sun, 10.0, -20.0), at(sun, 12.0, -18.0)}}});
    // A spot that the disk, set anew, no longer covers counts nowhere.
    m.apply(measure::InsertGroup{{7, {at(sun, -15.0, 30.0), {990.0, 500.0}}}});
    m.apply(measure::InsertGroup{{9, {{5.0, 5.0}}}});

    ObservationDetails details;
    details.observer = "HUZR";
    details.instrument = "refraktor 80/910, projekce";
    details.seeing = {2, 3, 'G'};
    details.notes = "mraky";
    const Observation o = pictureObservation(record, sun, details);

    EXPECT_EQ(o.counts, (HemisphereCounts{1, 1, 2, 1}));
    EXPECT_EQ(o.source, Source::picture);
    EXPECT_EQ(o.pictureSha256, record.pictureSha256);
    EXPECT_EQ(o.utc.second, 27.5);
    EXPECT_EQ(o.observer, "HUZR");
    EXPECT_EQ(o.seeing, details.seeing);
    ASSERT_EQ(o.groups.size(), 2u);
    const struct {
        int number;
        double lat, cmd, carrington;
        const char* location;
        int spots;
    } expected[] = {{4, 11.0, -19.0, 351.0, "N11E19", 2}, {7, -15.0, 30.0, 40.0, "S15W30", 1}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(o.groups[i].number, expected[i].number);
        EXPECT_NEAR(o.groups[i].latDeg, expected[i].lat, 1e-6);
        EXPECT_NEAR(o.groups[i].cmdDeg, expected[i].cmd, 1e-6);
        EXPECT_NEAR(o.groups[i].carringtonDeg, expected[i].carrington, 1e-6);
        EXPECT_EQ(o.groups[i].location, expected[i].location);
        EXPECT_EQ(o.groups[i].spots, expected[i].spots);
        EXPECT_EQ(o.groups[i].groupId, 0);
        EXPECT_FALSE(o.groups[i].areaMsh);
    }
    // The log takes it as it is: its groups add up to its counts.
    EXPECT_EQ(observationProblem(o, utc(2025, 1, 1)), std::nullopt);

    // Written twice, it stays one observation, with the second measurement.
    TempFolder folder;
    Logbook log(folder.file("denik.sqlite"));
    const PictureWrite first = log.writePicture(o);
    m.apply(measure::RemoveGroup{7});
    const PictureWrite second = log.writePicture(pictureObservation(record, sun, details));
    EXPECT_EQ(second.id, first.id);
    EXPECT_TRUE(second.updated);
    const std::vector<Observation> month = log.month({2024, 5}, {});
    ASSERT_EQ(month.size(), 1u);
    EXPECT_EQ(month[0].counts, (HemisphereCounts{1, 0, 2, 0}));
}

} // namespace
