#pragma once

#include <QString>

// The settings store. Paths are written as the program has always written
// them, "HKCU\Software\Reel Deck\Name" for a value and a trailing backslash for
// a key's default value; they map onto QSettings (organisation "Reel Deck").
// None of these throws or shows anything: every failure folds into the result.
namespace Registry {

inline const QString kProgramKey = QStringLiteral("HKCU\\Software\\Reel Deck\\");

QString RegistryRead(const QString& path);
bool RegistryWrite(const QString& path, const QString& value, const QString& type);
bool RegistryDelete(const QString& path);

} // namespace Registry
