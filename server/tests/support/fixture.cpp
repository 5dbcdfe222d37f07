/*
 * Keeps one database across calls, so starting again runs the server on the same location.
 */
#include "fixture.h"

QString Fixture::start(const QStringList& extraArguments) {
    if (!m_database) {
        m_database = std::make_unique<TestDatabase>();
        if (!m_database->error().isEmpty())
            return m_database->error();
    }
    return m_server.start(m_database->location(), extraArguments);
}
