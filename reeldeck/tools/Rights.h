#pragma once

#include <QWidget>

class ClickLabel;
class QPushButton;
class WebView;

// The about and copyright dialog: the product and version, the shipped page
// "copyright.htm" in a web view, and a link to the maker's site. It only
// reports its buttons; pausing and resuming the movie is the owner's.
class Rights : public QWidget {
    Q_OBJECT

  public:
    explicit Rights(const QString& programFolder);

    WebView* WebBrowser() const { return m_webBrowser; }
    ClickLabel* Label4() const { return m_label4; }
    QPushButton* Command1() const { return m_command1; }

    // The page the dialog shows.
    QString pagePath() const;

  signals:
    void okClicked();
    // Closed by the window system rather than by OK.
    void closedOtherwise();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Form_Load();

    QString m_programFolder;
    WebView* m_webBrowser = nullptr;
    ClickLabel* m_label4 = nullptr;
    QPushButton* m_command1 = nullptr;
    bool m_loaded = false;
};
