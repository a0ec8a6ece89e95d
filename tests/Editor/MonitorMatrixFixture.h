// The monitor matrix view as the main window builds it, over the real
// parameter API (offline), with a recording sink in place of a processor: every
// value and text the editor would send to a processor lands in `sent`.
// processorText() stores a text the way a report from the processor does, so
// nothing of it reaches the sink; anything the sink then holds was sent back
// by the editor.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Controls/MultiLineTextEditController.h"
#include "Controls/TextLabelController.h"
#include "EditorTestEnvironment.h"
#include "EditorWindow.h"
#include "RecordingSink.h"
#include "TestWaits.h"
#include "ParameterMemory/SmdItems.h"
#include "ParameterMemory/SmdMemory.h"
#include "RDQ4/IMemAPIDeviceModel.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "RDQ4/RDQ4Presentation.h"
#include "Views/MonitorMatrixHeaders.h"
#include "Views/MonitorMatrixView.h"
#include "WindowReuse.h"

namespace mmv {

// Routing codes.
enum : int { kPflBus = 105, kOscillator = 180, kFirstDante = 25 };

using ::RecordingSink;

class Fixture {
public:
    EditorTestEnvironment env;
    std::unique_ptr<RDQ4MemAPI> api;
    std::unique_ptr<EditorWindow> window;
    MonitorMatrixView* view = nullptr;
    RecordingSink sink;

    void build()
    {
        env.clearSettings();
        api.reset(new RDQ4MemAPI);
        api->setDeviceModel(&sink);
        window.reset(new EditorWindow(api.get(), nullptr));
        window->setUserType(EditorWindow::Administrator);
        view = static_cast<MonitorMatrixView*>(window->view(2));
    }
    void tearDown()
    {
        window.reset();
        if (api)
            api->setDeviceModel(nullptr);
        api.reset();
        view = nullptr;
    }
    // Shows the window with view 2 selected.
    bool show()
    {
        window->move(0, 0);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get(), kTestWait))
            return false;
        window->selectMonitorMatrixView();
        return view->isVisible();
    }
    QWindow* handle() const { return window->windowHandle(); }

    // For a program whose tests share one window: builds it on first use and
    // afterwards puts back what the tests change, so that each test starts
    // on a window as build() leaves it: hidden, on the main view, over the
    // values it was built with, nothing sent. A window that would not go back
    // is dropped and a new one built (the test's output says so).
    void reuse()
    {
        if (window) {
            const QString failed = restore();
            if (sharedWindowBack(failed.isEmpty(), qPrintable(failed))) {
                sink.clear();
                return;
            }
            tearDown();
            sink.clear();
        }
        build();
        m_builtValues = rdq4present::exportDefaults(*api->engine());
    }

    // What reuse() does to a window that exists. Empty when everything went
    // back, else what did not.
    QString restore()
    {
        if (!putWindowAside(window.get()))
            return QStringLiteral("the window did not go aside");
        // Leaving the view also ends a range selection.
        window->selectMainView();
        // With no view shown, no label the reset empties is given a default
        // name: the memory ends where it was when the window was built.
        if (!api->initialize())
            return QStringLiteral("the memory would not initialise");
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // What the view holds apart from the memory, as its constructor sets it.
        for (MatrixInWidget* row : view->inWidgets())
            row->setSourceInfo(QStringLiteral("---"), 0);
        // The label blocks, all hidden again with the formats at 0.
        for (const bool monitor : {true, false}) {
            for (int s = 0; s < 8; ++s) {
                MultiLineTextEditController* edit = (monitor ? view->monitorLabelEdits() : view->cueLabelEdits())[s];
                edit->setString(QString());
                edit->setGeometry(224, 0, 128, 16);
                edit->setEditHeight(46);
                (monitor ? view->monitorTypeLabels() : view->cueTypeLabels())[s]->setGeometry(149, 0, 49, 16);
                (monitor ? view->monitorNumberLabels() : view->cueNumberLabels())[s]->setGeometry(199, 0, 24, 16);
            }
        }
        view->selectIn(-1, -1, 0);
        view->selectOut(-1, -1, 0);
        view->scrollArea()->verticalScrollBar()->setValue(0);
        view->scrollArea()->horizontalScrollBar()->setValue(0);

        if (rdq4present::exportDefaults(*api->engine()) != m_builtValues)
            return QStringLiteral("the memory differs from the built one");
        return QString();
    }

    // A text as the processor reports it: written into the memory at once,
    // observers told, nothing sent back to the processor.
    void processorText(int item, int x, const QByteArray& bytes)
    {
        SmdMemory& engine = *api->engine();
        SmdScopedLock lock(engine);
        const SmdItemDesc* desc = smd_item(uint32_t(item));
        const int n = int(smd_elementCount(*desc));
        for (int i = 1; i < n; ++i) {
            int32_t c = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
            engine.write(SMD_FLAG_CLAMP, 0, uint32_t(i), &c, desc, uint32_t(x));
        }
        int32_t one = 1;
        engine.write(SMD_FLAG_CLAMP, 0, 0, &one, desc, uint32_t(x));
        int32_t first = bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes[0]);
        engine.write(SMD_FLAG_CLAMP, SMD_NOTIFY_OWN_CLIENT, 0, &first, desc, uint32_t(x));
    }
    QByteArray storedBytes(int item, int x) const { return QByteArray::fromStdString(api->getString(item, x, 0)); }

private:
    // Every value of the memory right after the window was built.
    std::vector<uint8_t> m_builtValues;
};

} // namespace mmv
