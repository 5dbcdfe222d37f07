#include "contract_routes.h"

#include <QFile>

namespace {

// server/openapi.yaml as JSON, made by the build and compiled in as a resource, so the server
// serves the very document it was built and tested against.
QByteArray document() {
    QFile file(QStringLiteral(":/mivora-server/openapi.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the OpenAPI document is missing from the server's resources");
    return file.readAll();
}

} // namespace

void addContractRoutes(Router& router) {
    router.add(Method::Get, "/openapi.json", [body = document()](Sql&, const Request&) {
        return Response{Status::Ok, body, {}};
    });
}
