#pragma once

#include <QByteArray>
#include <QVariantList>
#include <optional>

// The Idempotency-Key of a form's create: a random UUID drawn when the form opens, kept while the
// values sent stay the same (so the automatic repeat and the user's second press after an error are the
// same create), and drawn again once a value sent changes (a different create).
class CreateKey {
public:
    CreateKey();

    // The key to send these values with.
    QByteArray forValues(const QVariantList& values);

private:
    QByteArray m_key;
    std::optional<QVariantList> m_sent;
};
