#pragma once

#include <QImage>
#include <QLibrary>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

#include <glidebar/ClassFactory.h>
#include <glidebar/MemoryPropertyBag.h>
#include <glidebar/SliderEvents.h>
#include <glidebar/SliderHost.h>
#include <glidebar/SliderPic.h>

// The place on a window where a control of the slider library lives. The
// library is loaded at run time; the site creates the control through the
// library's class object, restores it from a saved-state file, and serves it
// as its host: its size, the mouse (captured while a button is held), its
// input switch, showing its composed face with the mask colour see-through
// when its back style is transparent, and a yield that runs pending events.
class ControlSite : public QWidget, private glidebar::SliderHost, private glidebar::SliderEvents {
    Q_OBJECT

  public:
    using PositionChangedHandler = std::function<void(std::int32_t& oldPosition, std::int32_t& newPosition)>;

    explicit ControlSite(QWidget* parent = nullptr);
    ~ControlSite() override;

    // Loads the library from the first folder that holds it and creates the
    // control of `classId`. False with the reason in errorString().
    bool create(const QStringList& folders, const char* classId);
    // Restores the control from a saved-state file (ControlSiteBag's format)
    // and lays it out. Without a state file, create() leaves it at its defaults.
    bool restoreState(const QString& path);

    // The hosted control; nothing when the library could not be loaded.
    glidebar::SliderPic* control() const { return m_control.get(); }
    QString errorString() const { return m_error; }
    QString libraryPath() const { return m_library.fileName(); }

    void setPositionChangedHandler(PositionChangedHandler handler) {
        m_onPositionChanged = std::move(handler);
    }

    // What the control last asked of its host.
    bool mouseInput() const { return m_mouseInput; }
    std::int32_t backStyle() const { return m_backStyle; }
    glidebar::Colour maskColor() const { return m_maskColor; }
    const QImage& face() const { return m_face; }

    // The file name of the library in a folder.
    static QString libraryFile(const QString& folder);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // glidebar::SliderHost
    void propertyChanged(std::string_view name) override;
    void setMouseInput(bool on) override;
    void setBackStyle(std::int32_t backStyle) override;
    void setMaskColor(glidebar::Colour maskColor) override;
    void setOwnSize(std::int32_t width, std::int32_t height) override;
    void showPicture(const glidebar::Picture& picture, const glidebar::Picture& mask) override;
    void processPendingEvents() override;
    // glidebar::SliderEvents
    void PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition) override;

    bool fail(const QString& error);
    void composeFace();

    QLibrary m_library; // declared first: the control goes before the library's code
    std::unique_ptr<glidebar::SliderPic> m_control;
    glidebar::MemoryPropertyBag m_bag;
    PositionChangedHandler m_onPositionChanged;
    QString m_error;
    glidebar::Picture m_picture;
    glidebar::Picture m_mask;
    QImage m_face;
    bool m_mouseInput = true;
    bool m_settingOwnSize = false;
    bool m_yielding = false;
    std::int32_t m_backStyle = glidebar::gbOpaque;
    glidebar::Colour m_maskColor = 0x00C0C0C0;
};
