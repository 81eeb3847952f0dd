/*
 * Exercises the saved-state parser by itself, then the widget that hosts a control loaded from a
 * library. Parser tests hand text to ControlSiteBag::parse() and read typed values back from the
 * bag. Site tests call create() first and restoreState() second, since state can only be restored
 * into an existing control; size, face and mouse input are looked at after that. Each test begins
 * with ensureTestApp(), as Qt widgets need an application object.
 */
#include "app/ControlSite.h"
#include "app/ControlSiteBag.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The file is flushed and closed when it leaves scope, so the caller gets a path to finished
// content.
QString writeFile(const QByteArray& text) {
    const QString path = makeTempFolder() + QStringLiteral("/state.bag");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

QStringList libraryFolders() {
    return {QStringLiteral(REELDECK_TEST_BIN_DIR)};
}

TEST(ControlSiteBagTest, BrokenEntriesAreRefusedWithTheirLine) {
    ensureTestApp();
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"BackStyle int16 40000", "line 1"},
        {"# comment\n\nMax int32 x", "line 3"},
        {"Max int32", "line 1"},
        {"Enabled bool yes", "line 1"},
        {"Max float 1.5", "line 1"},
        {"ImageSlider picture :/art/seek-track.svg 0 18", "line 1"},
        {"ImageSlider picture :/art/seek-track.svg 5000 18", "line 1"},
        {"ImageSlider picture :/art/seek-track.svg 99999999999 18", "line 1"},
        {"ImageSlider picture :/art/no-such.svg 10 10", "no-such"},
    };
    for (const Case& c : cases) {
        glidebar::MemoryPropertyBag bag;
        QString error;
        EXPECT_FALSE(ControlSiteBag::parse(c.text, bag, &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << c.text << " -> " << error.toStdString();
    }
    // The loop includes kMaxEntries itself and so writes one entry more than is allowed. The null
    // error pointer shows that a caller may leave the message out.
    QByteArray many;
    for (int i = 0; i <= ControlSiteBag::kMaxEntries; ++i)
        many += "Max int32 5\n";
    glidebar::MemoryPropertyBag bag;
    EXPECT_FALSE(ControlSiteBag::parse(many, bag, nullptr));
}

TEST(ControlSiteBagTest, ValuesAndPicturesAreRead) {
    ensureTestApp();
    glidebar::MemoryPropertyBag bag;
    QString error;
    ASSERT_TRUE(ControlSiteBag::parse("ImagePointer picture :/art/seek-pointer.svg 30 18\n"
                                      "backstyle int16 0\nMaskColor int32 12582912\nEnabled bool false\n"
                                      "Max int32 4294967295\n",
                                      bag, &error))
        << error.toStdString();
    // The entry was written as "backstyle": names match without regard to case, on writing as on
    // reading.
    EXPECT_EQ(std::get<std::int16_t>(bag.get("BackStyle")), 0);
    EXPECT_EQ(std::get<std::int32_t>(bag.get("MaskColor")), 12582912);
    EXPECT_EQ(std::get<bool>(bag.get("enabled")), false);
    // 4294967295 has all 32 bits set, which reads as -1 in a signed 32 bit value.
    EXPECT_EQ(std::get<std::int32_t>(bag.get("Max")), -1);
    const auto picture = std::get<glidebar::PictureRef>(bag.get("ImagePointer"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->wellFormed());
    EXPECT_EQ(picture->width, 30);
    // The see-through corner takes the mask colour (given after the picture).
    EXPECT_EQ(picture->at(0, 0), 12582912u);
    // (15, 9) is the middle of the 30 by 18 picture, where something is drawn, so the mask must
    // not have spread there.
    EXPECT_NE(picture->at(15, 9), 12582912u);
}

// One site goes through all the failures and then succeeds, which shows that a failed create()
// leaves no control behind and does not spoil the next attempt.
TEST(ControlSiteTest, MissingLibraryOrClassIsAnError) {
    ensureTestApp();
    ControlSite site;
    EXPECT_FALSE(site.create({makeTempFolder()}, "Glidebar.SliderPic"));
    EXPECT_EQ(site.control(), nullptr);
    EXPECT_FALSE(site.errorString().isEmpty());
    EXPECT_FALSE(site.restoreState(QStringLiteral(":/state/seekbar.bag")));

    // A file that is not a library.
    const QString folder = makeTempFolder();
    // The fake carries the name the site looks for, so the failure comes from loading it and not
    // from finding it.
    QFile fake(ControlSite::libraryFile(folder));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    EXPECT_FALSE(site.create({folder}, "Glidebar.SliderPic"));

    // Here the real library is there and only the class is unknown.
    EXPECT_FALSE(site.create(libraryFolders(), "Glidebar.NoSuchThing"));
    EXPECT_EQ(site.control(), nullptr);
    ASSERT_TRUE(site.create(libraryFolders(), "Glidebar.SliderPic")) << site.errorString().toStdString();
    EXPECT_NE(site.control(), nullptr);
}

TEST(ControlSiteTest, RestoredControlIsLaidOutAndShownWithItsMask) {
    ensureTestApp();
    ControlSite site;
    ASSERT_TRUE(site.create(libraryFolders(), "Glidebar.SliderPic"));
    // A refused state leaves the control usable, so the good state can be restored straight
    // afterwards.
    EXPECT_FALSE(site.restoreState(writeFile("Max int32 zero")));
    ASSERT_TRUE(site.restoreState(QStringLiteral(":/state/seekbar.bag"))) << site.errorString().toStdString();
    EXPECT_EQ(site.size(), QSize(350, 18));
    ASSERT_FALSE(site.face().isNull());
    EXPECT_EQ(qAlpha(site.face().pixel(0, 0)), 0); // the mask colour is see-through
    // An opaque back style paints the mask colour itself.
    ASSERT_TRUE(site.control()->setBackStyle(glidebar::gbOpaque).ok());
    EXPECT_EQ(site.face().pixel(0, 0), qRgb(0, 0, 192));
}

TEST(ControlSiteTest, MouseReachesTheControlOnlyWhileInputIsOn) {
    ensureTestApp();
    ControlSite site;
    ASSERT_TRUE(site.create(libraryFolders(), "Glidebar.SliderPic"));
    ASSERT_TRUE(site.restoreState(QStringLiteral(":/state/seekbar.bag")));
    site.show();
    std::vector<std::int32_t> positions;
    site.setPositionChangedHandler(
        [&](std::int32_t&, std::int32_t& newPosition) { positions.push_back(newPosition); });
    // A reference, so the coordinates used further down are those the control holds at that
    // moment.
    const auto& s = site.control()->state();
    const QPoint end(s.sliderX + s.sliderWidth, site.height() / 2);
    QTest::mousePress(&site, Qt::LeftButton, {}, end);
    QTest::mouseRelease(&site, Qt::LeftButton, {}, end);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), 10);
    EXPECT_EQ(site.control()->CurPosition(), 10);

    positions.clear();
    ASSERT_TRUE(site.control()->setEnabled(false).ok());
    EXPECT_FALSE(site.mouseInput());
    // Aims at the opposite end of the slider: if the click got through, the position would move
    // away from 10.
    QTest::mousePress(&site, Qt::LeftButton, {}, QPoint(s.sliderX, site.height() / 2));
    QTest::mouseRelease(&site, Qt::LeftButton, {}, QPoint(s.sliderX, site.height() / 2));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(site.control()->CurPosition(), 10);
}

} // namespace
