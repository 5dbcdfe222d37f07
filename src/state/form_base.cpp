/*
 * Runs a form's submit, removal or other task one at a time, with a busy flag that turns further
 * calls away. submit() and remove() go through perform(), which asks for confirmation, does the
 * work, calls a hook and then signals; run() goes through await(), which ends with a callback
 * instead. A thrown failure becomes the error text. The form may be destroyed during a wait, so
 * both coroutines check a guarded pointer afterwards.
 */
#include "form_base.h"

#include "error_text.h"
#include "refusal_text.h"

#include <QPointer>

void FormBase::submit() {
    if (m_busy)
        return;
    if (!validate()) {
        emit rejected();
        return;
    }
    // Raised before perform(), so a second submit is also ignored while the confirmation is still
    // open.
    setBusy(true);
    perform(Flow::Submit);
}

void FormBase::remove() {
    if (m_busy || !canRemove())
        return;
    setBusy(true, true);
    perform(Flow::Remove);
}

QCoro::Task<> FormBase::perform(Flow flow) {
    const QPointer<FormBase> self(this);
    setError(QString());
    bool confirmed = false;
    std::exception_ptr failure;
    try {
        // A declined confirmation is not a failure: the work is skipped, busy is cleared, and
        // neither an error nor a signal follows.
        confirmed = co_await (flow == Flow::Submit ? confirmation() : removalConfirmation());
        if (self && confirmed) {
            if (flow == Flow::Submit)
                co_await action();
            else
                co_await removal();
        }
        // Checked again because the form may have gone during the work. The hooks run inside the
        // try, so an exception from one is shown as a failure and holds back the success signal.
        if (self && confirmed) {
            if (flow == Flow::Submit)
                onSuccess();
            else
                onRemoved();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        setError(failureText(failure));
    // Cleared before the signal: the dialog that closes on it may destroy the form.
    setBusy(false);
    if (confirmed && !failure)
        emit(flow == Flow::Submit ? succeeded() : removed());
}

QCoro::Task<bool> FormBase::confirmation() {
    co_return true;
}

QCoro::Task<> FormBase::action() {
    co_return;
}

QCoro::Task<bool> FormBase::removalConfirmation() {
    co_return true;
}

QCoro::Task<> FormBase::removal() {
    co_return;
}

QString FormBase::failureText(const std::exception_ptr& failure) const {
    // A refusal is shown in its own words, without the "Erreur: " prefix.
    if (const std::optional<QString> refusal = refusalText(failure))
        return *refusal;
    return QStringLiteral("Erreur: ") + errorText(failure);
}

void FormBase::run(const std::function<QCoro::Task<>()>& start, std::function<void()> done) {
    if (m_busy)
        return;
    setBusy(true);
    setError(QString());
    await(start, std::move(done));
}

// Takes both functions by value: the coroutine keeps its own copies, while the caller's may be
// gone after the first wait.
QCoro::Task<> FormBase::await(std::function<QCoro::Task<>()> start, std::function<void()> done) {
    const QPointer<FormBase> self(this);
    std::exception_ptr failure;
    try {
        co_await start();
        // Still busy at this point, so a submit() or run() on this form from within `done` is
        // ignored.
        if (self && done)
            done();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        setError(failureText(failure));
    // `done` may have closed the screen that owns the form.
    if (self)
        setBusy(false);
}

void FormBase::setBusy(bool busy, bool removing) {
    if (busy == m_busy && removing == m_removing)
        return;
    // Both flags are set before the signal, so a listener reads a matching pair.
    m_busy = busy;
    m_removing = removing;
    emit busyChanged();
}

void FormBase::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}
