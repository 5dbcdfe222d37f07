#include "form_base.h"

#include "error_text.h"

#include <QPointer>

void FormBase::submit() {
    if (m_busy || !validate())
        return;
    const QPointer<FormBase> self(this);
    run([this] { return action(); },
        [this, self] {
            onSuccess();
            if (self)
                emit succeeded();
        });
}

QCoro::Task<> FormBase::action() {
    co_return;
}

QString FormBase::failureText(const std::exception_ptr& failure) const {
    return QStringLiteral("Erreur: ") + errorText(failure);
}

void FormBase::run(const std::function<QCoro::Task<>()>& start, std::function<void()> done) {
    if (m_busy)
        return;
    setBusy(true);
    setError(QString());
    await(start, std::move(done));
}

QCoro::Task<> FormBase::await(std::function<QCoro::Task<>()> start, std::function<void()> done) {
    const QPointer<FormBase> self(this);
    std::exception_ptr failure;
    try {
        co_await start();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        onFailure(failure);
        setError(failureText(failure));
    } else if (done)
        done();
    // `done` may have closed the screen that owns the form.
    if (self)
        setBusy(false);
}

void FormBase::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void FormBase::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}
