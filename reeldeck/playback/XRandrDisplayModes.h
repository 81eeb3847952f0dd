#pragma once

#include "DisplayModes.h"

#include <memory>

// Display modes through the X server's RandR extension (1.2 or later): each
// output is driven by a CRTC, and a mode change points that CRTC at another of
// the output's modes of the wanted size. The server forgets such changes when
// it ends; nothing is written to any configuration.
class XRandrDisplayModes final : public DisplayModes {
  public:
    // Nothing when there is no X display or it has no usable RandR.
    static std::unique_ptr<XRandrDisplayModes> open();
    ~XRandrDisplayModes() override;

    std::optional<Output> outputOf(const QWidget& window) override;
    Change setMode(const QString& output, QSize size) override;

  private:
    struct Connection;
    explicit XRandrDisplayModes(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
};
