/*
 * Finds the candidates already stored by two searches, one by import id and one by day, amount,
 * kind and designation, whose hits join in one set of candidate indexes. storedAlready() cuts each
 * search's list into pieces of the fixed sizes pieceFor() picks, so the two query builders yield
 * few distinct statements.
 */
#include "import_check.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>

namespace {

// How many values one statement takes: a few fixed sizes, so each connection keeps a few prepared
// statements, and at most one statement of a check is mostly padding.
constexpr std::array pieceSizes{1, 8, 64, 512};

// Picks the smallest size that holds what is left: 9 gives 64. The search stops before the last
// size, which is then the answer for anything larger: 600 gives 512, and the other 88 fall to the
// next piece.
int pieceFor(qsizetype left) {
    return *std::find_if(pieceSizes.begin(), pieceSizes.end() - 1, [&](int size) { return size >= left; });
}

QString repeated(const QString& part, int times) {
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << part;
    return parts.join(QStringLiteral(", "));
}

// One candidate's day, amount and kind under one of its designations.
struct SameDay {
    qsizetype candidate;
    QString designation;
};

} // namespace

QString importIdMatchQuery(int ids) {
    return QStringLiteral("SELECT import_id FROM transactions WHERE user_id = ? AND import_id IN (%1)")
        .arg(repeated(QStringLiteral("?"), ids));
}

// The casts give the placeholders types, which a VALUES list has no columns to supply. DISTINCT
// returns a number once even when padding repeats its arm or several designations match.
QString sameDayMatchQuery(int arms) {
    return QStringLiteral("WITH wanted (n, designation, first_ms, end_ms, amount, transaction_type) AS "
                          "(VALUES %1) "
                          "SELECT DISTINCT n FROM wanted WHERE EXISTS (SELECT 1 FROM transactions "
                          "WHERE transactions.user_id = ? AND transactions.designation = wanted.designation "
                          "AND transactions.occurred_ms >= wanted.first_ms "
                          "AND transactions.occurred_ms < wanted.end_ms "
                          "AND transactions.amount = wanted.amount "
                          "AND transactions.transaction_type = wanted.transaction_type)")
        .arg(repeated(QStringLiteral("(CAST(? AS INTEGER), CAST(? AS TEXT), CAST(? AS BIGINT), "
                                     "CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION), CAST(? AS TEXT))"),
                      arms));
}

QList<qsizetype> storedAlready(Sql& sql, qint64 userId, const QList<ImportCandidate>& candidates) {
    QSet<qsizetype> found;

    // Several candidates may share an import id: it is asked for once, and a hit marks them all.
    QHash<QString, QList<qsizetype>> byImportId;
    QList<SameDay> sameDays;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!candidates[i].importId.isEmpty())
            byImportId[candidates[i].importId].append(i);
        for (const QString& designation : candidates[i].designations)
            sameDays.append({i, designation});
    }

    // Each piece is padded with its last value, which finds nothing more.
    const QStringList ids = byImportId.keys();
    for (qsizetype done = 0; done < ids.size();) {
        const int size = pieceFor(ids.size() - done);
        QVariantList values{userId};
        // With 10 ids left the size is 64: the ten go in, then the last one 54 more times, and
        // `done` grows by 64, which ends the loop.
        for (int i = 0; i < size; ++i)
            values << ids[std::min(done + i, ids.size() - 1)];
        for (const Row& row : sql.rows(importIdMatchQuery(size), values)) {
            for (const qsizetype candidate : byImportId.value(row[0].toString()))
                found.insert(candidate);
        }
        done += size;
    }

    for (qsizetype done = 0; done < sameDays.size();) {
        const int size = pieceFor(sameDays.size() - done);
        QVariantList values;
        for (int i = 0; i < size; ++i) {
            const SameDay& wanted = sameDays[std::min(done + i, sameDays.size() - 1)];
            const ImportCandidate& candidate = candidates[wanted.candidate];
            // The index into the whole list serves as the arm's number, so a returned n needs no
            // mapping back.
            values << wanted.candidate << wanted.designation << candidate.dayFirstMs << candidate.dayEndMs
                   << candidate.amount << candidate.type;
        }
        // The user comes last here, since its placeholder stands after the VALUES arms.
        values << userId;
        for (const Row& row : sql.rows(sameDayMatchQuery(size), values))
            found.insert(row[0].toLongLong());
        done += size;
    }

    QList<qsizetype> indexes(found.begin(), found.end());
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}
