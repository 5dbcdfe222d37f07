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

// What every form shares: the busy flag from the first press until the form has its answer, the text
// of the last failure, and the two flows a dialog offers: submit (validate, confirm, act) and remove
// (confirm, delete). Busy is set the moment a flow starts, so a second press while the first is
// confirmed or sent does nothing; it is cleared however the flow ends. The end of a flow touches the
// form only if it still exists: a screen may close while its request is under way.
class FormBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Busy with a deletion rather than a save: the save button keeps its label then.
    Q_PROPERTY(bool removing READ removing NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The user changed something a close would lose; a dialog asks before dropping it.
    Q_PROPERTY(bool modified READ modified NOTIFY modifiedChanged)

public:
    bool busy() const { return m_busy; }
    bool removing() const { return m_busy && m_removing; }
    // Empty while there is nothing to show.
    QString error() const { return m_error; }
    virtual bool modified() const { return false; }

    // Sets the messages of the fields; true when all pass.
    Q_INVOKABLE virtual bool validate() { return true; }
    // Validates, asks confirmation(), then runs action(); onSuccess() and `succeeded` follow a
    // success. Does nothing while busy.
    Q_INVOKABLE void submit();
    // Asks removalConfirmation(), then runs removal(); onRemoved() and `removed` follow a success.
    // Does nothing while busy or when the form has nothing to remove.
    Q_INVOKABLE void remove();

signals:
    void busyChanged();
    void errorChanged();
    void modifiedChanged();
    // A submit stopped at validate(): the screen shows the first field in error.
    void rejected();
    // The action of a submit succeeded (after onSuccess()); a dialog closes on it.
    void succeeded();
    // The removal succeeded (after onRemoved()); a dialog closes on it.
    void removed();

protected:
    using QObject::QObject;

    // Asked after validation, before the action; false leaves the form as it was.
    virtual QCoro::Task<bool> confirmation();
    // The work of a submit, started with the form's current values. It must not touch the form once
    // it waits: what follows a success belongs in onSuccess().
    virtual QCoro::Task<> action();
    // Runs after action() succeeded, only while the form exists; a failure it throws is shown.
    virtual void onSuccess() {}

    // Whether remove() has something to delete.
    virtual bool canRemove() const { return false; }
    virtual QCoro::Task<bool> removalConfirmation();
    // The deletion, started with the form's current values; same rules as action().
    virtual QCoro::Task<> removal();
    virtual void onRemoved() {}

    // The text shown for a failure: a refusal the server explained in its own words, else "Erreur: "
    // and the failure's own text.
    virtual QString failureText(const std::exception_ptr& failure) const;
    // Runs after an action failed, before failureText(), only while the form exists.
    virtual void onFailure(const std::exception_ptr&) {}
    void setError(const QString& error);

    // Runs `start()` as the form's action unless the form is busy: busy while it runs, the error
    // cleared at the start and set from a failure, `done` after a success.
    void run(const std::function<QCoro::Task<>()>& start, std::function<void()> done);

private:
    // One flow, started busy: `ask`, then on a yes `act` and `follow`, then `end` is emitted.
    struct Flow {
        std::function<QCoro::Task<bool>()> ask;
        std::function<QCoro::Task<>()> act;
        std::function<void()> follow;
        void (FormBase::*end)() = nullptr;
    };

    QCoro::Task<> perform(Flow flow);
    void setBusy(bool busy, bool removing = false);

    bool m_busy = false;
    bool m_removing = false;
    QString m_error;
};
