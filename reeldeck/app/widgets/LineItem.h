#pragma once

#include <QColor>
#include <QWidget>

// A horizontal or vertical line painted on its container. Its ends are kept
// in twips relative to the container, as designed; it takes no mouse input.
class LineItem : public QWidget {
    Q_OBJECT

public:
    LineItem(const QString& name, QWidget* parent, QColor color);

    void setLine(int x1, int y1, int x2, int y2);
    int x1() const { return m_x1; }
    int y1() const { return m_y1; }
    int x2() const { return m_x2; }
    int y2() const { return m_y2; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};
