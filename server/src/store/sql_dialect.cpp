#include "sql_dialect.h"

QString autoIncrementKey(Dialect dialect) {
    return dialect == Dialect::Postgres ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                                        : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString lockedForUpdate(const Sql& sql) {
    return sql.dialect() == Dialect::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}
