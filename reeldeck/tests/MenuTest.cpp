/*
 * Clicks through the main window's menus and checks which one is open, what the entries do and
 * what closes a menu. A click on a title toggles its menu and closes the others, so the result
 * depends on what was open before, and the steps of a test must keep their order. Entries are
 * looked up inside their own menu, since names such as menu2 occur in more than one. File
 * requests, browser addresses and the end of the process are read from records kept by the
 * fixture. The tests of closing also replace the function that starts a window move.
 */
#include "support/WindowFixture.h"

#include "app/MoviePlayer.h"
#include "app/Twips.h"
#include "app/widgets/ClickLabel.h"
#include "chrome/Chrome.h"
#include "chrome/MenuBar.h"
#include "chrome/MenuControl.h"
#include "chrome/MenuItemView.h"
#include "chrome/MenuLabel.h"
#include "chrome/OutsidePages.h"
#include "chrome/WindowDrag.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QWindow>

namespace {

class MenuTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window = start();
        ASSERT_TRUE(window);
        // Points into the window and is not owned here, so it is valid only as long as window
        // lives.
        menus = &window->chrome().menuBar();
    }

    // This toggles, so a second call closes the menu again. A test that needs it open must know
    // the state before.
    static void clickTitle(MenuControl* menu) { QTest::mouseClick(menu->titleLabel(), Qt::LeftButton); }
    // A missing entry ends this helper but not the calling test.
    static void clickItem(MenuControl* menu, const char* name) {
        auto* item = menu->findChild<MenuLabel*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(item, Qt::LeftButton);
    }
    // The states come in the order of menus(), the same order that the title indexes in the step
    // table refer to.
    std::vector<bool> openStates() const {
        std::vector<bool> states;
        for (MenuControl* menu : menus->menus())
            states.push_back(menu->isOpen());
        return states;
    }

    std::unique_ptr<frmPlayer> window;
    MenuBar* menus = nullptr;
};

TEST_F(MenuTest, MenusArePlacedWithTheirTitlesAndClassesAndStartClosed) {
    struct Case {
        const char* name;
        const char* classId;
        const char* title;
        int left;
    };
    // The titles stand 840 twips apart, from 120 to 2640. At 15 twips to the pixel that is 56
    // pixels, and File begins at pixel 8.
    const Case cases[] = {{"MenuItemFile1", "ReelDeck.MenuItemFile", "File", 120},
                          {"MenuItemView1", "ReelDeck.MenuItemView", "View", 960},
                          {"MenuItemExtras1", "ReelDeck.MenuItemExtras", "Extras", 1800},
                          {"MenuItemHelp1", "ReelDeck.MenuItemHelp", "?", 2640}};
    for (const Case& c : cases) {
        auto* menu = child<MenuControl>(*window, c.name);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->classId(), QLatin1String(c.classId));
        EXPECT_EQ(menu->titleLabel()->text(), QLatin1String(c.title));
        EXPECT_NEAR(pixelsToTwips(menu->x()), c.left, kTwipsPerPixel);
        EXPECT_NEAR(pixelsToTwips(menu->y()), 600, kTwipsPerPixel);
        EXPECT_FALSE(menu->isOpen());
    }
    // The four are the topmost children, File above the others.
    const QObjectList children = window->children();
    // Qt keeps child widgets in stacking order with the topmost last, so the list is read from its
    // end. Children that are not widgets have no place in that order and are left out.
    std::vector<QObject*> widgets;
    for (QObject* object : children) {
        if (object->isWidgetType())
            widgets.push_back(object);
    }
    // Must be fatal, because the indexes below count back from the size and would wrap around in a
    // shorter list.
    ASSERT_GE(widgets.size(), 4u);
    EXPECT_EQ(widgets[widgets.size() - 1]->objectName(), QStringLiteral("MenuItemFile1"));
    EXPECT_EQ(widgets[widgets.size() - 2]->objectName(), QStringLiteral("MenuItemView1"));
    EXPECT_EQ(widgets[widgets.size() - 3]->objectName(), QStringLiteral("MenuItemExtras1"));
    EXPECT_EQ(widgets[widgets.size() - 4]->objectName(), QStringLiteral("MenuItemHelp1"));
}

