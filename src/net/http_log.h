#pragma once

#include <QLoggingCategory>

// The per-request diagnostic line of the auth hook.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
// The trace of requests, responses and errors written by the logging hook in development builds;
// nothing is formatted while it is disabled.
Q_DECLARE_LOGGING_CATEGORY(lcHttpTrace)
