/*
 * Keeps named values, grouped by section, in a QSettings store and reads them back, returning the
 * caller's default when a value is missing or unreadable. Each section and key pair becomes one
 * slash-joined QSettings key, so reads and writes of the same pair meet the same entry. Writes
 * reach QSettings at once but the disk only on Flush or QSettings' own sync. UserDefaultSettings
 * finds the pictures folder for the default settings.
 */
#include "platform/profile_store_qsettings.h"

#include <QDir>
#include <QStandardPaths>

namespace snapkeep {
namespace {

// Section "View" and key "Zoom" give "View/Zoom", which QSettings stores as key Zoom in group
// [View] of an INI file.
QString KeyPath(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

}  // namespace

QSettingsProfileStore::QSettingsProfileStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Vivudivova"), QStringLiteral("snapkeep"))) {}

QSettingsProfileStore::QSettingsProfileStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

std::string QSettingsProfileStore::GetProfileString(const std::string& section, const std::string& key,
                                                    const std::string& defaultValue) {
    QVariant value = m_settings->value(KeyPath(section, key));
    // Converting, not asking whether the type could convert: a list of several texts (an unquoted
    // comma in a hand-edited file) claims it can and then gives an empty text.
    if (!value.isValid() || !value.convert(QMetaType::fromType<QString>()))
        return defaultValue;
    return value.toString().toStdString();
}

std::int32_t QSettingsProfileStore::GetProfileInt(const std::string& section, const std::string& key,
                                                  std::int32_t defaultValue) {
    const QVariant value = m_settings->value(KeyPath(section, key));
    // A missing key gives an invalid QVariant, so the default is returned rather than zero.
    if (!value.isValid())
        return defaultValue;
    bool ok = false;
    // Going through text accepts both an int written by WriteProfileInt and a hand-edited " 42 "
    // with spaces; text such as "4x" fails toInt and gives the default.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

bool QSettingsProfileStore::WriteProfileString(const std::string& section, const std::string& key,
                                               const std::string& value) {
    m_settings->setValue(KeyPath(section, key), QString::fromStdString(value));
    // setValue reports nothing itself; isWritable is false for a read-only store, so the caller
    // learns of it now rather than at Flush.
    return m_settings->isWritable();
}

bool QSettingsProfileStore::WriteProfileInt(const std::string& section, const std::string& key,
                                            std::int32_t value) {
    m_settings->setValue(KeyPath(section, key), value);
    return m_settings->isWritable();
}

bool QSettingsProfileStore::Flush() {
    m_settings->sync();
    // sync writes pending values and rereads the store; status tells whether that access or a
    // parse failed.
    return m_settings->status() == QSettings::NoError;
}

VivudivovaSettings UserDefaultSettings() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // writableLocation is empty when the platform names no pictures folder, so the code falls back
    // to Pictures under the home folder.
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/Pictures");
    // cleanPath drops doubled and trailing slashes, so "/home/u/Pictures/" becomes
    // "/home/u/Pictures".
    return DefaultSettings(QDir::cleanPath(pictures).toStdString());
}

}  // namespace snapkeep
