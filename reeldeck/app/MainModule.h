#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class frmPlayer;

// Start-up: the required-files check, then the main window.
namespace MainModule {

// The folder of the running program, without a trailing separator.
QString programFolder();

// The command line as one text, the way the program has always received it:
// the arguments after the program's name joined by blanks, each argument that
// holds a blank wrapped in double quotes unless it already stands in them.
QString commandLineText(const QStringList& arguments);

// True when icon.gif and copyright.htm lie in folder; otherwise shows
// "File not found! Reel Deck will cancel!" and returns false.
bool CheckRequiredFiles(const QString& folder);

// Runs start-up. Returns the loaded main window, or nothing when the program
// must end at once (a required file is missing: no window is shown).
std::unique_ptr<frmPlayer> Main(const QString& folder, const QString& commandLine);

} // namespace MainModule
