#include "MainModule.h"

#include "Dialogs.h"
#include "FileExist.h"
#include "frmPlayer.h"

#include <QCoreApplication>

namespace MainModule {

QString programFolder() { return QCoreApplication::applicationDirPath(); }

QString commandLineText(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments.mid(1)) {
        // An argument the shell delivered with its quotes still on is already
        // one quoted text; a second pair would keep the inner quotes in the path.
        const bool alreadyQuoted = argument.size() >= 2 && argument.startsWith(QLatin1Char('"')) &&
                                   argument.endsWith(QLatin1Char('"'));
        const bool hasBlank = argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('\t'));
        if (hasBlank && !alreadyQuoted)
            parts.append(QLatin1Char('"') + argument + QLatin1Char('"'));
        else
            parts.append(argument);
    }
    return parts.join(QLatin1Char(' '));
}

bool CheckRequiredFiles(const QString& folder) {
    const QString icon = folder + QStringLiteral("/icon.gif");
    const QString copyright = folder + QStringLiteral("/copyright.htm");
    if (FileExist(icon.trimmed()) && FileExist(copyright.trimmed()))
        return true;
    Dialogs::instance().message(nullptr, QStringLiteral("File not found! Reel Deck will cancel!"),
                                QStringLiteral("Reel Deck"), Dialogs::Icon::Stop);
    return false;
}

std::unique_ptr<frmPlayer> Main(const QString& folder, const QString& commandLine) {
    // The extended combo-box classes of the original platform need no
    // registration here: Qt's combo box is always available.
    if (!CheckRequiredFiles(folder))
        return nullptr;
    auto window = std::make_unique<frmPlayer>(folder);
    window->Load(commandLine);
    window->RecordResolution();
    return window;
}

} // namespace MainModule
