/*
 * Checks how the control's state travels to and from a property bag. LoadState reads keys in a
 * fixed order, converts each value, stores it without the setters' range checks and stops at the
 * first error; SaveState writes fifteen keys, each with the default that lets a bag leave out
 * unchanged values. Besides the in-memory bag, one helper bag fails at a chosen key to show how
 * far a pass got, and another lists the writes in order.
 */
#include "SliderFixture.h"

#include <glidebar/MemoryPropertyBag.h>

#include <algorithm>

namespace glidebar::testing {
namespace {

// A bag that fails at one key, for reads or writes.
class FailingBag : public PropertyBag {
  public:
    // Takes the key to fail at. It is compared exactly, so it must be spelled as the control
    // spells it, unlike keys in MemoryPropertyBag, which match in either case.
    explicit FailingBag(std::string failKey) : m_failKey(std::move(failKey)) {}
    Result<PropertyValue> read(std::string_view key, const PropertyValue& defaultValue) override {
        // Recorded before the check, so the failing key is the last entry in touched.
        touched.emplace_back(key);
        if (key == m_failKey)
            return Error{-1, "bag", "read failed"};
        // Keys other than the failing one go to a real in-memory bag, which lets the pass run
        // normally up to that point.
        return m_inner.read(key, defaultValue);
    }
    Status write(std::string_view key, const PropertyValue& value,
                 const PropertyValue& defaultValue) override {
        touched.emplace_back(key);
        if (key == m_failKey)
            return Error{-2, "bag", "write failed"};
        return m_inner.write(key, value, defaultValue);
    }
    // Keys in the order the control asked for them, shared by reads and writes.
    std::vector<std::string> touched;
    MemoryPropertyBag m_inner;

