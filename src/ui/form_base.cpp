/*
 * Runs a form's submission, removal or other work, one at a time, through one coroutine. perform()
 * asks for confirmation, does the work, calls the follow-up and then either shows the failure or
 * emits the closing signal. The busy flag is set before perform() starts and cleared near its end,
 * so it also covers the time a confirmation is open. The default steps agree at once and do
 * nothing.
 */
#include "form_base.h"

#include "refusal_text.h"

#include <QPointer>

namespace {
// Stands in for the question in run(), because perform() always awaits one.
QCoro::Task<bool> yes() {
    co_return true;
}
} // namespace

void FormBase::submit() {
    if (m_busy)
        return;
    if (!validate()) {
        emit rejected();
        return;
    }
    setBusy(true);
    perform({[this] { return confirmation(); }, [this] { return action(); }, [this] { onSuccess(); },
             &FormBase::succeeded});
}

void FormBase::remove() {
    if (m_busy || !canRemove())
        return;
    setBusy(true, true);
    perform({[this] { return removalConfirmation(); }, [this] { return removal(); }, [this] { onRemoved(); },
             &FormBase::removed});
}

void FormBase::run(const std::function<QCoro::Task<>()>& start, std::function<void()> done) {
    if (m_busy)
        return;
    setBusy(true);
    // No end signal is given, so `done` is the only notice of success.
    perform({yes, start, std::move(done)});
}

// `flow` is taken by value so its functions live in the coroutine's frame across each suspension;
// a reference to the caller's temporary would dangle.
QCoro::Task<> FormBase::perform(Flow flow) {
    // The functions in `flow` may capture the form, so `self` is tested after each wait before the
    // next one is called.
    const QPointer<FormBase> self(this);
    setError(QString());
    bool confirmed = false;
    std::exception_ptr failure;
    try {
        confirmed = co_await flow.ask();
        if (self && confirmed)
            co_await flow.act();
        // The form may have gone while the work ran.
        if (self && confirmed && flow.follow)
            flow.follow();
    } catch (...) {
        // This also catches what the follow-up throws: the work may be done, yet the form shows an
        // error and no end signal is emitted.
        failure = std::current_exception();
    }
    // From here on members are used, which a destroyed form no longer has.
    if (!self)
        co_return;
    if (failure) {
        onFailure(failure);
        setError(failureText(failure));
    }
    // Cleared before the end is told: the dialog that closes on it may destroy the form.
    setBusy(false);
    // A declined confirmation ends silently, with neither an error nor a signal. Nothing touches
    // the form after this emission.
    if (confirmed && !failure && flow.end)
        emit(this->*flow.end)();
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
    return failureShownText(failure);
}

void FormBase::setBusy(bool busy, bool removing) {
    // One signal serves both flags, so a change of either must announce it.
    if (busy == m_busy && removing == m_removing)
        return;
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
