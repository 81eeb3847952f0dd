// Loads the built library the way a host does and drives a control through
// the class object alone.
#include <glidebar/ComponentServer.h>
#include <glidebar/MemoryPropertyBag.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace glidebar {
namespace {

// Opens the built library for each test and looks up its four entry points by name. A control held
// in a test's local variable is destroyed before TearDown closes the handle, so the library is
// still loaded when its destructor runs.
class Server : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and
        // RTLD_LOCAL keeps the library's symbols out of the global scope.
        m_handle = dlopen(GLIDEBAR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        getClassObject =
            reinterpret_cast<GlidebarGetClassObjectFn>(dlsym(m_handle, "glidebarGetClassObject"));
        canUnloadNow = reinterpret_cast<GlidebarServerFn>(dlsym(m_handle, "glidebarCanUnloadNow"));
        registerServer = reinterpret_cast<GlidebarServerFn>(dlsym(m_handle, "glidebarRegisterServer"));
        unregisterServer = reinterpret_cast<GlidebarServerFn>(dlsym(m_handle, "glidebarUnregisterServer"));
        ASSERT_TRUE(getClassObject && canUnloadNow && registerServer && unregisterServer);
    }
    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed, so the handle can be null here.
        if (m_handle)
            dlclose(m_handle);
    }

    // EXPECT does not stop the test, so the result can be null after a failure and must be checked
    // before use. The tests never free the pointer.
    ClassFactory* factory() {
        ClassFactory* result = nullptr;
        EXPECT_EQ(getClassObject("Glidebar.SliderPic", &result), kServerOk);
        return result;
    }

    GlidebarGetClassObjectFn getClassObject = nullptr;
    GlidebarServerFn canUnloadNow = nullptr;
    GlidebarServerFn registerServer = nullptr;
    GlidebarServerFn unregisterServer = nullptr;

  private:
    void* m_handle = nullptr;
};

