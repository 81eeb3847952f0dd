/*
 * Keeps one replaceable dialog service and implements it with Qt's modal boxes. Callers go through
 * instance(), which creates the Qt version on first use unless setInstance() has supplied another;
 * each call blocks until the user answers.
 */
#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// A function-local static is built on first use, so start-up order between source files does not
// matter.
std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}

QMessageBox::Icon toQt(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::None:
        // None leaves the switch and shares the final return.
        break;
    case Dialogs::Icon::Exclamation:
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Stop:
        return QMessageBox::Critical;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Dialogs& Dialogs::instance() {
    if (!current())
        current() = std::make_unique<QtDialogs>();
    return *current();
}

// The previous service is destroyed here, so references from instance() must not be kept across
// this call. Passing null makes the next instance() create the Qt dialogs again.
void Dialogs::setInstance(std::unique_ptr<Dialogs> dialogs) { current() = std::move(dialogs); }

void QtDialogs::message(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, parent);
    box.exec();
}

Dialogs::Answer QtDialogs::question(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    QMessageBox box(toQt(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Anything except Yes counts as No.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const OpenFileRequest& request) {
    QFileDialog dialog(parent, request.title, request.startFolder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // One name is returned, with backslashes on Windows.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
