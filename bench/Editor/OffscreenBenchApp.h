// The application of an in-process editor bench: offscreen, unscaled, with a
// runtime folder and a settings folder of its own, so a run neither reads nor
// leaves anything of the user's.
#pragma once

#include "BenchProcess.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

class OffscreenBenchApp {
public:
    OffscreenBenchApp(int& argc, char** argv)
        : m_prepared(prepare(m_runtime))
        , m_app(argc, argv)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

private:
    // Runs before the QApplication exists: the platform and the runtime
    // folder are read when it is made.
    static bool prepare(const bench::TempFolder& runtime)
    {
        bench::usePrivateRuntimeFolder(runtime);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
        return true;
    }

    bench::TempFolder m_runtime;
    bool m_prepared;
    QApplication m_app;
    QTemporaryDir m_settings;
};
