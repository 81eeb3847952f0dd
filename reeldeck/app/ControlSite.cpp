/*
 * Hosts the slider control inside a Qt widget and translates in both directions. create() must
 * succeed before restoreState(), which fills the control from a file and lays it out. From then on
 * the widget's mouse and resize events go to the control, while the control calls back through the
 * host interface to set size, colours and picture. Those callbacks store what they are given, and
 * composeFace() merges picture, mask, mask colour and back style into the one image that
 * paintEvent() draws.
 */
#include "ControlSite.h"

#include "ControlSiteBag.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <glidebar/ComponentServer.h>

namespace {

// Button and shift codes as the control reads them.
std::int16_t buttonCode(Qt::MouseButtons buttons) {
    // Each button has its own bit, so held buttons add up: left and right together give 3.
    std::int16_t code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Shift is 1, Control 2 and Alt 4, so Shift with Alt gives 5.
std::int16_t shiftCode(Qt::KeyboardModifiers modifiers) {
    std::int16_t code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// The control's colours keep red in the lowest byte, the reverse of QRgb: 0x00C00000 is blue 192
// with no red or green.
QRgb toRgb(glidebar::Colour colour) {
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

ControlSite::ControlSite(QWidget* parent) : QWidget(parent) {
    // Without this attribute the transparent pixels of the face would not let what lies behind the
    // widget show through.
    setAttribute(Qt::WA_TranslucentBackground);
}

ControlSite::~ControlSite() {
    if (m_control) {
        // The control is cut off from host and event sink first, so nothing it does while being
        // destroyed can call back into this half-destroyed site.
        m_control->setHost(nullptr);
        m_control->setEventSink(nullptr);
    }
    m_control.reset();
    // The library stays loaded: code of it may still sit on the call stack of
    // a caller further up, and the process keeps it for its whole run anyway.
}

QString ControlSite::libraryFile(const QString& folder) {
#if defined(_WIN32)
    return folder + QStringLiteral("/glidebar.dll");
#elif defined(__APPLE__)
    return folder + QStringLiteral("/libglidebar.dylib");
#else
    return folder + QStringLiteral("/libglidebar.so");
#endif
}

bool ControlSite::fail(const QString& error) {
    m_error = error;
    return false;
}

bool ControlSite::create(const QStringList& folders, const char* classId) {
    m_control.reset();
    QString tried;
    for (const QString& folder : folders) {
        const QString path = libraryFile(folder);
        // Folders without the file are skipped silently. A file that exists but does not load adds
        // its error text to the final message, and the search goes on with the next folder.
        if (!QFileInfo::exists(path))
            continue;
        m_library.setFileName(path);
        if (m_library.load())
            break;
        tried += QStringLiteral(" ") + m_library.errorString();
    }
    if (!m_library.isLoaded())
        return fail(QStringLiteral("the slider library was not found") + tried);

    auto getClassObject =
        reinterpret_cast<GlidebarGetClassObjectFn>(m_library.resolve("glidebarGetClassObject"));
    if (!getClassObject)
        return fail(QStringLiteral("the slider library offers no class object"));
    glidebar::ClassFactory* factory = nullptr;
    // Both the status and the pointer are checked, since the factory is used right after.
    if (getClassObject(classId, &factory) != glidebar::kServerOk || !factory)
        return fail(QStringLiteral("the slider library has no class %1").arg(QLatin1String(classId)));
    m_control = factory->createControl();
    if (!m_control)
        return fail(QStringLiteral("the slider library could not create %1").arg(QLatin1String(classId)));
    // Host and event sink are connected before any state is restored, so requests made during
    // loading already reach this widget.
    m_control->setHost(this);
    m_control->setEventSink(this);
    m_error.clear();
    return true;
}

bool ControlSite::restoreState(const QString& path) {
    if (!m_control)
        return fail(QStringLiteral("no control to restore"));
    QFile file(path);
    // The size is checked before reading: a file above 65536 bytes is refused without being taken
    // into memory.
    constexpr qint64 kMaxStateFile = 64 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStateFile)
        return fail(QStringLiteral("the saved state %1 cannot be read").arg(path));
    QString error;
    glidebar::MemoryPropertyBag bag;
    if (!ControlSiteBag::parse(file.readAll(), bag, &error))
        return fail(QStringLiteral("the saved state %1: %2").arg(path, error));
    // The host's own entries: the extent in twips before the first layout.
    const auto extent = [&bag](const char* key, int fallback) {
        // A missing entry, one of another type, or a value of zero or less keeps the widget's
        // present width or height.
        const glidebar::PropertyValue value = bag.get(key);
        const auto* twips = std::get_if<std::int32_t>(&value);
        return twips && *twips > 0 ? twipsToPixels(*twips) : fallback;
    };
    // Sizing comes before LoadState() and Relayout(), so the layout starts from the saved extent.
    resize(extent("_ExtentX", width()), extent("_ExtentY", height()));
    if (const glidebar::Status loaded = m_control->LoadState(bag); !loaded)
        return fail(QString::fromStdString(loaded.error().description));
    // The bag is kept only after the control accepted it; an earlier failure leaves the previous
    // one in place.
    m_bag = std::move(bag);
    if (const glidebar::Status laidOut = m_control->Relayout(); !laidOut)
        return fail(QString::fromStdString(laidOut.error().description));
    return true;
}

void ControlSite::propertyChanged(std::string_view) {
    // The saved state is a shipped resource that is never written back.
}

// The three mouse handlers check this switch, so while it is off the control gets no mouse events.
void ControlSite::setMouseInput(bool on) {
    m_mouseInput = on;
}

void ControlSite::setBackStyle(std::int32_t backStyle) {
    m_backStyle = backStyle;
    composeFace();
}

void ControlSite::setMaskColor(glidebar::Colour maskColor) {
    m_maskColor = maskColor;
    composeFace();
}

void ControlSite::setOwnSize(std::int32_t width, std::int32_t height) {
    // The flag tells resizeEvent() that the control itself asked for this size, which keeps
    // Relayout() from being called again from inside the control's own request. Negative sizes are
    // raised to 0.
    m_settingOwnSize = true;
    resize(std::max(0, width), std::max(0, height));
    m_settingOwnSize = false;
}

void ControlSite::showPicture(const glidebar::Picture& picture, const glidebar::Picture& mask) {
    // A malformed picture is replaced by an empty one, because composeFace() reads pixels by
    // coordinates and relies on width and height matching the data. An empty picture clears the
    // face; an empty mask makes the picture serve as its own mask.
    m_picture = picture.wellFormed() ? picture : glidebar::Picture{};
    m_mask = mask.wellFormed() ? mask : glidebar::Picture{};
    composeFace();
}

void ControlSite::composeFace() {
    if (m_picture.width <= 0 || m_picture.height <= 0) {
        m_face = QImage();
        update();
        return;
    }
    m_face = QImage(m_picture.width, m_picture.height, QImage::Format_ARGB32);
    const bool transparent = m_backStyle == glidebar::gbTransparent;
    // The mask is read at the picture's coordinates, so it is used only when both sizes agree.
    // Otherwise the picture's own colours decide what is see-through.
    const bool maskFits = m_mask.width == m_picture.width && m_mask.height == m_picture.height;
    // Key and pixel are both reduced by kRgbMask before comparing, so other bits cannot spoil a
    // match.
    const glidebar::Colour key = m_maskColor & glidebar::kRgbMask;
    for (int y = 0; y < m_picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_face.scanLine(y));
        for (int x = 0; x < m_picture.width; ++x) {
            const glidebar::Colour colour = m_picture.at(x, y);
            // The mask picture says which pixels are see-through: those of the mask colour.
            const bool seeThrough =
                transparent && ((maskFits ? m_mask.at(x, y) : colour) & glidebar::kRgbMask) == key;
            line[x] = seeThrough ? qRgba(0, 0, 0, 0) : toRgb(colour);
        }
    }
    update();
}

void ControlSite::processPendingEvents() {
    // Timers and painting run; input that arrives meanwhile waits for the
    // control's own next step rather than nesting inside this one.
    if (m_yielding)
        return;
    // While this is set, a nested call returns at once, which limits event processing to one
    // level.
    m_yielding = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_yielding = false;
}

// Both values are passed by reference, so the handler can change them for the control. With no
// handler they stay as they came.
void ControlSite::PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition) {
    if (m_onPositionChanged)
        m_onPositionChanged(oldPosition, newPosition);
}

void ControlSite::paintEvent(QPaintEvent*) {
    if (m_face.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_face);
}

void ControlSite::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The control's resize notification; its own size request needs none.
    if (m_control && !m_settingOwnSize)
        (void)m_control->Relayout();
}

void ControlSite::mousePressEvent(QMouseEvent* event) {
    if (!m_control || !m_mouseInput)
        return;
    const QPointF pos = event->position();
    (void)m_control->HandleMouseDown(buttonCode(event->button()), shiftCode(event->modifiers()),
                                     float(pos.x()), float(pos.y()));
}

void ControlSite::mouseMoveEvent(QMouseEvent* event) {
    if (!m_control || !m_mouseInput)
        return;
    // A move reports all the buttons held, through buttons(), whereas press and release report the
    // one that changed, through button(). Qt gives no single button for a move.
    const QPointF pos = event->position();
    (void)m_control->HandleMouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()),
                                     float(pos.x()), float(pos.y()));
}

void ControlSite::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_control || !m_mouseInput)
        return;
    const QPointF pos = event->position();
    (void)m_control->HandleMouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(pos.x()),
                                   float(pos.y()));
}
