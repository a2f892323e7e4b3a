/*
 * Runs the caller's work on a pool thread through QtConcurrent while the UI thread spins a local
 * event loop, so windows keep painting. For the whole call, an application-wide event filter holds
 * back input from every widget except the progress dialog. The dialog appears after a delay unless
 * cancelled, and its cancel signal sets the atomic flag that the work reads. The loop quits when
 * the future watcher reports the work finished, and the work's result is returned.
 */
#include "platform/long_work.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace snapkeep::platform {
namespace {

// How long work may run before its progress window appears.
constexpr int kProgressDelayMilliseconds = 400;

// Keeps the user's input away from every window but the progress window while work runs.
class InputBlocker : public QObject {
public:
    // As a filter on qApp it sees events for every object, and the destructor removes it, so the
    // blocker acts exactly while it is in scope.
    explicit InputBlocker(QWidget* allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::Close: {
            // Input reaches a widget through its window first; it is held back at the widget.
            auto* widget = qobject_cast<QWidget*>(watched);
            // Close is held back too, so no other window can be shut while the work runs.
            if (widget == nullptr || widget == m_allowed || m_allowed->isAncestorOf(widget))
                return false;
            event->ignore();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_allowed;
};

}  // namespace

bool RunLongWork(QWidget* owner, const QString& text, Cancellable cancellable,
                 const std::function<bool(const std::atomic<bool>& cancel)>& work) {
    // The worker reads this stack flag by reference, which holds only because the function does
    // not return before the future has finished.
    std::atomic<bool> cancel = false;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return work(cancel);

    // A range of 0 to 0 makes the dialog a busy indicator with no percentage.
    QProgressDialog progress(text, QStringLiteral("キャンセル"), 0, 0, owner != nullptr ? owner->window() : nullptr);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(kProgressDelayMilliseconds);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    if (cancellable == Cancellable::No)
        progress.setCancelButton(nullptr);
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
    // Parented to the dialog, the timer goes with it and cannot fire after the function returns.
    QTimer::singleShot(kProgressDelayMilliseconds, &progress, [&progress, &cancel] {
        if (!cancel)
            progress.show();
    });

    InputBlocker blocker(&progress);
    QEventLoop loop;
    QFutureWatcher<bool> watcher;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work, &cancel] { return work(cancel); }));
    if (!watcher.isFinished())
        loop.exec();
    watcher.waitForFinished();
    return watcher.result();
}

}  // namespace snapkeep::platform
