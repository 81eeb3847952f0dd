// The yardstick for the player's start-up: a bare Qt window of the player's
// size that says "first-frame" on stdout when it first paints, then idles
// until it is ended.
#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include <cstdio>

namespace {

class BareWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_painted)
            return;
        m_painted = true;
        std::printf("first-frame\n");
        std::fflush(stdout);
    }

  private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(482, 442);
    window.show();
    return QApplication::exec();
}
