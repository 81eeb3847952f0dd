#pragma once

#include <QString>
#include <QTemporaryDir>

// One QApplication for a test program, on the offscreen platform, with the
// settings store pointed at a private temporary folder so no test ever
// touches the user's own settings.
void ensureTestApp();

// A fresh temporary folder.
QString makeTempFolder();
