#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <stdexcept>

// A dependency the form's screen sets as a required property; a form built without it fails its
// action with an error instead of crashing.
template <typename T> T& dependency(const QPointer<T>& pointer) {
    if (!pointer)
        throw std::logic_error("The form is missing one of its required objects.");
    return *pointer;
}

// What every form shares: the busy flag while its action runs, the text of the last failure, and a
// submit that validates first and is ignored while an action runs. The end of an action touches the
// form only if it still exists: a screen may close while its request is under way.
class FormBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    bool busy() const { return m_busy; }
    // Empty while there is nothing to show.
    QString error() const { return m_error; }

    // Sets the messages of the fields; true when all pass.
    Q_INVOKABLE virtual bool validate() { return true; }
    // Validates, then runs action(). Does nothing while an action runs.
    Q_INVOKABLE void submit();

signals:
    void busyChanged();
    void errorChanged();
    // The action of a submit succeeded (after onSuccess()); a dialog closes on it.
    void succeeded();

protected:
    using QObject::QObject;

    // The work of a submit, started with the form's current values. It must not touch the form once
    // it waits: what follows a success belongs in onSuccess().
    virtual QCoro::Task<> action();
    // Runs after action() succeeded, only while the form exists.
    virtual void onSuccess() {}
    // The text shown for a failure: "Erreur: " and the failure's own text.
    virtual QString failureText(const std::exception_ptr& failure) const;
    // Runs after an action failed, before failureText(), only while the form exists.
    virtual void onFailure(const std::exception_ptr&) {}
    void setError(const QString& error);

    // Runs `start()` as the form's action unless one runs already: busy while it runs, the error
    // cleared at the start and set from a failure, `done` after a success.
    void run(const std::function<QCoro::Task<>()>& start, std::function<void()> done);

private:
    QCoro::Task<> await(std::function<QCoro::Task<>()> start, std::function<void()> done);
    void setBusy(bool busy);

    bool m_busy = false;
    QString m_error;
};
