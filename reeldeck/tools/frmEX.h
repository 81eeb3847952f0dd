#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The EXE extractor: a three-page wizard (welcome, choosing the executable,
// extracting) that cuts the movie out of a movie executable and writes it
// beside it as an .swf file. `mainWindow` is disabled while the wizard is
// open and enabled again on every way out.
class frmEX : public QWidget {
    Q_OBJECT

  public:
    explicit frmEX(QWidget* mainWindow);

    // Puts the wizard on its welcome page, for the next showing.
    void open();

    // The pages and controls, under their design names.
    QFrame* Frame1() const { return m_frame1; }
    QFrame* Frame3() const { return m_frame3; }
    QFrame* Frame4() const { return m_frame4; }

    void Command1_Click(); // Extract
    void Command2_Click(); // Select
    void Command4_Click(); // Continue on the welcome page
    void Command5_Click(); // Continue on the selection page
    void Cancel_Click();   // the three Cancel buttons

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createPages();
    QFrame* createPage(const char* name);
    QLabel* createLabel(QWidget* page, const char* name, const QString& text, int left, int top, int width,
                        int height);
    QPushButton* createButton(QWidget* page, const char* name, const QString& caption, int left, int top);
    QPlainTextEdit* createFileField(QWidget* page, const char* name, int left, int top, int width,
                                    int height);
    void showPage(QFrame* page);
    void giveBackMainWindow();

    QPointer<QWidget> m_mainWindow;
    QString m_fileName; // the open-file dialog's file name, as the later steps read it
    QFrame* m_frame1 = nullptr;
    QFrame* m_frame3 = nullptr;
    QFrame* m_frame4 = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QPlainTextEdit* m_text2 = nullptr;
    QPushButton* m_command5 = nullptr;
};
