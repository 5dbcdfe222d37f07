/*
 * Opens a non-blocking TCP listening socket: create, set options, bind, listen, then ask for the
 * port. On success the caller owns the returned descriptor. On failure the result is -1, the error
 * text names the call that failed, any open descriptor is closed and boundPort is left untouched.
 */
#include "listen_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int fail(int fd, const QString& what, QString& error) {
    // errno is read before close, which could overwrite it.
    error = QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

int openListenSocket(const QHostAddress& address, quint16 port, quint16& boundPort, QString& error) {
    const bool ipv6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    // Large enough and aligned for either address family; getsockname later reuses it.
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (ipv6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof bytes.c);
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        // toIPv4Address returns host byte order and needs htonl, while the IPv6 bytes above are
        // already in network order.
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
    }
    const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(fd, QStringLiteral("socket"), error);
    // A restarted server can take its port back while old connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Keeps an IPv6 socket from also taking IPv4 traffic, whatever the system default; it must be
    // set before bind.
    if (ipv6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0)
        return fail(fd, QStringLiteral("bind"), error);
    if (::listen(fd, SOMAXCONN) != 0)
        return fail(fd, QStringLiteral("listen"), error);
    // With port 0 the kernel picks a free port at bind, and only this call reveals which.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return fail(fd, QStringLiteral("getsockname"), error);
    boundPort = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                           : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return fd;
}
