#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the modal windows a process opens, one step per window in the order they come, as a
// person does. Progress windows are waited out; any other window the script does not expect is
// noted and closed, so that the test fails on it instead of hanging.
class ModalScript : public QObject {
public:
    struct Step {
        QString className;
        std::function<void(QDialog *)> act;
    };

    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::look);
        m_timer.start(5);
    }

    bool finished() const { return m_steps.isEmpty(); }

    // "class: window title" of every window the script acted on, in order.
    QStringList seen;
    QStringList unexpected;

private:
    void look()
    {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!window || m_handled.contains(window) || !window->isVisible())
            return;
        const QString className = QString::fromLatin1(window->metaObject()->className());
        if (className == QLatin1String("ProgressDialog"))
            return;
        m_handled.append(window);
        if (m_steps.isEmpty() || m_steps.first().className != className) {
            unexpected << className + ": " + window->windowTitle();
            window->reject();
            return;
        }
        seen << className + ": " + window->windowTitle();
        const Step step = m_steps.takeFirst();
        (void)QTest::qWaitForWindowExposed(window);
        QPointer<QDialog> acted(window);
        step.act(window);
        // A check that failed inside the step left the window open: close it, so the test ends.
        if (acted && acted->isVisible() && QTest::currentTestFailed())
            acted->reject();
    }

    QList<Step> m_steps;
    QTimer m_timer;
    // A window seen once is not answered again when it becomes the active one anew.
    QList<QPointer<QDialog>> m_handled;
};