  private:
    std::string m_failKey;
};

// A bag that records every write with its default, in order.
class ListingBag : public PropertyBag {
  public:
    // Answers like an empty bag, whatever was written before.
    Result<PropertyValue> read(std::string_view, const PropertyValue& defaultValue) override {
        return defaultValue;
    }
    Status write(std::string_view key, const PropertyValue& value,
                 const PropertyValue& defaultValue) override {
        // Copies the key into a string, because the view need not outlive the call.
        writes.push_back({std::string(key), value, defaultValue});
        return {};
    }
    struct Write {
        std::string key;
        PropertyValue value, defaultValue;
    };
    std::vector<Write> writes;
};

class Persistence : public ::testing::Test {
  protected:
    // Host and sink are attached before a test calls LoadState, so what the load tells them is
    // recorded from the start.
    Persistence() {
        loaded.setHost(&host);
        loaded.setEventSink(&events);
    }
    // The host and the events are declared before the control that gets their addresses. Members
    // are destroyed in reverse order, so both outlive it.
    RecordingHost host;
    RecordingEvents events;
    detail::SliderPicControl loaded;
    MemoryPropertyBag bag;
};

TEST_F(Persistence, EmptyBagLoadsTheDefaultsWithoutPictures) {
    ASSERT_TRUE(loaded.LoadState(bag).ok());
    EXPECT_TRUE(loaded.Enabled());
    EXPECT_EQ(loaded.CurPosition(), 0);
    EXPECT_EQ(loaded.Min(), 0);
    EXPECT_EQ(loaded.Max(), 10);
    // Unlike ApplyDefaults, loading an empty bag creates no pictures, although both picture flags
    // below default to true.
    EXPECT_EQ(loaded.ImageSlider(), nullptr);
    EXPECT_EQ(loaded.ImageLeft(), nullptr);
    EXPECT_EQ(loaded.ImagePointer(), nullptr);
    EXPECT_EQ(loaded.BackStyle(), gbOpaque);
    EXPECT_EQ(loaded.MaskColor(), 0x00C0C0C0u);
    EXPECT_EQ(loaded.Orientation(), gbLeftRight);
    EXPECT_EQ(loaded.DisabledStyle(), gbShowLighter);
    EXPECT_EQ(loaded.DisabledIntense(), 20);
    EXPECT_TRUE(loaded.state().isSliderLeftPicSet);
    EXPECT_TRUE(loaded.state().isPointerPicSet);
    EXPECT_TRUE(loaded.state().dragIdleH && loaded.state().dragIdleV);
    // The holders keep their design sizes and show their background.
    EXPECT_EQ(loaded.state().sliderWidth, 30);
    EXPECT_EQ(loaded.state().pointerHeight, 17);
    EXPECT_TRUE(host.changed.empty());
    EXPECT_EQ(host.showCount, 0);
    EXPECT_EQ(host.backStyles, std::vector<std::int32_t>{gbOpaque});
    EXPECT_EQ(host.maskColors, std::vector<Colour>{0x00C0C0C0});
    // Loading draws nothing, so the image has to be built before a pixel can be examined.
    ASSERT_TRUE(loaded.Relayout().ok());
    EXPECT_EQ(loaded.image().at(3, 6), 0x00FFFFFFu);
}

TEST_F(Persistence, DefaultControlSavesOnlyItsPictures) {
    detail::SliderPicControl fresh;
    // Supplies the built-in pictures, the only values that differ from the defaults passed to the
    // bag.
    fresh.ApplyDefaults();
    ASSERT_TRUE(fresh.SaveState(bag).ok());
    auto keys = bag.keys();
    // Sorted so that the test does not depend on the order in which the bag lists its keys.
    std::sort(keys.begin(), keys.end());
    // The other twelve values equal their defaults, and the bag does not store those.
    EXPECT_EQ(keys, (std::vector<std::string>{"ImageLeft", "ImagePointer", "ImageSlider"}));
    EXPECT_EQ(std::get<PictureRef>(bag.get("ImageSlider")), fresh.ImageSlider());
}

TEST_F(Persistence, SaveWritesFifteenKeysInOrderWithTheirDefaults) {
    detail::SliderPicControl fresh;
    fresh.ApplyDefaults();
    ListingBag listing;
    ASSERT_TRUE(fresh.SaveState(listing).ok());
    // Key and default for each write, in order. The types count as well: a variant equals another
    // only if both hold the same alternative, so BackStyle must be written as a 16-bit number. The
    // defaults have to agree with those used for loading, because a value left out of the bag
    // comes back as the loader's default. 12632256 is 0x00C0C0C0.
    const std::vector<std::pair<std::string, PropertyValue>> expected = {
        {"Enabled", true},
        {"CurPosition", std::int32_t{0}},
        {"Min", std::int32_t{0}},
        {"Max", std::int32_t{10}},
        {"ImageSlider", PictureRef{}},
        {"ImageLeft", PictureRef{}},
        {"ImagePointer", PictureRef{}},
        {"Style", std::int32_t{0}},
        {"BackStyle", std::int16_t{1}},
        {"MaskColor", std::int32_t{12632256}},
        {"isSliderLeftPicSet", true},
        {"isPointerPicSet", true},
        {"Orientation", std::int32_t{0}},
        {"DisabledStyle", std::int32_t{0}},
        {"DisabledIntense", std::int32_t{20}},
    };
    // Stops the test if the count differs, since the loop indexes both lists.
    ASSERT_EQ(listing.writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listing.writes[i].key, expected[i].first);
        EXPECT_EQ(listing.writes[i].defaultValue, expected[i].second) << expected[i].first;
    }
}

TEST_F(Persistence, RoundTripRestoresRangeAndPointerBeforeDrawing) {
    detail::SliderPicControl original;
    original.ApplyDefaults();
    // The range is widened before the position is set; under the default Max of 10 the position 20
    // would be clamped.
    ASSERT_TRUE(original.setMax(50).ok());
    ASSERT_TRUE(original.setMin(5).ok());
    ASSERT_TRUE(original.setCurPosition(20).ok());
    ASSERT_TRUE(original.setOrientation(gbRightLeft).ok());
    ASSERT_TRUE(original.setDisabledIntense(33).ok());
    ASSERT_TRUE(original.setMaskColor(0x00C00000).ok());
    ASSERT_TRUE(original.SaveState(bag).ok());

    ASSERT_TRUE(loaded.LoadState(bag).ok());
    EXPECT_EQ(loaded.Min(), 5);
    EXPECT_EQ(loaded.Max(), 50);
    EXPECT_EQ(loaded.CurPosition(), 20);
    EXPECT_EQ(loaded.Orientation(), gbRightLeft);
    EXPECT_EQ(loaded.DisabledIntense(), 33);
    EXPECT_EQ(loaded.MaskColor(), 0x00C00000u);
    EXPECT_EQ(loaded.ImageSlider(), original.ImageSlider());
    // The pointer is already in place after loading, so the load must have known the range, the
    // orientation and the slider's size when it placed it.
    EXPECT_EQ(loaded.state().pointerX, loaded.PositionToPixel(20).value());
    EXPECT_EQ(loaded.state().pointerX, 20); // (20 - 50) x 30 / (5 - 50)
    EXPECT_EQ(host.showCount, 0);
    ASSERT_TRUE(loaded.Relayout().ok());
    ASSERT_TRUE(original.Relayout().ok());
    // Equal pixels after a redraw show that no state that affects the picture was lost.
    EXPECT_EQ(loaded.image().pixels, original.image().pixels);
}

TEST_F(Persistence, LoadedValuesAreNotRangeChecked) {
    // Each value here would be ignored, refused or clamped by its setter, apart from the
    // orientation. A load stores them as they are, so code that uses the fields cannot assume Min
    // below Max.
    bag.set("DisabledIntense", std::int32_t{200});
    bag.set("Min", std::int32_t{9});
    bag.set("Max", std::int32_t{3});
    bag.set("CurPosition", std::int32_t{-40});
    bag.set("Orientation", std::int32_t{17});
    ASSERT_TRUE(loaded.LoadState(bag).ok());
    EXPECT_EQ(loaded.DisabledIntense(), 200);
    EXPECT_EQ(loaded.Min(), 9);
    EXPECT_EQ(loaded.Max(), 3);
    EXPECT_EQ(loaded.CurPosition(), -40);
    EXPECT_EQ(loaded.Orientation(), 17);
}

TEST_F(Persistence, EqualMinAndMaxIsDivisionByZero) {
    // Equal limits are stored, but placing the pointer then divides by Max minus Min, which is 0,
    // and the load reports that error.
    bag.set("Min", std::int32_t{4});
    bag.set("Max", std::int32_t{4});
    Status status = loaded.LoadState(bag);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().number, kErrDivisionByZero);
    EXPECT_EQ(status.error().description, "Division by zero");
}

