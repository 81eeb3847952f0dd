/*
 * Sets up the main window's skin once, in the constructor, and from then on works through signals.
 * Pictures are loaded into the window's controls, each lit picture is tied to a command, and
 * presses, moves and selections on other controls are tied to closing menus or switching lit
 * pictures off. A click on a lit picture travels through HoverButtons to WindowCommands, while the
 * closing signals go to MenuBar. The controls and commands are held by reference, so both must
 * outlive this object.
 */
#include "Chrome.h"

#include "Artwork.h"
#include "HoverButtons.h"
#include "MenuBar.h"
#include "ResizeGrip.h"
#include "WindowDrag.h"

#include "../app/WindowCommands.h"
#include "../app/WindowControls.h"
#include "../app/widgets/ClickLabel.h"
#include "../app/widgets/PictureBox.h"

#include <QComboBox>

namespace {

// The artwork of the window's pictures: the resting face of every pair (the
// lit face is the same name with "-lit"), the greyed pictures and the rest.
struct Art {
    PictureBox* WindowControls::*picture;
    const char* art;
    int width;
    int height;
};
struct PairArt {
    PictureBox* WindowControls::*normal;
    PictureBox* WindowControls::*hover;
    const char* art;
    int width;
    int height;
};

// One row dresses both faces of a button. The first row, for example, gives Image3 the picture
// "title-min" and symMin the picture "title-min-lit", both 20 x 20 pixels. The members are
// pointers to fields of WindowControls, so the table can be constant and is applied to a concrete
// window in placeArtwork().
const PairArt kPairs[] = {
    {&WindowControls::Image3, &WindowControls::symMin, "title-min", 20, 20},
    {&WindowControls::Image4, &WindowControls::symMax, "title-max", 20, 20},
    {&WindowControls::Image2, &WindowControls::symQuit, "title-quit", 20, 20},
    {&WindowControls::Image5, &WindowControls::symNav, "nav", 28, 21},
    {&WindowControls::Image6, &WindowControls::symBack, "tool-back", 38, 38},
    {&WindowControls::Image7, &WindowControls::symForward, "tool-forward", 38, 38},
    {&WindowControls::Image8, &WindowControls::symOpen, "tool-open", 38, 38},
    {&WindowControls::Image9, &WindowControls::symFullscreen, "tool-fullscreen", 38, 38},
    {&WindowControls::Image10, &WindowControls::symWeb, "tool-web", 38, 38},
    {&WindowControls::Image11, &WindowControls::symHelp, "tool-help", 38, 38},
    {&WindowControls::Image13, &WindowControls::symPlay, "transport-play", 36, 34},
    {&WindowControls::Image14, &WindowControls::symPause, "transport-pause", 36, 34},
    {&WindowControls::Image15, &WindowControls::symStop, "transport-stop", 36, 34},
};
const Art kSingles[] = {
    {&WindowControls::disOpen, "tool-open-off", 38, 38},
    {&WindowControls::disFullscreen, "tool-fullscreen-off", 38, 38},
    {&WindowControls::Picture9, "grip", 15, 16},
    {&WindowControls::Image29, "status", 16, 13},
    {&WindowControls::Image25, "icon", 16, 16},
};

} // namespace

// The menu bar and the hover buttons are made in the initializer list because the create functions
// below connect signals to them. Both are also children of the window, so Chrome has to be
// destroyed before the window; otherwise the window would delete objects that the unique_ptrs
// still own.
Chrome::Chrome(const WindowControls& controls, WindowCommands& commands, const WindowState& state)
    : m_controls(controls), m_commands(commands),
      m_menuBar(std::make_unique<MenuBar>(*controls.window, commands, state)),
      m_hoverButtons(std::make_unique<HoverButtons>(*controls.window)) {
    placeArtwork();
    createHoverButtons();
    createCloseTriggers();
    // Without Picture9 no grip is made and m_grip stays null, so grip() may be called only for a
    // window that has this picture.
    if (PictureBox* grip = controls.Picture9) {
        grip->setStretch(false);
        grip->setCursor(Qt::SizeFDiagCursor);
        m_grip = std::make_unique<ResizeGrip>(*controls.window, *grip);
    }
    // Comes last so that the menus lie above whatever the steps before added to the window; an
    // open menu would otherwise drop down behind it.
    m_menuBar->raiseAll();
}

// Defined here rather than in the header because the unique_ptr members need the complete types,
// which the header only declares.
Chrome::~Chrome() = default;

void Chrome::closeAllMenus() {
    m_menuBar->closeAll();
}

void Chrome::DisableSysMenu() {
    m_hoverButtons->DisableSysMenu();
}

