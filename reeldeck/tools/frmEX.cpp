/*
 * Runs a three-page wizard that picks a file, confirms it and extracts the movie inside. The pages
 * are stacked at one position, and moving on raises the next over the one before. The chosen path
 * travels in m_fileName: the file dialog sets it, the second page checks that the file exists, and
 * the last page hands it to the extractor. Each way out, the Cancel buttons or the close box,
 * enables the main window again.
 */
#include "frmEX.h"

#include "app/Dialogs.h"
#include "app/FileExist.h"
#include "app/Twips.h"
#include "app/widgets/Background.h"
#include "extract/Extraction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Titles the warnings about the choice of file; the results of an extraction appear under the
// application's title instead.
const QString kExtractorTitle = QStringLiteral("Reel Deck Extractor");
const QString kApplicationTitle = QStringLiteral("Reel Deck");

} // namespace

// The QWidget base gets no parent, so the wizard is a window of its own that the main window does
// not delete. CustomizeWindowHint drops the default decorations, leaving just the title and close
// box asked for.
frmEX::frmEX(QWidget* mainWindow)
    : QWidget(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("frmEX"));
    setWindowTitle(QStringLiteral("EXE Extractor"));
    setAttribute(Qt::WA_DeleteOnClose); // the close box discards the wizard; the next opening starts afresh
    fillBackground(*this, Qt::white);
    setFixedSize(twipsToPixels(5175), twipsToPixels(2535));
    createPages();
}

void frmEX::createPages() {
    m_frame1 = createPage("Frame1");
    createLabel(m_frame1, "Label3", QStringLiteral("Welcome to ReelDeck EXE Extractor!"), 240, 120, 4335,
                255);
    createLabel(
        m_frame1, "Label4",
        QStringLiteral("This tool extracts a SWF film, that is saved in an executable, so that it can be "
                       "modifed or used for Reel Deck."),
        240, 480, 4335, 375);
    connect(createButton(m_frame1, "Command3", QStringLiteral("&Cancel"), 240, 1680), &QPushButton::clicked,
            this, &frmEX::Cancel_Click);
    // The design caption carries two ampersands; the first one marks the mnemonic.
    connect(createButton(m_frame1, "Command4", QStringLiteral("&Continu&e..."), 3360, 1680),
            &QPushButton::clicked, this, &frmEX::Command4_Click);

    m_frame3 = createPage("Frame3");
    createLabel(m_frame3, "Label5",
                QStringLiteral("Please select the executable file, that should be extracted."), 240, 120,
                4335, 375);
    m_text1 = createFileField(m_frame3, "Text1", 240, 720, 3015, 645);
    connect(createButton(m_frame3, "Command2", QStringLiteral("&Select"), 3360, 720), &QPushButton::clicked,
            this, &frmEX::Command2_Click);
    m_command5 = createButton(m_frame3, "Command5", QStringLiteral("Continu&e..."), 3360, 1680);
    // Stays off until Command2_Click has accepted a file, so the last page cannot be reached
    // without a choice.
    m_command5->setEnabled(false);
    connect(m_command5, &QPushButton::clicked, this, &frmEX::Command5_Click);
    connect(createButton(m_frame3, "Command6", QStringLiteral("&Cancel"), 240, 1680), &QPushButton::clicked,
            this, &frmEX::Cancel_Click);

    m_frame4 = createPage("Frame4");
    createLabel(m_frame4, "Label6",
                QStringLiteral("You selected the extracting file, click at 'Extract' to extract the file."),
                240, 120, 4335, 375);
    createLabel(m_frame4, "Label7", QStringLiteral("Filename:"), 240, 720, 735, 255);
    m_text2 = createFileField(m_frame4, "Text2", 1080, 720, 3615, 645);
    connect(createButton(m_frame4, "Command1", QStringLiteral("&Extract..."), 3360, 1680),
            &QPushButton::clicked, this, &frmEX::Command1_Click);
    connect(createButton(m_frame4, "Command7", QStringLiteral("&Cancel"), 240, 1680), &QPushButton::clicked,
            this, &frmEX::Cancel_Click);

    // Child widgets appear together with their parent unless hidden explicitly, and the last page
    // created would then cover the welcome page.
    m_frame3->hide();
    m_frame4->hide();
}

QFrame* frmEX::createPage(const char* name) {
    auto* page = new QFrame(this);
    page->setObjectName(QLatin1String(name));
    // Leaves an even margin of 120 twips in the window: 120 + 4935 + 120 = 5175 across and 120 +
    // 2295 + 120 = 2535 down.
    page->setGeometry(twipsRect(120, 120, 4935, 2295));
    page->setFrameShape(QFrame::Box);
    // The page must paint its own background, or the pages stacked beneath it would show through.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    page->setPalette(palette);
    return page;
}