TEST_F(Persistence, PointerFlagFalseMeansNoPointerWhateverThePicture) {
    bag.set("isPointerPicSet", false);
    // A red picture is in the bag, so a pointer drawn in spite of the flag would show up in the
    // pixel search below.
    bag.set("ImagePointer", solidPicture(30, 18, 0x00FF0000));
    bag.set("ImageSlider", solidPicture(320, 18, 0x00000001));
    ASSERT_TRUE(loaded.LoadState(bag).ok());
    EXPECT_EQ(loaded.state().pointerWidth, 0);
    EXPECT_EQ(loaded.state().pointerHeight, 0);
    ASSERT_TRUE(loaded.Relayout().ok());
    for (Colour c : loaded.image().pixels)
        ASSERT_NE(c, 0x00FF0000u);
    // Without a pointer a press is ignored; it neither jumps nor raises an event.
    ASSERT_TRUE(loaded.HandleMouseDown(1, 0, 100, 5).ok());
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(Persistence, KeysInAnotherCaseAreFound) {
    bag.set("curposition", std::int32_t{7});
    bag.set("MAX", std::int32_t{70});
    bag.set("disabledINTENSE", std::int32_t{3});
    ASSERT_TRUE(loaded.LoadState(bag).ok());
    EXPECT_EQ(loaded.CurPosition(), 7);
    EXPECT_EQ(loaded.Max(), 70);
    EXPECT_EQ(loaded.DisabledIntense(), 3);
}

TEST_F(Persistence, ConversionFailureStopsTheLoadWhereItHappened) {
    struct Case {
        const char* key;
        PropertyValue value;
        std::int32_t error;
    };
    // Each row spoils one key: a number or text where a picture belongs, 40000 where the 16-bit
    // limit is 32767, and text that is neither a number nor a truth value.
    const Case cases[] = {
        {"ImageSlider", std::int32_t{5}, kErrTypeMismatch},
        {"ImageLeft", std::string("picture"), kErrTypeMismatch},
        {"BackStyle", std::int32_t{40000}, kErrOverflow},
        {"Max", std::string("lots"), kErrTypeMismatch},
        {"Enabled", std::string("perhaps"), kErrTypeMismatch},
    };
    for (const auto& c : cases) {
        MemoryPropertyBag broken;
        // Min and Style get values other than their defaults and serve as markers for how far the
        // load came.
        broken.set("Min", std::int32_t{-5});
        broken.set("Style", std::int32_t{1});
        broken.set(c.key, c.value);
        // A new control for each case, so the markers cannot carry over. It has no host, and
        // loading has to work without one.
        detail::SliderPicControl control;
        Status status = control.LoadState(broken);
        ASSERT_FALSE(status.ok()) << c.key;
        EXPECT_EQ(status.error().number, c.error) << c.key;
        // What was read before the failing key keeps its new value.
        const std::string key = c.key;
        // Enabled is read before Min, so that failure leaves Min at 0; the other failing keys come
        // after it.
        EXPECT_EQ(control.Min(), key == "Enabled" ? 0 : -5) << c.key;
        // Of the keys in the table only BackStyle is read after Style, so only then has the new
        // style been stored.
        EXPECT_EQ(control.Style(), key == "BackStyle" ? gbStyleDiscrete : gbStyleAnalog) << c.key;
    }
}

TEST_F(Persistence, MalformedPictureInTheBagIsRefused) {
    // Claims 3 by 3 but holds no pixels, so its size and its data disagree. The load applies the
    // same check as the setters.
    auto broken = std::make_shared<Picture>();
    broken->width = 3;
    broken->height = 3;
    bag.set("ImagePointer", PictureRef(broken));
    EXPECT_EQ(loaded.LoadState(bag).error().number, kErrInvalidPropertyValue);
}

TEST_F(Persistence, BagFailuresStopAtTheirKey) {
    FailingBag reading("Style");
    Status status = loaded.LoadState(reading);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().description, "read failed");
    EXPECT_EQ(reading.touched.back(), "Style");
    // The reading order: 1-4, 11, 12, 5-7, then 8.
    const std::vector<std::string> order = {
        "Enabled",         "CurPosition", "Min",       "Max",          "isSliderLeftPicSet",
        "isPointerPicSet", "ImageSlider", "ImageLeft", "ImagePointer", "Style"};
    // Both flags are read before the pictures, which matters because isPointerPicSet decides
    // whether the pointer picture counts at all.
    EXPECT_EQ(reading.touched, order);

    detail::SliderPicControl fresh;
    fresh.ApplyDefaults();
    FailingBag writing("ImageLeft");
    status = fresh.SaveState(writing);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().description, "write failed");
    // ImageLeft is the sixth key in the saving order, so nothing after it was attempted. Saving
    // writes the two flags after the pictures, unlike the reading order.
    EXPECT_EQ(writing.touched.size(), 6u);
}

