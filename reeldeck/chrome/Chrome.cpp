#include "Chrome.h"

#include "Artwork.h"
#include "HoverButtons.h"
#include "MenuBar.h"
#include "ResizeGrip.h"
#include "WindowDrag.h"

#include "../app/frmPlayer.h"
#include "../app/widgets/ClickLabel.h"
#include "../app/widgets/PictureBox.h"

#include <QComboBox>

namespace {

// The artwork of the window's pictures: the resting face of every pair (the
// lit face is the same name with "-lit"), the greyed pictures and the rest.
struct Art {
    const char* picture;
    const char* art;
    int width;
    int height;
};

const Art kPairs[] = {
    {"Image3", "title-min", 20, 20},       {"Image4", "title-max", 20, 20},
    {"Image2", "title-quit", 20, 20},      {"Image5", "nav", 28, 21},
    {"Image6", "tool-back", 38, 38},       {"Image7", "tool-forward", 38, 38},
    {"Image8", "tool-open", 38, 38},       {"Image9", "tool-fullscreen", 38, 38},
    {"Image10", "tool-web", 38, 38},       {"Image11", "tool-help", 38, 38},
    {"Image13", "transport-play", 36, 34}, {"Image14", "transport-pause", 36, 34},
    {"Image15", "transport-stop", 36, 34},
};
const char* const kHovers[] = {"symMin",     "symMax",   "symQuit",       "symNav", "symBack",
                               "symForward", "symOpen",  "symFullscreen", "symWeb", "symHelp",
                               "symPlay",    "symPause", "symStop"};
const Art kSingles[] = {
    {"disOpen", "tool-open-off", 38, 38},
    {"disFullscreen", "tool-fullscreen-off", 38, 38},
    {"Picture9", "grip", 15, 16},
    {"Image29", "status", 16, 13},
};

} // namespace

Chrome::Chrome(frmPlayer& window)
    : m_window(window), m_menuBar(std::make_unique<MenuBar>(window)),
      m_hoverButtons(std::make_unique<HoverButtons>(window)) {
    placeArtwork();
    createHoverButtons();
    createCloseTriggers();
    if (auto* grip = window.findChild<PictureBox*>(QStringLiteral("Picture9"))) {
        grip->setStretch(false);
        grip->setCursor(Qt::SizeFDiagCursor);
        m_grip = std::make_unique<ResizeGrip>(window, *grip);
    }
    m_menuBar->raiseAll();
}

Chrome::~Chrome() = default;

void Chrome::closeAllMenus() {
    m_menuBar->closeAll();
}

void Chrome::DisableSysMenu() {
    m_hoverButtons->DisableSysMenu();
}

void Chrome::placeArtwork() {
    for (std::size_t i = 0; i < std::size(kPairs); ++i) {
        const Art& art = kPairs[i];
        const QString name = QLatin1String(art.art);
        if (auto* normal = m_window.findChild<PictureBox*>(QLatin1String(art.picture)))
            normal->setPicture(Artwork::pixmap(name, art.width, art.height));
        if (auto* hover = m_window.findChild<PictureBox*>(QLatin1String(kHovers[i])))
            hover->setPicture(Artwork::pixmap(name + QStringLiteral("-lit"), art.width, art.height));
    }
    for (const Art& art : kSingles) {
        if (auto* picture = m_window.findChild<PictureBox*>(QLatin1String(art.picture)))
            picture->setPicture(Artwork::pixmap(QLatin1String(art.art), art.width, art.height));
    }
    if (auto* icon = m_window.findChild<PictureBox*>(QStringLiteral("Image25")))
        icon->setPicture(Artwork::pixmap(QStringLiteral("icon"), 16, 16));
}

void Chrome::createHoverButtons() {
    frmPlayer& w = m_window;
    // resetFirst and resetAfterClick as each button has always behaved: the
    // open, full-screen, web, help and navigation buttons light without a
    // reset, and quitting or going to an address leaves the pictures as they are.
    const HoverButtons::Button buttons[] = {
        {"Image3", "symMin", true, true, [&w] { w.symMin_Click(); }},
        {"Image4", "symMax", true, true, [&w] { w.symMax_Click(); }},
        {"Image2", "symQuit", true, false, [&w] { w.UnloadReelDeck(); }},
        {"Image5", "symNav", false, false, [&w] { w.VisitRun(); }},
        {"Image6", "symBack", true, true, [&w] { w.symBack_Click(); }},
        {"Image7", "symForward", true, true, [&w] { w.symForward_Click(); }},
        {"Image8", "symOpen", false, true, [&w] { w.mloadmovie_Click(); }},
        {"Image9", "symFullscreen", false, true, [&w] { w.mfullscreen_Click(); }},
        {"Image10", "symWeb", false, true, [&w] { w.mvisit_Click(); }},
        {"Image11", "symHelp", false, true, [&w] { w.mhtmlhelp_Click(); }},
        {"Image13", "symPlay", true, true, [&w] { w.symPlay_Click(); }},
        {"Image14", "symPause", true, true, [&w] { w.symPause_Click(); }},
        {"Image15", "symStop", true, true, [&w] { w.symStop_Click(); }},
    };
    for (const auto& button : buttons)
        m_hoverButtons->add(button);

    auto area = [&w](const char* name) { return w.findChild<QWidget*>(QLatin1String(name)); };
    m_hoverButtons->addResetArea(area("Picture1"));
    m_hoverButtons->addResetArea(area("Picture3"));
    m_hoverButtons->addResetArea(area("Picture2"), QStringLiteral("symNav"));
    m_hoverButtons->addResetArea(area("Image1"));
    m_hoverButtons->addResetArea(area("Image16"));
}

void Chrome::createCloseTriggers() {
    frmPlayer& w = m_window;
    MenuBar* menus = m_menuBar.get();
    HoverButtons* hover = m_hoverButtons.get();

    if (auto* image1 = w.findChild<PictureBox*>(QStringLiteral("Image1")))
        QObject::connect(image1, &PictureBox::clicked, menus, &MenuBar::closeAll);

    ClickLabel* caption = w.txtCaption();
    QObject::connect(caption, &ClickLabel::mousePressed, menus, [menus, hover] {
        hover->DisableSysMenu();
        menus->closeAll();
    });
    // The move waits until the pointer travels, so a double-click still reaches the caption.
    new PressDragArea(caption);
    QObject::connect(caption, &ClickLabel::doubleClicked, menus, [&w] { w.symMax_Click(); });

    // Passing over the status line closes the menus, then switches lit buttons off.
    QObject::connect(w.Label3(), &ClickLabel::mouseMoved, menus, [menus, hover] {
        menus->closeAll();
        hover->DisableSysMenu();
    });
    // Choosing an entry of the address list, by mouse or by keyboard.
    QObject::connect(w.VisitList(), &QComboBox::activated, menus, &MenuBar::closeAll);
    QObject::connect(w.VisitList(), &QComboBox::currentIndexChanged, menus, &MenuBar::closeAll);
}