QLabel* frmEX::createLabel(QWidget* page, const char* name, const QString& text, int left, int top, int width,
                           int height) {
    auto* label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(twipsRect(left, top, width, height));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* frmEX::createButton(QWidget* page, const char* name, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QLatin1String(name));
    // With this width, a button at 3360 ends at 4575, flush with the right edge of the 4335 wide
    // labels at 240.
    button->setGeometry(twipsRect(left, top, 1215, 375));
    return button;
}

QPlainTextEdit* frmEX::createFileField(QWidget* page, const char* name, int left, int top, int width,
                                       int height) {
    auto* field = new QPlainTextEdit(page);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(twipsRect(left, top, width, height));
    field->setReadOnly(true);
    field->setFrameShape(QFrame::NoFrame);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return field;
}

// Resets which pages are visible but neither shows the window nor clears the chosen file, so a
// wizard hidden by Cancel_Click still holds its earlier selection.
void frmEX::open() {
    m_frame3->hide();
    m_frame4->hide();
    m_frame1->show();
}

// Leaves the earlier page visible underneath; raising is what puts the new one on top, since both
// fill the same rectangle.
void frmEX::showPage(QFrame* page) {
    page->show();
    page->raise();
}

void frmEX::Command4_Click() {
    showPage(m_frame3);
}

void frmEX::Command2_Click() {
    Dialogs::OpenFileRequest request;
    request.title = QStringLiteral("Open file to extract");
    request.initialName = QStringLiteral("*.exe");
    request.filter = QStringLiteral("Movie executables (*.exe);;All files (*)");
    const std::optional<QString> chosen = Dialogs::instance().openFile(this, request);
    // Cancelling the dialog changes nothing.
    if (!chosen)
        return;
    m_fileName = *chosen;
    if (m_fileName == QLatin1String("*.swf") || m_fileName == QLatin1String(" ") || m_fileName.isEmpty())
        return;
    m_text1->setPlainText(m_fileName);
    m_command5->setEnabled(true);
}

void frmEX::Command5_Click() {
    // Looked up when the user continues rather than when the file is picked, since it may have
    // been moved or deleted in between.
    if (!FileExist(m_fileName.trimmed())) {
        Dialogs::instance().message(this, QStringLiteral("The selected file doesn't exist."), kExtractorTitle,
                                    Dialogs::Icon::Warning);
        return;
    }
    if (m_fileName == QLatin1String(" ") || m_fileName.isEmpty()) {
        Dialogs::instance().message(this, QStringLiteral("No file has been selected."), kExtractorTitle,
                                    Dialogs::Icon::Warning);
        return;
    }
    // For display alone: Command1_Click extracts from m_fileName, not from this text.
    m_text2->setPlainText(m_text1->toPlainText());
    showPage(m_frame4);
}

void frmEX::Command1_Click() {
    // The extraction runs on the GUI thread and the window does not respond until it returns.
    // Override cursors stack, so this one needs its matching restore, done before the message
    // boxes so that they don't show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With no output given, the name rule applies: movie.exe yields movie.swf in the same folder,
    // and the success message shows just that file name, without the folder.
    const extract::Extraction result = extract::extractMovie(QFile::encodeName(m_fileName).toStdString());
    QApplication::restoreOverrideCursor();
    switch (result.outcome) {
    case extract::Outcome::Extracted:
        Dialogs::instance().message(this,
                                    QStringLiteral("Movie has been extracted to ") +
                                        QFileInfo(QFile::decodeName(result.output.c_str())).fileName(),
                                    kApplicationTitle, Dialogs::Icon::Information);
        break;
    // A file without a movie was still read properly, so this message carries no warning icon,
    // unlike the failures gathered under default.
    case extract::Outcome::NoMovie:
        Dialogs::instance().message(this, QString::fromStdString(extract::failureMessage(result)),
                                    kApplicationTitle, Dialogs::Icon::None);
        break;
    default:
        Dialogs::instance().message(this, QString::fromStdString(extract::failureMessage(result)),
                                    kApplicationTitle, Dialogs::Icon::Warning);
        break;
    }
}

// Hides instead of closing, so neither closeEvent nor the deletion on close takes place and the
// main window has to be given back here. That comes before the focus call, because Qt gives no
// focus to a disabled widget.
void frmEX::Cancel_Click() {
    m_frame3->hide();
    m_frame4->hide();
    hide();
    giveBackMainWindow();
    if (m_mainWindow) {
        m_mainWindow->activateWindow();
        m_mainWindow->setFocus();
    }
}

// The close box bypasses Cancel_Click, so without this the main window would stay disabled.
// Accepting the event lets the close go ahead, after which WA_DeleteOnClose deletes the wizard.
void frmEX::closeEvent(QCloseEvent* event) {
    m_frame3->hide();
    m_frame4->hide();
    giveBackMainWindow();
    event->accept();
}

void frmEX::giveBackMainWindow() {
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}
