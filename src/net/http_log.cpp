/*
 * Defines the two logging categories of the HTTP code.
 */
#include "http_log.h"

Q_LOGGING_CATEGORY(lcHttp, "mivora.http")
Q_LOGGING_CATEGORY(lcHttpTrace, "mivora.http.trace")