TEST_F(Server, OnlyTheEntryPointsAreExported) {
    void* handle = dlopen(GLIDEBAR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    // The probe is one mangled C++ name. A null from dlsym means that it is not visible through
    // this handle.
    EXPECT_EQ(dlsym(handle, "_ZN8glidebar13platformErrorEi"), nullptr);
    dlclose(handle);
}

TEST_F(Server, RegistrationHasNothingToRecordAndSucceeds) {
    EXPECT_EQ(registerServer(), kServerOk);
    EXPECT_EQ(unregisterServer(), kServerOk);
}

TEST_F(Server, UnknownIdentifiersFailCleanly) {
    for (const char* id : {"Glidebar.Other", "glidebar.sliderpic", "", "Glidebar.SliderPic2"}) {
        // The pointer starts as a non-null junk value to prove that a failed call resets it to
        // null. Identifiers must match exactly, including case and length.
        ClassFactory* result = reinterpret_cast<ClassFactory*>(0x1);
        EXPECT_EQ(getClassObject(id, &result), kServerNoSuchClass) << id;
        EXPECT_EQ(result, nullptr) << id;
    }
    ClassFactory* result = reinterpret_cast<ClassFactory*>(0x1);
    EXPECT_EQ(getClassObject(nullptr, &result), kServerInvalidArg);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(getClassObject("Glidebar.SliderPic", nullptr), kServerInvalidArg);
}

// A live control or a held lock is enough to turn the answer into kServerFalse. Holding the
// factory pointer alone does not count, as the first check shows.
TEST_F(Server, LiveControlsAndLocksKeepTheLibraryLoaded) {
    ClassFactory* f = factory();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(canUnloadNow(), kServerOk);
    {
        auto control = f->createControl();
        EXPECT_EQ(canUnloadNow(), kServerFalse);
    }
    EXPECT_EQ(canUnloadNow(), kServerOk);
    f->lockServer(true);
    EXPECT_EQ(canUnloadNow(), kServerFalse);
    f->lockServer(false);
    EXPECT_EQ(canUnloadNow(), kServerOk);
    f->lockServer(false); // unmatched: no effect
    // Had the extra unlock pushed a count below zero, this new control would only bring it back to
    // zero and the library would wrongly report that it can go.
    auto control = f->createControl();
    EXPECT_EQ(canUnloadNow(), kServerFalse);
}

// Records what the control tells its host. The shown picture is copied, so its pixels can be read
// after the call returns; backStyle starts at -1 so that a reported 0 can be told from no call.
class SeekHost : public SliderHost {
  public:
    void propertyChanged(std::string_view) override { ++changes; }
    void setMouseInput(bool) override {}
    void setBackStyle(std::int32_t value) override { backStyle = value; }
    void setMaskColor(Colour value) override { maskColor = value; }
    void setOwnSize(std::int32_t w, std::int32_t h) override {
        width = w;
        height = h;
    }
    void showPicture(const Picture& picture, const Picture&) override { shown = picture; }
    void processPendingEvents() override {}
    int changes = 0;
    std::int32_t backStyle = -1, width = 0, height = 0;
    Colour maskColor = 0;
    Picture shown;
};

// Keeps the last new position it was given and leaves both reference arguments unchanged. A seekTo
// of -1 means that the event has not fired.
class Seeker : public SliderEvents {
  public:
    void PositionChanged(std::int32_t&, std::int32_t& newPosition) override { seekTo = newPosition; }
    std::int32_t seekTo = -1;
};

TEST_F(Server, HostDrivesASeekBarThroughTheClassObject) {
    ClassFactory* f = factory();
    ASSERT_NE(f, nullptr);
    std::unique_ptr<SliderPic> control = f->createControl();
    ASSERT_NE(control, nullptr);
    SeekHost host;
    Seeker seeker;
    control->setHost(&host);
    control->setEventSink(&seeker);

    auto solid = [](std::int32_t w, std::int32_t h, Colour c) {
        auto p = std::make_shared<Picture>();
        p->width = w;
        p->height = h;
        p->pixels.assign(static_cast<std::size_t>(w) * h, c);
        return PictureRef(p);
    };
    MemoryPropertyBag bag;
    bag.set("ImageSlider", solid(320, 18, 0x00404040));
    bag.set("ImageLeft", solid(320, 18, 0x00808080));
    bag.set("ImagePointer", solid(30, 18, 0x00F0F0F0));
    bag.set("BackStyle", std::int16_t{0});
    // 12582912 is 0x00C00000, the mask colour expected from the host below.
    bag.set("MaskColor", std::int32_t{12582912});
    ASSERT_TRUE(control->LoadState(bag).ok());
    ASSERT_TRUE(control->Relayout().ok());
    // The width is the slider's 320 plus the pointer's 30, which leaves a margin of 15 at each end
    // for half the pointer.
    EXPECT_EQ(host.width, 350);
    EXPECT_EQ(host.height, 18);
    EXPECT_EQ(host.backStyle, 0);
    EXPECT_EQ(host.maskColor, 0x00C00000u);

    ASSERT_TRUE(control->setMax(1000).ok());
    // Position 250 of 1000 on 320 pixels puts the pointer at 80. Setting the property from code
    // does not raise PositionChanged, so seekTo stays -1.
    ASSERT_TRUE(control->setCurPosition(250).ok());
    EXPECT_EQ(control->state().pointerX, 80);
    EXPECT_EQ(seeker.seekTo, -1);

    // Less the margin of 15, x 175 is 160 pixels along the slider, and 160 x 1000 / 320 is 500.
    // Unlike the setter, a click does raise the event.
    ASSERT_TRUE(control->HandleMouseDown(1, 0, 175, 9).ok());
    EXPECT_EQ(seeker.seekTo, 500);
    EXPECT_EQ(control->CurPosition(), 500);
    // Left of the pointer the left picture shows; right of it the slider.
    EXPECT_EQ(host.shown.at(20, 9), 0x00808080u);
    EXPECT_EQ(host.shown.at(175, 9), 0x00F0F0F0u);
    EXPECT_EQ(host.shown.at(300, 9), 0x00404040u);
    // x 5 lies in the margin before the slider, where no picture is drawn and the mask colour
    // remains.
    EXPECT_EQ(host.shown.at(5, 9), 0x00C00000u);

    MemoryPropertyBag saved;
    ASSERT_TRUE(control->SaveState(saved).ok());
    EXPECT_EQ(std::get<std::int32_t>(saved.get("curposition")), 500);

    auto second = f->createControl();
    ClassFactory* again = factory();
    // Asking again yields the same class object, yet the two controls keep separate state: the
    // second has a Max of 10 while the first was set to 1000.
    EXPECT_EQ(again, f);
    second->ApplyDefaults();
    EXPECT_EQ(second->Max(), 10);
}

} // namespace
} // namespace glidebar
