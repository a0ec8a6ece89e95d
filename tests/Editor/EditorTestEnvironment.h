// A private settings folder and runtime folder for a widget test of the main
// window, so no test reads or writes the user's own settings.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class EditorTestEnvironment {
public:
    EditorTestEnvironment()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/config"));
    }
    QString path() const { return m_dir.path(); }
    QString settingsFile() const { return m_dir.path() + QStringLiteral("/config/Korvan/RDQ4 Editor.conf"); }
    // Starts the next window on an empty store.
    void clearSettings() const { QFile::remove(settingsFile()); }

private:
    QTemporaryDir m_dir;
};
