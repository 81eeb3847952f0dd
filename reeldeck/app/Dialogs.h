#pragma once

#include <QString>

#include <memory>
#include <optional>

class QWidget;

// Message boxes and file dialogs go through this service so that tests can
// script the answers instead of blocking on a modal window.
class Dialogs {
public:
    enum class Icon { None, Exclamation, Stop, Information, Warning };
    enum class Answer { Ok, Yes, No, Cancel };

    struct OpenFileRequest {
        QString title;
        QString initialName; // shown in the name field, "*.swf" for the movie dialog
        QString filter;      // "Description (*.ext)" entries separated by ";;"
        bool fileMustExist = true;
        QString startFolder; // where the dialog opens; empty: the platform's choice
    };

    virtual ~Dialogs() = default;

    // A message box with an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& title, Icon icon) = 0;
    // A Yes/No question; Answer::Yes or Answer::No.
    virtual Answer question(QWidget* parent, const QString& text, const QString& title, Icon icon) = 0;
    // The chosen file name, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const OpenFileRequest& request) = 0;

    // The service the program uses; the Qt implementation unless a test set another.
    static Dialogs& instance();
    static void setInstance(std::unique_ptr<Dialogs> dialogs);
};

// The real dialogs: QMessageBox and QFileDialog.
class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    Answer question(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    std::optional<QString> openFile(QWidget* parent, const OpenFileRequest& request) override;
};
