/*
 * Translates request methods between their HTTP names and the enum, in both directions, by a
 * linear search of one shared table.
 */
#include "http_types.h"

#include <array>

namespace {

struct NamedMethod {
    Method method;
    const char* name;
};

// A method without a row here is read as Other and written as "OTHER".
constexpr std::array<NamedMethod, 7> names{{{Method::Get, "GET"},
                                            {Method::Post, "POST"},
                                            {Method::Put, "PUT"},
                                            {Method::Delete, "DELETE"},
                                            {Method::Patch, "PATCH"},
                                            {Method::Head, "HEAD"},
                                            {Method::Options, "OPTIONS"}}};

} // namespace

Method methodFromName(const QByteArray& name) {
    for (const NamedMethod& entry : names) {
        // The comparison is case-sensitive, as HTTP method names are: "get" gives Other.
        if (name == entry.name)
            return entry.method;
    }
    return Method::Other;
}

QByteArray methodName(Method method) {
    for (const NamedMethod& entry : names) {
        if (method == entry.method)
            return entry.name;
    }
    return "OTHER";
}
