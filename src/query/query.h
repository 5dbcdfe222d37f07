#pragma once

#include "query_base.h"
#include "ui/error_text.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

// A query whose value is a T, fetched by the given function each time it (re)fetches. The function
// is called anew per fetch, so it reads whatever repository or client is current at that moment.
template <typename T> class Query : public QueryBase {
public:
    using Fetcher = std::function<QCoro::Task<T>()>;

    explicit Query(Fetcher fetcher, QObject* parent = nullptr)
        : QueryBase(parent)
        , m_fetcher(std::move(fetcher)) {}

    const std::optional<T>& value() const { return m_value; }
    bool hasData() const override { return m_value.has_value(); }

protected:
    QCoro::Task<> fetch(quint64 generation) override {
        const QPointer<QueryBase> alive(this);
        std::optional<T> result;
        QString failure;
        try {
            result = co_await m_fetcher();
        } catch (...) {
            failure = errorText(std::current_exception());
        }
        if (!alive || !isCurrent(generation))
            co_return;
        if (!result) {
            fail(failure);
            co_return;
        }
        const bool changed = !m_value || !(*m_value == *result);
        m_value = std::move(result);
        land(changed);
    }

    void dropData() override { m_value.reset(); }

private:
    Fetcher m_fetcher;
    std::optional<T> m_value;
};
