#pragma once

#include <QString>
#include <QWidget>

// The web browser component as the program drives it. For now it keeps the
// values it is given and loads nothing; the web engine is created here on
// first use once the web panel is built, applying the values held until then.
class WebView : public QWidget {
    Q_OBJECT

public:
    explicit WebView(QWidget* parent = nullptr);

    // Host members, in twips.
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    double Top() const { return m_top; }

    void setOffline(bool offline) { m_offline = offline; }
    bool Offline() const { return m_offline; }

    void Navigate2(const QString& address);
    void Stop();

    // The address last asked for, for whoever shows it.
    QString requestedAddress() const { return m_requested; }

private:
    double m_top = 0;
    bool m_offline = false;
    QString m_requested;
};
