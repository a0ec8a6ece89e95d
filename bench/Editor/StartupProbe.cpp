// Preloaded (LD_PRELOAD) into the programs StartupBench starts: it tells the
// bench, on the descriptor named by RDQ4_PROBE_FD, the moment the program's
// main window (the first window of the class named by RDQ4_PROBE_WINDOW) has
// finished its first paint, and answers the editor's user-type dialog with
// "Offline" as soon as that dialog has painted, as a user who knows the
// answer would. Each line is "<what> <CLOCK_MONOTONIC seconds>". With
// RDQ4_PROBE_EXIT set the program ends right after that paint, for profilers
// that should see the start-up and nothing after it.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

void tell(const char* what)
{
    static const int fd = [] {
        const char* text = std::getenv("RDQ4_PROBE_FD");
        return text != nullptr ? std::atoi(text) : -1;
    }();
    if (fd < 0)
        return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %lld.%09ld\n", what, (long long)ts.tv_sec, ts.tv_nsec);
    if (n > 0 && write(fd, line, size_t(n)) < 0)
        std::perror("probe");
}

class Probe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // A window covered by opaque children gets no paint of its own: the
        // first paint of anything in it is the start of its first frame.
        QWidget* widget = static_cast<QWidget*>(watched)->window();
        if (!m_answered && widget->inherits("SelectUserTypeDialog")) {
            m_answered = true;
            tell("dialog");
            QTimer::singleShot(0, widget, [widget] {
                if (auto* offline = widget->findChild<QAbstractButton*>(QStringLiteral("m_pOfflineButton")))
                    offline->click();
            });
        } else if (!m_painted && widget->inherits(m_windowClass.constData())) {
            m_painted = true;
            // The rest of the frame and its flush follow within the same pass
            // of the event loop.
            QTimer::singleShot(0, widget, [] {
                tell("window");
                if (!qEnvironmentVariableIsEmpty("RDQ4_PROBE_EXIT"))
                    _exit(0);
            });
        }
        return false;
    }

private:
    bool m_answered = false;
    bool m_painted = false;
    QByteArray m_windowClass = qgetenv("RDQ4_PROBE_WINDOW").isEmpty() ? QByteArray("QWidget")
                                                                      : qgetenv("RDQ4_PROBE_WINDOW");
};

void installProbe()
{
    // Also runs for a second start's QCoreApplication, which paints nothing.
    QCoreApplication::instance()->installEventFilter(new Probe);
    tell("application");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