TEST_F(MenuTest, AClosedMenuCoversNothingButItsTitle) {
    // A point of the toolbar under the File control's rectangle reaches the toolbar.
    MenuControl* file = menus->MenuItemFile1();
    // The point is 200 pixels right of and 40 below the control's corner. It is mapped to the
    // window because childAt() expects window coordinates.
    const QPoint overToolbar = file->mapTo(window.get(), QPoint(twipsToPixels(3000), twipsToPixels(600)));
    QWidget* hit = window->childAt(overToolbar);
    ASSERT_NE(hit, nullptr);
    // isAncestorOf() does not count the widget itself, so a hit on the control has to be tested
    // separately.
    EXPECT_FALSE(file->isAncestorOf(hit) || hit == file) << hit->objectName().toStdString();
    // Once open, its panel lies above everything there.
    clickTitle(file);
    // geometry() is relative to the panel's parent, so this mapping relies on the panel being a
    // direct child of the menu control.
    const QPoint overPanel = file->mapTo(window.get(), file->panel()->geometry().center());
    hit = window->childAt(overPanel);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(file->isAncestorOf(hit)) << hit->objectName().toStdString();
}

TEST_F(MenuTest, OnlyOneMenuIsOpenAtATime) {
    struct Step {
        int title;              // index of the title clicked
        std::vector<bool> open; // open state of the four afterwards
    };
    // Each step starts from the state the last one left. Step 0 opens the first menu, step 1
    // closes it and opens the second, and step 2 clicks the second again and closes it. In step 7
    // the third title takes over from the open fourth.
    const Step steps[] = {
        {0, {true, false, false, false}},  {1, {false, true, false, false}},
        {1, {false, false, false, false}}, {1, {false, true, false, false}},
        {3, {false, false, false, true}},  {3, {false, false, false, false}},
        {3, {false, false, false, true}},  {2, {false, false, true, false}},
        {0, {true, false, false, false}},  {0, {false, false, false, false}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        clickTitle(menus->menus()[steps[i].title]);
        EXPECT_EQ(openStates(), steps[i].open) << "step " << i;
    }
}

TEST_F(MenuTest, FileOpenEntriesAreGreyedWhileThePortalIsShown) {
    MenuControl* file = menus->MenuItemFile1();
    auto* openSwf = child<MenuLabel>(*file, "menu1");
    auto* openInternet = child<MenuLabel>(*file, "menu2");
    auto* quit = child<MenuLabel>(*file, "menu3");

    // The state is set while the menu is closed, and the entries are read after it opens. A change
    // while the menu is open is not covered.
    window->state().setOnWeb(true);
    clickTitle(file);
    EXPECT_FALSE(openSwf->isEnabled());
    EXPECT_FALSE(openInternet->isEnabled());
    EXPECT_TRUE(quit->isEnabled());
    // A greyed entry does nothing and leaves the menu open.
    QTest::mouseClick(openSwf, Qt::LeftButton);
    EXPECT_TRUE(dialogs->fileRequests.empty());
    EXPECT_TRUE(file->isOpen());

    // The menu is still open, since the greyed entry did not close it. This click closes it so
    // that the next one opens it afresh with the new state.
    clickTitle(file);
    window->state().setOnWeb(false);
    clickTitle(file);
    EXPECT_TRUE(openSwf->isEnabled());
    EXPECT_TRUE(openInternet->isEnabled());
    clickItem(file, "menu1");
    EXPECT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_FALSE(file->isOpen());
}

TEST_F(MenuTest, QuitRunsTheQuitSequenceAndLeavesTheMenuOpen) {
    MenuControl* file = menus->MenuItemFile1();
    clickTitle(file);
    clickItem(file, "menu3");
    // The end of the process is only counted here, so the test can go on and look at the menu.
    EXPECT_EQ(processEnds, 1);
    EXPECT_TRUE(file->isOpen());
}

TEST_F(MenuTest, ZoomSubMenuChoosesTheScaleModeAndCloses) {
    MenuItemView* view = menus->MenuItemView1();
    QWidget* sub = view->subPanel();
    struct Case {
        const char* item;
        int scaleMode;
    };
    // The modes run 3, 0, 3. Whatever the player starts with, the last two rounds must change the
    // mode, so an entry that did nothing would be noticed.
    for (const Case c : {Case{"Label4", 3}, Case{"Label3", 0}, Case{"Label4", 3}}) {
        clickTitle(view);
        ASSERT_TRUE(view->isOpen());
        EXPECT_TRUE(sub->isHidden());
        clickItem(view, "menu2"); // "Zoom ->"
        // A toggle would hide the sub-menu on the second click. The entry has to show it and never
        // hide it.
        clickItem(view, "menu2"); // twice: still shown
        EXPECT_FALSE(sub->isHidden());
        EXPECT_TRUE(view->isOpen());
        clickItem(view, c.item);
        EXPECT_EQ(window->Player()->ScaleMode(), c.scaleMode) << c.item;
        EXPECT_TRUE(sub->isHidden());
        EXPECT_FALSE(view->isOpen());
    }
}

TEST_F(MenuTest, MovingOverTheViewTitleClosesTheSubMenuOnly) {
    MenuItemView* view = menus->MenuItemView1();
    clickTitle(view);
    clickItem(view, "menu2");
    ASSERT_FALSE(view->subPanel()->isHidden());
    // Over the main panel the sub-menu stays.
    QTest::mouseMove(view, view->panel()->geometry().topLeft() + QPoint(3, 3));
    EXPECT_FALSE(view->subPanel()->isHidden());
    hover(view->titleLabel());
    EXPECT_TRUE(view->subPanel()->isHidden());
    EXPECT_TRUE(view->isOpen());
    // Closing and opening again shows the panel without the sub-menu.
    clickItem(view, "menu2");
    // This click closes the menu while its sub-menu is showing, and the next one opens it. A
    // sub-menu that merely vanished with its panel would come back here.
    clickTitle(view);
    clickTitle(view);
    EXPECT_TRUE(view->isOpen());
    EXPECT_TRUE(view->subPanel()->isHidden());
}

TEST_F(MenuTest, DisabledViewTitleNeitherOpensNorClosesOthers) {
    MenuItemView* view = menus->MenuItemView1();
    // Help is opened first so that there is a menu the disabled title could wrongly close. Once
    // the title is enabled, the same click opens View and closes Help.
    clickTitle(menus->MenuItemHelp1());
    view->LabelDisable();
    clickTitle(view);
    EXPECT_FALSE(view->isOpen());
    EXPECT_TRUE(menus->MenuItemHelp1()->isOpen());
    view->LabelEnable();
    clickTitle(view);
    EXPECT_TRUE(view->isOpen());
    EXPECT_FALSE(menus->MenuItemHelp1()->isOpen());
}

TEST_F(MenuTest, OutsidePagesOpenInTheBrowserFromMenusAndToolbar) {
    struct Case {
        std::function<void()> action;
        QString address;
    };
    MenuControl* help = menus->MenuItemHelp1();
    // Two entries of the help menu, menu2 and Label2, lead to the same page as the toolbar's help
    // button, while menu3 leads to another.
    const Case cases[] = {
        {[&] {
             clickTitle(help);
             clickItem(help, "menu2");
         },
         OutsidePages::ProductPageAddress()},
        {[&] {
             clickTitle(help);
             clickItem(help, "Label2");
         },
         OutsidePages::ProductPageAddress()},
        {[&] {
             clickTitle(help);
             clickItem(help, "menu3");
         },
         OutsidePages::PlayerHomeAddress()},
        {[&] {
             // The lit picture takes the click, so the pointer has to pass over the resting one
             // first.
             hover(child(*window, "Image11"));
             QTest::mouseClick(child(*window, "symHelp"), Qt::LeftButton);
         },
         OutsidePages::ProductPageAddress()},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a count of one means this action opened exactly one page.
        urls->opened.clear();
        c.action();
        ASSERT_EQ(urls->opened.size(), 1u);
        EXPECT_EQ(urls->opened[0].toString(), c.address);
        // The menu cases open the menu themselves, so this shows that choosing an entry closes it.
        // In the toolbar case it was closed already.
        EXPECT_FALSE(help->isOpen());
    }
    EXPECT_TRUE(OutsidePages::ProductPageAddress().endsWith(QStringLiteral("/reeldeck.htm")));
    EXPECT_TRUE(OutsidePages::ProductPageAddress().startsWith(QStringLiteral("http://")));
}

TEST_F(MenuTest, ABrowserThatCannotStartChangesNothingElse) {
    // Makes the attempt to open an address report failure. The address is still recorded, so both
    // calls below can be counted.
    urls->answer = false;
    const QString status = window->Label3()->text();
    window->mupdate_Click();
    window->mplayerlink_Click();
    EXPECT_EQ(urls->opened.size(), 2u);
    EXPECT_EQ(window->Label3()->text(), status);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(processEnds, 0);
}

TEST_F(MenuTest, CloseAllTriggersCloseTheOpenMenu) {
    int moves = 0;
    // Counts the moves instead of starting real ones, so a drag of the caption can be told from a
    // plain press.
    WindowDrag::setMoveStarter([&moves](QWindow*) {
        ++moves;
        return true;
    });
    struct Case {
        const char* what;
        std::function<void()> action;
        int dragsExpected;
    };
    const Case cases[] = {
        {"status line passed", [&] { hover(window->Label3()); }, 0},
        // The move waits for the pointer to travel, so a press alone does not start it.
        {"left press on caption", [&] { QTest::mousePress(window->txtCaption(), Qt::LeftButton); }, 0},
        {"left press and drag on caption",
         [&] {
             ClickLabel* caption = window->txtCaption();
             const QPoint from(30, 10);
             QTest::mousePress(caption, Qt::LeftButton, {}, from);
             // The distance must exceed the drag distance for the move to start. With a drag
             // distance of 10 the pointer goes from (30, 10) to (42, 10).
             const QPoint to = from + QPoint(QApplication::startDragDistance() + 2, 0);
             // Built by hand to state exactly which button is held. In a move event the button
             // that caused it is NoButton, while the buttons held include the left one.
             QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(caption->mapToGlobal(to)), Qt::NoButton,
                              Qt::LeftButton, {});
             QApplication::sendEvent(caption, &move);
         },
         1},
        {"right press on caption", [&] { QTest::mousePress(window->txtCaption(), Qt::RightButton); }, 0},
        {"click on the title area",
         [&] {
             auto* image1 = child(*window, "Image1");
             // Away from the window's edges, where the sizing frame takes the press.
             QTest::mouseClick(image1, Qt::LeftButton, {}, QPoint(20, twipsToPixels(1650)));
         },
         0},
        {"address list entry chosen",
         [&] {
             window->VisitList()->addItem(QStringLiteral("a"));
             window->VisitList()->addItem(QStringLiteral("b"));
             // The list grows by two in each pass, so its last index is new every time and the
             // choice really changes. From an empty list the index is 1, then 3, 5 and 7.
             window->VisitList()->setCurrentIndex(window->VisitList()->count() - 1);
         },
         0},
    };
    for (const Case& c : cases) {
        // The count covers one case over all menus, so the drag is expected four times, once for
        // each menu, and the other cases not at all.
        moves = 0;
        for (MenuControl* menu : menus->menus()) {
            clickTitle(menu);
            // The action before must have closed its menu. If it had not, this check would still
            // hold, but the failure is already reported by the check after the action.
            ASSERT_TRUE(menu->isOpen());
            child(*window, "symPlay")->show();
            c.action();
            EXPECT_FALSE(menu->isOpen()) << c.what << " " << menu->objectName().toStdString();
            // Some actions leave a button of the caption pressed. Both are released here so that
            // the next menu starts without one held.
            QTest::mouseRelease(window->txtCaption(), Qt::LeftButton);
            QTest::mouseRelease(window->txtCaption(), Qt::RightButton);
        }
        EXPECT_EQ(moves, c.dragsExpected * 4) << c.what;
    }
    // The static starter refers to the local counter, so it is removed before the counter goes out
    // of scope.
    WindowDrag::setMoveStarter({});
}

TEST_F(MenuTest, ToolbarButtonsAndTheSeekBarLeaveAnOpenMenuOpen) {
    MenuControl* extras = menus->MenuItemExtras1();
    clickTitle(extras);
    // Shows the lit picture that is clicked next. Neither the hover nor the click may close the
    // menu, in contrast to passing over the status line.
    hover(child(*window, "Image10"));
    QTest::mouseClick(child(*window, "symWeb"), Qt::LeftButton);
    EXPECT_TRUE(extras->isOpen());
    QWidget* slider = child(*window, "Slider");
    // The centre of the slider is clicked, so the press surely lands on the seek bar and not on an
    // area beside it that closes menus.
    QTest::mouseClick(slider, Qt::LeftButton, {}, slider->rect().center());
    EXPECT_TRUE(extras->isOpen());
}

} // namespace
