#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class PictureBox;
class QWidget;

// Picture buttons that light up under the mouse. A button is a pair of a
// resting picture and a lit picture above it, hidden at start. Movement over
// the resting picture shows the lit one, which from then on takes the clicks;
// it stays lit until a reset hides it, which movement over the background
// areas around the buttons does.
class HoverButtons : public QObject {
    Q_OBJECT

  public:
    struct Button {
        PictureBox* normal;   // e.g. Image13
        PictureBox* hover;    // e.g. symPlay
        bool resetFirst;      // hide every lit picture before lighting this one
        bool resetAfterClick; // hide every lit picture after the command ran
        std::function<void()> command;
    };

    explicit HoverButtons(QWidget& window);

    // Adds a pair. Pairs are reset in the order they were added.
    void add(Button button);
    // Movement over `area` resets every lit picture (with `only` given: that one).
    void addResetArea(QWidget* area, PictureBox* only = nullptr);

    // The reset: hides every lit picture, in the order the pairs were added.
    void DisableSysMenu();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Pair {
        QPointer<PictureBox> normal;
        QPointer<PictureBox> hover;
    };
    struct Area {
        QObject* area;
        bool onlyOne;
        QPointer<PictureBox> only;
    };

    std::vector<Pair> m_pairs;
    std::vector<Area> m_areas;
};
