#pragma once

#include <QString>

// Writes a small movie of the given number of frames (a coloured square that
// moves one step a frame on a background) with the engine's movie writer.
// Returns the path written.
QString writeTestMovie(const QString& path, int frames = 10, double frameRate = 12.0);

// A folder that looks like the program folder: icon.gif and copyright.htm
// (each may be left out), and optionally welcome.swf.
QString makeProgramFolder(bool withIcon = true, bool withCopyright = true, bool withWelcome = false);
