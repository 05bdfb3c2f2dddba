// The window system's side of the application: the toolkit application object, the event
// loops, and the queue that carries posted messages through every loop.

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "forms/application.h"
#include "forms/library_access.h"
#include "forms/messages.h"
#include "forms/qt/factory.h"
#include "forms/safecall.h"
#include "forms/toolkit.h"

namespace forms::qt {

namespace {

std::unique_ptr<QApplication>& OwnedApplication() {
    static std::unique_ptr<QApplication> app;
    return app;
}

// A posted message on its way through the toolkit's queue.
class MessageEvent : public QEvent {
  public:
    static QEvent::Type EventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit MessageEvent(const TMsg& msg) : QEvent(EventType()), msg_(msg) {}
    TMsg& Msg() { return msg_; }

  private:
    TMsg msg_;
};

// Takes the posted messages out of the toolkit's queue, in whatever loop is running.
class MessageDispatcher : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() != MessageEvent::EventType()) return QObject::event(event);
        TLibraryAccess::DeliverPosted(static_cast<MessageEvent*>(event)->Msg());
        return true;
    }
};

struct EndAtExit {
    ~EndAtExit() {
        TLibraryAccess::ResetApplication();
        ShutdownApplication();
    }
};

MessageDispatcher* Dispatcher() {
    static MessageDispatcher* dispatcher = nullptr;
    if (dispatcher == nullptr) {
        dispatcher = new MessageDispatcher();
        QObject::connect(qApp, &QObject::destroyed, [] { dispatcher = nullptr; });
        dispatcher->setParent(qApp);
    }
    return dispatcher;
}

}  // namespace

void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "kestrow";
    static char* argv[] = {name, nullptr};
    OwnedApplication() = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // A program that ends without Run (a benchmark, say) still ends the forms and the toolkit
    // in order: at exit the main thread's thread-local objects go before any static one, and
    // the toolkit's own statics are among those.
    static thread_local EndAtExit end;
}

void ShutdownApplication() {
    if (QApplication::instance() == nullptr) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OwnedApplication().reset();
}

void ProcessEvents() {
    EnsureApplication();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitForEvents() {
    EnsureApplication();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ReleaseDeadWidgets() {
    if (QApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WaitUntil(const std::function<bool()>& done) {
    EnsureApplication();
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PostToQueue(const TMsg& msg) {
    EnsureApplication();
    QCoreApplication::postEvent(Dispatcher(), new MessageEvent(msg));
}

void RunSoon(std::function<void()> action) {
    EnsureApplication();
    QTimer::singleShot(0, qApp, [action = std::move(action)] { SafeCall(action); });
}

TRect ScreenRect() {
    EnsureApplication();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {0, 0, 800, 600};
    const QRect r = screen->availableGeometry();
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

std::optional<std::string> ReadResource(std::string_view path) {
    QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll().toStdString();
}

TPoint CursorPos() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

}  // namespace forms::qt
