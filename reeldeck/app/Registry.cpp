#include "Registry.h"

#include <QSettings>
#include <QStringList>

#include <optional>

namespace Registry {
namespace {

// Where a registry path lands in QSettings: the key under which the value
// sits, and whether the path named a whole key (trailing backslash).
struct Location {
    QString settingsKey; // "FirstRun", "ReadIn/Default"; empty for the program key itself
    bool isKey = false;
};

const QStringList kRootAliases{QStringLiteral("HKCU\\Software\\Reel Deck\\"),
                               QStringLiteral("HKEY_CURRENT_USER\\Software\\Reel Deck\\")};

std::optional<Location> locate(const QString& path) {
    for (const QString& root : kRootAliases) {
        if (!path.startsWith(root, Qt::CaseInsensitive))
            continue;
        QString rest = path.mid(root.size());
        Location location;
        location.isKey = rest.isEmpty() || rest.endsWith(QLatin1Char('\\'));
        if (location.isKey)
            rest.chop(rest.isEmpty() ? 0 : 1);
        const QStringList parts = rest.isEmpty() ? QStringList{} : rest.split(QLatin1Char('\\'));
        for (const QString& part : parts) {
            // An empty name or one QSettings would read as a separator has no
            // place in the store; such a path is malformed.
            if (part.isEmpty() || part.contains(QLatin1Char('/')))
                return std::nullopt;
        }
        QString key = parts.join(QLatin1Char('/'));
        if (location.isKey)
            key = key.isEmpty() ? QStringLiteral("Default") : key + QStringLiteral("/Default");
        location.settingsKey = key;
        return location;
    }
    return std::nullopt;
}

QSettings openStore() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Reel Deck"),
                     QStringLiteral("Reel Deck"));
}

bool flushed(QSettings& settings) {
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

QString RegistryRead(const QString& path) {
    const auto location = locate(path);
    if (!location)
        return {};
    QSettings settings = openStore();
    if (settings.status() != QSettings::NoError)
        return {};
    return settings.value(location->settingsKey).toString();
}

bool RegistryWrite(const QString& path, const QString& value, const QString& type) {
    if (type != QLatin1String("REG_SZ") && type != QLatin1String("REG_EXPAND_SZ"))
        return false;
    const auto location = locate(path);
    if (!location)
        return false;
    QSettings settings = openStore();
    settings.setValue(location->settingsKey, value);
    return flushed(settings);
}

bool RegistryDelete(const QString& path) {
    const auto location = locate(path);
    if (!location)
        return false;
    QSettings settings = openStore();
    if (location->isKey) {
        QString group = location->settingsKey;
        group.chop(QStringLiteral("Default").size());
        if (group.isEmpty()) {
            // The program key itself: everything the program ever stored.
            if (settings.allKeys().isEmpty())
                return false;
            settings.clear();
            return flushed(settings);
        }
        group.chop(1);
        settings.beginGroup(group);
        const bool exists = !settings.allKeys().isEmpty();
        settings.remove(QString());
        settings.endGroup();
        return exists && flushed(settings);
    }
    const QString& key = location->settingsKey;
    if (!settings.contains(key))
        return false;
    // QSettings drops a key's sub-keys along with it; a registry value and a
    // key of the same name are separate, so keep the sub-keys.
    settings.beginGroup(key);
    QList<std::pair<QString, QVariant>> children;
    for (const QString& child : settings.allKeys())
        children.append({child, settings.value(child)});
    settings.endGroup();
    settings.remove(key);
    for (const auto& [child, childValue] : children)
        settings.setValue(key + QLatin1Char('/') + child, childValue);
    return flushed(settings);
}

} // namespace Registry
