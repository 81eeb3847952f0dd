#pragma once

#include <QUrl>

#include <memory>

// Outside web pages open in the desktop's browser through this service, so
// tests can record the requests instead of starting a browser.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // Asks the desktop to show the page; false when it could not.
    virtual bool open(const QUrl& url) = 0;

    // The service the program uses; the desktop's unless a test set another.
    static UrlOpener& instance();
    static void setInstance(std::unique_ptr<UrlOpener> opener);
};

// The real one: QDesktopServices::openUrl, which starts the browser without
// waiting for it and composes no command line.
class DesktopUrlOpener final : public UrlOpener {
  public:
    bool open(const QUrl& url) override;
};
