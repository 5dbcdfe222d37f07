#include "http/http_server.h"
#include "http/listen_socket.h"
#include "http/worker_pool.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <thread>

// Answers every request with a constant through the server's own HTTP layer and worker pool, on
// an ephemeral loopback port, and prints the port the same way mivora-server does, so one script
// drives both.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const int workers = int(std::max(2u, std::thread::hardware_concurrency()));
    WorkerPool pool(workers, {}, {});
    pool.start();
    quint16 port = 0;
    QString error;
    const int fd = openListenSocket(QHostAddress(QHostAddress::LocalHost), 0, port, error);
    if (fd < 0) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    HttpServer server(HttpLimits{}, {}, pool,
                      {[](const Request&) { return Cost::Light; },
                       [](const Request&) { return std::optional<qint64>(); },
                       [](Sql*, Request&) {
                           return Response{Status::Ok, "{\"ok\":true}", {}};
                       }});
    if (error = server.start(fd, false); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", unsigned(port));
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    return 0;
}
