/*
 * Checks the camera that maps window pixels to places on the field while zooming, panning and
 * following a ladybug. The tests drive it through its public calls and then look at the shown
 * area, the centre or the field point under a pixel. Two rules return throughout: the shown part
 * never leaves the field, and the point under the pointer stays there unless the field's edge
 * prevents it.
 */
#include "ui/FieldCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Serves as the window's size too: at zoom 1 one pixel is one field unit, so pointers and places
// share their numbers.
const sf::Vector2f field(1920.0f, 1080.0f);

void expectNear(sf::Vector2f actual, sf::Vector2f expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Whether the shown part lies within the field, to a rounding's width.
bool withinField(const FieldCamera& camera)
{
    const sf::FloatRect shown = camera.shownArea();
    constexpr float slack = 1e-3f;
    return shown.left >= -slack && shown.top >= -slack && shown.left + shown.width <= field.x + slack
        && shown.top + shown.height <= field.y + slack;
}

TEST(FieldCamera, StartsOnTheWholeFieldAsTheWindowShowsIt)
{
    const FieldCamera camera(field);
    EXPECT_FALSE(camera.zoomed());
    EXPECT_EQ(camera.zoom(), 1.0f);
    EXPECT_EQ(camera.shownArea(), sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    EXPECT_EQ(camera.view().getCenter(), sf::Vector2f(960.0f, 540.0f));
    EXPECT_EQ(camera.view().getSize(), field);
    EXPECT_EQ(camera.toField({123.0f, 456.0f}), sf::Vector2f(123.0f, 456.0f));
    EXPECT_FALSE(camera.following());
}

struct ZoomCase {
    const char* what;
    sf::Vector2f pointer;
    float factor;
};

class FieldCameraZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(FieldCameraZoom, KeepsTheFieldPointUnderThePointerWhereItWas)
{
    const ZoomCase& c = GetParam();
    FieldCamera camera(field);
    // Zoomed in once first, so that a later zoom starts from a part of the field.
    camera.zoomAbout({900.0f, 500.0f}, 2.0f);
    // Has to be read before the second zoom, which changes what the pointer stands over.
    const sf::Vector2f held = camera.toField(c.pointer);
    const float before = camera.zoom();
    camera.zoomAbout(c.pointer, c.factor);
    // Holds because the products stay between the limits of 1 and 16: the cases end at zooms from
    // 1.6 to 6.
    EXPECT_FLOAT_EQ(camera.zoom(), before * c.factor);
    expectNear(camera.toField(c.pointer), held);
    EXPECT_TRUE(withinField(camera));
    // The view draws the held point at the pointer's pixel.
    const sf::View view = camera.view();
    // The mapping from field to window, written out: the offset from the view's centre, scaled,
    // counted from the window's middle. At zoom 4 a point 100 units right of the centre lands at x
    // = 960 + 400 = 1360.
    const sf::Vector2f drawn = (held - view.getCenter()) * camera.zoom() + field / 2.0f;
    expectNear(drawn, c.pointer);
}

// No case pushes the view against an edge, where the held point would have to slip. For "farther",
// the first zoom shows the field from (450, 250), so the pointer holds (950, 510); at zoom 1.6 the
// view then starts at (325, 185) and is 1200 by 675, still inside. Tests are named by number since
// the descriptions contain spaces and commas, which test names may not.
INSTANTIATE_TEST_SUITE_P(Points, FieldCameraZoom,
    testing::Values(ZoomCase{"closer about the middle", {960.0f, 540.0f}, 2.0f},
        ZoomCase{"closer left of the middle", {700.0f, 600.0f}, 1.25f},
        ZoomCase{"farther", {1000.0f, 520.0f}, 0.8f},
        ZoomCase{"closer, off the middle on both axes", {1100.0f, 400.0f}, 3.0f}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string("case") + std::to_string(info.index); });

TEST(FieldCamera, ZoomStaysWithinOneToSixteen)
{
    FieldCamera camera(field);
    camera.zoomAbout({960.0f, 540.0f}, 0.5f);
    EXPECT_EQ(camera.zoom(), FieldCamera::leastZoom);
    EXPECT_FALSE(camera.zoomed());
    EXPECT_EQ(camera.shownArea(), sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    // Forty notches reach 16 as long as one multiplies the zoom by about 1.072 or more, the
    // fortieth root of 16. The surplus notches check that the limit holds.
    for (int notch = 0; notch < 40; ++notch)
        camera.wheel({300.0f, 200.0f}, 1.0f);
    EXPECT_EQ(camera.zoom(), FieldCamera::mostZoom);
    EXPECT_TRUE(withinField(camera));
    // Back out again, notch by notch, to exactly the whole field.
    for (int notch = 0; notch < 40; ++notch)
        camera.wheel({1700.0f, 900.0f}, -1.0f);
    EXPECT_EQ(camera.zoom(), FieldCamera::leastZoom);
    EXPECT_EQ(camera.shownArea(), sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
}

TEST(FieldCamera, OneWheelNotchZoomsByItsStepAndFourNearlyDouble)
{
    FieldCamera camera(field);
    camera.wheel({960.0f, 540.0f}, 1.0f);
    EXPECT_FLOAT_EQ(camera.zoom(), FieldCamera::wheelStep);
    // Several notches in one event multiply: three after one make the step to the fourth power,
    // and minus four undo them but for rounding.
    camera.wheel({960.0f, 540.0f}, 3.0f);
    EXPECT_NEAR(camera.zoom(), std::pow(FieldCamera::wheelStep, 4.0f), 1e-4f);
    camera.wheel({960.0f, 540.0f}, -4.0f);
    EXPECT_NEAR(camera.zoom(), 1.0f, 1e-5f);
}

TEST(FieldCamera, ZoomingNearAnEdgeKeepsTheViewOverTheField)
{
    FieldCamera camera(field);
    // Each corner and edge: the shown part never reaches past the field.
    for (const sf::Vector2f& pointer : {sf::Vector2f(0.0f, 0.0f), sf::Vector2f(1919.0f, 1079.0f),
                                        sf::Vector2f(5.0f, 540.0f), sf::Vector2f(960.0f, 1079.0f)}) {
        // Each pointer starts from the whole field, where its pixel and its field point are the
        // same numbers.
        camera.reset();
        camera.zoomAbout(pointer, 4.0f);
        EXPECT_TRUE(withinField(camera)) << pointer.x << ", " << pointer.y;
        // A corner's point stays under the pointer, since the view only has to keep to the field.
        expectNear(camera.toField(pointer), pointer);
    }
}

TEST(FieldCamera, PanMovesTheFieldWithThePointerAndStopsAtItsEdges)
{
    FieldCamera camera(field);
    camera.zoomAbout({960.0f, 540.0f}, 4.0f);
    const sf::Vector2f centre = camera.centre();
    const sf::Vector2f grabbed = camera.toField({800.0f, 500.0f});
    camera.pan({40.0f, -20.0f});
    // The field point under the pointer moved along with it.
    expectNear(camera.toField({840.0f, 480.0f}), grabbed);
    // At zoom 4 a drag of (40, -20) pixels is (10, -5) field units, and the centre moves against
    // it, from (960, 540) to (950, 545).
    expectNear(camera.centre(), centre - sf::Vector2f(10.0f, -5.0f));
    // A drag far beyond the field stops at its top-left corner.
    camera.pan({100000.0f, 100000.0f});
    EXPECT_EQ(camera.shownArea().left, 0.0f);
    EXPECT_EQ(camera.shownArea().top, 0.0f);
    camera.pan({-100000.0f, -100000.0f});
    EXPECT_FLOAT_EQ(camera.shownArea().left + camera.shownArea().width, field.x);
    EXPECT_FLOAT_EQ(camera.shownArea().top + camera.shownArea().height, field.y);
}

TEST(FieldCamera, PanAtOneTimesMovesNothing)
{
    FieldCamera camera(field);
    // At zoom 1 the view is as large as the field, so there is no room to move in.
    camera.pan({300.0f, 200.0f});
    EXPECT_EQ(camera.shownArea(), sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
}

TEST(FieldCamera, ResetShowsTheWholeFieldAndStopsFollowing)
{
    FieldCamera camera(field);
    camera.zoomAbout({200.0f, 300.0f}, 6.0f);
    camera.pan({50.0f, 50.0f});
    camera.follow(7);
    camera.reset();
    EXPECT_EQ(camera.zoom(), 1.0f);
    EXPECT_EQ(camera.shownArea(), sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    EXPECT_FALSE(camera.following());
}

TEST(FieldCamera, FollowCentresTheLadybugsPlaceUntilAPanOrStop)
{
    FieldCamera camera(field);
    camera.zoomAbout({960.0f, 540.0f}, 4.0f);
    camera.follow(42);
    ASSERT_TRUE(camera.following());
    EXPECT_EQ(*camera.following(), 42u);
    // At zoom 4 the view is 480 by 270, so a centre from (240, 135) to (1680, 945) can be met
    // exactly; both places lie within that.
    for (const sf::Vector2f& place : {sf::Vector2f(700.0f, 400.0f), sf::Vector2f(1210.5f, 733.25f)}) {
        camera.centreOn(place);
        EXPECT_EQ(camera.centre(), place);
        // The ladybug is drawn in the window's middle.
        expectNear(camera.toField(field / 2.0f), place);
    }
    // Near the field's corner the view keeps to the field: the ladybug stands off the middle.
    camera.centreOn({10.0f, 10.0f});
    EXPECT_TRUE(withinField(camera));
    // Half the view's size from each edge is the nearest the centre can come to the corner.
    EXPECT_EQ(camera.centre(), sf::Vector2f(240.0f, 135.0f));

    // The view already stands at the left edge and cannot move further, yet the pan ends the
    // following.
    camera.pan({1.0f, 0.0f});
    EXPECT_FALSE(camera.following());
    camera.follow(42);
    camera.stopFollowing();
    EXPECT_FALSE(camera.following());
    // Zooming keeps following.
    camera.follow(42);
    camera.wheel({100.0f, 100.0f}, 1.0f);
    EXPECT_TRUE(camera.following());
}

TEST(FieldCamera, ANewFieldSizeKeepsTheZoomAndTheViewOverTheField)
{
    FieldCamera camera(field);
    camera.zoomAbout({1900.0f, 1000.0f}, 2.0f);
    camera.setField({1280.0f, 800.0f});
    EXPECT_EQ(camera.zoom(), 2.0f);
    // The view was 960 by 540, starting at (950, 500). Zoom 2 on the new field makes it 640 by
    // 400, and it is pushed back until its far corner meets (1280, 800), which puts its start at
    // (640, 400).
    EXPECT_EQ(camera.shownArea(), sf::FloatRect(640.0f, 400.0f, 640.0f, 400.0f));
}

} // namespace
