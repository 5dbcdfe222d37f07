/*
 * Turns a failed request into French text. failureShownText() asks refusalText(), which rethrows
 * the exception to learn its type and takes the `detail` string of a 4xx reply.
 * refusalDetailText() then tries that string against a table of sentence shapes and looks up the
 * captured member name as a form label. A detail that fits no shape keeps the server's wording
 * after a French lead-in, and a failure without a usable detail falls back to errorText().
 */
#include "refusal_text.h"

#include "error_text.h"
#include "format/amount_bound.h"
#include "net/http_error.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// The label the forms show for a member the server names, and whether its noun is feminine, for the
// adjective that follows it.
struct Member {
    QString label;
    bool feminine = false;

    // The noun decides the ending: "Unité" with "requis" and "requise" gives "Unité requise".
    QString agreed(const QString& masculine, const QString& feminineForm) const {
        return label + QLatin1Char(' ') + (feminine ? feminineForm : masculine);
    }
};

Member member(const QString& name) {
    static const QHash<QString, Member> members{
        {QStringLiteral("amount"), {QStringLiteral("Montant"), false}},
        {QStringLiteral("designation"), {QStringLiteral("Désignation"), true}},
        {QStringLiteral("observation"), {QStringLiteral("Observation"), true}},
        {QStringLiteral("date"), {QStringLiteral("Date"), true}},
        {QStringLiteral("transaction_type"), {QStringLiteral("Type de transaction"), false}},
        {QStringLiteral("name"), {QStringLiteral("Désignation"), true}},
        {QStringLiteral("limit"), {QStringLiteral("Prix total"), false}},
        {QStringLiteral("unit"), {QStringLiteral("Unité"), true}},
        {QStringLiteral("unit_price"), {QStringLiteral("Prix unitaire"), false}},
        {QStringLiteral("quantity"), {QStringLiteral("Effectif"), false}},
        {QStringLiteral("period"), {QStringLiteral("Période"), true}},
    };
    // A name missing from the table becomes its own label and takes the masculine: "'colour' is
    // required" reads "colour requis".
    return members.value(name, Member{name});
}

struct Pattern {
    // Capture 1 has to be the member's name, since refusalDetailText() reads it there whatever the
    // shape; later captures belong to `text`.
    QRegularExpression shape;
    // Builds the text from the member and the rest of the match.
    QString (*text)(const Member& member, const QRegularExpressionMatch& match);
};

// Built on the first call and kept, so later refusals reuse the same expressions.
const QList<Pattern>& patterns() {
    static const QList<Pattern> all{
        {QRegularExpression(QStringLiteral("^'(\\w+)' must be smaller than [0-9e.+]+ in magnitude$")),
         [](const Member& member, const QRegularExpressionMatch&) {
             // The bound the server wrote is matched but not captured: the helper gets the label
             // alone.
             return AmountBound::tooLargeText(member.label);
         }},
        {QRegularExpression(QStringLiteral("^'(\\w+)' is longer than (\\d+) characters$")),
         [](const Member& member, const QRegularExpressionMatch& match) {
             // "'designation' is longer than 50 characters" becomes "Désignation trop longue (au
             // plus 50 caractères)".
             return member.agreed(QStringLiteral("trop long"), QStringLiteral("trop longue")) +
                    QStringLiteral(" (au plus %1 caractères)").arg(match.captured(2));
         }},
        {QRegularExpression(QStringLiteral("^'(\\w+)' is required$")),
         [](const Member& member, const QRegularExpressionMatch&) {
             return member.agreed(QStringLiteral("requis"), QStringLiteral("requise"));
         }},
        {QRegularExpression(QStringLiteral("^'(\\w+)' must be a number$")),
         [](const Member& member, const QRegularExpressionMatch&) {
             return member.label + QStringLiteral(" : nombre valide requis");
         }},
        {QRegularExpression(QStringLiteral("^'(\\w+)' must not hold the character (U\\+[0-9A-Fa-f]+)$")),
         [](const Member& member, const QRegularExpressionMatch& match) {
             return QStringLiteral("%1 : caractère refusé (%2)").arg(member.label, match.captured(2));
         }},
        {QRegularExpression(QStringLiteral("^'(\\w+)' must be an ISO 8601 date$")),
         [](const Member& member, const QRegularExpressionMatch&) {
             return member.label + QStringLiteral(" invalide");
         }},
    };
    return all;
}
} // namespace

QString refusalDetailText(const QString& detail) {
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.shape.match(detail);
        if (match.hasMatch())
            return pattern.text(member(match.captured(1)), match);
    }
    return QStringLiteral("Refusé par le serveur : ") + detail;
}

std::optional<QString> refusalText(const std::exception_ptr& failure) {
    try {
        // `failure` must hold an exception: rethrowing a null pointer is undefined.
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        const std::optional<HttpResponse>& response = error.response();
        // A 404 passes; a 500, or an error that carries no response, is left to the caller's
        // fallback.
        if (!response || response->status < 400 || response->status >= 500)
            return std::nullopt;
        // A body that is not an object yields an empty one here, so its `detail` is undefined and
        // fails the string test, as a list or an object under `detail` does.
        const QJsonValue detail = response->body.toObject().value(QStringLiteral("detail"));
        if (!detail.isString() || detail.toString().isEmpty())
            return std::nullopt;
        return refusalDetailText(detail.toString());
    } catch (...) {
        return std::nullopt;
    }
}

QString failureShownText(const std::exception_ptr& failure) {
    // errorText() runs even when there is a refusal to show, because the argument of value_or() is
    // evaluated first.
    return refusalText(failure).value_or(QStringLiteral("Erreur: ") + errorText(failure));
}
