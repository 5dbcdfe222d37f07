#pragma once

#include "http/router.h"

#include <QJsonObject>
#include <functional>

// A page of a user's rows, newest first: {"items": [...], "next": cursor or null}. "limit" (1 to 500,
// 50 by default) bounds it and "before" names the last row of the previous page, so a row written
// meanwhile does not shift the pages. `query` takes the user, the id to start below and the limit, and
// reads the row's id first.
Response keysetPage(Sql& sql, const Request& request, const Caller& caller, const QString& query,
                    const std::function<QJsonObject(const Row&)>& item);