// Controls that are null are skipped, so a window may lack some of the pictures. A missing SVG
// yields a null pixmap, which is handed to the picture all the same.
void Chrome::placeArtwork() {
    const WindowControls& c = m_controls;
    for (const PairArt& art : kPairs) {
        const QString name = QLatin1String(art.art);
        if (PictureBox* normal = c.*art.normal)
            normal->setPicture(Artwork::pixmap(name, art.width, art.height));
        if (PictureBox* hover = c.*art.hover)
            hover->setPicture(Artwork::pixmap(name + QStringLiteral("-lit"), art.width, art.height));
    }
    for (const Art& art : kSingles) {
        if (PictureBox* picture = c.*art.picture)
            picture->setPicture(Artwork::pixmap(QLatin1String(art.art), art.width, art.height));
    }
}

void Chrome::createHoverButtons() {
    const WindowControls& c = m_controls;
    // The lambdas below capture this reference, which binds them to the commands object itself and
    // not to a local, so they stay valid after the function returns.
    WindowCommands& w = m_commands;
    // resetFirst and resetAfterClick as each button has always behaved: the
    // open, full-screen, web, help and navigation buttons light without a
    // reset, and quitting or going to an address leaves the pictures as they are.
    const HoverButtons::Button buttons[] = {
        {c.Image3, c.symMin, true, true, [&w] { w.symMin_Click(); }},
        {c.Image4, c.symMax, true, true, [&w] { w.symMax_Click(); }},
        {c.Image2, c.symQuit, true, false, [&w] { w.UnloadReelDeck(); }},
        {c.Image5, c.symNav, false, false, [&w] { w.VisitRun(); }},
        {c.Image6, c.symBack, true, true, [&w] { w.symBack_Click(); }},
        {c.Image7, c.symForward, true, true, [&w] { w.symForward_Click(); }},
        {c.Image8, c.symOpen, false, true, [&w] { w.mloadmovie_Click(); }},
        {c.Image9, c.symFullscreen, false, true, [&w] { w.mfullscreen_Click(); }},
        {c.Image10, c.symWeb, false, true, [&w] { w.mvisit_Click(); }},
        {c.Image11, c.symHelp, false, true, [&w] { w.mhtmlhelp_Click(); }},
        {c.Image13, c.symPlay, true, true, [&w] { w.symPlay_Click(); }},
        {c.Image14, c.symPause, true, true, [&w] { w.symPause_Click(); }},
        {c.Image15, c.symStop, true, true, [&w] { w.symStop_Click(); }},
    };
    // The order of the table is also the order in which a reset hides the lit pictures. Entries
    // with a null picture are dropped by add().
    for (const auto& button : buttons)
        m_hoverButtons->add(button);

    m_hoverButtons->addResetArea(c.Picture1);
    m_hoverButtons->addResetArea(c.Picture3);
    // Movement over Picture2 switches off symNav alone; the other four areas reset every lit
    // picture.
    m_hoverButtons->addResetArea(c.Picture2, c.symNav);
    m_hoverButtons->addResetArea(c.Image1);
    m_hoverButtons->addResetArea(c.Image16);
}

// The menu bar serves as the context object of these connections, so Qt drops them when it is
// destroyed. Image1 may be null, but txtCaption, Label3 and VisitList are used unchecked and must
// exist.
void Chrome::createCloseTriggers() {
    const WindowControls& c = m_controls;
    WindowCommands& w = m_commands;
    MenuBar* menus = m_menuBar.get();
    HoverButtons* hover = m_hoverButtons.get();

    if (c.Image1)
        QObject::connect(c.Image1, &PictureBox::clicked, menus, &MenuBar::closeAll);

    ClickLabel* caption = c.txtCaption;
    QObject::connect(caption, &ClickLabel::mousePressed, menus, [menus, hover] {
        hover->DisableSysMenu();
        menus->closeAll();
    });
    // The move waits until the pointer travels, so a double-click still reaches the caption.
    new PressDragArea(caption);
    QObject::connect(caption, &ClickLabel::doubleClicked, menus, [&w] { w.symMax_Click(); });

    // Passing over the status line closes the menus, then switches lit buttons off.
    QObject::connect(c.Label3, &ClickLabel::mouseMoved, menus, [menus, hover] {
        menus->closeAll();
        hover->DisableSysMenu();
    });
    // Choosing an entry of the address list, by mouse or by keyboard.
    QObject::connect(c.VisitList, &QComboBox::activated, menus, &MenuBar::closeAll);
    // This signal also fires when code changes the selection, so that closes the menus too. The
    // activated signal above is still needed, because choosing the entry that is already current
    // changes no index.
    QObject::connect(c.VisitList, &QComboBox::currentIndexChanged, menus, &MenuBar::closeAll);
}
