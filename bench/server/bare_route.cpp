#include <QCoreApplication>
#include <QHttpServer>
#include <QTcpServer>
#include <cstdio>

// Answers GET / with a constant on an ephemeral loopback port and prints the port the same way
// mivora-server does, so one script drives both.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QHttpServer server;
    server.route("/", [] { return QHttpServerResponse("application/json", "{\"ok\":true}"); });
    auto* tcp = new QTcpServer(&server);
    if (!tcp->listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(tcp->errorString()));
        return 1;
    }
    server.bind(tcp);
    std::printf("listening on 127.0.0.1:%u\n", unsigned(tcp->serverPort()));
    std::fflush(stdout);
    return app.exec();
}
