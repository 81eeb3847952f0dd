#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

// Refuses network requests while offline, so that only local files and
// in-memory pages load. The engine may ask from another thread.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor {
  public:
    void setOffline(bool offline) { m_offline = offline; }
    bool offline() const { return m_offline; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    std::atomic<bool> m_offline{false};
};