TEST_F(Persistence, SeekBarSavedStateLoadsAndLaysOut) {
    auto track = solidPicture(320, 18, 0x00404040);
    bag.set("ImageSlider", track);
    bag.set("ImageLeft", solidPicture(320, 18, 0x00404040));
    bag.set("ImagePointer", solidPicture(30, 18, 0x00F0F0F0));
    // 0 is gbTransparent, stored as a 16-bit number, and 12582912 in the next line is 0x00C00000.
    bag.set("BackStyle", std::int16_t{0});
    bag.set("MaskColor", std::int32_t{12582912});
    ASSERT_TRUE(loaded.LoadState(bag).ok());
    EXPECT_EQ(host.backStyles, std::vector<std::int32_t>{gbTransparent});
    EXPECT_EQ(host.maskColors, std::vector<Colour>{0x00C00000});
    EXPECT_EQ(host.mouseInput, std::vector<bool>{true});
    ASSERT_TRUE(loaded.Relayout().ok());
    // The control is wider than its slider: 320 plus the pointer's 30, which leaves room for half
    // a pointer at each end.
    EXPECT_EQ(host.sizes.back(), std::make_pair(350, 18));
    EXPECT_EQ(loaded.ImageSlider(), track);
}

TEST_F(Persistence, ControlSavedDisabledLoadsWithMouseInputOff) {
    bag.set("Enabled", false);
    ASSERT_TRUE(loaded.LoadState(bag).ok());
    EXPECT_FALSE(loaded.Enabled());
    // The host hears of the disabled state once, during the load itself, without a call to
    // setEnabled.
    EXPECT_EQ(host.mouseInput, std::vector<bool>{false});
}

} // namespace
} // namespace glidebar::testing
